/*
 * Sends diagnostic lines to a replaceable sink or a standard stream, after asking the current
 * budget whether the line may go out. Both outlets ask the same budget, so they share one
 * allowance. The budget refills with elapsed time, counts the lines it refuses and reports the
 * count from a timer.
 */
#include "platform/SystemLog.h"

#include <algorithm>
#include <cstdio>

namespace {

std::function<void(const QString &)> &systemSink()
{
    static std::function<void(const QString &)> sink;
    return sink;
}

std::function<void(const QString &)> &stdoutSink()
{
    static std::function<void(const QString &)> sink;
    return sink;
}

// Returns a reference to the pointer so that Scope can swap it; null means no limit.
OutputBudget *&currentBudget()
{
    static OutputBudget *budget = nullptr;
    return budget;
}

void writeLine(std::FILE *stream, const QString &text)
{
    const QByteArray bytes = text.toUtf8();
    std::fwrite(bytes.constData(), 1, size_t(bytes.size()), stream);
    std::fputc('\n', stream);
    std::fflush(stream);
}

void deliverToSystemLog(const QString &text)
{
    if (systemSink())
        systemSink()(text);
    else
        writeLine(stderr, text);
}

// A line's cost: its characters (a fair measure of its bytes) and its end.
bool admitted(const QString &text)
{
    OutputBudget *budget = currentBudget();
    return !budget || budget->admit(text.size() + 1);
}

} // namespace

void SystemLog::write(const QString &text)
{
    if (admitted(text))
        deliverToSystemLog(text);
}

void SystemLog::setSink(std::function<void(const QString &)> sink)
{
    systemSink() = std::move(sink);
}

void StandardOutput::write(const QString &text)
{
    if (!admitted(text))
        return;
    if (stdoutSink())
        stdoutSink()(text);
    else
        writeLine(stdout, text);
}

void StandardOutput::setSink(std::function<void(const QString &)> sink)
{
    stdoutSink() = std::move(sink);
}

// --- OutputBudget -------------------------------------------------------------------

OutputBudget::OutputBudget(qsizetype burstBytes, qsizetype bytesPerSecond)
    : m_burst(burstBytes)
    , m_perSecond(bytesPerSecond)
    , m_available(double(burstBytes))
    , m_lastRefillMs(MainQueue::nowMs())
{
}

void OutputBudget::refill()
{
    const qint64 now = MainQueue::nowMs();
    // A clock set back refills nothing, and is taken as the new start.
    const qint64 elapsed = std::max<qint64>(0, now - m_lastRefillMs);
    m_lastRefillMs = now;
    // At 1024 bytes a second, 500 ms adds 512 bytes; the sum is capped at the burst.
    m_available = std::min(double(m_burst), m_available + double(elapsed) * double(m_perSecond) / 1000.0);
}

bool OutputBudget::admit(qsizetype bytes)
{
    refill();
    // A line that costs more than the whole burst is refused even when the allowance is full.
    if (m_available >= double(bytes)) {
        m_available -= double(bytes);
        return true;
    }
    // Only the first refusal starts the timer, so a steady stream of refused lines cannot keep
    // putting the report off.
    if (m_leftOut++ == 0)
        m_report.start(reportDelayMs, [this] { reportLeftOut(); });
    return false;
}

void OutputBudget::reportLeftOut()
{
    if (m_leftOut == 0)
        return;
    const QString line =
        QStringLiteral("SystemLog:: %1 lines left out of the system log and standard output").arg(m_leftOut);
    // Cleared before delivery, so a line refused while the sink runs starts a new count and a new
    // timer.
    m_leftOut = 0;
    // The report itself always goes out, and counts against the budget.
    refill();
    // May go below zero: 20 bytes left and a report costing 80 give -60, which refills must make
    // good before another line is admitted.
    m_available -= double(line.size() + 1);
    deliverToSystemLog(line);
}

OutputBudget::Scope::Scope(OutputBudget &budget)
    : m_previous(currentBudget())
{
    currentBudget() = &budget;
}

OutputBudget::Scope::~Scope()
{
    // Scopes nest and must end in reverse order, so that each one puts back the budget that was
    // current before it.
    currentBudget() = m_previous;
}

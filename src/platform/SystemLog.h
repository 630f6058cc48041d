#pragma once
// The two diagnostic outlets besides the log file: the system log (standard
// error, one record per call) and standard output. Tests can capture either.
//
// While an OutputBudget::Scope lives, what the two outlets take is held to
// that budget: a burst goes out, then a trickle, and the lines left out are
// counted and reported in one line once the burst is over. The agent link
// holds every message it handles to its budget, so that whatever the agent
// sends cannot fill standard error or standard output.

#include "platform/MainQueue.h"

#include <QString>

#include <functional>

namespace SystemLog {
void write(const QString &text);
// Replaces where the lines go (nullptr restores standard error).
void setSink(std::function<void(const QString &)> sink);
} // namespace SystemLog

namespace StandardOutput {
void write(const QString &text);
void setSink(std::function<void(const QString &)> sink);
} // namespace StandardOutput

// Bytes the two outlets may take: up to burstBytes at once, refilled at
// bytesPerSecond on MainQueue's clock.
class OutputBudget
{
public:
    static constexpr qsizetype defaultBurstBytes = 64 * 1024;
    static constexpr qsizetype defaultBytesPerSecond = 1024;
    // How long after the first line left out the count is reported.
    static constexpr int reportDelayMs = 1000;

    explicit OutputBudget(qsizetype burstBytes = defaultBurstBytes, qsizetype bytesPerSecond = defaultBytesPerSecond);
    OutputBudget(const OutputBudget &) = delete;
    OutputBudget &operator=(const OutputBudget &) = delete;

    // Whether a line of this many bytes may go out now; a line that may not
    // is counted as left out.
    bool admit(qsizetype bytes);
    // Lines left out and not reported yet.
    qint64 leftOut() const { return m_leftOut; }

    // The budget that the outlets answer to, while the scope lives.
    class Scope
    {
    public:
        explicit Scope(OutputBudget &budget);
        ~Scope();
        Scope(const Scope &) = delete;
        Scope &operator=(const Scope &) = delete;

    private:
        OutputBudget *m_previous;
    };

private:
    void refill();
    void reportLeftOut();

    qsizetype m_burst;
    qsizetype m_perSecond;
    double m_available;
    qint64 m_lastRefillMs;
    qint64 m_leftOut = 0;
    MainQueueTimer m_report;
};

/*
 * Formats log lines into a fixed buffer and appends them to a file that is checked by path before
 * each write. A line goes from log() through flush() to write(), which reopens or replaces the
 * file as needed; a line too long for the buffer skips it. The pending size and the descriptor are
 * atomics because the fatal signal handler reads them at an arbitrary moment, so the order in
 * which they change matters.
 */
#include "core/Logger.h"

#include "platform/MainQueue.h"
#include "platform/SystemLog.h"

#include <QDir>
#include <QFileInfo>
#include <QStringEncoder>

#include <algorithm>
#include <cerrno>
#include <csignal>
#include <cstring>
#include <vector>

#include <sys/stat.h>
#include <unistd.h>

namespace {

// On failure errno holds the reason, which callers read straight away.
bool statPath(const QString &path, struct stat &st)
{
    return ::stat(QFile::encodeName(path).constData(), &st) == 0;
}

// Every live logger, for flushAll(); main thread only.
std::vector<Logger *> &liveLoggers()
{
    // Built during the first logger's construction, so it also outlives a logger with static
    // lifetime, whose destructor still needs it.
    static std::vector<Logger *> loggers;
    return loggers;
}

// The logger whose pending lines a fatal signal writes out.
std::atomic<Logger *> g_fatalSignalLogger = nullptr;

constexpr int fatalSignals[] = {SIGSEGV, SIGBUS, SIGFPE, SIGILL, SIGABRT};
constexpr int fatalSignalCount = int(sizeof fatalSignals / sizeof fatalSignals[0]);
// The handlers that were in place before ours, handed the signal afterwards.
struct sigaction g_previousActions[fatalSignalCount];

} // namespace

Logger::Logger(const QString &filePath)
    : m_path(filePath)
    , m_pending(new char[bufferCapacity])
{
    prepareFile();
    // The size has just been tested, so the first hourly check is due an hour from here.
    m_lastSizeCheckMs = MainQueue::nowMs();
    liveLoggers().push_back(this);
}

Logger::~Logger()
{
    flush();
    auto &loggers = liveLoggers();
    loggers.erase(std::remove(loggers.begin(), loggers.end(), this), loggers.end());
    // Unregisters only when this logger is the registered one. The copy is needed because a failed
    // exchange overwrites its first argument.
    Logger *self = this;
    g_fatalSignalLogger.compare_exchange_strong(self, nullptr);
}

QString Logger::timeStamp(const QDateTime &localTime)
{
    const QDate d = localTime.date();
    const QTime t = localTime.time();
    // Hours 0 and 12 both show as 12: 00:05 becomes 12:05, and 13:05:09 with 7 ms becomes
    // 01:05:09007.
    int hour = t.hour() % 12;
    if (hour == 0)
        hour = 12;
    return QString::asprintf("%04d-%02d-%02d %02d:%02d:%02d%03d", d.year(), d.month(), d.day(), hour, t.minute(),
                             t.second(), t.msec());
}

QByteArray Logger::currentTimeStamp()
{
    constexpr qint64 minuteMs = 60'000;
    const qint64 now = MainQueue::nowMs();
    // Rounds down for times before the epoch as well: -1 ms belongs to minute -1, 59999 ms into
    // it, where plain division would give minute 0 and a negative remainder.
    const qint64 minute = now >= 0 ? now / minuteMs : (now - minuteMs + 1) / minuteMs;
    if (minute != m_stampMinute) {
        const QDateTime start = QDateTime::fromMSecsSinceEpoch(minute * minuteMs).toLocalTime();
        // Time zones change their offsets on whole minutes; one that is off
        // by seconds (local mean time of old dates) is worked out per line.
        if (start.time().second() != 0)
            return timeStamp(MainQueue::now().toLocalTime()).toLatin1();
        m_stampMinute = minute;
        // Drops the two digits of the seconds and three of the milliseconds, so 01:05:00000 keeps
        // 01:05: as its end.
        m_stampMinutePrefix = timeStamp(start).chopped(5).toLatin1();
    }
    const int withinMinute = int(now - minute * minuteMs);
    const int seconds = withinMinute / 1000;
    const int ms = withinMinute % 1000;
    // 9007 ms into the minute gives the digits 09007.
    const char tail[5] = {char('0' + seconds / 10), char('0' + seconds % 10), char('0' + ms / 100),
                          char('0' + ms / 10 % 10), char('0' + ms % 10)};
    QByteArray stamp = m_stampMinutePrefix;
    stamp.append(tail, 5);
    return stamp;
}

void Logger::prepareFile()
{
    const QFileInfo info(m_path);
    if (info.exists()) {
        struct stat st
        { };
        if (!statPath(m_path, st)) {
            SystemLog::write(QStringLiteral("error with log file ") + QString::fromLocal8Bit(std::strerror(errno)));
            return;
        }
        // A file of exactly the maximum size is kept.
        if (st.st_size > maximumSize)
            replaceWithEmptyFile();
        return;
    }
    if (!QDir().mkpath(info.absolutePath()))
        return;
    QFile file(m_path);
    // Append mode creates the file without cutting off content that appeared since the test above.
    if (file.open(QIODevice::WriteOnly | QIODevice::Append))
        file.close();
}

void Logger::replaceWithEmptyFile()
{
    // Withdrawn before the close, so that a fatal signal in between does not write to a closed
    // descriptor. The file stays closed afterwards, and the next ensureOpen() opens the new one.
    // If the removal fails, the old file remains and later writes append to it.
    m_fd = -1;
    m_file.close();
    if (!QFile::remove(m_path)) {
        SystemLog::write(QStringLiteral("error with log file could not remove ") + m_path);
        return;
    }
    QFile file(m_path);
    if (file.open(QIODevice::WriteOnly))
        file.close();
}

bool Logger::openedFileIsCurrent(qint64 &size) const
{
    if (!m_file.isOpen())
        return false;
    struct stat st
    { };
    if (!statPath(m_path, st))
        return false;
    size = qint64(st.st_size);
    // Device and inode together identify a file, so a path that now leads to another file is
    // noticed even though the name is unchanged.
    return quint64(st.st_dev) == m_device && quint64(st.st_ino) == m_inode;
}

bool Logger::ensureOpen(qint64 &size)
{
    if (openedFileIsCurrent(size))
        return true;
    m_fd = -1;
    m_file.close();
    if (!QFileInfo::exists(m_path))
        QDir().mkpath(QFileInfo(m_path).absolutePath());
    m_file.setFileName(m_path);
    // Unbuffered, so that no line waits inside QFile, where the signal handler could not reach it.
    if (!m_file.open(QIODevice::WriteOnly | QIODevice::Append | QIODevice::Unbuffered))
        return false;
    struct stat st
    { };
    // Asks the descriptor, not the path, so the remembered identity is that of the file really
    // opened even if the path changes meanwhile.
    if (::fstat(m_file.handle(), &st) != 0) {
        m_file.close();
        return false;
    }
    m_device = quint64(st.st_dev);
    m_inode = quint64(st.st_ino);
    size = qint64(st.st_size);
    m_fd = m_file.handle();
    return true;
}

void Logger::log(const QString &info)
{
    const QByteArray stamp = currentTimeStamp();
    // At most three UTF-8 bytes for each UTF-16 unit.
    const qsizetype longest = stamp.size() + 4 + 3 * info.size();
    // The bound counts 22 stamp bytes, 4 for brackets, space and line feed, and 3 per unit: 100
    // units reserve 326 bytes. Flushing first also keeps an overlong line behind the lines logged
    // before it.
    if (m_pendingSize + longest > bufferCapacity)
        flush();
    // Texts from 21837 units on take this way, since 26 + 3 * 21837 is 65537, one byte over the
    // capacity.
    if (longest > bufferCapacity) {
        const QByteArray line = '[' + stamp + "] " + info.toUtf8() + '\n';
        write(line.constData(), line.size());
    } else {
        char *out = m_pending.get() + m_pendingSize;
        const auto put = [&out](QByteArrayView bytes) {
            std::memcpy(out, bytes.data(), size_t(bytes.size()));
            out += bytes.size();
        };
        put("[");
        put(stamp);
        put("] ");
        QStringEncoder encoder(QStringEncoder::Utf8);
        out = encoder.appendToBuffer(out, info);
        put("\n");
        // Set only once the line is complete, so a signal in the middle of the copying sees whole
        // lines only.
        m_pendingSize = out - m_pending.get();
    }
    if (m_batchDepth == 0)
        flush();
}

void Logger::flush()
{
    const qsizetype size = m_pendingSize;
    if (size == 0)
        return;
    write(m_pending.get(), size);
    // Cleared after the write: a fatal signal between the two repeats lines rather than losing
    // them.
    m_pendingSize = 0;
}

void Logger::write(const char *data, qsizetype size)
{
    // One look at the path per write, not per line.
    qint64 fileSize = 0;
    if (ensureOpen(fileSize)) {
        // The limit holds as lines are written: a write that would take the
        // file past it goes into a fresh file.
        if (fileSize > 0 && fileSize + size > maximumSize) {
            replaceWithEmptyFile();
            ensureOpen(fileSize);
        }
        if (m_file.isOpen())
            m_file.write(data, size);
    }
    hourlySizeCheck();
}

void Logger::hourlySizeCheck()
{
    const qint64 now = MainQueue::nowMs();
    if (now - m_lastSizeCheckMs <= sizeCheckIntervalMs)
        return;
    struct stat st
    { };
    if (!statPath(m_path, st))
        SystemLog::write(QStringLiteral("error with log file ") + QString::fromLocal8Bit(std::strerror(errno)));
    else if (st.st_size > maximumSize)
        replaceWithEmptyFile();
    // A failed look counts as a check too, so this message appears at most once per interval.
    m_lastSizeCheckMs = now;
}

void Logger::flushAll()
{
    for (Logger *logger : liveLoggers())
        logger->flush();
}

void Logger::installFatalSignalHandler()
{
    g_fatalSignalLogger = this;
    qint64 size = 0;
    // Opening files is not possible in the handler, which only uses the descriptor published here.
    ensureOpen(size); // so that there is a file to write to
    struct sigaction action
    { };
    action.sa_handler = &Logger::onFatalSignal;
    sigemptyset(&action.sa_mask);
    for (int i = 0; i < fatalSignalCount; ++i)
        ::sigaction(fatalSignals[i], &action, &g_previousActions[i]);
}

void Logger::onFatalSignal(int signal)
{
    // Only async-signal-safe calls here: the buffer never moves, and write(2)
    // goes straight to the open file.
    if (Logger *logger = g_fatalSignalLogger.load()) {
        const int fd = logger->m_fd.load();
        const qsizetype size = std::min(logger->m_pendingSize.load(), bufferCapacity);
        const char *data = logger->m_pending.get();
        qsizetype done = 0;
        // write(2) may take only part of the data, so the loop goes on from where it stopped and
        // gives up on an error.
        while (fd >= 0 && done < size) {
            const ssize_t n = ::write(fd, data + done, size_t(size - done));
            if (n <= 0)
                break;
            done += n;
        }
        logger->m_pendingSize = 0;
    }
    // The handler that was there before (the default one: the process ends
    // as it would have without ours) takes the signal again.
    for (int i = 0; i < fatalSignalCount; ++i) {
        // The signal is blocked while its own handler runs, so the one raised below arrives after
        // the return and meets the restored action.
        if (fatalSignals[i] == signal)
            ::sigaction(signal, &g_previousActions[i], nullptr);
    }
    ::raise(signal);
}

void Logger::endBatch()
{
    // Batches nest: only the end of the outermost one brings the depth to 0 and writes the
    // collected lines.
    if (--m_batchDepth == 0)
        flush();
}

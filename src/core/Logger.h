#pragma once
// The application's log file: one line per call, "[yyyy-MM-dd hh:mm:ssSSS] "
// (12-hour clock, no AM/PM marker, milliseconds straight after the seconds),
// the text and a line feed. A file past 3 MiB is started afresh: the size is
// tested at creation, before each write (so the file never grows much past
// the limit) and once an hour.
//
// Lines go to the file as they are logged, except inside a Batch: then they
// collect in memory and go out in one write when the outermost batch ends
// (or when 64 KiB have collected). The link opens a batch around each agent
// message it handles, so the thousands of lines of one large model change
// cost a handful of writes. What the file holds is the same line by line.
// Pending lines are written out by flushAll() (before an alert, on SIGTERM
// and SIGINT), by the destructor, and, with write(2), by the handler that
// installFatalSignalHandler() puts on the crash signals.
//
// The file stays open between writes. Before each write the logger checks
// that the path still names the file it holds open; a file that was deleted,
// replaced or rotated by someone else is reopened (and made again when it is
// missing), so no line goes into a file that nobody can see.

#include "platform/LogSink.h"

#include <QDateTime>
#include <QFile>
#include <QString>

#include <atomic>
#include <memory>

class Logger final : public LogSink
{
public:
    static constexpr qint64 maximumSize = 3'145'728;
    static constexpr qint64 sizeCheckIntervalMs = 3'600'000;
    static constexpr qsizetype bufferCapacity = 64 * 1024;

    explicit Logger(const QString &filePath);
    ~Logger() override;
    Logger(const Logger &) = delete;
    Logger &operator=(const Logger &) = delete;

    void log(const QString &info) override;
    // Writes the lines that wait in memory.
    void flush();

    QString filePath() const { return m_path; }

    // "yyyy-MM-dd hh:mm:ssSSS" of the given local time.
    static QString timeStamp(const QDateTime &localTime);

    // Writes out the pending lines of every logger.
    static void flushAll();

    // SIGSEGV, SIGBUS, SIGFPE, SIGILL and SIGABRT write this logger's
    // pending lines with write(2), then end the process as they would have.
    void installFatalSignalHandler();

protected:
    void beginBatch() override { ++m_batchDepth; }
    void endBatch() override;

private:
    QByteArray currentTimeStamp();
    bool ensureOpen(qint64 &size);
    bool openedFileIsCurrent(qint64 &size) const;
    void prepareFile();
    void write(const char *data, qsizetype size);
    void hourlySizeCheck();
    void replaceWithEmptyFile();

    static void onFatalSignal(int signal);

    QString m_path;
    QFile m_file;
    quint64 m_device = 0;
    quint64 m_inode = 0;
    qint64 m_lastSizeCheckMs = 0;
    int m_batchDepth = 0;
    // A buffer of fixed capacity, so that a signal handler can write what
    // it holds without meeting a reallocation.
    std::unique_ptr<char[]> m_pending;
    std::atomic<qsizetype> m_pendingSize = 0;
    std::atomic<int> m_fd = -1;
    // The stamp up to the minutes, for the minute in which the last line was
    // written: local time is worked out once a minute, not once a line.
    qint64 m_stampMinute = -1;
    QByteArray m_stampMinutePrefix;
};

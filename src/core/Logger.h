#pragma once
// The application's log file: one line per call, "[yyyy-MM-dd hh:mm:ssSSS] "
// (12-hour clock, no AM/PM marker, milliseconds straight after the seconds),
// the text and a line feed. A file past 3 MiB is started afresh; the size is
// tested at creation and then at most once an hour.
//
// The file stays open between lines. Before each line the logger checks that
// the path still names the file it holds open; a file that was deleted,
// replaced or rotated by someone else is reopened (and made again when it is
// missing), so no line goes into a file that nobody can see.

#include "platform/LogSink.h"

#include <QDateTime>
#include <QFile>
#include <QString>

#include <functional>

class Logger final : public LogSink
{
public:
    static constexpr qint64 maximumSize = 3'145'728;
    static constexpr qint64 sizeCheckIntervalMs = 3'600'000;

    explicit Logger(const QString &filePath);
    ~Logger() override;
    Logger(const Logger &) = delete;
    Logger &operator=(const Logger &) = delete;

    void log(const QString &info) override;

    QString filePath() const { return m_path; }

    // "yyyy-MM-dd hh:mm:ssSSS" of the given local time.
    static QString timeStamp(const QDateTime &localTime);

private:
    QString currentTimeStamp();
    bool ensureOpen();
    bool openedFileIsCurrent() const;
    void prepareFile();
    void sizeCheck();
    void replaceWithEmptyFile();

    QString m_path;
    QFile m_file;
    quint64 m_device = 0;
    quint64 m_inode = 0;
    qint64 m_lastSizeCheckMs = 0;
    // The stamp up to the minutes, for the minute in which the last line was
    // written: local time is worked out once a minute, not once a line.
    qint64 m_stampMinute = -1;
    QString m_stampMinutePrefix;
};

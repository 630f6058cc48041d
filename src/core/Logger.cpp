#include "core/Logger.h"

#include "platform/MainQueue.h"
#include "platform/SystemLog.h"

#include <QDir>
#include <QFileInfo>

#include <cerrno>
#include <cstring>

#include <sys/stat.h>

namespace {

bool statPath(const QString &path, struct stat &st)
{
    return ::stat(QFile::encodeName(path).constData(), &st) == 0;
}

} // namespace

Logger::Logger(const QString &filePath)
    : m_path(filePath)
{
    prepareFile();
    m_lastSizeCheckMs = MainQueue::nowMs();
}

Logger::~Logger() = default;

QString Logger::timeStamp(const QDateTime &localTime)
{
    const QDate d = localTime.date();
    const QTime t = localTime.time();
    int hour = t.hour() % 12;
    if (hour == 0)
        hour = 12;
    return QString::asprintf("%04d-%02d-%02d %02d:%02d:%02d%03d", d.year(), d.month(), d.day(), hour, t.minute(),
                             t.second(), t.msec());
}

QString Logger::currentTimeStamp()
{
    constexpr qint64 minuteMs = 60'000;
    const qint64 now = MainQueue::nowMs();
    const qint64 minute = now >= 0 ? now / minuteMs : (now - minuteMs + 1) / minuteMs;
    if (minute != m_stampMinute) {
        const QDateTime start = QDateTime::fromMSecsSinceEpoch(minute * minuteMs).toLocalTime();
        // Time zones change their offsets on whole minutes; one that is off
        // by seconds (local mean time of old dates) is worked out per line.
        if (start.time().second() != 0)
            return timeStamp(MainQueue::now().toLocalTime());
        m_stampMinute = minute;
        m_stampMinutePrefix = timeStamp(start).chopped(5);
    }
    const qint64 withinMinute = now - minute * minuteMs;
    return m_stampMinutePrefix
        + QString::asprintf("%02d%03d", int(withinMinute / 1000), int(withinMinute % 1000));
}

void Logger::prepareFile()
{
    const QFileInfo info(m_path);
    if (info.exists()) {
        struct stat st {};
        if (!statPath(m_path, st)) {
            SystemLog::write(QStringLiteral("error with log file ") + QString::fromLocal8Bit(std::strerror(errno)));
            return;
        }
        if (st.st_size > maximumSize)
            replaceWithEmptyFile();
        return;
    }
    if (!QDir().mkpath(info.absolutePath()))
        return;
    QFile file(m_path);
    if (file.open(QIODevice::WriteOnly | QIODevice::Append))
        file.close();
}

void Logger::replaceWithEmptyFile()
{
    m_file.close();
    if (!QFile::remove(m_path)) {
        SystemLog::write(QStringLiteral("error with log file could not remove ") + m_path);
        return;
    }
    QFile file(m_path);
    if (file.open(QIODevice::WriteOnly))
        file.close();
}

bool Logger::openedFileIsCurrent() const
{
    if (!m_file.isOpen())
        return false;
    struct stat st {};
    if (!statPath(m_path, st))
        return false;
    return quint64(st.st_dev) == m_device && quint64(st.st_ino) == m_inode;
}

bool Logger::ensureOpen()
{
    if (openedFileIsCurrent())
        return true;
    m_file.close();
    if (!QFileInfo::exists(m_path))
        QDir().mkpath(QFileInfo(m_path).absolutePath());
    m_file.setFileName(m_path);
    if (!m_file.open(QIODevice::WriteOnly | QIODevice::Append | QIODevice::Unbuffered))
        return false;
    struct stat st {};
    if (::fstat(m_file.handle(), &st) != 0) {
        m_file.close();
        return false;
    }
    m_device = quint64(st.st_dev);
    m_inode = quint64(st.st_ino);
    return true;
}

void Logger::log(const QString &info)
{
    if (ensureOpen()) {
        const QString line = QLatin1Char('[') + currentTimeStamp() + QStringLiteral("] ") + info + QLatin1Char('\n');
        // Unbuffered: one write per line, straight to the file.
        m_file.write(line.toUtf8());
    }
    sizeCheck();
}

void Logger::sizeCheck()
{
    const qint64 now = MainQueue::nowMs();
    if (now - m_lastSizeCheckMs <= sizeCheckIntervalMs)
        return;
    struct stat st {};
    if (!statPath(m_path, st))
        SystemLog::write(QStringLiteral("error with log file ") + QString::fromLocal8Bit(std::strerror(errno)));
    else if (st.st_size > maximumSize)
        replaceWithEmptyFile();
    m_lastSizeCheckMs = now;
}

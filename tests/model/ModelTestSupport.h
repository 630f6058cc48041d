#pragma once
// Fixtures for the model and data-manager tests: a real log file in a
// temporary folder that the tests can read back entry by entry, a JSON
// shorthand and a locale switch (and the shared notification recorder).

#include "LogCapture.h"
#include "LogFile.h"
#include "NotificationRecorder.h"
#include "TestJson.h"

#include "platform/MainQueue.h"
#include "core/Logger.h"
#include "core/PeerDataManager.h"

#include <QFile>
#include <QJsonObject>
#include <QLocale>
#include <QStringList>
#include <QTemporaryDir>

#include <initializer_list>
#include <memory>
#include <optional>

namespace TestSupport {

inline QStringList list(std::initializer_list<const char *> items)
{
    QStringList result;
    for (const char *item : items)
        result << QString::fromUtf8(item);
    return result;
}

inline std::optional<QString> opt(const char *text)
{
    return QString::fromUtf8(text);
}

// A JSON object from text; single quotes stand for double quotes so that
// fixtures stay readable.
inline QJsonObject json(const char *text, const std::source_location where = std::source_location::current())
{
    return jsonObject(text, where);
}

// What a test hands the code under test in place of the application's: a
// logger that writes a file in a fresh temporary folder, and the hidden
// debug switch.
class LoggedContext
{
public:
    LoggedContext()
        : logger(std::make_unique<Logger>(dir.filePath(QStringLiteral("test.log"))))
    {
    }

    // The log entries written so far, without their time stamps.
    QStringList entries() const { return LogFile::entries(logger->filePath()); }

    // The entries that start with the prefix.
    QStringList entriesStartingWith(const QString &prefix) const
    {
        return LogFile::entriesStartingWith(logger->filePath(), prefix);
    }

    void clear() const { QFile::resize(logger->filePath(), 0); }

    // A data manager that logs here and reads the debug switch.
    std::unique_ptr<PeerDataManager> makeDataManager() const
    {
        return std::make_unique<PeerDataManager>(logger.get(), [this] { return debug; });
    }

    QTemporaryDir dir;
    std::unique_ptr<Logger> logger;
    bool debug = false;
};

using NotificationRecorder = ::NotificationRecorder;

// Sets the default locale for the lifetime of the guard.
class ScopedLocale
{
public:
    explicit ScopedLocale(const QLocale &locale)
        : m_saved(QLocale())
    {
        QLocale::setDefault(locale);
    }
    ~ScopedLocale() { QLocale::setDefault(m_saved); }
    ScopedLocale(const ScopedLocale &) = delete;
    ScopedLocale &operator=(const ScopedLocale &) = delete;

private:
    QLocale m_saved;
};

// A data manager on a manual clock, in a context that logs to a fresh file;
// the system log and standard output are captured.
struct DataManagerFixture
{
    DataManagerFixture()
        : manager(log.makeDataManager())
    {
    }
    ~DataManagerFixture() { manager.reset(); }
    DataManagerFixture(const DataManagerFixture &) = delete;
    DataManagerFixture &operator=(const DataManagerFixture &) = delete;

    LogCapture logs;
    QStringList &systemLog = logs.systemLog;
    ScopedManualMainQueue queue;
    LoggedContext log;
    std::unique_ptr<PeerDataManager> manager;
};

} // namespace TestSupport

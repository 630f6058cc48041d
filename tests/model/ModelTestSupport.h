#pragma once
// Fixtures for the model and data-manager tests: a real log file in a
// temporary folder that the tests can read back entry by entry, a recorder
// of posted notifications, a JSON shorthand and a locale switch.

#include "TestJson.h"

#include "core/AppContext.h"
#include "core/Logger.h"
#include "core/PeerDataManager.h"
#include "platform/MainQueue.h"
#include "platform/SystemLog.h"
#include "platform/NotificationCenter.h"

#include <QFile>
#include <QJsonDocument>
#include <QJsonObject>
#include <QLocale>
#include <QRegularExpression>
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
inline QJsonObject json(const char *text)
{
    return jsonObject(text);
}

// An application context whose logger writes a file in a fresh temporary
// folder.
class LoggedContext
{
public:
    LoggedContext()
        : logger(std::make_unique<Logger>(dir.filePath(QStringLiteral("test.log"))))
    {
        context.setLogger(logger.get());
    }

    // The log entries written so far, without their time stamps. An entry
    // may hold line feeds of its own.
    QStringList entries() const
    {
        QFile file(logger->filePath());
        if (!file.open(QIODevice::ReadOnly))
            return {};
        const QString text = QString::fromUtf8(file.readAll());
        static const QRegularExpression stamp(QStringLiteral("^\\[\\d{4}-\\d\\d-\\d\\d \\d\\d:\\d\\d:\\d{5}\\] "),
                                              QRegularExpression::MultilineOption);
        QStringList result;
        qsizetype contentStart = -1;
        auto it = stamp.globalMatch(text);
        while (it.hasNext()) {
            const QRegularExpressionMatch match = it.next();
            if (contentStart >= 0)
                result << text.mid(contentStart, match.capturedStart() - contentStart - 1);
            contentStart = match.capturedEnd();
        }
        if (contentStart >= 0)
            result << text.mid(contentStart, text.size() - contentStart - 1);
        return result;
    }

    // The entries that start with the prefix.
    QStringList entriesStartingWith(const QString &prefix) const
    {
        QStringList result;
        for (const QString &entry : entries()) {
            if (entry.startsWith(prefix))
                result << entry;
        }
        return result;
    }

    void clear() const { QFile::resize(logger->filePath(), 0); }

    // A data manager that logs here and reads the context's debug switch.
    std::unique_ptr<PeerDataManager> makeDataManager() const
    {
        return std::make_unique<PeerDataManager>(logger.get(), [this] { return context.debugSwitch(); });
    }

    QTemporaryDir dir;
    std::unique_ptr<Logger> logger;
    AppContext context;
};

// Records the notifications of the given names on the default centre.
class NotificationRecorder
{
public:
    struct Posted
    {
        QString name;
        QObject *sender = nullptr;
        QVariantMap userInfo;
    };

    explicit NotificationRecorder(const QStringList &names)
    {
        for (const QString &name : names) {
            NotificationCenter::defaultCenter().addObserver(name, &m_receiver, [this](const Notification &n) {
                m_posted.push_back({n.name, n.object.data(), n.userInfo});
            });
        }
    }

    const QList<Posted> &posted() const { return m_posted; }
    QStringList names() const
    {
        QStringList list;
        for (const Posted &p : m_posted)
            list << p.name;
        return list;
    }
    int count(const QString &name) const
    {
        int n = 0;
        for (const Posted &p : m_posted)
            n += p.name == name ? 1 : 0;
        return n;
    }
    void clear() { m_posted.clear(); }

private:
    QObject m_receiver;
    QList<Posted> m_posted;
};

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
// the system log is kept, standard output dropped.
struct DataManagerFixture
{
    DataManagerFixture()
    {
        SystemLog::setSink([this](const QString &line) { systemLog << line; });
        StandardOutput::setSink([](const QString &) {});
        manager = log.makeDataManager();
    }
    ~DataManagerFixture()
    {
        manager.reset();
        SystemLog::setSink(nullptr);
        StandardOutput::setSink(nullptr);
    }
    DataManagerFixture(const DataManagerFixture &) = delete;
    DataManagerFixture &operator=(const DataManagerFixture &) = delete;

    ScopedManualMainQueue queue;
    LoggedContext log;
    QStringList systemLog;
    std::unique_ptr<PeerDataManager> manager;
};

} // namespace TestSupport

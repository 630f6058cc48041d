/*
 * Answers questions about the user, the system and the build from the password database, Qt and
 * build-time macros. The two directory functions put a path together without creating the folder,
 * and fall back to a place under the home directory when Qt names none.
 */
#include "platform/SystemInfo.h"

#include <QCoreApplication>
#include <QDir>
#include <QStandardPaths>
#include <QSysInfo>

#include <pwd.h>
#include <unistd.h>

QString SystemInfo::loginUserName()
{
    // Looks up the effective user; the USER variable serves when there is no entry or its name is
    // empty.
    if (const passwd *entry = ::getpwuid(::geteuid()); entry && entry->pw_name && *entry->pw_name)
        return QString::fromLocal8Bit(entry->pw_name);
    return qEnvironmentVariable("USER");
}

QString SystemInfo::operatingSystemVersion()
{
    return QStringLiteral("%1 (kernel %2)").arg(QSysInfo::prettyProductName(), QSysInfo::kernelVersion());
}

QString SystemInfo::applicationSupportDirectory()
{
    QString base = QStandardPaths::writableLocation(QStandardPaths::GenericDataLocation);
    if (base.isEmpty())
        base = QDir::homePath() + QStringLiteral("/.local/share");
    return base + QLatin1Char('/') + QCoreApplication::applicationName();
}

QString SystemInfo::downloadsDirectory()
{
    QString dir = QStandardPaths::writableLocation(QStandardPaths::DownloadLocation);
    if (dir.isEmpty())
        dir = QDir::homePath() + QStringLiteral("/Downloads");
    return dir;
}

QString SystemInfo::shortVersion()
{
    return QStringLiteral(ZAN_VERSION);
}

QString SystemInfo::buildVersion()
{
    return QStringLiteral(ZAN_BUILD_NUMBER);
}

#include "app/AppDelegate.h"

#include "core/Logger.h"
#include "link/PeerClient.h"
#include "platform/SystemInfo.h"

#include <QCoreApplication>
#include <QSettings>
#include <QUuid>

namespace {
const QString appIDKey = QStringLiteral("appID");
}

AppDelegate::AppDelegate(QObject *parent)
    : AppContext(parent)
{
    m_ownedLogger = std::make_unique<Logger>(logFile());
    setLogger(m_ownedLogger.get());
    const QString rule(41, QLatin1Char('-'));
    logger()->log(rule);
    logger()->log(QStringLiteral("---------- ZAN Connect Start ------------"));
    logger()->log(rule);
}

AppDelegate::~AppDelegate()
{
    // The children (the link among them) go before the logger they write to.
    qDeleteAll(children());
    setLogger(nullptr);
}

AppDelegate *AppDelegate::shared()
{
    return qobject_cast<AppDelegate *>(AppContext::current());
}

QString AppDelegate::logFile()
{
    const QString name = QCoreApplication::applicationName();
    return SystemInfo::applicationSupportDirectory() + QLatin1Char('/') + name + QStringLiteral(".log");
}

void AppDelegate::logInfoHeader()
{
    const QString rule(21, QLatin1Char('='));
    logger()->log(rule);
    logger()->log(QStringLiteral("  ZAN Connect %1 (%2)").arg(SystemInfo::shortVersion(), SystemInfo::buildVersion()));
    logger()->log(QStringLiteral("  OS: ") + SystemInfo::operatingSystemVersion());
    logger()->log(rule);
}

void AppDelegate::loadOrCreateAppID()
{
    QSettings settings;
    const QVariant stored = settings.value(appIDKey);
    if (stored.isValid() && !stored.toString().isEmpty()) {
        setAppID(stored.toString());
        return;
    }
    const QString id = QUuid::createUuid().toString(QUuid::WithoutBraces).toUpper();
    settings.setValue(appIDKey, id);
    settings.sync();
    setAppID(id);
}

void AppDelegate::applicationDidFinishLaunching()
{
    logInfoHeader();
    loadOrCreateAppID();
    auto *client = new PeerClient(this);
    setPeerClient(client);
    client->connect();
}

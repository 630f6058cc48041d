// The application delegate, launch and wiring: the shared services, the
// launch steps and the connections between the link and its consumers. The
// other jobs are in AppDelegateConnection.cpp, AppDelegateWindows.cpp,
// AppDelegateQuit.cpp and AppDelegateServices.cpp.

#include "app/AppDelegate.h"

#include "platform/NotificationCenter.h"
#include "platform/SystemInfo.h"
#include "platform/SystemLog.h"
#include "model/MappedObject.h"
#include "link/PeerClient.h"
#include "core/AppError.h"
#include "core/AppNotifications.h"
#include "core/Logger.h"
#include "core/PeerDataManager.h"
#include "core/UpdateChecker.h"
#include "widgets/Alert.h"
#include "widgets/FileReveal.h"
#include "screens/SceneRegistry.h"
#include "app/AppServicesUi.h"
#include "app/StatusItem.h"

#include <QCoreApplication>
#include <QFile>
#include <QSettings>
#include <QUuid>

namespace {

const QString appIDKey = QStringLiteral("appID");

AppDelegate *g_shared = nullptr;

// The text stored under a key of the general section. QSettings reads a
// value with unquoted commas as a list; the file holds the text itself.
QString storedText(const QSettings &settings, const QString &key)
{
    const QVariant value = settings.value(key);
    if (value.typeId() != QMetaType::QStringList)
        return value.toString();
    QFile file(settings.fileName());
    if (file.open(QIODevice::ReadOnly | QIODevice::Text)) {
        bool general = true;
        const QByteArray prefix = key.toUtf8() + '=';
        while (!file.atEnd()) {
            const QByteArray line = file.readLine().trimmed();
            if (line.startsWith('['))
                general = line == "[General]";
            else if (general && line.startsWith(prefix))
                return QString::fromUtf8(line.mid(prefix.size())).trimmed();
        }
    }
    return value.toStringList().join(QStringLiteral(", "));
}

} // namespace

// --- Creation ---------------------------------------------------------------

AppDelegate::AppDelegate(QObject *parent)
    : QObject(parent)
    , terminate([] { QCoreApplication::quit(); })
    , revealFile(&FileReveal::reveal)
{
    g_shared = this;
    createSharedServices();
    createScenes();
    const QString rule(41, QLatin1Char('-'));
    logger()->log(rule);
    logger()->log(QStringLiteral("---------- ZAN Connect Start ------------"));
    logger()->log(rule);
}

AppDelegate::~AppDelegate()
{
    if (UserNotificationCenter::defaultCenter().delegate() == this)
        UserNotificationCenter::defaultCenter().setDelegate(nullptr);
    // The children (the link among them) go before the logger they write to.
    qDeleteAll(children());
    m_logger = nullptr;
    if (g_shared == this)
        g_shared = nullptr;
}

// The logger comes first, so that the services can log from their start.
void AppDelegate::createSharedServices()
{
    m_ownedLogger = std::make_unique<Logger>(logFile());
    m_logger = m_ownedLogger.get();
    // What led to an alert is in the file while the alert waits for an answer.
    Alert::setFlushHook(&Logger::flushAll);
    // Values from the agent that the records could not take are noted in the
    // log file as well as in the system log.
    MappedObject::setDiagnosticHandler([](const QString &line) {
        SystemLog::write(line);
        AppDelegate::log(line);
    });
    auto *checker = new UpdateChecker(this);
    m_updateCheck = checker;
    auto *data = new PeerDataManager(
        logger(), [this] { return debugSwitch(); }, this);
    m_dataManager = data;
    connect(data, &PeerDataManager::versionCheckNeeded, checker, &UpdateChecker::TQAVersionCheck);
}

// The screens read the link and the hub when they use them: both are made
// at launch, after the main window's first screens.
void AppDelegate::createScenes()
{
    ScreenServices services;
    services.dataManager = m_dataManager;
    services.updateChecker = m_updateCheck;
    services.logger = m_logger;
    services.findLink = [this] { return peerClient(); };
    services.findHub = [this] { return servicesManager(); };
    services.readDebugSwitch = [this] { return debugSwitch(); };
    services.readAppID = [this] { return appID(); };
    services.runTogglePeer = [this] { togglePeer(); };
    m_scenes = std::make_unique<SceneRegistry>(std::move(services));
}

void AppDelegate::log(const QString &text)
{
    if (g_shared && g_shared->m_logger)
        g_shared->m_logger->log(text);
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

// --- Launch -------------------------------------------------------------------

void AppDelegate::applicationDidFinishLaunching()
{
    logInfoHeader();
    registerObservers();
    loadOrCreateAppID();
    becomeUserNotificationCenterDelegate();
    createServicesManager();
    PeerClient *link = createPeerClient();
    link->setAppID(appID());
    m_peerClient = link;
    updateCheck()->setPeerClient(link);
    installLinkHandlers(*link);
    installServicesHandlers(*link);
    link->connect();
    createStatusItem();
}

void AppDelegate::registerObservers()
{
    NotificationCenter &centre = NotificationCenter::defaultCenter();
    using namespace AppNotifications;
    centre.addObserver(PeerClientConnected, this, [this](const Notification &n) { gotClientConnected(n); });
    centre.addObserver(PeerClientDisconnected, this, [this](const Notification &n) { gotClientDisconnected(n); });
    centre.addObserver(SideMenuOptionClick, this, [this](const Notification &n) { gotSideMenuEvent(n); });
    centre.addObserver(MainWindowWillClose, this, [this](const Notification &) { gotMainWindowWillClose(); });
    centre.addObserver(AppErrorNotification, this, [this](const Notification &n) { gotAppErrorNotification(n); });
    centre.addObserver(ErrorAlertNotification, this,
                       [this](const Notification &n) { gotNotifyErrorAlertNotification(n); });
    centre.addObserver(NewVersionAvailable, this, [this](const Notification &n) { gotNewVersion(n); });
    centre.addObserver(ErrorResolved, this, [this](const Notification &) { gotGlobalErrorResolved(); });
    centre.addObserver(PeerPowerStatusOn, this, [this](const Notification &n) { powerStatusChanged(n); });
    centre.addObserver(PeerPowerStatusOff, this, [this](const Notification &n) { powerStatusChanged(n); });
}

void AppDelegate::loadOrCreateAppID()
{
    QSettings settings;
    // A stored identifier is used as it is stored, whatever its form (empty,
    // or with commas, which QSettings reads as a list), and never replaced.
    if (settings.contains(appIDKey)) {
        m_appID = storedText(settings, appIDKey);
        return;
    }
    const QString id = QUuid::createUuid().toString(QUuid::WithoutBraces).toUpper();
    settings.setValue(appIDKey, id);
    settings.sync();
    m_appID = id;
}

PeerClient *AppDelegate::createPeerClient()
{
    return new PeerClient(logger(), this);
}

// The agent's messages reach their consumers: socket -> framer -> the
// link's dispatch -> these connections.
void AppDelegate::installLinkHandlers(PeerClient &link)
{
    if (PeerDataManager *data = dataManager()) {
        connect(&link, &PeerClient::modelChangeReceived, data, &PeerDataManager::clientModelChangeRead);
        connect(&link, &PeerClient::powerStatusReceived, data, &PeerDataManager::handlePowerResponse);
    }
    if (UpdateChecker *checker = updateCheck())
        connect(&link, &PeerClient::versionReceived, checker, &UpdateChecker::handleTQAVersionResponse);
}

void AppDelegate::createStatusItem()
{
    m_statusItem = new StatusItem(StatusItem::connectedImage, this);
    connect(m_statusItem, &StatusItem::clicked, this, &AppDelegate::statusItemClick);
}

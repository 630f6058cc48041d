#include "app/AppDelegate.h"

#include "app/AppServicesUi.h"
#include "app/AppWindows.h"
#include "app/MainWindowController.h"
#include "app/StatusItem.h"
#include "core/AppError.h"
#include "core/AppNotifications.h"
#include "core/Logger.h"
#include "core/PeerDataManager.h"
#include "core/UpdateChecker.h"
#include "core/texts/LocalisedStrings.h"
#include "link/PeerClient.h"
#include "model/MappedObject.h"
#include "platform/MainQueue.h"
#include "platform/NotificationCenter.h"
#include "platform/SystemInfo.h"
#include "platform/SystemLog.h"
#include "widgets/Alert.h"
#include "widgets/FileReveal.h"

#include <QCoreApplication>
#include <QSettings>
#include <QUuid>
#include <QWidget>

namespace {

const QString appIDKey = QStringLiteral("appID");
const QString sideMenuNameKey = QStringLiteral("name");

QString userInfoDescription(const QVariantMap &userInfo)
{
    QStringList entries;
    for (auto it = userInfo.cbegin(); it != userInfo.cend(); ++it) {
        const QVariant &value = it.value();
        const QString text = value.canConvert<QString>() ? value.toString() : QString::fromLatin1(value.typeName());
        entries << it.key() + QStringLiteral(" = ") + text;
    }
    return QLatin1Char('{') + entries.join(QStringLiteral("; ")) + QLatin1Char('}');
}

void bringForward(QWidget *window)
{
    if (window->isMinimized())
        window->showNormal();
    else
        window->show();
    window->raise();
    window->activateWindow();
}

} // namespace

// --- Creation ---------------------------------------------------------------

AppDelegate::AppDelegate(QObject *parent)
    : AppContext(parent)
    , terminate([] { QCoreApplication::quit(); })
    , revealFile(&FileReveal::reveal)
{
    createSharedServices();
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
    setLogger(nullptr);
}

// The logger comes first, so that the services can log from their start.
void AppDelegate::createSharedServices()
{
    m_ownedLogger = std::make_unique<Logger>(logFile());
    setLogger(m_ownedLogger.get());
    // Values from the agent that the records could not take are noted in the
    // log file as well as in the system log.
    MappedObject::setDiagnosticHandler([](const QString &line) {
        SystemLog::write(line);
        AppContext::log(line);
    });
    auto *checker = new UpdateChecker(this);
    setUpdateCheck(checker);
    auto *data = new PeerDataManager(logger(), [this] { return debugSwitch(); }, this);
    setDataManager(data);
    connect(data, &PeerDataManager::versionCheckNeeded, checker, &UpdateChecker::TQAVersionCheck);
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
    setPeerClient(link);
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

PeerClient *AppDelegate::createPeerClient()
{
    return new PeerClient(logger(), this);
}

// The agent's messages reach their consumers: socket -> framer -> the
// link's dispatch -> these connections.
void AppDelegate::installLinkHandlers(PeerClient &link)
{
    if (PeerDataManager *data = dataManager()) {
        connect(&link, &PeerClient::modelChangeReceived, data, &PeerDataManager::clientModelChange);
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

// --- Connection -----------------------------------------------------------------

// The link of this run drives the delegate; another link (a developer
// screen's own, say) does not.
bool AppDelegate::isOwnLink(const Notification &notification) const
{
    return peerClient() && notification.object == peerClient();
}

void AppDelegate::gotClientConnected(const Notification &notification)
{
    if (!isOwnLink(notification))
        return;
    SystemLog::write(QStringLiteral("App:: Peer connected"));
    m_canPeerError = true;
    m_newZANAllowed = true;
    // Connected again: a reconnect still waiting is not needed any more.
    ++m_reconnectGeneration;
    MainQueue::async(
        [this] {
            AppContext::log(QStringLiteral("App:: Peer connected"));
            setStatusImage(StatusItem::connectedImage);
        },
        this);
    MainQueue::after(
        versionCheckDelayMs,
        [this] {
            if (UpdateChecker *checker = updateCheck())
                checker->TQAVersionCheck();
        },
        this);
}

void AppDelegate::gotClientDisconnected(const Notification &notification)
{
    if (!isOwnLink(notification))
        return;
    m_newZANAllowed = false;
    if (m_canPeerError) {
        AppError::noityError(AppErrorCode::peerDown);
        m_canPeerError = false;
    }
    MainQueue::async(
        [this] {
            AppContext::log(QStringLiteral("App:: Peer Disconnected. Try connect in 2s"));
            setStatusImage(StatusItem::disconnectedImage);
            scheduleReconnect();
        },
        this);
}

// However many losses are reported, one connect is pending: 2 s after the
// last of them.
void AppDelegate::scheduleReconnect()
{
    const quint64 generation = ++m_reconnectGeneration;
    MainQueue::after(
        reconnectDelayMs,
        [this, generation] {
            if (generation != m_reconnectGeneration)
                return;
            if (PeerClient *link = peerClient())
                link->connect();
        },
        this);
}

void AppDelegate::tryConnect()
{
    AppContext::log(QStringLiteral("App:: Try connect"));
    if (PeerClient *link = peerClient())
        link->connect();
}

void AppDelegate::togglePeer()
{
    AppContext::log(QStringLiteral("App:: toggle Peer"));
    PeerClient *link = peerClient();
    if (!link)
        return;
    if (dataManager() && dataManager()->isPowerOn())
        link->powerOff();
    else
        link->powerOn();
}

// --- Power and errors -------------------------------------------------------------

void AppDelegate::powerStatusChanged(const Notification &)
{
    MainQueue::async(
        [this] {
            const bool on = dataManager() && dataManager()->isPowerOn();
            m_newZANAllowed = on;
            setStatusImage(on ? StatusItem::connectedImage : StatusItem::disconnectedImage);
        },
        this);
}

void AppDelegate::gotAppErrorNotification(const Notification &notification)
{
    if (debugSwitch())
        AppContext::log(QStringLiteral("App:: error notification\n") + notification.description());
    m_newZANAllowed = false;
}

void AppDelegate::gotGlobalErrorResolved()
{
    if (debugSwitch())
        AppContext::log(QStringLiteral("App:: Global error resolved"));
    m_newZANAllowed = true;
}

void AppDelegate::gotNewVersion(const Notification &notification)
{
    AppContext::log(QStringLiteral("App:: New version avaialable ") + notification.description());
}

void AppDelegate::gotNotifyErrorAlertNotification(const Notification &notification)
{
    const QVariant value = notification.userInfo.value(QStringLiteral("error"));
    if (!value.canConvert<AppErrorObject>())
        return;
    const AppErrorObject error = value.value<AppErrorObject>();
    AlertRequest request;
    request.messageText = error.localizedDescription;
    request.informativeText = error.failureReason;
    request.buttonTitles = {Alert::okButtonTitle()};
    MainQueue::async([request] { Alert::run(request); }, this);
}

// --- Status item -----------------------------------------------------------------

void AppDelegate::setStatusImage(const QString &name)
{
    if (m_statusItem)
        m_statusItem->setImage(name);
}

QString AppDelegate::statusImageName() const
{
    return m_statusItem ? m_statusItem->imageName() : QString();
}

void AppDelegate::statusItemClick()
{
    SystemLog::write(QStringLiteral("status item click"));
    SystemLog::write(QStringLiteral("windows"));
    SystemLog::write(AppWindows::description(AppWindows::list()));
    activateApp();
}

// --- Windows and activation --------------------------------------------------------

void AppDelegate::setActivationPolicy(ActivationPolicy policy)
{
    if (policy == m_activationPolicy)
        return;
    m_activationPolicy = policy;
    if (policy == ActivationPolicy::Accessory) {
        // Only the main window goes: services windows stay open.
        const QList<QWidget *> windows = AppWindows::list();
        for (QWidget *window : windows) {
            if (!window->isVisible() || !qobject_cast<MainWindowController *>(window))
                continue;
            m_hiddenByPolicy.append(window);
            window->hide();
        }
        return;
    }
    const QList<QPointer<QWidget>> hidden = std::exchange(m_hiddenByPolicy, {});
    for (const QPointer<QWidget> &window : hidden) {
        if (window && window->isHidden())
            window->show();
    }
}

void AppDelegate::gotMainWindowWillClose()
{
    setActivationPolicy(ActivationPolicy::Accessory);
}

// The first window of the list ends in front.
void AppDelegate::activateApp()
{
    const QList<QWidget *> windows = AppWindows::list();
    for (auto it = windows.crbegin(); it != windows.crend(); ++it)
        bringForward(*it);
    setActivationPolicy(ActivationPolicy::Regular);
}

bool AppDelegate::applicationShouldHandleReopen(bool hasVisibleWindows)
{
    const QString line = QStringLiteral("App:: reopen, visible windows: ")
        + (hasVisibleWindows ? QStringLiteral("true") : QStringLiteral("false"));
    SystemLog::write(line);
    AppContext::log(line);
    const QList<QWidget *> windows = AppWindows::list();
    if (!windows.isEmpty())
        bringForward(windows.first());
    setActivationPolicy(ActivationPolicy::Regular);
    return false;
}

// --- Quit check and alerts -----------------------------------------------------------

void AppDelegate::terminateApplication()
{
    if (terminate)
        terminate();
}

void AppDelegate::quitCheck()
{
    PeerClient *link = peerClient();
    if (!link || !link->isConnected()) {
        terminateApplication();
        return;
    }
    PeerDataManager *data = dataManager();
    if (!data || !data->isPowerOn() || data->getZANs(false).isEmpty()) {
        terminateApplication();
        return;
    }

    AlertRequest request;
    request.messageText = LocalisedStrings::areYouSure();
    request.informativeText = LocalisedStrings::sureYouWantToQuitProgram() + QLatin1Char(' ')
        + LocalisedStrings::appName() + QStringLiteral("? ") + LocalisedStrings::quitProgramExtraInfo();
    request.buttonTitles = {LocalisedStrings::quitConfirm(), LocalisedStrings::cancel()};
    if (Alert::run(request) != Alert::firstButton)
        return;

    NotificationCenter::defaultCenter().post(AppNotifications::StartChangePeerPowerStatus, this);
    // The link may have gone while the question was up; it then logs that
    // nothing was sent.
    if (PeerClient *current = peerClient()) {
        current->powerOff();
        // The line must be out before the process ends.
        current->flush(powerOffFlushTimeoutMs);
    }
    terminateApplication();
}

void AppDelegate::gotSideMenuEvent(const Notification &notification)
{
    if (notification.userInfo.isEmpty())
        return;
    SystemLog::write(QStringLiteral("Home:: got sidemenu click ") + userInfoDescription(notification.userInfo));
    const QVariant name = notification.userInfo.value(sideMenuNameKey);
    if (name.typeId() == QMetaType::QString && name.toString() == SideMenuEvent::CloseApp)
        MainQueue::async([this] { quitCheck(); }, this);
}

void AppDelegate::showAlert(const QString &title, const std::optional<QString> &info,
                            const QString &defaultButtonTitle, const std::optional<QString> &alternateButtonTitle,
                            std::function<void(bool)> action)
{
    AlertRequest request;
    request.messageText = title;
    request.informativeText = info.value_or(QString());
    request.buttonTitles = {defaultButtonTitle};
    if (alternateButtonTitle)
        request.buttonTitles.append(*alternateButtonTitle);
    MainQueue::async(
        [request, action = std::move(action)] {
            const int answer = Alert::run(request);
            if (action)
                action(answer == Alert::firstButton);
        },
        this);
}

// --- Menu actions ---------------------------------------------------------------------

void AppDelegate::showLogFile()
{
    logInfoHeader();
    if (revealFile)
        revealFile(logFile());
}

void AppDelegate::joinZAN()
{
    if (!m_newZANAllowed)
        return;
    NotificationCenter::defaultCenter().post(AppNotifications::SideMenuOptionClick, this,
                                             QVariantMap{{sideMenuNameKey, SideMenuEvent::JoinZan}});
}

void AppDelegate::secretDebug()
{
    SystemLog::write(QStringLiteral(" Sshh secret debug"));
    setDebugSwitch(!debugSwitch());
    NotificationCenter::defaultCenter().post(AppNotifications::ModelChanged, this);
}

void AppDelegate::logPrintModel()
{
    if (PeerDataManager *data = dataManager()) {
        data->logPrintModel();
        data->logPrintStatus();
    }
}

void AppDelegate::getModel()
{
    if (PeerClient *link = peerClient())
        link->getModel();
}

void AppDelegate::refresh()
{
    if (PeerClient *link = peerClient())
        link->refreshModel();
}

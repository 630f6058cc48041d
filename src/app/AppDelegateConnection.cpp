// The application delegate, connection and power: keeping the link to the
// agent connected, the power switch, the error and version observers and the
// tray item.

#include "app/AppDelegate.h"

#include "platform/MainQueue.h"
#include "platform/NotificationCenter.h"
#include "platform/SystemLog.h"
#include "link/PeerClient.h"
#include "core/AppError.h"
#include "core/PeerDataManager.h"
#include "core/UpdateChecker.h"
#include "widgets/Alert.h"
#include "app/AppWindows.h"
#include "app/StatusItem.h"

// --- Connection -----------------------------------------------------------------

// The link of this run drives the delegate; another link (a developer
// screen's own, say) does not.
bool AppDelegate::isOwnLink(const Notification &notification) const
{
    // Before launch makes the link, peerClient() is null; without the first test a notification
    // that carries no object would compare equal to it and pass as the run's own.
    return peerClient() && notification.object == peerClient();
}

void AppDelegate::gotClientConnected(const Notification &notification)
{
    if (!isOwnLink(notification))
        return;
    SystemLog::write(QStringLiteral("App:: Peer connected"));
    // Re-arms the error that gotClientDisconnected() raises, so the next loss of the link is
    // reported once more.
    m_canPeerError = true;
    m_newZANAllowed = true;
    // Connected again: a reconnect still waiting is not needed any more.
    ++m_reconnectGeneration;
    MainQueue::async(
        [this] {
            AppDelegate::log(QStringLiteral("App:: Peer connected"));
            setStatusImage(StatusItem::connectedImage);
        },
        this);
    // This check is not tied to the reconnect generation: it runs 3 s after each connection, even
    // when the link has dropped meanwhile.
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
    // One outage raises one error: repeated losses find the flag false until a connection sets it
    // again, yet each of them still schedules a reconnect.
    if (m_canPeerError) {
        AppError::notifyError(AppErrorCode::peerDown);
        m_canPeerError = false;
    }
    MainQueue::async(
        [this] {
            AppDelegate::log(QStringLiteral("App:: Peer Disconnected. Try connect in 2s"));
            setStatusImage(StatusItem::disconnectedImage);
            scheduleReconnect();
        },
        this);
}

// However many losses are reported, one connect is pending: 2 s after the
// last of them.
void AppDelegate::scheduleReconnect()
{
    // Losses handled at 0 and 500 ms take, say, generations 1 and 2. The timer at 2000 ms holds 1,
    // finds 2 and returns; the one at 2500 ms connects. A connection at 1000 ms would have made it
    // 3, and both would return.
    const quint64 generation = ++m_reconnectGeneration;
    MainQueue::after(
        reconnectDelayMs,
        [this, generation] {
            if (generation != m_reconnectGeneration)
                return;
            // The link is looked up when the timer fires, since setPeerClient() may have changed
            // it during the wait.
            if (PeerClient *link = peerClient())
                link->connect();
        },
        this);
}

// Connects at once and leaves the generation alone, so a waiting reconnect stays valid until
// gotClientConnected() outdates it.
void AppDelegate::tryConnect()
{
    AppDelegate::log(QStringLiteral("App:: Try connect"));
    if (PeerClient *link = peerClient())
        link->connect();
}

// Only sends the request; the join permission and tray image follow in powerStatusChanged().
// Without a data manager the power counts as off, so the agent is asked to switch on.
void AppDelegate::togglePeer()
{
    AppDelegate::log(QStringLiteral("App:: toggle Peer"));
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
    // On and off share this handler because the state is read from the data manager when the block
    // runs, not from the notification.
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
        AppDelegate::log(QStringLiteral("App:: error notification\n") + notification.description());
    // Joining stays barred until the error is resolved, the link connects again or a power change
    // finds the agent on.
    m_newZANAllowed = false;
}

void AppDelegate::gotGlobalErrorResolved()
{
    if (debugSwitch())
        AppDelegate::log(QStringLiteral("App:: Global error resolved"));
    m_newZANAllowed = true;
}

void AppDelegate::gotNewVersion(const Notification &notification)
{
    AppDelegate::log(QStringLiteral("App:: New version avaialable ") + notification.description());
}

void AppDelegate::gotNotifyErrorAlertNotification(const Notification &notification)
{
    const QVariant value = notification.userInfo.value(QStringLiteral("error"));
    // A missing "error" entry gives an invalid QVariant, which cannot convert, so no empty alert
    // appears.
    if (!value.canConvert<AppErrorObject>())
        return;
    const AppErrorObject error = value.value<AppErrorObject>();
    AlertRequest request;
    request.messageText = error.localizedDescription;
    request.informativeText = error.failureReason;
    request.buttonTitles = {Alert::okButtonTitle()};
    // The request is captured by value because the local one is gone when the block runs.
    MainQueue::async([request] { Alert::run(request); }, this);
}

// --- Status item -----------------------------------------------------------------

void AppDelegate::setStatusImage(const QString &name)
{
    // The tray item is made last at launch, so a name set earlier is dropped.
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

// The application delegate, quit and menus: the quit check, the side-menu
// event, the alerts and the menu actions.

#include "app/AppDelegate.h"

#include "platform/MainQueue.h"
#include "platform/NotificationCenter.h"
#include "platform/SystemLog.h"
#include "link/PeerClient.h"
#include "core/AppNotifications.h"
#include "core/PeerDataManager.h"
#include "core/texts/LocalisedStrings.h"
#include "widgets/Alert.h"

namespace {

// joinZAN writes the chosen item under this key and gotSideMenuEvent reads it back, so both sides
// have to use the same text.
const QString sideMenuNameKey = QStringLiteral("name");

// Renders the map for the log in key order, since QVariantMap is sorted. A value with no
// conversion to text is shown by its type name. For example, count 3 and name Home give "{count =
// 3; name = Home}", and an empty map gives "{}".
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

} // namespace

// --- Quit check and alerts -----------------------------------------------------------

void AppDelegate::terminateApplication()
{
    if (terminate)
        terminate();
}

// Asks before quitting only when there is something to lose: a connected link, a data manager that
// reports power on, and a non-empty getZANs(false). If one of these is lacking, the application
// ends at once without a question.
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
                              + LocalisedStrings::appName() + QStringLiteral("? ")
                              + LocalisedStrings::quitProgramExtraInfo();
    request.buttonTitles = {LocalisedStrings::quitConfirm(), LocalisedStrings::cancel()};
    // Button order matters: the confirming title is first in the list. With another answer the
    // application goes on as before, with nothing posted or sent.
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
    // Reached with or without a link, so a confirmed quit goes ahead even if the connection
    // dropped meanwhile.
    terminateApplication();
}

// Every event with user info is logged, but only the close item is acted on here.
void AppDelegate::gotSideMenuEvent(const Notification &notification)
{
    if (notification.userInfo.isEmpty())
        return;
    SystemLog::write(QStringLiteral("Home:: got sidemenu click ") + userInfoDescription(notification.userInfo));
    const QVariant name = notification.userInfo.value(sideMenuNameKey);
    // The value must really hold a QString; one that could merely be converted to it does not
    // count. The check is queued because its question waits for an answer, which would otherwise
    // hold up the delivery of this notification.
    if (name.typeId() == QMetaType::QString && name.toString() == SideMenuEvent::CloseApp)
        MainQueue::async([this] { quitCheck(); }, this);
}

// Returns before the alert is answered; the answer arrives later through action, true for the
// default button and false otherwise. An empty action is allowed.
void AppDelegate::showAlert(const QString &title, const std::optional<QString> &info, const QString &defaultButtonTitle,
                            const std::optional<QString> &alternateButtonTitle, std::function<void(bool)> action)
{
    AlertRequest request;
    request.messageText = title;
    request.informativeText = info.value_or(QString());
    request.buttonTitles = {defaultButtonTitle};
    // Without an alternate title the alert has a single button. The default title stays first,
    // which is what the comparison with firstButton relies on.
    if (alternateButtonTitle)
        request.buttonTitles.append(*alternateButtonTitle);
    // The lambda owns its copy of the request and the moved action, because the references passed
    // in may be gone by the time it runs.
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
    // Tested here as well as wherever the item is offered, because the menu action and its
    // shortcut both end in this method.
    if (!m_newZANAllowed)
        return;
    // The join screen opens in the main window: from a services window or
    // the tray, that window comes forward with it.
    bringMainWindowForward();
    NotificationCenter::defaultCenter().post(AppNotifications::SideMenuOptionClick, this,
                                             QVariantMap{{sideMenuNameKey, SideMenuEvent::JoinZan}});
}

void AppDelegate::secretDebug()
{
    SystemLog::write(QStringLiteral(" Sshh secret debug"));
    // Flipped before the post, so that an observer running during it finds the new value.
    m_debugSwitch = !m_debugSwitch;
    NotificationCenter::defaultCenter().post(AppNotifications::ModelChanged, this);
}

void AppDelegate::logPrintModel()
{
    // Without a data manager there is nothing to print, and the action does nothing.
    if (PeerDataManager *data = dataManager()) {
        data->logPrintModel();
        data->logPrintStatus();
    }
}

void AppDelegate::getModel()
{
    // The menu item can be chosen before a link exists; the request is then dropped, not kept for
    // later. The refresh action behaves the same way.
    if (PeerClient *link = peerClient())
        link->getModel();
}

void AppDelegate::refresh()
{
    if (PeerClient *link = peerClient())
        link->refreshModel();
}

// The application delegate: the peer-services hub, the file-offer prompt and
// the click on a delivered transfer notification.

#include "app/AppDelegate.h"

#include "app/AppServicesUi.h"
#include "core/Logger.h"
#include "core/texts/LocalisedStrings.h"
#include "link/PeerClient.h"
#include "model/TransferRecords.h"
#include "platform/SystemLog.h"
#include "services/DownloadFolder.h"
#include "services/ServicesManager.h"
#include "widgets/Alert.h"

#include <QJsonDocument>
#include <QPointer>

namespace {

const QString detailsKey = QStringLiteral("details");
const QString receiveIconName = QStringLiteral("ft-alert-receive-icon");

} // namespace

void AppDelegate::becomeUserNotificationCenterDelegate()
{
    UserNotificationCenter::defaultCenter().setDelegate(this);
}

void AppDelegate::createServicesManager()
{
    m_servicesUi = std::make_unique<AppServicesUi>(*this);
    ServicesManager::Environment environment;
    environment.logger = logger();
    environment.dataManager = dataManager();
    environment.ui = m_servicesUi.get();
    environment.debugSwitch = [this] { return debugSwitch(); };
    setServicesManager(new ServicesManager(std::move(environment), this));
}

void AppDelegate::installServicesHandlers(PeerClient &link)
{
    ServicesManager *hub = servicesManager();
    if (!hub)
        return;
    hub->setPeerClient(&link);
    connect(&link, &PeerClient::serviceModelChangeReceived, hub, &ServicesManager::handleServiceModelChange);
    connect(&link, &PeerClient::serviceEventReceived, hub, &ServicesManager::handleServiceEvent);
    connect(&link, &PeerClient::terminating, hub, &ServicesManager::closeAllServices);
}

void AppDelegate::userConfirmFileTransfer(const QVariantMap &info)
{
    const auto offer = info.value(detailsKey).value<std::shared_ptr<TransferDetails>>();
    ServicesManager *hub = servicesManager();
    if (!offer || !offer->info || !offer->fileID || !offer->peerIP || !hub)
        return;
    const FileTransferStatusInfo &transfer = *offer->info;
    activateApp();

    AlertRequest request;
    request.iconName = receiveIconName;
    request.messageText = LocalisedStrings::fileTransferAcceptAlertTitle();
    // The name as it will be saved, not as the peer wrote it.
    request.informativeText = offer->peerName.value_or(QStringLiteral("Peer")) + QLatin1Char(' ')
        + LocalisedStrings::fileTransferWouldLikeToSendYou() + QLatin1Char(' ')
        + DownloadFolder::safeFileName(transfer.filename) + QStringLiteral(" (") + transfer.sizeString(true)
        + QStringLiteral(")?");
    request.buttonTitles = {LocalisedStrings::fileTransferAccept(), LocalisedStrings::fileTransferReject()};

    if (Alert::run(request) == Alert::firstButton) {
        if (debugSwitch())
            logger()->log(QStringLiteral("Accepted transer: ") + DownloadFolder::safeFileName(transfer.filename));
        hub->receiveOfferedFile(*offer, true);
        return;
    }
    if (debugSwitch())
        logger()->log(QStringLiteral("Rejected transer: ") + DownloadFolder::safeFileName(transfer.filename));
    if (PeerClient *link = peerClient())
        link->rejectFileTransfer(*offer->fileID, *offer->peerIP);
}

void AppDelegate::userNotificationCenterDidActivate(UserNotificationCenter &center,
                                                    const UserNotification &notification)
{
    const QVariant details = notification.userInfo.value(detailsKey);
    SystemLog::write(QStringLiteral("UserNotification did activate:: ") + notification.description()
                     + QStringLiteral(" \n") + (notification.userInfo.isEmpty() ? QStringLiteral("(null)")
                                                   : QStringLiteral("{details}")));
    if (details.typeId() == QMetaType::QString) {
        const QJsonDocument json = QJsonDocument::fromJson(details.toString().toUtf8());
        const auto record = MappedObject::make<TransferDetails>(json.object());
        if (record->info && servicesManager())
            servicesManager()->receiveOfferedFile(*record, false);
    }
    center.removeDeliveredNotification(notification.identifier);
}

// The application delegate: the peer-services hub and the click on a
// delivered transfer notification.

#include "app/AppDelegate.h"

#include "platform/SystemLog.h"
#include "model/TransferRecords.h"
#include "link/PeerClient.h"
#include "core/Logger.h"
#include "services/ServicesManager.h"
#include "app/AppServicesUi.h"

#include <QJsonArray>
#include <QJsonDocument>
#include <QPointer>

namespace {

// The entry of a notification's user info that carries the transfer record as JSON text.
const QString detailsKey = QStringLiteral("details");

// A notification's user info for the system log: "{key = value; ...}" by
// key, texts quoted with their control characters escaped so that a value
// cannot break the line; "(null)" when there is none.
QString describeUserInfo(const QVariantMap &userInfo)
{
    if (userInfo.isEmpty())
        return QStringLiteral("(null)");
    QStringList entries;
    for (auto it = userInfo.cbegin(); it != userInfo.cend(); ++it) {
        const QVariant &value = it.value();
        QString text;
        if (value.typeId() == QMetaType::QString) {
            // The text is wrapped in a one-element array because a QJsonDocument holds an array or
            // object at its top. The first and last bytes, the brackets, are then cut off: ab
            // becomes ["ab"], 6 bytes, and mid(1, 4) leaves "ab" with its quotes.
            const QByteArray quoted = QJsonDocument(QJsonArray{value.toString()}).toJson(QJsonDocument::Compact);
            text = QString::fromUtf8(quoted.mid(1, quoted.size() - 2));
        } else {
            // Values of other types show only their type, so an int appears as <int> whatever its
            // number.
            text = QStringLiteral("<%1>").arg(QString::fromLatin1(value.typeName()));
        }
        entries << it.key() + QStringLiteral(" = ") + text + QLatin1Char(';');
    }
    return QLatin1Char('{') + entries.join(QLatin1Char(' ')) + QLatin1Char('}');
}

} // namespace

void AppDelegate::becomeUserNotificationCenterDelegate()
{
    UserNotificationCenter::defaultCenter().setDelegate(this);
}

// Builds the user interface adapter first, because the environment takes a bare pointer to it
// while m_servicesUi keeps the ownership. The logger and data manager are read once, here, so they
// must be in place before this call.
void AppDelegate::createServicesManager()
{
    m_servicesUi = std::make_unique<AppServicesUi>(*this);
    ServicesManager::Environment environment;
    environment.logger = logger();
    environment.dataManager = dataManager();
    environment.ui = m_servicesUi.get();
    // Passed as a function, not a value, so the hub gets the state at the time it asks, even after
    // secretDebug has flipped it.
    environment.debugSwitch = [this] { return debugSwitch(); };
    m_servicesManager = new ServicesManager(std::move(environment), this);
}

// Needs createServicesManager to have run; without a hub nothing is connected. Call it once per
// link: a second call for the same link would connect each signal again and run each handler
// twice.
void AppDelegate::installServicesHandlers(PeerClient &link)
{
    ServicesManager *hub = servicesManager();
    if (!hub)
        return;
    // The hub knows the link before the first signal can reach it.
    hub->setPeerClient(&link);
    connect(&link, &PeerClient::serviceModelChangeReceived, hub, &ServicesManager::handleServiceModelChange);
    connect(&link, &PeerClient::serviceEventReceived, hub, &ServicesManager::handleServiceEvent);
    connect(&link, &PeerClient::terminating, hub, &ServicesManager::closeAllServices);
}

void AppDelegate::userNotificationCenterDidActivate(UserNotificationCenter &center,
                                                    const UserNotification &notification)
{
    const QVariant details = notification.userInfo.value(detailsKey);
    SystemLog::write(QStringLiteral("UserNotification did activate:: ") + notification.description()
                     + QStringLiteral(" \n") + describeUserInfo(notification.userInfo));
    // Text that is not valid JSON yields an empty object here, not an error. The test of info
    // below then decides whether the record goes to the hub as a click on an offer.
    if (details.typeId() == QMetaType::QString) {
        const QJsonDocument json = QJsonDocument::fromJson(details.toString().toUtf8());
        const auto record = MappedObject::make<TransferDetails>(json.object());
        if (record->info && servicesManager())
            servicesManager()->receiveOfferedFile(*record, ServicesManager::OfferRoute::notificationClick);
    }
    // Done on each path, so a notification without usable details also disappears once clicked.
    center.removeDeliveredNotification(notification.identifier);
}

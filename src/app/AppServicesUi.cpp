/*
 * Turns the services hub's requests into calls on the application delegate and the alert widget,
 * so the hub depends only on the ServicesUi interface. Alerts block until answered, and their
 * result goes straight back to the caller.
 */
#include "app/AppServicesUi.h"

#include "widgets/Alert.h"
#include "screens/services/ServicesWindowController.h"
#include "app/AppDelegate.h"

namespace {

const QString receiveIconName = QStringLiteral("ft-alert-receive-icon");

} // namespace

void AppServicesUi::activateApp()
{
    m_delegate.activateApp();
}

int AppServicesUi::runAlert(const ServicesAlertRequest &request)
{
    AlertRequest alert;
    alert.messageText = request.messageText;
    alert.informativeText = request.informativeText;
    alert.buttonTitles = request.buttonTitles;
    return Alert::run(alert);
}

// The application comes forward and shows the question with the receive
// picture; only its first button accepts.
FileOfferAnswer AppServicesUi::askAboutFileOffer(const FileOfferQuestion &question)
{
    // Comes before the alert, which would otherwise hold up this call until it was answered.
    m_delegate.activateApp();
    AlertRequest alert;
    alert.iconName = receiveIconName;
    alert.messageText = question.messageText;
    alert.informativeText = question.informativeText;
    alert.buttonTitles = {question.acceptTitle, question.declineTitle};
    return Alert::run(alert) == Alert::firstButton ? FileOfferAnswer::Accept : FileOfferAnswer::Decline;
}

// The hub is looked up at each call, because this object is made before the hub exists.
ServicesWindow *AppServicesUi::makeServicesWindow(const std::shared_ptr<Peer> &peer, std::optional<ServiceType> trigger)
{
    return new ServicesWindowController(m_delegate.servicesManager(), peer, trigger);
}

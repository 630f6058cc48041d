/*
 * Forwards the services hub's requests to the application delegate and the alert widget, holding
 * nothing but a reference to the delegate.
 */
#include "app/AppServicesUi.h"

#include "app/AppDelegate.h"
#include "screens/services/ServicesWindowController.h"
#include "widgets/Alert.h"

void AppServicesUi::activateApp()
{
    m_delegate.activateApp();
}

// The returned number is that of Alert::run, unchanged.
int AppServicesUi::runAlert(const ServicesAlertRequest &request)
{
    AlertRequest alert;
    alert.messageText = request.messageText;
    alert.informativeText = request.informativeText;
    alert.buttonTitles = request.buttonTitles;
    return Alert::run(alert);
}

void AppServicesUi::userConfirmFileTransfer(const QVariantMap &info)
{
    m_delegate.userConfirmFileTransfer(info);
}

// The hub and the link are read at the moment of making, so the window starts with those current
// then.
ServicesWindow *AppServicesUi::makeServicesWindow(const std::shared_ptr<Peer> &peer, std::optional<ServiceType> trigger)
{
    return new ServicesWindowController(m_delegate.servicesManager(), m_delegate.peerClient(), peer, trigger);
}

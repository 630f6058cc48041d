#pragma once
// What the services hub asks of the user interface, answered by the shell:
// activation, alerts, the question about an offered file and new services
// windows.

#include "services/ServicesUi.h"

class AppDelegate;

class AppServicesUi final : public ServicesUi
{
public:
    explicit AppServicesUi(AppDelegate &delegate)
        : m_delegate(delegate)
    {
    }

    void activateApp() override;
    int runAlert(const ServicesAlertRequest &request) override;
    FileOfferAnswer askAboutFileOffer(const FileOfferQuestion &question) override;
    ServicesWindow *makeServicesWindow(const std::shared_ptr<Peer> &peer, std::optional<ServiceType> trigger) override;

private:
    AppDelegate &m_delegate;
};

#include "screens/services/BaseServiceViewController.h"

#include "services/ServicesManager.h"
#include "widgets/style/AppColours.h"

#include <QPalette>

BaseServiceViewController::BaseServiceViewController(ServicesManager *serviceManager, std::shared_ptr<Peer> peer,
                                                     QWidget *parent)
    : QWidget(parent)
    , m_serviceManager(serviceManager)
    , m_peer(std::move(peer))
{
    setAutoFillBackground(true);
    QPalette background = palette();
    background.setColor(QPalette::Window, AppColours::viewBackgroundColour());
    setPalette(background);
}

BaseServiceViewController::~BaseServiceViewController() = default;

ServicesManager *BaseServiceViewController::serviceManager() const
{
    return m_serviceManager;
}

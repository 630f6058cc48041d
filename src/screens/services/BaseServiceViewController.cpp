/*
 * Keeps the hub and the peer for a services tab and fills the tab with the view background.
 */
#include "screens/services/BaseServiceViewController.h"

#include "services/ServicesManager.h"
#include "widgets/style/AppColours.h"
#include "widgets/style/Background.h"

#include <QPalette>

BaseServiceViewController::BaseServiceViewController(ServicesManager *serviceManager, std::shared_ptr<Peer> peer,
                                                     QWidget *parent)
    : QWidget(parent)
    , m_serviceManager(serviceManager)
    , m_peer(std::move(peer))
{
    Background::fill(this, AppColours::viewBackgroundColour());
}

BaseServiceViewController::~BaseServiceViewController() = default;

// Null once the hub has been destroyed, because the member is a QPointer; the tab does not own the
// hub, so callers must check the result.
ServicesManager *BaseServiceViewController::serviceManager() const
{
    return m_serviceManager;
}

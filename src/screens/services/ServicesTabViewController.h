#pragma once
// The tabs of a services window: tab 0 is the grid of the peer's services,
// and each service the user opens gets one more tab, in the order opened.
// The tab of tabs()[i] is tab i + 1.
//
// Only chat, file transfer, IoT cameras and file sharing have tabs; asking
// for another service changes nothing, so the list stays in step with the
// tab bar.

#include "protocol/Enumerations.h"

#include <QList>
#include <QPointer>
#include <QWidget>

#include <memory>
#include <optional>

class BaseServiceViewController;
class Peer;
class QTabWidget;
class ServicesManager;

class ServicesTabViewController : public QWidget
{
    Q_OBJECT
public:
    ServicesTabViewController(ServicesManager *serviceManager, std::shared_ptr<Peer> peer, QWidget *parent = nullptr);
    ~ServicesTabViewController() override;

    const QList<ServiceType> &tabs() const { return m_tabs; }
    std::shared_ptr<Peer> peer() const { return m_peer; }
    std::optional<ServiceType> serviceTrigger() const { return m_serviceTrigger; }
    void setServiceTrigger(std::optional<ServiceType> type) { m_serviceTrigger = type; }

    // Opens the pending service's tab, if any, and clears the trigger.
    void viewWillAppear();
    // Selects the service's tab, making it first when needed.
    void addServiceTab(ServiceType type);

    int selectedIndex() const;
    int tabCount() const;
    QString tabTitle(int index) const;
    BaseServiceViewController *tabController(int index) const;

    // The service's case name, for log lines ("FileTransfer").
    static QString caseName(ServiceType type);

private:
    QPointer<ServicesManager> m_serviceManager;
    std::shared_ptr<Peer> m_peer;
    QList<ServiceType> m_tabs;
    std::optional<ServiceType> m_serviceTrigger;
    QTabWidget *m_tabWidget = nullptr;
};

#pragma once
// The first tab of a services window: the services the remote peer
// advertises, as four tiles (ServiceTiles). The advertised list is read
// from the hub each time the grid is shown, not when the service model
// changes; a grid that stays on screen keeps the list it read last, and
// when the hub has no info for the peer the previous list stays. A click on
// a filled tile opens (or brings forward) that service's tab, every time;
// a blank tile does nothing.

#include "protocol/Enumerations.h"
#include "screens/services/BaseServiceViewController.h"

#include <QList>

#include <array>
#include <optional>

class QLabel;
class ServiceCollectionViewItem;
class ServicesTabViewController;

class ServiceSelectController : public BaseServiceViewController
{
    Q_OBJECT
public:
    ServiceSelectController(ServicesManager *serviceManager, std::shared_ptr<Peer> peer, QWidget *parent = nullptr);
    ~ServiceSelectController() override;

    // The height at which the grid is whole at `width` (two rows of two
    // tiles where four do not fit across), and the narrowest width.
    static int minimumHeightForWidth(int width);
    static int minimumWidth();

    QLabel *infoTitle() const { return m_infoTitle; }
    QWidget *servicesCollection() const { return m_servicesCollection; }
    ServiceCollectionViewItem *item(int n) const;
    // The advertised service types, in the peer's order (none: a type this
    // client does not know).
    const QList<std::optional<ServiceType>> &services() const { return m_services; }

    // Reads the peer's advertised services and fills the tiles.
    void viewWillAppear();
    // A click on tile n.
    void didSelectItem(int n);

protected:
    void showEvent(QShowEvent *event) override;
    void resizeEvent(QResizeEvent *event) override;

private:
    ServicesTabViewController *tabController() const;
    void reloadTiles();
    void layoutTiles();

    QLabel *m_infoTitle = nullptr;
    QWidget *m_servicesCollection = nullptr;
    std::array<ServiceCollectionViewItem *, 4> m_items{};
    QList<std::optional<ServiceType>> m_services;
};

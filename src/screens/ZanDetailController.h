#pragma once
// The devices of one ZAN: this machine first, then the ZAN's peers, each
// with the icon of its connection state, and on each peer row (while the
// agent's peer services are active) the services button that starts a
// service connect and opens the peer's services window, or a spinner while
// that connect is under way. A click on a peer row opens its details
// (segue "toPeerDetail"), every time, also on the row opened before.
//
// The screen keeps the top bar's title (the ZAN's domain) and detail (the
// number of other devices) current while it is the front screen, follows
// every model change, and closes itself when the ZAN leaves the model or
// the agent's power goes off.
//
// The list is a ZanPeerListModel painted by PeerRowDelegate: a model change
// on a ZAN of thousands of devices touches only the rows that changed.

#include "model/NetworkRecords.h"
#include "core/PeerDataManager.h"
#include "widgets/HoverRowTableView.h"
#include "screens/BaseContentViewController.h"

#include <QHash>
#include <QPointer>

#include <memory>

class PeerRowDelegate;
class ServicesManager;
class ZanPeerListModel;

class ZanDetailController : public BaseContentViewController
{
    Q_OBJECT
public:
    static constexpr int TableRowHeight = 50;

    explicit ZanDetailController(const SceneRegistry &scenes, QWidget *parent = nullptr);
    ~ZanDetailController() override;

    std::shared_ptr<ZAN> zan() const { return m_zan; }
    void setZan(const std::shared_ptr<ZAN> &zan) { m_zan = zan; }
    PeerDataManager *dataManager() const { return m_dataManager; }
    std::shared_ptr<Peer> selectedPeer() const { return m_selectedPeer; }
    HoverRowTableView *peerTable() const { return m_peerTable; }
    ZanPeerListModel *peerModel() const { return m_model; }
    PeerRowDelegate *rowDelegate() const { return m_delegate; }
    // The spinner shown on the row of a peer whose connect is pending, or null.
    QWidget *spinnerForPeer(const QString &peerId) const;

    void viewDidLoad() override;
    void viewWillAppear() override;
    void viewWillDisappear() override;
    void prepare(const StoryboardSegue &segue, QObject *sender) override;

    void updateTopBar();
    void onActionButton(int row);
    void gotModelChanged();
    void gotStartServiceConnect(const Notification &notification);
    void gotServiceConnected(const Notification &notification);
    void gotPowerStatusChanged(const Notification &notification) override;
    // A click on a row: the own row and rows past the end open nothing.
    void rowClicked(int row);

private:
    ServicesManager *servicesManager() const;
    bool isFrontScreen() const;
    void pushTopBar();
    void reloadPeers();
    void reloadServiceControls();
    void closeScreen();

    std::shared_ptr<ZAN> m_zan;
    QPointer<PeerDataManager> m_dataManager;
    std::shared_ptr<Peer> m_selectedPeer;
    QPointer<HoverRowTableView> m_peerTable;
    ZanPeerListModel *m_model = nullptr;
    PeerRowDelegate *m_delegate = nullptr;
    QHash<QString, QPointer<QWidget>> m_spinners;
};

#include "screens/ZanDetailController.h"

#include "platform/MainQueue.h"
#include "platform/NotificationCenter.h"
#include "platform/SystemLog.h"
#include "model/ServiceRecords.h"
#include "core/AppNotifications.h"
#include "core/PeerDataManager.h"
#include "core/texts/LocalisedStrings.h"
#include "services/ServicesManager.h"
#include "widgets/Autoresizing.h"
#include "widgets/Frames.h"
#include "widgets/HoverRowTableView.h"
#include "widgets/PeerText.h"
#include "widgets/Spinner.h"
#include "widgets/style/AppColours.h"
#include "screens/PeerDetailController.h"
#include "screens/PeerRowDelegate.h"
#include "screens/models/ZanPeerListModel.h"

#include <QHeaderView>

namespace {

const QString toPeerDetail = QStringLiteral("toPeerDetail");

// Height of the search strip at the top of every content screen.
constexpr int searchStripHeight = 35;

// The row's spinner: a cell-sized layer that lets the mouse through to the
// list, with the spinner where the services button would be.
class RowSpinner : public QWidget
{
public:
    // The index is persistent, so it follows its row when rows are inserted, moved or removed
    // around it, and turns invalid once the row is gone.
    RowSpinner(PeerRowDelegate *delegate, QPersistentModelIndex index, QWidget *parent)
        : QWidget(parent)
        , m_delegate(delegate)
        , m_index(std::move(index))
        , m_spinner(new Spinner(this))
    {
        setAttribute(Qt::WA_TransparentForMouseEvents);
        m_spinner->startAnimation();
    }

    Spinner *spinner() const { return m_spinner; }

protected:
    // The table sizes this widget to its cell, so each resize asks the delegate again where the
    // control belongs. Passing rect(), which starts at 0,0, yields a position in this widget's own
    // coordinates.
    void resizeEvent(QResizeEvent *) override
    {
        if (m_delegate && m_index.isValid())
            m_spinner->setGeometry(m_delegate->geometryFor(m_index, rect()).control);
    }

private:
    // Guarded because the delegate belongs to the controller and this widget to the viewport, so
    // either may be destroyed first.
    QPointer<PeerRowDelegate> m_delegate;
    QPersistentModelIndex m_index;
    Spinner *m_spinner;
};

} // namespace

ZanDetailController::ZanDetailController(const SceneRegistry &scenes, QWidget *parent)
    : BaseContentViewController(scenes, parent)
{
}

ZanDetailController::~ZanDetailController() = default;

ServicesManager *ZanDetailController::servicesManager() const
{
    return services().hub();
}

bool ZanDetailController::isFrontScreen() const
{
    return presentedController() == nullptr;
}

QWidget *ZanDetailController::spinnerForPeer(const QString &peerId) const
{
    return m_spinners.value(peerId);
}

void ZanDetailController::viewDidLoad()
{
    BaseContentViewController::viewDidLoad();

    m_dataManager = services().dataManager;

    m_model = new ZanPeerListModel(LocalisedStrings::myDeviceIndicator(), this);
    m_peerTable = new HoverRowTableView(this);
    m_peerTable->setObjectName(QStringLiteral("peerTable"));
    m_peerTable->setModel(m_model);
    m_peerTable->verticalHeader()->setSectionResizeMode(QHeaderView::Fixed);
    m_peerTable->verticalHeader()->setDefaultSectionSize(TableRowHeight);
    m_peerTable->horizontalHeader()->setStretchLastSection(true);
    m_peerTable->setFrameShape(QFrame::NoFrame);
    m_peerTable->setFocusPolicy(Qt::NoFocus);
    QPalette palette = m_peerTable->palette();
    palette.setColor(QPalette::Base, AppColours::viewBackgroundColour());
    m_peerTable->setPalette(palette);

    m_delegate = new PeerRowDelegate(
        m_peerTable,
        [this](const QModelIndex &index) {
            ServicesManager *hub = servicesManager();
            const auto peer = m_model->peerAt(index.row());
            if (!hub || !peer)
                return DeviceRowRules::ServiceControl::None;
            const auto model = hub->model();
            const QString id = peer->id.value_or(QString());
            return DeviceRowRules::serviceControl(index.data(ZanPeerListModel::IsOwnDeviceRole).toBool(),
                                                  model && model->active, hub->pendingPeers().contains(id),
                                                  hub->isConnectedToPeer(*peer));
        },
        this);
    m_peerTable->setItemDelegate(m_delegate);
    connect(m_delegate, &PeerRowDelegate::serviceButtonClicked, this, &ZanDetailController::onActionButton);
    connect(m_peerTable, &QAbstractItemView::clicked, this,
            [this](const QModelIndex &index) { rowClicked(index.row()); });

    Frames::setFrame(m_peerTable, QRectF(0, 0, width(), height() - searchStripHeight));
    Autoresizing::setMask(m_peerTable, Autoresizing::FlexibleWidth | Autoresizing::FlexibleHeight);
    m_peerTable->show();

    reloadPeers();
    if (searchField())
        searchField()->hide();

    auto &centre = NotificationCenter::defaultCenter();
    centre.addObserver(AppNotifications::ModelChanged, this, [this](const Notification &) { gotModelChanged(); });
    centre.addObserver(AppNotifications::ServiceConnectionStarted, this,
                       [this](const Notification &n) { gotStartServiceConnect(n); });
    centre.addObserver(AppNotifications::ServicesConnected, this,
                       [this](const Notification &n) { gotServiceConnected(n); });
}

// Calls pushTopBar directly because updateTopBar would return early: while the closing screen is
// still recorded as presented, isFrontScreen is false.
void ZanDetailController::viewWillAppear()
{
    setCanUpdateTopBar(true);
    // Also called by a screen over this one as it closes, just before it
    // goes: the title comes back at once.
    pushTopBar();
}

void ZanDetailController::viewWillDisappear()
{
    setCanUpdateTopBar(false);
}

void ZanDetailController::updateTopBar()
{
    // Only the front screen writes the top bar: a screen shown over this
    // one keeps its own title.
    if (!canUpdateTopBar() || !isFrontScreen())
        return;
    pushTopBar();
}

void ZanDetailController::pushTopBar()
{
    const QString title = m_zan ? m_zan->domain.value_or(m_zan->name.value_or(QString())) : QString();
    updateTopBarText(PeerText::forLine(title),
                     DeviceRowRules::deviceCountText(m_model->rowCount(), LocalisedStrings::device(),
                                                     LocalisedStrings::devices()));
}

void ZanDetailController::reloadPeers()
{
    const QString zanId = m_zan ? m_zan->id.value_or(QString()) : QString();
    m_model->setDebug(services().debugSwitch());
    if (m_dataManager)
        m_model->refresh(*m_dataManager, zanId);
    else
        m_model->setPeers({});
    reloadServiceControls();
}

// Brings the spinners in line with the hub in two passes: the first removes those that no longer
// apply, the second adds the ones that are lacking. Spinners that still fit are kept, so their
// animation does not restart.
void ZanDetailController::reloadServiceControls()
{
    // Spinners stand on the rows of the pending peers; the buttons are
    // painted, so a repaint shows the hub's state.
    ServicesManager *hub = servicesManager();
    QSet<QString> pending;
    // With no hub or an inactive model the set stays empty, so the first pass removes every
    // spinner.
    if (hub && hub->model() && hub->model()->active) {
        for (const QString &id : hub->pendingPeers())
            pending.insert(id);
    }
    for (auto it = m_spinners.begin(); it != m_spinners.end();) {
        const int row = m_model->rowOfPeer(it.key());
        // A spinner goes when its peer is no longer pending or has no row. An entry whose widget
        // is null is dropped too, so the second pass can make a new one for a peer that is still
        // pending.
        if (!pending.contains(it.key()) || row < 0 || !it.value()) {
            if (it.value())
                it.value()->deleteLater();
            if (row >= 0)
                m_peerTable->setIndexWidget(m_model->index(row), nullptr);
            // erase returns the next entry, so the iterator is advanced by hand only in the other
            // branch.
            it = m_spinners.erase(it);
        } else {
            ++it;
        }
    }
    for (const QString &id : std::as_const(pending)) {
        const int row = m_model->rowOfPeer(id);
        // Skips peers without a row and also row 0, which rowClicked ignores as well. With pending
        // peers on rows 0 and 2, only row 2 gets a spinner.
        if (row < 1 || m_spinners.contains(id))
            continue;
        const QModelIndex index = m_model->index(row);
        auto *spinner = new RowSpinner(m_delegate, index, m_peerTable->viewport());
        // The table takes ownership of the spinner and fits it to the cell, which triggers the
        // resize that positions it.
        m_peerTable->setIndexWidget(index, spinner);
        m_spinners.insert(id, spinner);
    }
    m_peerTable->viewport()->update();
}

void ZanDetailController::closeScreen()
{
    dismiss();
}

// Checks in the queued block whether the ZAN still exists, and closes the screen if not. Otherwise
// the peers are reloaded before the top bar, whose device count comes from m_peers.
void ZanDetailController::gotModelChanged()
{
    MainQueue::async(
        [this] {
            const QString zanId = m_zan ? m_zan->id.value_or(QString()) : QString();
            if (!m_dataManager || !m_dataManager->doesZANexist(zanId)) {
                closeScreen();
                return;
            }
            reloadPeers();
            updateTopBar();
        },
        this);
}

// The notification's content is not used: the block reads the hub's pending peers when it runs, so
// several notifications in a row end in the same state.
void ZanDetailController::gotStartServiceConnect(const Notification &)
{
    MainQueue::async([this] { reloadServiceControls(); }, this);
}

void ZanDetailController::gotServiceConnected(const Notification &)
{
    MainQueue::async([this] { reloadServiceControls(); }, this);
}

// While the power is on, the screen stays and may write the top bar only when it is in front. A
// missing data manager is treated like power off and closes the screen.
void ZanDetailController::gotPowerStatusChanged(const Notification &notification)
{
    BaseContentViewController::gotPowerStatusChanged(notification);
    if (m_dataManager && m_dataManager->isPowerOn()) {
        // A screen shown over this one keeps the top bar.
        setCanUpdateTopBar(isFrontScreen());
        return;
    }
    // Cleared before closing, so that a later updateTopBar from this screen does not overwrite the
    // title the presenting screen has just restored.
    setCanUpdateTopBar(false);
    closeScreen();
}

// Only asks the hub to connect. No spinner is set here; it appears when reloadServiceControls next
// finds the peer pending.
void ZanDetailController::onActionButton(int row)
{
    const auto peer = m_model->peerAt(row);
    if (!peer)
        return;
    SystemLog::write(QStringLiteral("action button ") + QString::number(row));
    SystemLog::write(QStringLiteral("actions for ") + peer->name.value_or(QString()));
    if (ServicesManager *hub = servicesManager())
        hub->connectToPeer(peer);
}

void ZanDetailController::rowClicked(int row)
{
    SystemLog::write(QStringLiteral("Selection changed ") + QString::number(row));
    // Row 0 and rows outside the model are logged but open nothing: with three rows, only 1 and 2
    // lead to the details.
    if (row < 1 || row >= m_model->rowCount())
        return;
    // Stored before performSegue, which calls prepare before it returns, and prepare reads this
    // peer.
    m_selectedPeer = m_model->peerAt(row);
    SystemLog::write(QStringLiteral("selected ") + m_selectedPeer->name.value_or(QString()));
    performSegue(toPeerDetail, this);
}

// Stops this screen's top bar updates before the destination is presented, so the new screen's
// title is not overwritten. Only the peer detail segue hands over a peer, and only if the
// destination really is a PeerDetailController.
void ZanDetailController::prepare(const StoryboardSegue &segue, QObject *sender)
{
    viewWillDisappear();
    BaseContentViewController::prepare(segue, sender);
    if (segue.identifier != toPeerDetail)
        return;
    if (auto *detail = qobject_cast<PeerDetailController *>(segue.destination))
        detail->setPeer(m_selectedPeer);
}

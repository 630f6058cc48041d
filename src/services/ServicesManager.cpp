// The services hub: its state, the service model, connects and windows.

#include "services/ServicesManager.h"

#include "platform/LogSink.h"
#include "platform/MainQueue.h"
#include "platform/NotificationCenter.h"
#include "platform/SystemInfo.h"
#include "platform/SystemLog.h"
#include "model/NetworkRecords.h"
#include "link/PeerClient.h"
#include "core/AppNotifications.h"
#include "core/PeerDataManager.h"
#include "services/ServicesUi.h"

#include <QJsonDocument>

ServicesManager::ServicesManager(Environment environment, QObject *parent)
    : QObject(parent)
    , m_env(std::move(environment))
{
    // Calling an empty std::function throws, so the default is filled in once here.
    if (!m_env.downloadsFolder)
        m_env.downloadsFolder = &SystemInfo::downloadsDirectory;
}

// Open windows go with the hub; their teardown finds no window in the map.
ServicesManager::~ServicesManager()
{
    // Deletes the windows while the hub's members still exist, since a window's teardown may call
    // closeServicesForPeer().
    releaseClosedWindows();
    deleteWindows();
}

// As each window's close would: "service-active" false on the close, and
// again when the window is released.
void ServicesManager::closeAllServices()
{
    // The addresses are taken out of the member first, so the loop walks a list that nothing
    // called from it can change.
    const auto addresses = std::exchange(m_windowAddress, {});
    if (m_link && m_link->isConnected()) {
        for (const QString &address : addresses)
            m_link->serviceActive(false, address);
    }
    // A window closed just before (the application's quit closes every
    // window first) is released now, while the link still stands, not after.
    releaseClosedWindows();
    deleteWindows();
}

void ServicesManager::releaseClosedWindows()
{
    // Emptied before the deletes, so a teardown that calls back into the hub cannot alter the list
    // being walked. A window whose deferred delete has already run is null here, and deleting null
    // does nothing; for the others, Qt drops the pending deferred delete along with the object.
    const auto closed = std::exchange(m_closedWindows, {});
    for (const QPointer<ServicesWindow> &window : closed)
        delete window.data();
}

// The map is emptied first, so that a window's teardown finds itself no
// longer open.
void ServicesManager::deleteWindows()
{
    m_windowAddress.clear();
    const auto windows = std::exchange(m_windowMap, {});
    for (const QPointer<ServicesWindow> &window : windows)
        delete window.data();
}

void ServicesManager::setPeerClient(PeerClient *link)
{
    m_link = link;
}

void ServicesManager::log(const QString &text) const
{
    if (m_env.logger)
        m_env.logger->log(text);
}

std::shared_ptr<Peer> ServicesManager::peerWithID(const QString &id) const
{
    return m_env.dataManager ? m_env.dataManager->getPeerWithID(id) : nullptr;
}

std::shared_ptr<Peer> ServicesManager::peerWithAddress(const QString &address) const
{
    return m_env.dataManager ? m_env.dataManager->getPeerWithAddress(address) : nullptr;
}

ServicesWindow *ServicesManager::windowForPeer(const QString &peerId) const
{
    // Null both for an id without an entry and for a window that has been destroyed since it was
    // inserted.
    return m_windowMap.value(peerId).data();
}

// --- The service model ----------------------------------------------------------

void ServicesManager::handleServiceModelChange(const QJsonObject &details)
{
    if (debug()) {
        log(QStringLiteral("ServicesManager:: service model changed\ndetails \n")
            + QString::fromUtf8(QJsonDocument(details).toJson(QJsonDocument::Compact)) + QStringLiteral("\n\n"));
    }
    const auto change = MappedObject::make<ServicesModel>(details);
    if (debug())
        log(QStringLiteral("change:\n") + change->description());
    // The first report becomes the kept model and later ones are merged into that same object, so
    // a pointer handed out by model() goes on showing the current state.
    if (!m_model)
        m_model = change;
    else
        m_model->merge(*change);
    if (debug())
        log(QStringLiteral("after merge:\n") + m_model->description() + QLatin1Char('\n'));

    // takeConnectedPeers() dereferences the peer list without a check of its own.
    if (m_model->peers)
        takeConnectedPeers();
    runTransferPass();
    followCallStatus();
    // Posted last, so that listeners find the transfers and call status already brought up to
    // date.
    NotificationCenter::defaultCenter().post(AppNotifications::ServiceModelChanged, this);
}

// Pending peers that the model now lists are connected: their windows open
// after the handler has returned, in the order the connects were sent.
void ServicesManager::takeConnectedPeers()
{
    const QSet<QString> listed(m_model->peers->cbegin(), m_model->peers->cend());
    QStringList connected;
    QStringList stillPending;
    // Walks the pending list, not the set, to keep the order of the connects: with A, B, C pending
    // and C and A listed, connected is A, C and B stays pending.
    for (const QString &id : std::as_const(m_pendingPeers))
        (listed.contains(id) ? connected : stillPending) << id;
    m_pendingPeers = stillPending;

    if (!connected.isEmpty()) {
        MainQueue::async(
            [this, connected] {
                // Peers are looked up again when the block runs; an id the data manager does not
                // find is passed over.
                for (const QString &id : connected) {
                    if (const auto peer = peerWithID(id))
                        openServicesForPeer(peer);
                }
            },
            this);
    }
    // Posted on every call, with an empty list when no pending peer has connected.
    NotificationCenter::defaultCenter().post(AppNotifications::ServicesConnected, this,
                                             QVariantMap{{QStringLiteral("peers"), connected}});
}

// --- Connects and windows ------------------------------------------------------------

void ServicesManager::connectToPeer(const std::shared_ptr<Peer> &peer)
{
    if (!peer || !peer->id) {
        log(QStringLiteral("ServicesManager:: connect asked for a peer without an id"));
        return;
    }
    if (isConnectedToPeer(*peer)) {
        openServicesForPeer(peer);
        return;
    }
    // A second request while the first is pending sends nothing, so the agent gets one connect per
    // wait.
    if (m_pendingPeers.contains(*peer->id))
        return;
    // Recorded before the notification, so a listener that asks isPendingConnectionToPeer() is
    // told true.
    m_pendingPeers.append(*peer->id);
    NotificationCenter::defaultCenter().post(AppNotifications::ServiceConnectionStarted, this);
    if (m_link)
        m_link->serviceConnect(*peer);
}

void ServicesManager::openServicesForPeer(const std::shared_ptr<Peer> &peer, std::optional<ServiceType> toServiceType)
{
    if (!peer || !peer->id) {
        log(QStringLiteral("ServicesManager:: window asked for a peer without an id"));
        return;
    }
    // One window per peer: an open one is reused, and it changes tab only when a service was
    // named.
    if (ServicesWindow *open = windowForPeer(*peer->id)) {
        if (toServiceType)
            open->openServiceTab(*toServiceType);
        open->bringForward();
        return;
    }
    if (!m_env.ui)
        return;
    ServicesWindow *window = m_env.ui->makeServicesWindow(peer, toServiceType);
    if (!window)
        return;
    // In the map before it shows, so that anything the showing sets off
    // finds it.
    m_windowMap.insert(*peer->id, window);
    // The address is kept only when the agent is told about it, so closeAllServices() sends its
    // "service-active" false to just those addresses. It is a copy, which does not depend on the
    // peer record later.
    if (m_link && peer->ip) {
        m_windowAddress.insert(*peer->id, *peer->ip);
        m_link->serviceActive(true, *peer->ip);
    }
    window->showWindow();
}

void ServicesManager::keepServicesActive(const Peer &peer)
{
    if (m_link && peer.ip)
        m_link->serviceActive(true, *peer.ip);
}

// May run twice for one window, on its close and on its release. The second run finds no entry in
// the map, but still sends "service-active" false while the link is connected, and drops the
// history.
void ServicesManager::closeServicesForPeer(const std::shared_ptr<Peer> &peer, const ServicesWindow *caller)
{
    if (!peer || !peer->id)
        return;
    const auto entry = m_windowMap.constFind(*peer->id);
    const ServicesWindow *mapped = entry != m_windowMap.cend() ? entry.value().data() : nullptr;
    // Say window A has closed but is not yet released, and B opens for the same peer. A's release
    // then arrives with A as caller while the map holds B, and returns here, so B's services and
    // history stay. A null caller skips this test.
    if (caller && mapped && mapped != caller) {
        SystemLog::write(QStringLiteral("ServicesManager:: an old window of ") + *peer->id
                         + QStringLiteral(" closed; the open one stays"));
        return;
    }
    // Once the link has closed nothing more is sent; the agent ends the
    // services of a client that went.
    if (m_link && m_link->isConnected() && peer->ip)
        m_link->serviceActive(false, *peer->ip);
    if (entry != m_windowMap.cend()) {
        // Copied out first, because removing the entry makes the iterator invalid.
        const QPointer<ServicesWindow> window = entry.value();
        m_windowMap.remove(*peer->id);
        m_windowAddress.remove(*peer->id);
        if (window) {
            // Drops the entries of windows already destroyed, so the list does not grow with each
            // close.
            m_closedWindows.removeAll(nullptr);
            m_closedWindows.append(window);
            // Deferred because the window may be the caller, still inside its own close handler.
            // Its place in m_closedWindows lets the hub delete it sooner when the application
            // ends.
            window->deleteLater();
        }
    }
    // Runs even when no window was open. The history and its place among the unknown addresses go
    // together, so that list does not name a history that is gone.
    if (peer->ip) {
        m_history.remove(*peer->ip);
        m_unknownAddresses.removeOne(*peer->ip);
    }
}

bool ServicesManager::isConnectedToPeer(const Peer &peer) const
{
    // False until a first model has come, and for a peer without an id; each test guards the
    // dereference after it.
    return m_model && m_model->peers && peer.id && m_model->peers->contains(*peer.id);
}

bool ServicesManager::isPendingConnectionToPeer(const QString &peerId) const
{
    return m_pendingPeers.contains(peerId);
}

bool ServicesManager::servicesActive() const
{
    return m_model && m_model->active;
}

std::shared_ptr<PeerServiceInfo> ServicesManager::getInfoForPeer(const QString &peerId) const
{
    // Null when there is no model yet or it holds nothing for the id; getService() relies on this.
    return m_model ? m_model->info.value(peerId) : nullptr;
}

std::shared_ptr<Service> ServicesManager::getService(const QString &forPeer, ServiceType serviceType) const
{
    const auto info = getInfoForPeer(forPeer);
    if (!info)
        return nullptr;
    // The first service of the type wins if several are listed.
    for (const auto &service : info->services) {
        if (service->type == serviceType)
            return service;
    }
    return nullptr;
}

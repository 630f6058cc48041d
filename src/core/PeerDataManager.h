#pragma once
// The owner of the kept network model and the one place where the agent's
// model changes and power answers become application state and
// notifications. The screens and the services hub read the model only
// through the queries below.
//
// Model changes are queued and merged first in, first out; a change that
// arrives while one is being processed (an observer that spins the event
// loop) waits for the running drain. After each merge the manager follows a
// join in progress, posts "PeerPowerStatusOn"/"PeerPowerStatusOff",
// "modelchanged" and "GenericErrorResolved" (with itself as sender), raises
// the no-network error, and starts a version check for each broker below the
// minimum version (versionCheckNeeded()).
//
// Lists are sorted by domain (ZANs) or name (peers) in code-point order of
// the canonical form, with Chinese texts transliterated to Latin letters
// under a Chinese language setting. Records without the sort text come last.

#include "model/ModelStatus.h"
#include "model/NetworkModel.h"

#include <QJsonObject>
#include <QList>
#include <QObject>
#include <QString>

#include <deque>
#include <functional>
#include <memory>
#include <optional>

class LogSink;

class PeerDataManager : public QObject
{
    Q_OBJECT
public:
    static constexpr int joinPollIntervalMs = 1000;
    static constexpr qint64 joinTimeoutMs = 15000;

    // Ids of the marker rows that getZANs(true) puts before the ZANs.
    static const QString brokerErrorMarkerId;
    static const QString joinMarkerId;
    static const QString inviteErrorMarkerId;

    // Writes its lines to `log` (may be null); `debugSwitch` tells at each
    // use whether the hidden debug switch is on (off when empty).
    explicit PeerDataManager(LogSink *log, std::function<bool()> debugSwitch = {}, QObject *parent = nullptr);
    ~PeerDataManager() override;

    // The kept brokers, in no particular order.
    QList<std::shared_ptr<Broker>> getBrokers() const;
    ModelStatus getModelStatus() const;
    // The global status (not the power status), possibly absent.
    std::optional<QString> getPowerStatus() const;
    // The first invite, or null.
    std::shared_ptr<Invite> getInvite() const;
    // Leaves an empty (present) invite list.
    void clearInvites();
    // The global status is present and neither "off" nor "shutting_down".
    bool isPowerOn() const;
    // From "clientjoining" until the join succeeds, fails or times out.
    bool isJoining() const { return m_isJoining; }

    // Home's list: marker rows first when includeExtras is set (one per
    // broker in error, by the broker's name and then its id, then the join
    // in progress, then a failed invite), then the listed ZANs sorted by
    // domain.
    QList<std::shared_ptr<ZAN>> getZANs(bool includeExtras) const;
    // A row for this machine first, then the ZAN's connected peers (every
    // known one with the debug switch) sorted by name.
    QList<std::shared_ptr<Peer>> getZanPeers(const QString &zanId) const;
    // The kept peer, or null.
    std::shared_ptr<Peer> getPeerWithID(const QString &peerId) const;
    std::shared_ptr<Peer> getPeerWithAddress(const QString &address) const;
    bool doesZANexist(const QString &zanId) const;

    // The kept ZAN, or null.
    std::shared_ptr<ZAN> getZanWithID(const QString &zanId) const;
    // getZANs() lists this ZAN of the kept model; getZanPeers() lists this
    // peer of its ZAN. Both follow the debug switch.
    bool listsZan(const ZAN &zan) const;
    bool listsZanPeer(const Peer &peer) const;
    // The hidden debug switch, as the lists read it.
    bool debugSwitchOn() const { return m_debugSwitch && m_debugSwitch(); }

    // The revision of what the lists show: one more after each merge and
    // after each other change of what getZANs() and getZanPeers() give (a
    // join started or timed out, the invite list emptied). A list that shows
    // one revision and finds the next may refresh only what lastChanges()
    // names.
    quint64 revision() const { return m_revision; }
    // What the last revision added, changed or removed, record by record;
    // absent when it was no merge, or a merge that also started or ended a
    // join (every list then reads itself afresh).
    const std::optional<ModelChanges> &lastChanges() const { return m_lastChanges; }

    // The model and status dumps, one log entry each.
    void logPrintModel() const;
    void logPrintStatus() const;

    // The link's handlers: the change of a "model-change", and the "power"
    // of a "set-power" answer.
    void clientModelChangeRead(const std::shared_ptr<NetworkModel> &change);
    void handlePowerResponse(const QString &status);
    // The "details" of a "model-change", read into a change and queued.
    void clientModelChange(const QJsonObject &change);

    // Observer of "clientjoining": starts timing a join.
    void gotJoinZanStarted();

signals:
    // After a merge, once for each broker below the agent's minimum version:
    // time to ask the agent whether an upgrade is available.
    void versionCheckNeeded();

private:
    // One marker row per broker in error, in the order of getZANs().
    QList<std::shared_ptr<ZAN>> brokerErrorRows() const;

    void checkInviteTimeout();
    void processChangeQueue();
    void processChange(const NetworkModel &change);
    void updateJoinState();
    void postPowerChange(const std::optional<QString> &oldStatus);
    void reactToNetworkStatus();
    void startVersionChecks();
    QString statusDump() const;
    // One more revision, of changes not told record by record.
    void noteUntoldChange();
    void log(const QString &line) const;

    LogSink *m_log = nullptr;
    std::function<bool()> m_debugSwitch;
    NetworkModel m_model;
    quint64 m_revision = 0;
    std::optional<ModelChanges> m_lastChanges;
    std::optional<QString> m_joinStatus;
    std::deque<std::shared_ptr<NetworkModel>> m_modelChanges;
    std::optional<qint64> m_inviteStartMs;
    qsizetype m_preInviteZanCount = 0;
    bool m_isJoining = false;
    bool m_processing = false;
};

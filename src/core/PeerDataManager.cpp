/*
 * Merges the agent's model changes into the kept model one at a time and tells the rest of the
 * application by notifications. A change passes through the queue to processChange(), which
 * merges, updates the join state and the revision, and only then posts, so observers read a
 * finished state. A join is followed from two sides: each merge may end it, and a timer poll ends
 * it when it takes too long.
 */
#include "core/PeerDataManager.h"

#include "platform/LogSink.h"
#include "platform/MainQueue.h"
#include "platform/NotificationCenter.h"
#include "protocol/Enumerations.h"
#include "core/AppError.h"
#include "core/AppNotifications.h"

namespace {


void post(const QString &name, QObject *sender)
{
    NotificationCenter::defaultCenter().post(name, sender);
}

} // namespace

const QString PeerDataManager::brokerErrorMarkerId = QStringLiteral("__ZANCONNECT_BROKER_ERROR__");
const QString PeerDataManager::joinMarkerId = QStringLiteral("__ZANCONNECT_DUMMYJOIN__");
const QString PeerDataManager::inviteErrorMarkerId = QStringLiteral("__ZANCONNECT_DUMMYINVITE_ERROR__");

PeerDataManager::PeerDataManager(LogSink *log, std::function<bool()> debugSwitch, QObject *parent)
    : QObject(parent)
    , m_log(log)
    , m_debugSwitch(std::move(debugSwitch))
    , m_model(log)
{
    NotificationCenter::defaultCenter().addObserver(AppNotifications::PeerClientJoinZANStarted, this,
                                                    [this](const Notification &) { gotJoinZanStarted(); });
}

PeerDataManager::~PeerDataManager() = default;

void PeerDataManager::noteUntoldChange()
{
    // The revision moves on while the record list is dropped, so a list cannot take the records of
    // an earlier merge for this change.
    ++m_revision;
    m_lastChanges.reset();
}

void PeerDataManager::log(const QString &line) const
{
    if (m_log)
        m_log->log(line);
}

// --- Answers -----------------------------------------------------------------

QList<std::shared_ptr<Broker>> PeerDataManager::getBrokers() const
{
    // An absent broker list gives an empty result and null entries are left out, so callers may
    // use each broker without a test.
    QList<std::shared_ptr<Broker>> list;
    if (!m_model.brokers)
        return list;
    list.reserve(m_model.brokers->size());
    for (const auto &broker : *m_model.brokers) {
        if (broker)
            list.append(broker);
    }
    return list;
}

ModelStatus PeerDataManager::getModelStatus() const
{
    return ModelStatus(m_model);
}

std::optional<QString> PeerDataManager::getPowerStatus() const
{
    return m_model.global->status;
}

std::shared_ptr<Invite> PeerDataManager::getInvite() const
{
    if (!m_model.invites || m_model.invites->isEmpty())
        return nullptr;
    return m_model.invites->first();
}

void PeerDataManager::clearInvites()
{
    // No notification goes out from here; only the new revision shows that the list was emptied.
    m_model.invites = InviteList();
    noteUntoldChange();
}

bool PeerDataManager::isPowerOn() const
{
    const std::optional<QString> &status = m_model.global->status;
    // An absent status counts as off, and a present one other than these two counts as on.
    return status && *status != GeneralStatus::off && *status != GeneralStatus::shuttingDown;
}

// --- Model changes -----------------------------------------------------------

void PeerDataManager::clientModelChange(const QJsonObject &change)
{
    clientModelChangeRead(NetworkModel::fromJson(change, m_log));
}

void PeerDataManager::clientModelChangeRead(const std::shared_ptr<NetworkModel> &change)
{
    if (!change)
        return;
    m_modelChanges.push_back(change);
    processChangeQueue();
}

void PeerDataManager::processChangeQueue()
{
    // A change that arrives from within an observer is already queued and returns here. If B comes
    // in while A is being posted, the outer loop takes B once all of A's notifications are out, so
    // merges never nest.
    if (m_processing)
        return;
    m_processing = true;
    while (!m_modelChanges.empty()) {
        // Taken out of the queue first, since the queue may grow during processing; this pointer
        // keeps the change alive until it is done.
        const std::shared_ptr<NetworkModel> change = std::move(m_modelChanges.front());
        m_modelChanges.pop_front();
        processChange(*change);
        log(QStringLiteral("change queue ") + QString::number(m_modelChanges.size()));
    }
    m_processing = false;
}

void PeerDataManager::processChange(const NetworkModel &change)
{
    const bool debug = debugSwitchOn();
    if (debug) {
        log(QStringLiteral("\n~~~~~~~~ Change ----\n") + change.description() + QStringLiteral("\n~~~~~~~~~~~"));
    }
    // A copy, because the merge may overwrite the status that postPowerChange() compares against.
    const std::optional<QString> oldStatus = m_model.global->status;
    const bool wasJoining = m_isJoining;

    ModelChanges changes = m_model.merge(change);
    // Must follow the merge, as it reads the merged invites and ZANs.
    updateJoinState();
    ++m_revision;
    // A join that starts or ends alters the marker rows, which the merge's record list does not
    // cover, so lists have to read everything again in that case.
    if (m_isJoining == wasJoining)
        m_lastChanges = std::move(changes);
    else
        m_lastChanges.reset();

    if (debug) {
        log(QStringLiteral("DataManager;: after merge:\n") + m_model.description()
            + QStringLiteral("\n\n-----------------------"));
        logPrintStatus();
    }

    postPowerChange(oldStatus);
    post(AppNotifications::ModelChanged, this);
    reactToNetworkStatus();
}

void PeerDataManager::updateJoinState()
{
    // Without an invite the last known status stays, so a join can still finish after the invite
    // list was emptied.
    if (const auto invite = getInvite())
        m_joinStatus = invite->status;
    if (!m_isJoining || !m_joinStatus)
        return;
    // A failure ends the join at once. Otherwise the invite must have left pending and the number
    // of ZANs must differ from the count at the start: with 2 ZANs then, an accepted invite keeps
    // the join open until the count is no longer 2.
    if (*m_joinStatus == InviteStatus::fail) {
        m_isJoining = false;
        m_inviteStartMs.reset();
    } else if (*m_joinStatus != InviteStatus::pending && m_model.zans.size() != m_preInviteZanCount) {
        // The next poll forgets the start time.
        m_isJoining = false;
    }
}

void PeerDataManager::postPowerChange(const std::optional<QString> &oldStatus)
{
    const std::optional<QString> &status = m_model.global->status;
    // Only a change to a present status is told. A step from on to connected posts the power-on
    // notification again, while shutting down posts nothing.
    if (status == oldStatus || !status)
        return;
    if (*status == GeneralStatus::off)
        post(AppNotifications::PeerPowerStatusOff, this);
    else if (*status == GeneralStatus::on || *status == GeneralStatus::connected)
        post(AppNotifications::PeerPowerStatusOn, this);
}

void PeerDataManager::reactToNetworkStatus()
{
    const std::optional<QString> &network = m_model.global->network_status;
    // Tested after each merge, not only on a change, so the error is repeated while the network
    // stays off, and the version checks are skipped. An absent network status neither raises nor
    // resolves the error, but the checks still run.
    if (network && *network == GeneralStatus::off) {
        AppError::notifyError(AppErrorCode::noNetworkConnection);
        return;
    }
    if (network)
        post(AppNotifications::ErrorResolved, this);
    startVersionChecks();
}

void PeerDataManager::startVersionChecks()
{
    // Brokers below the minimum version: the agent says whether an upgrade
    // is available.
    for (const auto &broker : getBrokers()) {
        // Emitted per broker: two outdated brokers give two signals.
        if (broker->errorCode == BrokerErrorCode::minimumVersionFail)
            emit versionCheckNeeded();
    }
}

// --- Power answers -----------------------------------------------------------

void PeerDataManager::handlePowerResponse(const QString &status)
{
    const std::optional<QString> &power = m_model.global->power_status;
    if (!power)
        return;
    // Compares the answer with the kept power status, not the global status that postPowerChange()
    // follows. Equal values mean the switch has settled, and a settled value other than on is
    // reported as off; a difference means it is still under way. The model itself is left as it
    // is.
    if (*power == status)
        post(*power == GeneralStatus::on ? AppNotifications::PeerPowerStatusOn : AppNotifications::PeerPowerStatusOff,
             nullptr);
    else
        post(AppNotifications::StartChangePeerPowerStatus, this);
}

// --- Join tracking -----------------------------------------------------------

void PeerDataManager::gotJoinZanStarted()
{
    m_isJoining = true;
    noteUntoldChange();
    // A failure remembered from an earlier join would otherwise end this one at the next merge
    // that leaves no invite in the model.
    m_joinStatus.reset();
    m_inviteStartMs = MainQueue::nowMs();
    // The baseline against which updateJoinState() recognises that the join has succeeded.
    m_preInviteZanCount = m_model.zans.size();
    MainQueue::after(
        joinPollIntervalMs, [this] { checkInviteTimeout(); }, this);
    log(QStringLiteral("DataManager:: gotJoinZanStarted"));
}

void PeerDataManager::checkInviteTimeout()
{
    // A failed invite has already cleared the start time, so polling stops here.
    if (!m_inviteStartMs)
        return;
    // A merge ended the join; forgetting the start time ends the polling.
    if (!m_isJoining) {
        m_inviteStartMs.reset();
        return;
    }
    // The limit is exclusive: a poll at exactly 15000 ms waits for one more round.
    if (MainQueue::nowMs() - *m_inviteStartMs > joinTimeoutMs) {
        m_isJoining = false;
        // No merge is involved in a timeout, so the revision and the notification that make lists
        // drop the joining row have to come from here.
        noteUntoldChange();
        post(AppNotifications::ModelChanged, this);
        return;
    }
    MainQueue::after(
        joinPollIntervalMs, [this] { checkInviteTimeout(); }, this);
}

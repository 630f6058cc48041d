// The stand-in agent: the model, invites and joins, the power, brokers and
// the version.

#include "AgentSim.h"

#include "AgentSimWords.h"

#include "protocol/AgentErrorCodes.h"
#include "protocol/Enumerations.h"
#include "protocol/ProtocolNames.h"

#include <QDateTime>
#include <QHash>
#include <QJsonArray>
#include <QUrl>

using namespace Qt::StringLiterals;

namespace sim {

namespace {

// Invite links whose host starts with one of these words fail with the code.
struct InviteFailure {
    const char16_t *hostWord;
    // A pointer, because the address of a static string is a constant and its content is not. That
    // allows the constexpr table below, and the string is read only when an invite is checked.
    const QString *code;
    const char16_t *message;
};

// Only the expired and self-signed rows count as certificate warnings that a client can choose to
// ignore; inviteOutcome tells them by their codes. A new row needs no other change unless it
// should behave like those two.
constexpr InviteFailure inviteFailures[] = {
    {u"fetch-fail", &InviteErrorCode::inviteErrorFetchFailed, u"could not fetch the invite"},
    {u"conflict", &InviteErrorCode::inviteErrorConflict, u"this machine is already a member of the ZAN"},
    {u"bad-enrolment", &InviteErrorCode::inviteErrorInvalidEnrolment, u"the invite's enrolment is not valid"},
    {u"untrusted", &InviteErrorCode::inviteErrorInvalidCertificate, u"the broker's certificate is not trusted"},
    {u"expired", &InviteErrorCode::inviteErrorExpiredCertificate, u"the broker's certificate has expired"},
    {u"self-signed", &InviteErrorCode::inviteErrorSelfSignedCertificate, u"the broker's certificate is self-signed"},
};

QString capitalised(QString word)
{
    // Writing to the first character of an empty string is not allowed, hence the test. "acme"
    // becomes "Acme"; the other letters keep their case.
    if (!word.isEmpty())
        word[0] = word.at(0).toUpper();
    return word;
}

} // namespace

// ---------------------------------------------------------------------------
// Commands

void AgentSim::onGetModel()
{
    // The full model as the answer to a request; controlModel sends the same as an event.
    sendResponse(CommandName::modelChange, m_network.fullChange());
}

void AgentSim::onSetLogging(const QJsonObject &details)
{
    // Each setting counts only if it has the right JSON type. A level sent as text is logged as
    // "(none)" and left out of the answer.
    const QJsonValue level = details.value(u"level"_s);
    const std::optional<bool> streaming = boolOf(details, u"streaming"_s);
    log(u"← set-logging level %1, streaming %2"_s
            .arg(level.isDouble() ? QString::number(level.toDouble()) : u"(none)"_s)
            .arg(streaming ? (*streaming ? u"on"_s : u"off"_s) : u"(none)"_s));
    // The answer repeats just the settings that were understood. No logging setting is stored
    // here.
    QJsonObject answer;
    if (level.isDouble())
        answer.insert(u"level"_s, level.toDouble());
    if (streaming)
        answer.insert(u"streaming"_s, *streaming);
    sendResponse(CommandName::setLogging, answer);
}

// Sends the recorded changes either as the answer to a command or as an event. Callers that only
// replaced the invites pass an empty change, as ModelChange is not told about them.
void AgentSim::sendChange(const ModelChange &change, bool asResponse)
{
    const QJsonObject details = m_network.partialChange(change);
    if (asResponse)
        sendResponse(CommandName::modelChange, details);
    else
        sendEvent(CommandName::modelChange, details);
}

// Works out how an invite will end without changing the agent. An empty errorCode means it
// succeeds. The order of the checks decides which error wins: first an unusable link, then the
// power, then the words in the host, and last a link that was used before.
AgentSim::InviteOutcome AgentSim::inviteOutcome(const QString &link, bool ignoreWarning) const
{
    InviteOutcome outcome;
    outcome.validity = CertificateValidityText.text(CertificateValidity::trusted);
    // Strict mode makes a malformed link invalid, where the tolerant default would try to repair
    // it.
    const QUrl url(link, QUrl::StrictMode);
    const QString scheme = url.scheme().toLower();
    const QString host = url.host().toLower();
    // The host has to be there because the failure words and the name of the new ZAN are both
    // taken from it.
    if (!url.isValid() || host.isEmpty() || (scheme != u"https"_s && scheme != u"http"_s && scheme != u"zan"_s)) {
        outcome.errorCode = InviteErrorCode::inviteErrorInvalidEnrolment;
        outcome.message = u"the invite link is not understood"_s;
        return outcome;
    }
    if (!isPoweredOn()) {
        outcome.errorCode = InviteErrorCode::inviteErrorFetchFailed;
        outcome.message = u"the agent is off"_s;
        return outcome;
    }
    for (const InviteFailure &failure : inviteFailures) {
        const QString word = QString::fromUtf16(failure.hostWord);
        // The word must be the whole host or its first label. "expired.acme.example" matches
        // "expired", while "expired-soon.example" does not.
        if (host != word && !host.startsWith(word + u'.'))
            continue;
        const QString &code = *failure.code;
        // The code for an invalid certificate is not in this pair, so "untrusted" fails even if
        // the client ignores warnings, and its validity reads as not checked.
        const bool certificate = code == InviteErrorCode::inviteErrorExpiredCertificate
                                 || code == InviteErrorCode::inviteErrorSelfSignedCertificate;
        if (certificate) {
            outcome.validity = CertificateValidityText.text(code == InviteErrorCode::inviteErrorExpiredCertificate
                                                                ? CertificateValidity::expired
                                                                : CertificateValidity::selfSigned);
            // Leaves the loop with errorCode still empty but the validity already set to expired
            // or self-signed. The invite goes on to the check for a used link and can then succeed
            // with that validity.
            if (ignoreWarning)
                break; // joins anyway
        } else {
            outcome.validity = CertificateValidityText.text(CertificateValidity::notChecked);
        }
        outcome.errorCode = code;
        outcome.message = QString::fromUtf16(failure.message);
        outcome.withErrorUrl = certificate;
        return outcome;
    }
    if (m_joinedLinks.contains(url.adjusted(QUrl::RemoveQuery | QUrl::RemoveFragment).toString())) {
        outcome.errorCode = InviteErrorCode::inviteErrorConflict;
        outcome.message = u"this machine is already a member of the ZAN"_s;
    }
    return outcome;
}

// Answers at once with a pending invite and lets timers bring the result. Only the newest invite
// is shown: each one replaces the list, and the epoch keeps older timers from writing to it.
void AgentSim::onInvite(const QJsonObject &details)
{
    // A missing link becomes an empty string, which inviteOutcome later refuses as not understood.
    const QString link = textOf(details, u"url"_s).trimmed();
    const bool ignoreWarning = boolOf(details, u"ignore-warning"_s).value_or(false);
    log(u"← invite %1%2"_s.arg(link.isEmpty() ? u"(no link)"_s : redactLink(link),
                               ignoreWarning ? u", certificate warnings ignored"_s : QString()));
    const quint64 epoch = ++m_inviteEpoch;
    // Numbers the invite ids and also feeds the fallback name and the addresses of a new ZAN.
    ++m_inviteCount;
    m_network.invites = QJsonArray{
        QJsonObject{{u"id"_s, u"inv-%1"_s.arg(m_inviteCount)},
                    {u"invite"_s, redactLink(link)},
                    {u"status"_s, InviteStatus::pending},
                    {u"brokerCertificateValidity"_s, CertificateValidityText.text(CertificateValidity::notChecked)}}};
    // Sent before the outcome is worked out, so the client sees the pending state even for a link
    // that is bound to fail.
    sendChange({}, true);

    const InviteOutcome outcome = inviteOutcome(link, ignoreWarning);
    if (outcome.errorCode.isEmpty()) {
        // Stored now and not when the join is done, so the same link sent again during the wait
        // already gets the conflict.
        m_joinedLinks.insert(QUrl(link).adjusted(QUrl::RemoveQuery | QUrl::RemoveFragment).toString());
        // Halfway through, the new ZAN shows up as pending without peers; at
        // the end it is connected with its peers and the invite succeeds.
        auto zanId = std::make_shared<QString>();
        // Both timers share the string behind zanId, which brings the id from the first to the
        // second. The client sees two events: with a joinPendingMs of 3000, one after 1500 ms and
        // one after 3000 ms.
        later(m_scenario.timing.joinPendingMs / 2, [this, link, outcome, zanId] {
            ModelChange change;
            *zanId = joinZan(link, outcome.validity, &change);
            sendChange(change);
        });
        later(m_scenario.timing.joinPendingMs, [this, epoch, outcome, zanId] {
            if (zanId->isEmpty() || !m_network.zans.contains(*zanId))
                return; // removed with its broker meanwhile
            ModelChange change;
            // Done even if a newer invite has come in: the ZAN has been added and has to be
            // finished. Only the entry in the invites depends on the epoch.
            populateZan(*zanId, &change);
            if (epoch == m_inviteEpoch) {
                // The list can be empty if the client cleared it during the wait. The entry then
                // starts from an empty object and gets just the fields set below.
                QJsonObject invite = m_network.invites.isEmpty() ? QJsonObject() : m_network.invites.at(0).toObject();
                invite.insert(u"id"_s, u"inv-%1"_s.arg(m_inviteCount));
                invite.insert(u"status"_s, InviteStatus::ok);
                invite.insert(u"errorCode"_s, InviteErrorCode::inviteErrorOk);
                invite.insert(u"brokerCertificateValidity"_s, outcome.validity);
                m_network.invites = QJsonArray{invite};
            }
            log(u"joined ZAN %1"_s.arg(*zanId));
            sendChange(change);
        });
        return;
    }
    // A failed invite takes the full time as well. Brokers and ZANs stay untouched, so the event
    // at the end goes out with an empty change.
    later(m_scenario.timing.joinPendingMs, [this, epoch, link, outcome] {
        if (epoch != m_inviteEpoch)
            return; // a later invite took its place
        // The counter still belongs to this invite, because onInvite raises it together with the
        // epoch that was just compared.
        QJsonObject invite{{u"id"_s, u"inv-%1"_s.arg(m_inviteCount)},
                           {u"invite"_s, redactLink(link)},
                           {u"status"_s, InviteStatus::fail},
                           {u"errorCode"_s, outcome.errorCode},
                           {u"errorMessage"_s, outcome.message},
                           {u"brokerCertificateValidity"_s, outcome.validity}};
        // Present only for expired and self-signed certificates, the failures a client can get
        // past by sending ignore-warning.
        if (outcome.withErrorUrl)
            invite.insert(u"errorURL"_s, link);
        m_network.invites = QJsonArray{invite};
        log(u"invite %1 failed with code %2 (%3)"_s.arg(redactLink(link), outcome.errorCode, outcome.message));
        sendChange({});
    });
}

// Adds the new ZAN in its pending state, with a broker if none can carry it, and records both in
// the change. populateZan completes the ZAN later, under the id returned here.
QString AgentSim::joinZan(const QString &link, const QString &validity, ModelChange *change)
{
    const QUrl url(link);
    const QStringList labels = url.host().toLower().split(u'.', Qt::SkipEmptyParts);
    static const QStringList generic{u"join"_s, u"invite"_s, u"www"_s, u"zan"_s, u"expired"_s, u"self-signed"_s};
    QString label;
    // The first label that is not a generic word names the ZAN: "join.acme.zan.example" gives
    // "acme". The list includes the two certificate words, so "expired.acme.example" gives "acme"
    // too.
    for (const QString &candidate : labels) {
        if (!generic.contains(candidate)) {
            label = candidate;
            break;
        }
    }
    // The last label of a host is no use as a name. "join.example" has only "example" left, so the
    // third invite would name its ZAN "zan3".
    if (label.isEmpty() || label == labels.value(labels.size() - 1))
        label = u"zan%1"_s.arg(m_inviteCount);

    // The first broker without an error takes the ZAN. A new one is added only if there is none,
    // and only then are the invite's host and certificate validity used for a broker.
    QString brokerId;
    for (auto it = m_network.brokers.cbegin(); it != m_network.brokers.cend(); ++it) {
        const QString code = textOf(it.value(), u"errorCode"_s, BrokerErrorCode::ok);
        if (code == BrokerErrorCode::ok) {
            brokerId = it.key();
            break;
        }
    }
    if (brokerId.isEmpty()) {
        brokerId = m_network.uniqueId(u"b-"_s + label);
        m_network.addBroker(brokerId,
                            QJsonObject{{u"name"_s, capitalised(label) + u" broker"_s},
                                        {u"status"_s, GeneralStatus::connected},
                                        {u"endpoint"_s, url.host() + u":443"_s},
                                        {u"brokerStatus"_s, GeneralStatus::connected},
                                        {u"brokerCertificateValidity"_s, validity},
                                        {u"errorCode"_s, BrokerErrorCode::ok},
                                        {u"errorMessage"_s, u""_s}},
                            change);
    }
    const int net = 60 + m_inviteCount % 190;
    const QString zanId = m_network.uniqueId(u"z-"_s + label);
    // Pending and "resolving" are the two values that populateZan later turns into connected and
    // "ok".
    m_network.addZan(brokerId, zanId,
                     QJsonObject{{u"name"_s, capitalised(label)},
                                 {u"domain"_s, label + u".zan"_s},
                                 {u"status"_s, GeneralStatus::pending},
                                 {u"ip"_s, u"10.%1.0.2"_s.arg(net)},
                                 {u"mtu"_s, u"1400"_s},
                                 {u"macAddress"_s, u"02:5a:%1:00:00:02"_s.arg(net, 2, 16, QChar(u'0'))},
                                 {u"gateway"_s, u"10.%1.0.1"_s.arg(net)},
                                 {u"domainStatus"_s, u"resolving"_s},
                                 {u"errorCode"_s, ZANErrorCode::ok},
                                 {u"errorMessage"_s, u""_s},
                                 {u"waitingApproval"_s, u"false"_s}},
                     change);
    log(u"joining ZAN %1 (%2) through broker %3"_s.arg(zanId, label + u".zan"_s, brokerId));
    return zanId;
}

// Finishes a ZAN that joinZan added: marks it connected and gives it two online peers. The ZAN has
// to be in the model already, since names and addresses are derived from its fields.
void AgentSim::populateZan(const QString &zanId, ModelChange *change)
{
    const QJsonObject zan = m_network.zans.value(zanId);
    const QString name = textOf(zan, u"name"_s, zanId);
    // The part before the first dot, so the domain "acme.zan" gives "acme" and peer ids built on
    // "p-acme-gw" and "p-acme-desk".
    const QString label = textOf(zan, u"domain"_s, zanId).section(u'.', 0, 0);
    const QString prefix = textOf(zan, u"ip"_s).section(u'.', 0, 2); // "10.61.0"
    m_network.setZanFields(zanId, QJsonObject{{u"status"_s, GeneralStatus::connected}, {u"domainStatus"_s, u"ok"_s}},
                           change);
    struct NewPeer {
        QString suffix;
        QString name;
        QString connection;
        QString os;
        QJsonArray services;
    };
    // The gateway offers only files, while the desk offers chat too. Calls to the gateway are
    // therefore turned down by onChatCall and controlRing.
    const NewPeer newPeers[] = {
        {u"gw"_s, name + u" gateway"_s, PeerConnectionType::direct, PeerOSText.text(PeerOS::Linux),
         QJsonArray{fileService()}},
        {u"desk"_s, name + u" desk"_s, PeerConnectionType::indirect, PeerOSText.text(PeerOS::MacOS),
         QJsonArray{chatService(), fileService()}},
    };
    int host = 10;
    // Taken once, in UTC, so both peers were last seen at the same moment.
    const QString stamp = QDateTime::currentDateTimeUtc().toString(u"yyyy-MM-dd HH:mm:ss"_s);
    for (const NewPeer &newPeer : newPeers) {
        const QString peerId = m_network.uniqueId(u"p-%1-%2"_s.arg(label, newPeer.suffix));
        m_network.addPeer(zanId, peerId,
                          QJsonObject{{u"name"_s, newPeer.name},
                                      {u"status"_s, GeneralStatus::connected},
                                      {u"ip"_s, u"%1.%2"_s.arg(prefix).arg(host)},
                                      {u"publicAddress"_s, u"198.51.100.%1:41641"_s.arg(host)},
                                      {u"macAddress"_s, u"02:5a:00:00:%1:%2"_s.arg(m_inviteCount % 100).arg(host)},
                                      {u"peerStatus"_s, u"online"_s},
                                      {u"lastSeen"_s, stamp},
                                      {u"connection_type"_s, newPeer.connection},
                                      {u"errorCode"_s, u"0"_s},
                                      {u"errorMessage"_s, u""_s}},
                          change);
        // The system, the user and the services are not among the model fields above, so they are
        // kept in a profile under the same peer id. The user is the short suffix, such as "desk".
        PeerProfile peerProfile;
        peerProfile.os = newPeer.os;
        peerProfile.user = newPeer.suffix;
        peerProfile.services = serviceList(newPeer.services, newPeer.name);
        m_profiles.insert(peerId, peerProfile);
        ++host;
    }
}

void AgentSim::onClearInvite()
{
    // Only the list is emptied. ZANs that have joined stay, and a join under way carries on.
    m_network.invites = QJsonArray();
    sendChange({}, true);
}

// Everything but off and shutting down counts as on, including the step before the agent is
// connected.
bool AgentSim::isPoweredOn() const
{
    const QString status = m_network.globalText(u"status"_s);
    return status != GeneralStatus::off && status != GeneralStatus::shuttingDown;
}

bool AgentSim::servicesRunning() const
{
    // Both have to hold, so the services count as stopped from the shutting-down step on, before
    // the power is off.
    return m_servicesEnabled && isPoweredOn();
}

void AgentSim::onSetPower(const QJsonObject &details)
{
    const QString power = textOf(details, u"power"_s);
    // Another value gets no response at all, only the line in the log.
    if (power != GeneralStatus::on && power != GeneralStatus::off) {
        log(u"← set-power without \"on\" or \"off\"; ignored"_s);
        return;
    }
    log(u"← set-power %1"_s.arg(power));
    // The answer names where the power is going; the model follows in steps.
    sendResponse(CommandName::setPower, QJsonObject{{u"power"_s, power}});
    setPower(power == GeneralStatus::on);
}

// Schedules the steps still missing on the way to the target and returns before the first one is
// taken.
void AgentSim::setPower(bool on)
{
    const quint64 epoch = ++m_powerEpoch; // a new request overrides one under way
    // Power moves on one status at a time: off -> on -> connected, and
    // connected or on -> shutting_down -> off.
    const QStringList path = on ? QStringList{GeneralStatus::on, GeneralStatus::connected}
                                : QStringList{GeneralStatus::shuttingDown, GeneralStatus::off};
    // Drops the steps already taken. Turning on from "on" finds index 0 and leaves connected; from
    // off the index is -1, so mid(0) keeps the whole path; from connected nothing is left. A
    // request that leaves no steps still raises the epoch, so turning off while off also cancels a
    // start that has not taken its first step.
    const QStringList remaining = path.mid(path.indexOf(m_network.globalText(u"status"_s)) + 1);
    if (!remaining.isEmpty())
        stepPower(epoch, remaining);
}

// Takes the first status in the list after a delay and schedules the rest under the same epoch.
// The list must not be empty; setPower and the test at the end see to that.
void AgentSim::stepPower(quint64 epoch, const QStringList &remaining)
{
    later(m_scenario.timing.powerStepMs, [this, epoch, remaining] {
        if (epoch != m_powerEpoch)
            return;
        const QString status = remaining.first();
        // The services are stopped while the status is still shutting down, so the client hears of
        // it before the power is off.
        if (status == GeneralStatus::off)
            stopAllServices(u"power off"_s);
        ModelChange change;
        m_network.setGlobal(u"status"_s, status, &change);
        // power_status knows just on and off. In the steps connected and shutting down it keeps
        // its last value.
        if (status == GeneralStatus::on || status == GeneralStatus::off)
            m_network.setGlobal(u"power_status"_s, status, &change);
        static const QHash<QString, QString> told{{GeneralStatus::on, u"power is on"_s},
                                                  {GeneralStatus::connected, u"connected"_s},
                                                  {GeneralStatus::shuttingDown, u"shutting down"_s},
                                                  {GeneralStatus::off, u"power is off"_s}};
        log(told.value(status));
        sendChange(change);
        // Follows the model change, so the client knows it is connected when the full service
        // model arrives.
        if (status == GeneralStatus::connected)
            sendServiceModel({}, true);
        if (remaining.size() > 1)
            stepPower(epoch, remaining.mid(1));
    });
}

void AgentSim::onClearBroker(const QJsonObject &details)
{
    const QString brokerId = textOf(details, u"broker-id"_s);
    log(u"← clear-broker %1"_s.arg(brokerId.isEmpty() ? u"(no id)"_s : brokerId.left(80)));
    // An unknown id gets no response, only a log line. Ids from the client are cut to 80
    // characters there.
    if (!m_network.brokers.contains(brokerId)) {
        log(u"no broker %1; nothing cleared"_s.arg(brokerId.left(80)));
        return;
    }
    ModelChange change;
    // The broker takes its peers with it. Their ids are needed to drop the services too, which
    // happens before the client is told of the change.
    const QStringList removedPeers = m_network.removeBroker(brokerId, &change);
    dropPeerServices(removedPeers);
    log(u"removed broker %1 and %2 peer(s)"_s.arg(brokerId).arg(removedPeers.size()));
    sendChange(change, true);
}

void AgentSim::onVersion()
{
    sendResponse(CommandName::version, versionReply());
}

QJsonObject AgentSim::versionReply() const
{
    QJsonObject reply = m_scenario.version;
    // Works on a copy: the upgrade is left out of the reply, but the scenario keeps it for the
    // next time it is switched on. A missing needs_upgrade counts as false.
    if (!reply.value(u"needs_upgrade"_s).toBool()) {
        reply.remove(u"upgrade"_s);
        return reply;
    }
    // With its own web server the agent names its own pages, so the notes
    // and the download link work without the internet.
    QJsonObject upgrade = reply.value(u"upgrade"_s).toObject();
    // Without a running web server, or without upgrade details, the reply keeps what the scenario
    // says.
    if (m_notes.isListening() && !upgrade.isEmpty()) {
        const QString version = upgrade.value(u"version"_s).toString();
        // Only the download link and the notes are replaced; other details such as the build stay.
        upgrade.insert(u"mac"_s, m_notes.downloadURL(version));
        upgrade.insert(u"notes"_s, QJsonObject{{u"default"_s, m_notes.notesURL(version, u"en"_s)},
                                               {u"zh"_s, m_notes.notesURL(version, u"zh"_s)}});
        // The upgrade was taken out as a copy, so it has to be put back for the new links to show
        // in the reply.
        reply.insert(u"upgrade"_s, upgrade);
    }
    return reply;
}

void AgentSim::setUpgradeOffered(bool on)
{
    m_scenario.version.insert(u"needs_upgrade"_s, on);
    // Details from the scenario win. The made-up ones fill in only if there are none, and they
    // stay when the offer is turned off, as versionReply hides them then.
    if (on && !m_scenario.version.value(u"upgrade"_s).isObject()) {
        m_scenario.version.insert(
            u"upgrade"_s,
            QJsonObject{{u"version"_s, u"99.0.0"_s},
                        {u"build"_s, u"9999"_s},
                        {u"mac"_s, u"https://downloads.zan.example/zan-connect-latest.pkg"_s},
                        {u"notes"_s, QJsonObject{{u"default"_s, u"https://zan.example/release-notes/latest/en"_s},
                                                 {u"zh"_s, u"https://zan.example/release-notes/latest/zh"_s}}}});
    }
}

} // namespace sim

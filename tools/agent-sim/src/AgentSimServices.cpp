// The stand-in agent: the peers' service sessions, the service model and
// the keep-alives.

#include "AgentSim.h"

#include "AgentSimWords.h"

#include "protocol/AgentErrorCodes.h"
#include "protocol/Enumerations.h"
#include "protocol/ProtocolNames.h"

#include <QJsonArray>

using namespace Qt::StringLiterals;

namespace sim {

namespace {

// Plays the agent's part in the peers' services: client requests reach the handlers here, change
// the peer's session and go back out as service model events. Sessions live in m_sessions, while
// m_connectedPeers holds the ids the model lists, so connecting and disconnecting change both
// together. connectServices and disconnectServices send no model themselves; their callers do it
// afterwards. Chat and file commands are acknowledged here and then passed on to onChatCommand or
// onFileCommand. A peer marked active has to be refreshed by the client, or checkKeepAlives makes
// it inactive and ends its call.
QString connectError(ServiceConnectError error)
{
    return ServiceConnectErrorText.text(error);
}

} // namespace

// ---------------------------------------------------------------------------
// Services

AgentSim::Session &AgentSim::session(const QString &peerId)
{
    // The lookup adds a session when the peer has none, so callers need no test for a missing one.
    // Code that must not add entries uses find instead, as peerStatus does.
    Session &found = m_sessions[peerId];
    // An empty status marks a session that was just made. It becomes idle here because other code
    // compares against idle to decide whether there is a call to end.
    if (found.chat.status.isEmpty())
        found.chat.status = chatStatus(ChatStatus::Idle);
    return found;
}

PeerProfile AgentSim::profile(const QString &peerId) const
{
    // An id without a profile yields a default-constructed one, not an error.
    return m_profiles.value(peerId);
}

bool AgentSim::connectServices(const QString &peerId)
{
    Session &peerSession = session(peerId);
    // Without this test a second connect would append the id again and the model would list the
    // peer twice.
    if (peerSession.connected)
        return false;
    peerSession.connected = true;
    m_connectedPeers.append(peerId);
    log(u"services of %1 connected"_s.arg(m_network.peerName(peerId)));
    return true;
}

// Ends the call, cancels what is running and takes the peer off the connected list. The session
// and its transfer entries stay, so ended transfers show up again after a reconnect. The caller
// sends the model.
void AgentSim::disconnectServices(const QString &peerId, const QString &why)
{
    Session &peerSession = session(peerId);
    if (peerSession.chat.status != chatStatus(ChatStatus::Idle))
        endCall(peerId, {});
    for (auto &transfer : peerSession.transfers) {
        if (isRunning(transfer->status))
            finishTransfer(*transfer, fileStatus(FileTransferStatus::cancelled));
    }
    peerSession.connected = false;
    peerSession.active = false;
    m_connectedPeers.removeAll(peerId);
    log(u"services of %1 disconnected (%2)"_s.arg(m_network.peerName(peerId), why));
    // finishTransfer leaves the timer alone, so it is checked once here, after the cancellations.
    // It keeps running if another peer is still moving bytes.
    updateTransferTimer();
}

void AgentSim::dropPeerServices(const QStringList &peerIds)
{
    bool changed = false;
    for (const QString &peerId : peerIds) {
        // A plain find, so that a peer that never had a session is not given one just to be
        // dropped.
        auto it = m_sessions.find(peerId);
        if (it == m_sessions.end())
            continue;
        if (it->second.connected) {
            // Has to come before the erase: disconnectServices looks the session up by id and
            // would make a fresh one if this were already gone.
            disconnectServices(peerId, u"peer removed"_s);
            changed = true;
        }
        m_sessions.erase(it);
    }
    if (changed)
        sendServiceModel({});
}

// Works in three steps: end transfers and calls, report them, then disconnect the peers. The order
// decides which status the client sees.
void AgentSim::stopAllServices(const QString &why)
{
    QSet<QString> touched;
    for (auto &[peerId, peerSession] : m_sessions) {
        for (auto &transfer : peerSession.transfers) {
            if (isRunning(transfer->status)) {
                // Failing the transfers first means disconnectServices later finds none of them
                // running, so they keep this error instead of being marked cancelled.
                failTransfer(*transfer, transferError(FileTransferError::systemError), why);
                touched.insert(peerId);
            }
        }
        if (peerSession.chat.status != chatStatus(ChatStatus::Idle)) {
            endCall(peerId, {});
            touched.insert(peerId);
        }
    }
    // Sent while the peers are still connected, because serviceModel gives details only for ids in
    // m_connectedPeers. After the disconnects the client could no longer learn how these transfers
    // and calls ended.
    if (!touched.isEmpty())
        sendServiceModel(touched);
    // Loops over a copy, since disconnectServices removes ids from m_connectedPeers.
    for (const QString &peerId : QStringList(m_connectedPeers))
        disconnectServices(peerId, why);
    sendServiceModel({}, true);
}

QJsonObject AgentSim::peerStatus(const QString &peerId) const
{
    QJsonObject services;
    const PeerProfile peerProfile = profile(peerId);
    // This method is const and must not add a session. A peer without one is reported as inactive,
    // with an idle chat and no transfers, as far as its profile offers those services.
    const auto found = m_sessions.find(peerId);
    const Session *peerSession = found == m_sessions.end() ? nullptr : &found->second;
    if (peerProfile.offers(chatService())) {
        const Chat chat = peerSession ? peerSession->chat : Chat{};
        services.insert(chatService(),
                        QJsonObject{{u"status"_s, chat.status.isEmpty() ? chatStatus(ChatStatus::Idle) : chat.status},
                                    {u"user_me"_s, chat.userMe},
                                    {u"user_them"_s, peerProfile.user},
                                    {u"talking_me"_s, chat.talkingMe},
                                    {u"talking_them"_s, chat.talkingThem}});
    }
    if (peerProfile.offers(fileService())) {
        QJsonArray transfers;
        if (peerSession) {
            for (const auto &transfer : peerSession->transfers)
                transfers.append(transferObject(*transfer));
        }
        services.insert(fileService(), QJsonObject{{u"transfers"_s, transfers}});
    }
    // Follows the client's service-active messages, not the connection: a connected peer can be
    // inactive.
    const bool active = peerSession && peerSession->active;
    return QJsonObject{{u"status"_s, active ? u"active"_s : u"inactive"_s},
                       {u"ip"_s, textOf(m_network.peers.value(peerId), u"ip"_s)},
                       {u"peer_id"_s, peerId},
                       {u"services"_s, services}};
}

// Lists every connected id, but adds info and status only for those in peerIds, or for all of them
// when full is set. With A and B connected and peerIds holding B and C, "peers" is A and B, and
// only B gets details. An empty set without full sends just the list, which is how a disconnect is
// told.
QJsonObject AgentSim::serviceModel(const QSet<QString> &peerIds, bool full) const
{
    QJsonArray peers;
    QJsonObject info;
    QJsonObject status;
    for (const QString &peerId : m_connectedPeers) {
        peers.append(peerId);
        if (!full && !peerIds.contains(peerId))
            continue;
        const PeerProfile peerProfile = profile(peerId);
        QJsonObject peerInfo{{u"os"_s, peerProfile.os}, {u"s"_s, peerProfile.services}};
        if (!peerProfile.osv.isEmpty())
            peerInfo.insert(u"osv"_s, peerProfile.osv);
        info.insert(peerId, peerInfo);
        status.insert(peerId, peerStatus(peerId));
    }
    // "peers" always goes with the whole list: the client drops every peer a
    // change leaves out, and all of them when the list is missing.
    QJsonObject details{{u"peers"_s, peers}, {u"active"_s, servicesRunning()}, {u"myinfo"_s, m_scenario.myinfo}};
    if (!info.isEmpty())
        details.insert(u"info"_s, info);
    if (!status.isEmpty())
        details.insert(u"status"_s, status);
    return details;
}

void AgentSim::sendServiceModel(const QSet<QString> &peerIds, bool full, bool quiet)
{
    sendEvent(CommandName::serviceModelChange, serviceModel(peerIds, full), quiet);
}

// The client knows peers by address, so the id is turned into one here; the peer must still be in
// m_network for that.
void AgentSim::sendServiceEvent(const QString &peerId, const QString &service, const QString &command,
                                const QJsonObject &params)
{
    sendEvent(CommandName::service, QJsonObject{{u"address"_s, textOf(m_network.peers.value(peerId), u"ip"_s)},
                                                {u"service"_s, service},
                                                {u"command"_s, command},
                                                {u"params"_s, params}});
}

// Settles the outcome from the state at the time of the request and reports it after the
// scenario's delay.
void AgentSim::onServiceConnect(const QJsonObject &details)
{
    const QString address = textOf(details, u"address"_s);
    const QString peerId = m_network.peerIdForAddress(address);
    log(u"← service-connect %1 (%2)"_s.arg(address.left(60),
                                           peerId.isEmpty() ? u"unknown"_s : m_network.peerName(peerId)));
    // Stays empty when the connect is to succeed. A profile with a serviceError makes a reachable
    // peer fail with that code.
    QString errorCode;
    if (peerId.isEmpty() || !m_network.isPeerOnline(peerId))
        errorCode = connectError(ServiceConnectError::failedToConnect);
    else if (!servicesRunning())
        errorCode = connectError(ServiceConnectError::servicesNotActive);
    else
        errorCode = profile(peerId).serviceError;
    later(m_scenario.timing.serviceConnectMs, [this, address, peerId, errorCode] {
        if (!errorCode.isEmpty()) {
            log(u"service connect to %1 fails with code %2"_s.arg(address.left(60), errorCode));
            // Uses the address exactly as the client sent it. sendServiceEvent would not do, as it
            // needs a peer id and there may be none here.
            sendEvent(CommandName::service, QJsonObject{{u"address"_s, address},
                                                        {u"service"_s, ServiceTypeText.text(ServiceType::None)},
                                                        {u"command"_s, DetailsCommand::serviceError},
                                                        {u"params"_s, QJsonObject{{u"errorCode"_s, errorCode}}}});
            return;
        }
        // connectServices would make a session for any id, so a peer removed during the delay has
        // to be caught before it.
        if (!m_network.peers.contains(peerId))
            return; // removed meanwhile
        connectServices(peerId);
        sendServiceModel({peerId});
    });
}

void AgentSim::onServiceDisconnect(const QJsonObject &details)
{
    const QString address = textOf(details, u"address"_s);
    const QString peerId = m_network.peerIdForAddress(address);
    log(u"← service-disconnect %1"_s.arg(address.left(60)));
    if (peerId.isEmpty() || !session(peerId).connected)
        return;
    disconnectServices(peerId, u"asked by the client"_s);
    // The empty set is enough: the peer is told gone by its absence from the list.
    sendServiceModel({});
}

void AgentSim::onServiceActive(const QJsonObject &details)
{
    const QString address = textOf(details, u"address"_s);
    const std::optional<bool> active = boolOf(details, u"active"_s);
    const QString peerId = m_network.peerIdForAddress(address);
    if (peerId.isEmpty() || !active) {
        log(u"← service-active %1: %2; ignored"_s.arg(address.left(60),
                                                      peerId.isEmpty() ? u"unknown address"_s : u"no \"active\""_s));
        return;
    }
    Session &peerSession = session(peerId);
    if (*active) {
        // Refreshed before the early return below, because repeated "true" messages are what keeps
        // the peer active.
        peerSession.lastKeepAlive = now();
        if (peerSession.active)
            return; // a keep-alive
        log(u"← service-active %1 true"_s.arg(m_network.peerName(peerId)));
        peerSession.active = true;
        // The flag is kept even while the peer is not connected, but there is nothing to send
        // then, since the model covers connected peers only.
        if (peerSession.connected)
            sendServiceModel({peerId});
        return;
    }
    log(u"← service-active %1 false"_s.arg(m_network.peerName(peerId)));
    setInactive(peerId, u"the client closed its window"_s);
}

// Shared by the client's own "false" and by a missed keep-alive. The early return makes a repeated
// call do nothing, so the change is logged and sent once.
void AgentSim::setInactive(const QString &peerId, const QString &why)
{
    Session &peerSession = session(peerId);
    if (!peerSession.active)
        return;
    peerSession.active = false;
    log(u"services of %1 inactive: %2"_s.arg(m_network.peerName(peerId), why));
    if (peerSession.chat.status != chatStatus(ChatStatus::Idle))
        endCall(peerId, {});
    if (peerSession.connected)
        sendServiceModel({peerId});
}

void AgentSim::checkKeepAlives()
{
    const qint64 limit = m_scenario.timing.keepAliveTimeoutMs;
    for (auto &[peerId, peerSession] : m_sessions) {
        // Strictly greater: with a limit of 5000, a gap of exactly 5000 still counts as alive and
        // 5001 does not.
        if (peerSession.active && now() - peerSession.lastKeepAlive > limit)
            setInactive(peerId, u"no keep-alive for %1 ms"_s.arg(limit));
    }
}

// Echoes address, service and command from the request, so the client can match the answer to what
// it asked.
void AgentSim::acknowledge(const QJsonObject &details, const QString &result)
{
    sendResponse(CommandName::serviceCommand, QJsonObject{{u"address"_s, textOf(details, u"address"_s)},
                                                          {u"service"_s, textOf(details, u"service"_s)},
                                                          {u"command"_s, textOf(details, u"command"_s)},
                                                          {u"result"_s, result}});
}

void AgentSim::onServiceCommand(const QJsonObject &details)
{
    const QString address = textOf(details, u"address"_s);
    const QString service = textOf(details, u"service"_s);
    const QString command = textOf(details, u"command"_s);
    const QJsonObject params = details.value(u"params"_s).toObject();
    const QString peerId = m_network.peerIdForAddress(address);
    QString shown = u"← service-command %1/%2 for %3"_s.arg(service.left(10), command.left(30), address.left(60));
    if (params.value(u"message"_s).isString())
        shown += u" (%1)"_s.arg(describeChatText(params.value(u"message"_s).toString()));
    log(shown);
    // The address is checked before the running state, so an unknown peer is answered as such even
    // while services are down.
    if (peerId.isEmpty()) {
        log(u"no peer has the address %1"_s.arg(address.left(60)));
        acknowledge(details, u"unknown-peer"_s);
        return;
    }
    if (!servicesRunning()) {
        log(u"services are not running; command ignored"_s);
        acknowledge(details, u"services-inactive"_s);
        return;
    }
    if (service == chatService()) {
        // "ok" goes out before the command is carried out. It says only that the service takes
        // commands; a failure shows up later in the log or the model.
        acknowledge(details, u"ok"_s);
        onChatCommand(peerId, command, params);
    } else if (service == fileService()) {
        acknowledge(details, u"ok"_s);
        onFileCommand(peerId, command, params);
    } else {
        log(u"service \"%1\" takes no commands here"_s.arg(service.left(10)));
        acknowledge(details, u"unsupported"_s);
    }
}

} // namespace sim

// The stand-in agent: the control channel and its status summary.

#include "AgentSim.h"
#include "AgentSimWords.h"

#include "protocol/AgentErrorCodes.h"
#include "protocol/Enumerations.h"
#include "protocol/ProtocolNames.h"

#include <QTcpSocket>

using namespace Qt::StringLiterals;

namespace sim {

// ---------------------------------------------------------------------------
// Control channel

QString AgentSim::control(const QString &line)
{
    QString error;
    const std::optional<ControlCommand> command = parseControl(line, &error);
    QString answer;
    // No command and no error text gives an empty answer, which is returned without being logged.
    if (!command)
        answer = error.isEmpty() ? QString() : u"error: "_s + error;
    else
        answer = runControl(*command);
    if (!answer.isEmpty())
        log(u"control: "_s + answer);
    return answer;
}

QString AgentSim::runControl(const ControlCommand &command)
{
    // Verbs that need no peer, or find it themselves, return early. The chat verbs at the end
    // share one peer lookup.
    const QString &verb = command.verb;
    auto peerOf = [this](const QString &designation) { return m_network.findPeer(designation); };

    if (verb == u"help"_s)
        return controlHelp();
    if (verb == u"status"_s)
        return statusSummary();
    if (verb == u"quit"_s) {
        // This only emits the signal; ending the program is left to whoever is connected to it.
        emit quitRequested();
        return u"ok: quitting"_s;
    }
    if (verb == u"model"_s) {
        // The whole network goes out as an event under the change's name, since no client command
        // asked for it.
        sendEvent(CommandName::modelChange, m_network.fullChange());
        return u"ok: full model sent"_s;
    }
    if (verb == u"services"_s) {
        sendServiceModel({}, true);
        return u"ok: full service model sent"_s;
    }
    if (verb == u"drop"_s) {
        if (!m_client)
            return u"error: no client"_s;
        // Qt writes out pending data before it closes the socket, so messages already queued can
        // still reach the client.
        m_client->disconnectFromHost();
        return u"ok: connection closed"_s;
    }
    if (verb == u"mute"_s || verb == u"unmute"_s) {
        m_muted = verb == u"mute"_s;
        return m_muted ? u"ok: not answering"_s : u"ok: answering again"_s;
    }
    if (verb == u"raw"_s) {
        if (!hasClient())
            return u"error: no client"_s;
        // The text goes straight to the socket, not through send(), and nothing is added to it. A
        // line end has to be part of the text, so broken or partial lines can be tried on the
        // client.
        m_client->write(command.text.toUtf8());
        // The count is of UTF-8 bytes, not characters: "é" counts as 2.
        return u"ok: %1 bytes sent as they are"_s.arg(command.text.toUtf8().size());
    }
    if (verb == u"upgrade"_s) {
        // Any state other than "on" counts as off, both here and in the answer.
        setUpgradeOffered(command.state == u"on"_s);
        return u"ok: the version reply %1"_s.arg(command.state == u"on"_s ? u"asks for an upgrade"_s
                                                                          : u"needs no upgrade"_s);
    }
    if (verb == u"network"_s) {
        ModelChange change;
        // The network records what it altered in the change object, and that object is what the
        // client is sent. The broker and peer verbs below work the same way.
        m_network.setGlobal(u"network_status"_s, command.state, &change);
        sendChange(change);
        return u"ok: network %1"_s.arg(command.state);
    }
    if (verb == u"power"_s) {
        setPower(command.state == u"on"_s);
        return u"ok: power going %1"_s.arg(command.state);
    }
    if (verb == u"broker-error"_s || verb == u"broker-ok"_s) {
        // The control line may name the broker in whatever form findBroker accepts; from here on
        // the id it found is used.
        const QString brokerId = m_network.findBroker(command.broker);
        if (brokerId.isEmpty())
            return u"error: no broker \"%1\""_s.arg(command.broker);
        const bool error = verb == u"broker-error"_s;
        ModelChange change;
        // Both verbs write the same four fields, so "broker-ok" undoes all that "broker-error"
        // set: the code returns to ok, the message to empty and both statuses to connected. A new
        // field for the error case needs its counterpart for the ok case.
        m_network.setBrokerFields(
            brokerId,
            QJsonObject{{u"errorCode"_s, error ? command.code : BrokerErrorCode::ok},
                        {u"errorMessage"_s, error ? (command.code == BrokerErrorCode::minimumVersionFail ? u"minimum client version not met"_s
                                                                             : u"broker error %1"_s.arg(command.code))
                                                  : u""_s},
                        {u"status"_s, error ? GeneralStatus::fail : GeneralStatus::connected},
                        {u"brokerStatus"_s, error ? GeneralStatus::fail : GeneralStatus::connected}},
            &change);
        sendChange(change);
        return error ? u"ok: broker %1 at error %2"_s.arg(brokerId, command.code)
                     : u"ok: broker %1 has no error"_s.arg(brokerId);
    }
    if (verb == u"peer-offline"_s || verb == u"peer-online"_s) {
        const QString peerId = peerOf(command.peer);
        if (peerId.isEmpty())
            return u"error: no peer \"%1\""_s.arg(command.peer);
        const bool online = verb == u"peer-online"_s;
        ModelChange change;
        // Both fields change within one change object, so the client gets them in a single
        // message.
        m_network.setPeerField(peerId, u"status"_s, online ? GeneralStatus::connected : u"disconnected"_s, &change);
        m_network.setPeerField(peerId, u"peerStatus"_s, online ? u"online"_s : u"offline"_s, &change);
        // Services are taken down, and their model sent, before the network change goes out.
        // Coming back online does not reconnect them here.
        if (!online && session(peerId).connected) {
            disconnectServices(peerId, u"peer went offline"_s);
            sendServiceModel({});
        }
        sendChange(change);
        return u"ok: %1 is %2"_s.arg(m_network.peerName(peerId), online ? u"online"_s : u"offline"_s);
    }
    if (verb == u"offer"_s)
        return offerFile(command);

    // Chat from the peer's side.
    const QString peerId = peerOf(command.peer);
    // An unknown peer is reported before the verb is looked at, so the checks below can rely on a
    // valid id.
    if (peerId.isEmpty())
        return u"error: no peer \"%1\""_s.arg(command.peer);
    Chat &chat = session(peerId).chat;
    const QString name = m_network.peerName(peerId);
    if (verb == u"ring"_s) {
        // All refusals come before the first state change, so a failed "ring" leaves the chat
        // untouched.
        if (!profile(peerId).offers(chatService()))
            return u"error: %1 offers no chat"_s.arg(name);
        if (!m_network.isPeerOnline(peerId))
            return u"error: %1 is offline"_s.arg(name);
        if (!servicesRunning())
            return u"error: services are not running"_s;
        if (chat.status != chatStatus(ChatStatus::Idle))
            return u"error: %1 is already in a call"_s.arg(name);
        connectServices(peerId);
        chat.status = chatStatus(ChatStatus::IncomingCall);
        // The new epoch marks this ringing. If the client answers or hangs up, the epoch moves on
        // and the give-up timer below finds a different number.
        const quint64 epoch = ++chat.epoch;
        // The model goes first, so the client already has the incoming state when the call event
        // arrives.
        sendServiceModel({peerId});
        sendServiceEvent(peerId, chatService(), DetailsCommand::chatCall, QJsonObject{{u"user"_s, profile(peerId).user}});
        later(m_scenario.timing.callGiveUpMs, [this, peerId, epoch] {
            Chat &current = session(peerId).chat;
            if (current.epoch != epoch || current.status != chatStatus(ChatStatus::IncomingCall))
                return;
            log(u"%1 gave up calling"_s.arg(m_network.peerName(peerId)));
            // Unlike an outgoing call that nobody answers, this one ends with the timed-out
            // reason, since it is the client that did not pick up.
            endCall(peerId, hangupReason(ChatHangupReason::CallTimedOut));
            sendServiceModel({peerId});
        });
        return u"ok: %1 is calling"_s.arg(name);
    }
    if (verb == u"say"_s) {
        if (chat.status != chatStatus(ChatStatus::OnCall))
            return u"error: %1 is not in a call"_s.arg(name);
        // The text joins the same queue as the echoes, so it comes after replies already waiting
        // and is dropped if the call ends first. The answer returns at once, before the delays
        // have run.
        queueReply(peerId, command.text);
        return u"ok: %1 is typing (%2)"_s.arg(name, describeChatText(command.text));
    }
    if (verb == u"hangup"_s) {
        if (chat.status == chatStatus(ChatStatus::Idle))
            return u"error: %1 is not in a call"_s.arg(name);
        // The reason is not empty, so the client gets a hangup event, unlike when it ends the call
        // itself. This also works while a call is still ringing, in either direction.
        endCall(peerId, hangupReason(ChatHangupReason::CallEnded));
        sendServiceModel({peerId});
        return u"ok: %1 hung up"_s.arg(name);
    }
    // Reached by a verb that parseControl accepts but no branch above handles, once its peer has
    // been found.
    return u"error: \"%1\" is not handled"_s.arg(verb);
}

QString AgentSim::statusSummary() const
{
    QStringList lines;
    lines << u"client: %1, %2"_s.arg(hasClient() ? u"connected"_s : u"none"_s, m_muted ? u"muted"_s : u"answering"_s);
    lines << u"global: status %1, power %2, network %3"_s.arg(m_network.globalText(u"status"_s),
                                                              m_network.globalText(u"power_status"_s),
                                                              m_network.globalText(u"network_status"_s));
    for (auto it = m_network.brokers.cbegin(); it != m_network.brokers.cend(); ++it) {
        lines << u"broker %1 (%2) error %3, ZANs %4"_s.arg(it.key(), textOf(it.value(), u"name"_s),
                                                           textOf(it.value(), u"errorCode"_s, BrokerErrorCode::ok),
                                                           textList(it->value(u"zans"_s)).join(u", "_s));
    }
    for (auto it = m_network.zans.cbegin(); it != m_network.zans.cend(); ++it) {
        lines << u"ZAN %1 (%2) %3, peers %4"_s.arg(it.key(), textOf(it.value(), u"domain"_s),
                                                  textOf(it.value(), u"status"_s),
                                                  textList(it->value(u"peers"_s)).join(u", "_s));
    }
    // A missing key reads as false and so shows as no upgrade.
    lines << u"version: %1"_s.arg(m_scenario.version.value(u"needs_upgrade"_s).toBool() ? u"asks for an upgrade"_s
                                                                                     : u"needs no upgrade"_s);
    if (m_notes.isListening())
        lines << u"release notes: %1/"_s.arg(m_notes.baseURL());
    lines << u"services: %1; connected: %2"_s.arg(servicesRunning() ? u"running"_s : u"stopped"_s,
                                                  m_connectedPeers.join(u", "_s));
    for (const auto &[peerId, peerSession] : m_sessions) {
        // Sessions that are idle and have no transfers are left out, though their peers can still
        // appear in the connected list above.
        if (peerSession.chat.status != chatStatus(ChatStatus::Idle) || !peerSession.transfers.empty()) {
            // The first arg fills %1 and %2 together, and each later one takes the lowest marker
            // left: the transfer count goes to %3 and the active note to %4. With two transfers on
            // an active session the line ends in "2 transfer(s), active".
            lines << u"%1: chat %2, %3 transfer(s)%4"_s.arg(peerId, peerSession.chat.status)
                         .arg(peerSession.transfers.size())
                         .arg(peerSession.active ? u", active"_s : QString());
        }
    }
    return lines.join(u'\n');
}

} // namespace sim

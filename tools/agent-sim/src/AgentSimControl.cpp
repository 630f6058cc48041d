// The stand-in agent: the control channel and its status summary.

#include "AgentSim.h"

#include "AgentSimWords.h"

#include "protocol/AgentErrorCodes.h"
#include "protocol/Enumerations.h"
#include "protocol/ProtocolNames.h"

#include <QHash>
#include <QTcpSocket>

#include <functional>

using namespace Qt::StringLiterals;

namespace sim {

// ---------------------------------------------------------------------------
// Control channel

QString AgentSim::control(const QString &line)
{
    QString error;
    // A line can yield a command, an error text or neither. With neither, the answer stays empty
    // and nothing is logged.
    const std::optional<ControlCommand> command = parseControl(line, &error);
    QString answer;
    if (!command)
        answer = error.isEmpty() ? QString() : u"error: "_s + error;
    else
        answer = runControl(*command);
    if (!answer.isEmpty())
        log(u"control: "_s + answer);
    return answer;
}

// Finds the handler by the verb and passes on its answer. In this file the answers start with
// "ok:" or "error:", except those of help and status, which are plain text.
QString AgentSim::runControl(const ControlCommand &command)
{
    using Handler = std::function<QString(AgentSim &, const ControlCommand &)>;
    // The verbs that act for a peer look it up first; the handler gets its id.
    using PeerHandler = QString (AgentSim::*)(const QString &peerId, const ControlCommand &);
    // Turns a handler that wants a peer id into one that fits the table. The wrapper keeps only
    // the member pointer and gets the agent with each call, as the static table must not hold on
    // to one agent. An unknown peer is answered here, so the wrapped handlers can count on an id
    // that is not empty.
    auto forPeer = [](PeerHandler handle) -> Handler {
        return [handle](AgentSim &agent, const ControlCommand &peerCommand) {
            const QString peerId = agent.m_network.findPeer(peerCommand.peer);
            if (peerId.isEmpty())
                return u"error: no peer \"%1\""_s.arg(peerCommand.peer);
            return (agent.*handle)(peerId, peerCommand);
        };
    };
    // Member pointers and lambdas fit the same std::function type because the agent is the first
    // argument. Paired verbs such as mute and unmute share a handler, which reads command.verb to
    // tell them apart; a new verb for such a handler needs a look at that test too.
    static const QHash<QString, Handler> handlers{
        {u"help"_s, [](AgentSim &, const ControlCommand &) { return controlHelp(); }},
        {u"status"_s, [](AgentSim &agent, const ControlCommand &) { return agent.statusSummary(); }},
        {u"quit"_s, &AgentSim::controlQuit},
        {u"model"_s, &AgentSim::controlModel},
        {u"services"_s, &AgentSim::controlServices},
        {u"drop"_s, &AgentSim::controlDrop},
        {u"mute"_s, &AgentSim::controlMute},
        {u"unmute"_s, &AgentSim::controlMute},
        {u"raw"_s, &AgentSim::controlRaw},
        {u"flood"_s, &AgentSim::controlFlood},
        {u"upgrade"_s, &AgentSim::controlUpgrade},
        {u"network"_s, &AgentSim::controlNetwork},
        {u"power"_s, &AgentSim::controlPower},
        {u"broker-error"_s, &AgentSim::controlBroker},
        {u"broker-ok"_s, &AgentSim::controlBroker},
        {u"peer-offline"_s, forPeer(&AgentSim::controlPeerOnline)},
        {u"peer-online"_s, forPeer(&AgentSim::controlPeerOnline)},
        {u"offer"_s, &AgentSim::offerFile},
        {u"ring"_s, forPeer(&AgentSim::controlRing)},
        {u"say"_s, forPeer(&AgentSim::controlSay)},
        {u"hangup"_s, forPeer(&AgentSim::controlHangup)},
    };
    const auto handler = handlers.constFind(command.verb);
    // Reached when parseControl lets a verb through that has no entry above, so a new verb needs
    // its entry here.
    if (handler == handlers.cend())
        return u"error: \"%1\" is not handled"_s.arg(command.verb);
    return (*handler)(*this, command);
}

QString AgentSim::controlQuit(const ControlCommand &)
{
    // Nothing is shut down here. Slots connected directly run inside the emit, before the answer
    // is returned to the caller.
    emit quitRequested();
    return u"ok: quitting"_s;
}

QString AgentSim::controlModel(const ControlCommand &)
{
    // The same content that onGetModel sends, but as an event the client did not ask for.
    sendEvent(CommandName::modelChange, m_network.fullChange());
    return u"ok: full model sent"_s;
}

QString AgentSim::controlServices(const ControlCommand &)
{
    // The same call that stepPower makes once the agent is connected.
    sendServiceModel({}, true);
    return u"ok: full service model sent"_s;
}

QString AgentSim::controlDrop(const ControlCommand &)
{
    if (!m_client)
        return u"error: no client"_s;
    // The socket first writes out what it still has queued and then closes, so the answer can be
    // back before the connection is really gone.
    m_client->disconnectFromHost();
    return u"ok: connection closed"_s;
}

QString AgentSim::controlMute(const ControlCommand &command)
{
    // Only "mute" mutes; the other verb routed here, "unmute", clears the flag.
    m_muted = command.verb == u"mute"_s;
    return m_muted ? u"ok: not answering"_s : u"ok: answering again"_s;
}

QString AgentSim::controlRaw(const ControlCommand &command)
{
    if (!hasClient())
        return u"error: no client"_s;
    // Nothing is added to the text, not even the blank line that controlFlood puts after its
    // messages, so broken or partial messages can be sent as well.
    m_client->write(command.text.toUtf8());
    // Counts UTF-8 bytes and not characters: a text of one "é" is reported as 2 bytes.
    return u"ok: %1 bytes sent as they are"_s.arg(command.text.toUtf8().size());
}

QString AgentSim::controlFlood(const ControlCommand &command)
{
    if (!hasClient())
        return u"error: no client"_s;
    // Written at once, so the client gets them as fast as it reads.
    const QByteArray one = QByteArrayLiteral(R"({"type":"event","name":"model-change","details":{}})") + "\n\n";
    // One message is 53 bytes with its two line feeds, so a count of 3 makes 159 bytes. A count
    // below 1 gives an empty array, and nothing is sent. The whole flood is held in memory at
    // once.
    const QByteArray flood = one.repeated(command.count);
    m_client->write(flood);
    return u"ok: %1 empty model-changes sent (%2 bytes)"_s.arg(command.count).arg(flood.size());
}

QString AgentSim::controlUpgrade(const ControlCommand &command)
{
    // Only "on" turns the offer on. Nothing is sent to the client, which sees the change in the
    // next version reply.
    setUpgradeOffered(command.state == u"on"_s);
    return u"ok: the version reply %1"_s.arg(command.state == u"on"_s ? u"asks for an upgrade"_s
                                                                      : u"needs no upgrade"_s);
}

QString AgentSim::controlNetwork(const ControlCommand &command)
{
    ModelChange change;
    // The state is stored just as it was given, and the change collected here goes out as an
    // event.
    m_network.setGlobal(u"network_status"_s, command.state, &change);
    sendChange(change);
    return u"ok: network %1"_s.arg(command.state);
}

QString AgentSim::controlPower(const ControlCommand &command)
{
    // The answer says "going" because setPower only schedules the steps. If the target is already
    // reached, there are none, and the answer is the same.
    setPower(command.state == u"on"_s);
    return u"ok: power going %1"_s.arg(command.state);
}

QString AgentSim::controlBroker(const ControlCommand &command)
{
    const QString brokerId = m_network.findBroker(command.broker);
    if (brokerId.isEmpty())
        return u"error: no broker \"%1\""_s.arg(command.broker);
    const bool error = command.verb == u"broker-error"_s;
    // No error means an empty message, which overwrites the one an earlier broker-error left. The
    // code for a failed minimum version has its own wording; other codes are just quoted.
    const QString message = !error ? u""_s
                            : command.code == BrokerErrorCode::minimumVersionFail
                                ? u"minimum client version not met"_s
                                : u"broker error %1"_s.arg(command.code);
    const QString status = error ? GeneralStatus::fail : GeneralStatus::connected;
    ModelChange change;
    // Code, message and both status fields are written together, so that broker-ok undoes all that
    // broker-error set. The code matters beyond the display: joinZan passes over brokers whose
    // errorCode is not ok when it looks for one to carry a new ZAN.
    m_network.setBrokerFields(brokerId,
                              QJsonObject{{u"errorCode"_s, error ? command.code : BrokerErrorCode::ok},
                                          {u"errorMessage"_s, message},
                                          {u"status"_s, status},
                                          {u"brokerStatus"_s, status}},
                              &change);
    sendChange(change);
    return error ? u"ok: broker %1 at error %2"_s.arg(brokerId, command.code)
                 : u"ok: broker %1 has no error"_s.arg(brokerId);
}

QString AgentSim::controlPeerOnline(const QString &peerId, const ControlCommand &command)
{
    const bool online = command.verb == u"peer-online"_s;
    ModelChange change;
    // The two fields use different words for the same state, "disconnected" next to "offline", and
    // have to move together. Both land in one change and reach the client in one event.
    m_network.setPeerField(peerId, u"status"_s, online ? GeneralStatus::connected : u"disconnected"_s, &change);
    m_network.setPeerField(peerId, u"peerStatus"_s, online ? u"online"_s : u"offline"_s, &change);
    // Going offline also takes down the services of a connected peer, and that service model goes
    // out before the model change. Coming back online does not connect them again here.
    if (!online && session(peerId).connected) {
        disconnectServices(peerId, u"peer went offline"_s);
        sendServiceModel({});
    }
    sendChange(change);
    return u"ok: %1 is %2"_s.arg(m_network.peerName(peerId), online ? u"online"_s : u"offline"_s);
}

// Chat from the peer's side.

QString AgentSim::controlRing(const QString &peerId, const ControlCommand &)
{
    // The checks below come before the first change, so a refused ring leaves the chat as it was.
    Chat &chat = session(peerId).chat;
    const QString name = m_network.peerName(peerId);
    if (!profile(peerId).offers(chatService()))
        return u"error: %1 offers no chat"_s.arg(name);
    if (!m_network.isPeerOnline(peerId))
        return u"error: %1 is offline"_s.arg(name);
    if (!servicesRunning())
        return u"error: services are not running"_s;
    // Covers ringing in both directions as well as a running call, since only an idle chat can
    // start a new one.
    if (chat.status != chatStatus(ChatStatus::Idle))
        return u"error: %1 is already in a call"_s.arg(name);
    connectServices(peerId);
    chat.status = chatStatus(ChatStatus::IncomingCall);
    // Ties the give-up timer to this ringing. onChatAnswer and endCall both raise the number and
    // so disarm it.
    const quint64 epoch = ++chat.epoch;
    sendServiceModel({peerId});
    sendServiceEvent(peerId, chatService(), DetailsCommand::chatCall, QJsonObject{{u"user"_s, profile(peerId).user}});
    // If the client does not react within callGiveUpMs, the call ends with the timed-out reason
    // and the client gets a hangup event.
    giveUpCallLater(peerId, epoch, chatStatus(ChatStatus::IncomingCall), u"%1 gave up calling"_s,
                    hangupReason(ChatHangupReason::CallTimedOut));
    return u"ok: %1 is calling"_s.arg(name);
}

QString AgentSim::controlSay(const QString &peerId, const ControlCommand &command)
{
    const QString name = m_network.peerName(peerId);
    // Stricter than controlHangup: a chat that is still ringing cannot take texts.
    if (session(peerId).chat.status != chatStatus(ChatStatus::OnCall))
        return u"error: %1 is not in a call"_s.arg(name);
    // The text joins the same queue as the echoes and is sent word for word. The answer below can
    // come before the typing starts, as nextReply pauses first and earlier texts go ahead.
    queueReply(peerId, command.text);
    return u"ok: %1 is typing (%2)"_s.arg(name, describeChatText(command.text));
}

QString AgentSim::controlHangup(const QString &peerId, const ControlCommand &)
{
    const QString name = m_network.peerName(peerId);
    // Anything but idle can be hung up, so this also withdraws a ring and refuses a call the
    // client is making.
    if (session(peerId).chat.status == chatStatus(ChatStatus::Idle))
        return u"error: %1 is not in a call"_s.arg(name);
    // With a reason given, endCall sends the hangup event, which onChatHangup avoids when the
    // client itself ends the call.
    endCall(peerId, hangupReason(ChatHangupReason::CallEnded));
    sendServiceModel({peerId});
    return u"ok: %1 hung up"_s.arg(name);
}

// Builds the text line by line from the current state and changes nothing. Some lines appear only
// when they have something to tell.
QString AgentSim::statusSummary() const
{
    QStringList lines;
    lines << u"client: %1, %2"_s.arg(hasClient() ? u"connected"_s : u"none"_s, m_muted ? u"muted"_s : u"answering"_s);
    lines << u"global: status %1, power %2, network %3"_s.arg(m_network.globalText(u"status"_s),
                                                              m_network.globalText(u"power_status"_s),
                                                              m_network.globalText(u"network_status"_s));
    for (auto it = m_network.brokers.cbegin(); it != m_network.brokers.cend(); ++it) {
        // A broker without an errorCode is shown with the ok code, the same default that joinZan
        // uses.
        lines << u"broker %1 (%2) error %3, ZANs %4"_s.arg(it.key(), textOf(it.value(), u"name"_s),
                                                           textOf(it.value(), u"errorCode"_s, BrokerErrorCode::ok),
                                                           textList(it->value(u"zans"_s)).join(u", "_s));
    }
    for (auto it = m_network.zans.cbegin(); it != m_network.zans.cend(); ++it) {
        lines << u"ZAN %1 (%2) %3, peers %4"_s.arg(it.key(), textOf(it.value(), u"domain"_s),
                                                   textOf(it.value(), u"status"_s),
                                                   textList(it->value(u"peers"_s)).join(u", "_s));
    }
    // Read from the scenario's version, which setUpgradeOffered edits, so it matches what the next
    // version reply will say. A missing value counts as no upgrade.
    lines << u"version: %1"_s.arg(m_scenario.version.value(u"needs_upgrade"_s).toBool() ? u"asks for an upgrade"_s
                                                                                        : u"needs no upgrade"_s);
    if (m_notes.isListening())
        lines << u"release notes: %1/"_s.arg(m_notes.baseURL());
    lines << u"services: %1; connected: %2"_s.arg(servicesRunning() ? u"running"_s : u"stopped"_s,
                                                  m_connectedPeers.join(u", "_s));
    for (const auto &[peerId, peerSession] : m_sessions) {
        // Sessions without a call or a transfer are left out. A peer that is merely connected
        // still appears in the list of connected peers above.
        if (peerSession.chat.status != chatStatus(ChatStatus::Idle) || !peerSession.transfers.empty()) {
            // The first arg call fills %1 and %2 together; the next two fill %3 and %4 in that
            // order. The last one is empty for a session that is not active.
            lines << u"%1: chat %2, %3 transfer(s)%4"_s.arg(peerId, peerSession.chat.status)
                         .arg(peerSession.transfers.size())
                         .arg(peerSession.active ? u", active"_s : QString());
        }
    }
    // The lines are joined without a line feed at the end; the caller gets one string with several
    // lines.
    return lines.join(u'\n');
}

} // namespace sim

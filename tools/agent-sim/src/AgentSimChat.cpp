// The stand-in agent: the chat service, its calls and the peers' replies.

#include "AgentSim.h"

#include "AgentSimWords.h"

#include "protocol/AgentErrorCodes.h"
#include "protocol/Enumerations.h"
#include "protocol/ProtocolNames.h"

#include <QHash>

using namespace Qt::StringLiterals;

namespace sim {

// ---------------------------------------------------------------------------
// Chat

void AgentSim::onChatCommand(const QString &peerId, const QString &command, const QJsonObject &params)
{
    using Handler = void (AgentSim::*)(const QString &peerId, const QJsonObject &params);
    // Built on the first call and shared from then on. The entries are member pointers without an
    // object, so each call supplies its own agent through this.
    static const QHash<QString, Handler> handlers{
        {DetailsCommand::chatCall, &AgentSim::onChatCall},       {DetailsCommand::chatAnswer, &AgentSim::onChatAnswer},
        {DetailsCommand::chatText, &AgentSim::onChatText},       {DetailsCommand::chatHangup, &AgentSim::onChatHangup},
        {DetailsCommand::chatTalking, &AgentSim::onChatTalking},
    };
    const auto handler = handlers.constFind(command);
    // A command without an entry gets a log line, cut to 30 characters, and no answer to the
    // client.
    if (handler == handlers.cend()) {
        log(u"unknown chat command \"%1\""_s.arg(command.left(30)));
        return;
    }
    (this->**handler)(peerId, params);
}

void AgentSim::onChatCall(const QString &peerId, const QJsonObject &params)
{
    Chat &chat = session(peerId).chat;
    const PeerProfile peerProfile = profile(peerId);
    // Decided before the chat state is touched. The client gets its refusal as a delayed hangup,
    // and whatever status the session had stays as it was.
    if (!peerProfile.offers(chatService()) || !m_network.isPeerOnline(peerId)) {
        later(m_scenario.timing.replyDelayMs, [this, peerId] {
            sendServiceEvent(peerId, chatService(), DetailsCommand::chatHangup,
                             QJsonObject{{u"reason"_s, hangupReason(ChatHangupReason::NobodyListening)}});
        });
        return;
    }
    // A second call leaves the running one alone. Sending the model again shows the client the
    // status that really holds.
    if (chat.status != chatStatus(ChatStatus::Idle)) {
        log(u"%1 is already in a call"_s.arg(m_network.peerName(peerId)));
        sendServiceModel({peerId});
        return;
    }
    connectServices(peerId);
    chat.status = chatStatus(ChatStatus::OutGoingCall);
    chat.userMe = textOf(params, u"user"_s);
    // The copy in epoch ties the timers below to this call. If it ends first, endCall raises
    // chat.epoch and they find a different number.
    const quint64 epoch = ++chat.epoch;
    sendServiceModel({peerId});
    if (peerProfile.answersCalls) {
        // Answering does not raise the epoch. The awaited status OutGoingCall is what limits this
        // action to a call that is still ringing.
        laterInCall(m_scenario.timing.callAnswerMs, peerId, epoch, chatStatus(ChatStatus::OutGoingCall),
                    [this, peerId](Chat &current) {
                        current.status = chatStatus(ChatStatus::OnCall);
                        log(u"%1 answered the call"_s.arg(m_network.peerName(peerId)));
                        sendServiceEvent(peerId, chatService(), DetailsCommand::chatAnswer,
                                         QJsonObject{{u"user"_s, profile(peerId).user}});
                        sendServiceModel({peerId});
                    });
    } else {
        giveUpCallLater(peerId, epoch, chatStatus(ChatStatus::OutGoingCall), u"nobody answers at %1"_s,
                        hangupReason(ChatHangupReason::NobodyListening));
    }
}

// Runs the action only if the same call is still in the same status when the time is up. Example:
// a call starts with epoch 4, the client hangs up (5) and calls again (6); the first timer still
// holds 4 and does nothing, although the status is OutGoingCall once more.
void AgentSim::laterInCall(int ms, const QString &peerId, quint64 epoch, const QString &waitingStatus,
                           std::function<void(Chat &)> action)
{
    later(ms, [this, peerId, epoch, waitingStatus, action = std::move(action)] {
        Chat &current = session(peerId).chat;
        if (current.epoch == epoch && current.status == waitingStatus)
            action(current);
    });
}

// The line needs a %1, which takes the peer's name when the timer fires. The reason goes to
// endCall, which tells the client only if it is not empty.
void AgentSim::giveUpCallLater(const QString &peerId, quint64 epoch, const QString &waitingStatus, const QString &line,
                               const QString &reasonToClient)
{
    laterInCall(m_scenario.timing.callGiveUpMs, peerId, epoch, waitingStatus,
                [this, peerId, line, reasonToClient](Chat &) {
                    log(line.arg(m_network.peerName(peerId)));
                    // The call ends before the model goes out, so that the model already shows the
                    // chat as idle.
                    endCall(peerId, reasonToClient);
                    sendServiceModel({peerId});
                });
}

void AgentSim::onChatAnswer(const QString &peerId, const QJsonObject &params)
{
    Chat &chat = session(peerId).chat;
    if (chat.status != chatStatus(ChatStatus::IncomingCall)) {
        log(u"no incoming call from %1 to answer"_s.arg(m_network.peerName(peerId)));
        return;
    }
    chat.status = chatStatus(ChatStatus::OnCall);
    chat.userMe = textOf(params, u"user"_s);
    // Retires the give-up timer that controlRing started, which holds the epoch of the ringing.
    ++chat.epoch;
    sendServiceModel({peerId});
    queueReply(peerId, chat.userMe.isEmpty() ? u"Hi! Thanks for picking up."_s
                                             : u"Hi %1! Thanks for picking up."_s.arg(chat.userMe));
}

void AgentSim::onChatText(const QString &peerId, const QJsonObject &params)
{
    const QJsonValue message = params.value(u"message"_s);
    if (!message.isString()) {
        log(u"a chat text without a message; ignored"_s);
        return;
    }
    if (session(peerId).chat.status != chatStatus(ChatStatus::OnCall)) {
        log(u"a chat text (%1) outside a call is not delivered"_s.arg(describeChatText(message.toString())));
        return;
    }
    // The peer's reaction to a text is an echo of it, queued behind replies that still wait.
    queueReply(peerId, echoOf(peerId, message.toString()));
}

void AgentSim::onChatHangup(const QString &peerId, const QJsonObject &)
{
    // Hanging up without a call changes nothing, so no model is sent either.
    if (session(peerId).chat.status == chatStatus(ChatStatus::Idle))
        return;
    log(u"call with %1 ended by the client"_s.arg(m_network.peerName(peerId)));
    // The empty reason keeps endCall from sending a hangup back to the side that hung up.
    endCall(peerId, {});
    sendServiceModel({peerId});
}

void AgentSim::onChatTalking(const QString &peerId, const QJsonObject &params)
{
    Chat &chat = session(peerId).chat;
    const std::optional<bool> talking = boolOf(params, u"talking"_s);
    // A missing value and a repeated one both end here, so a model goes out only for a real
    // change.
    if (!talking || *talking == chat.talkingMe)
        return;
    chat.talkingMe = *talking;
    sendServiceModel({peerId}, false, true);
}

// Puts the chat back to idle from whatever status it has. It sends no model; callers do that
// afterwards.
void AgentSim::endCall(const QString &peerId, const QString &reasonToClient)
{
    Chat &chat = session(peerId).chat;
    chat.status = chatStatus(ChatStatus::Idle);
    chat.talkingMe = false;
    chat.talkingThem = false;
    chat.replies.clear();
    // Has to be reset here: the timers of nextReply return early once the epoch differs and would
    // leave the flag set, which would block the replies of the next call.
    chat.typing = false;
    ++chat.epoch;
    if (!reasonToClient.isEmpty()) {
        sendServiceEvent(peerId, chatService(), DetailsCommand::chatHangup, QJsonObject{{u"reason"_s, reasonToClient}});
    }
}

QString AgentSim::echoOf(const QString &peerId, const QString &text)
{
    static const QString templates[] = {u"Got it: \"%1\""_s, u"Ha, \"%1\" - nice one!"_s,
                                        u"You said \"%1\". Tell me more!"_s};
    Chat &chat = session(peerId).chat;
    // Line breaks and runs of spaces become single spaces. A text of 600 characters is then cut to
    // 500 plus an ellipsis.
    QString quoted = text.simplified();
    if (quoted.size() > 500)
        quoted = quoted.left(500) + QChar(0x2026);
    // The counter picks the templates in turn: 0, 1, 2, then 3 % 3 = 0 again. endCall does not
    // reset it, so the turn goes on across calls.
    return templates[chat.echoes++ % 3].arg(quoted);
}

void AgentSim::queueReply(const QString &peerId, const QString &text)
{
    session(peerId).chat.replies.append(text);
    nextReply(peerId);
}

// Delivers the queue one text at a time in two timed steps: a pause, then typing. With a
// replyDelayMs of 500 and a typingMs of 1000, two queued texts go out after 1500 and 3000 ms.
void AgentSim::nextReply(const QString &peerId)
{
    Chat &chat = session(peerId).chat;
    if (chat.typing || chat.replies.isEmpty())
        return;
    // Set before the pause begins, unlike talkingThem, so that a text queued during the pause does
    // not start a second chain.
    chat.typing = true;
    const quint64 epoch = chat.epoch;
    later(m_scenario.timing.replyDelayMs, [this, peerId, epoch] {
        Chat &current = session(peerId).chat;
        // The flags are left alone here, because endCall has reset them and they may belong to a
        // newer call by now.
        if (current.epoch != epoch)
            return;
        current.talkingThem = true;
        sendServiceModel({peerId}, false, true);
        later(m_scenario.timing.typingMs, [this, peerId, epoch] {
            Chat &typing = session(peerId).chat;
            if (typing.epoch != epoch || typing.replies.isEmpty())
                return;
            const QString text = typing.replies.takeFirst();
            typing.talkingThem = false;
            typing.typing = false;
            log(u"%1 says something (%2)"_s.arg(m_network.peerName(peerId), describeChatText(text)));
            sendServiceEvent(peerId, chatService(), DetailsCommand::chatText, QJsonObject{{u"message"_s, text}});
            sendServiceModel({peerId}, false, true);
            // Starts the next text, if there is one. This works only because typing was set to
            // false above.
            nextReply(peerId);
        });
    });
}

} // namespace sim

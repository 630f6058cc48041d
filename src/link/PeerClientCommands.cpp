// The command operations of the agent link: one per command of the protocol.

#include "link/PeerClient.h"

#include "platform/MainQueue.h"
#include "platform/NotificationCenter.h"
#include "platform/SystemInfo.h"
#include "platform/SystemLog.h"
#include "protocol/Enumerations.h"
#include "protocol/ProtocolNames.h"
#include "model/NetworkRecords.h"
#include "link/LinkNotifications.h"
#include "link/PeerMessage.h"

#include <QUrl>

namespace {

// The two service names that sendServiceCommand puts under "service", taken once from the
// enumeration's text table, so the transfer and chat commands below agree on the spelling.
const QString serviceChat = ServiceTypeText.text(ServiceType::Chat);
const QString serviceFileTransfer = ServiceTypeText.text(ServiceType::FileTransfer);

// "ignore-warning" and "accept" travel as the JSON texts "true" and "false", while "streaming",
// "active" and "talking" are JSON booleans. The two forms are different values on the wire and
// must not be swapped.
QString boolText(bool value)
{
    return value ? QStringLiteral("true") : QStringLiteral("false");
}

} // namespace

void PeerClient::getModel()
{
    sendCommand(CommandName::getModel);
}

void PeerClient::refreshModel()
{
    sendCommand(CommandName::refresh);
}

void PeerClient::clearInvite()
{
    sendCommand(CommandName::clearInvite);
}

void PeerClient::toggleLogging()
{
    // Flipped before the command is built, so that "streaming" carries the new state: the first
    // call turns false into true and sends true. sendCommand returns nothing, so isLogging() tells
    // what was last asked for, not what the agent has confirmed.
    m_isLogging = !m_isLogging;
    sendCommand(CommandName::setLogging,
                QJsonObject{{QStringLiteral("level"), 5}, {QStringLiteral("streaming"), m_isLogging}});
}

void PeerClient::joinZan(const QString &inviteURL, bool withIgnoreWarning)
{
    const bool ignoreCertWarning = withIgnoreWarning;
    // The link grants entry to a network: only its host goes into the log.
    log(QStringLiteral("PeerClient:: Join zan ") + PeerMessage::maskedLink(inviteURL));
    // Built now and captured by value below, since the caller's inviteURL reference may be gone
    // when the delayed command runs. The details carry the full link; the masking above concerns
    // the log line alone.
    const QJsonObject details{{QStringLiteral("url"), inviteURL},
                              {QStringLiteral("ignore-warning"), boolText(ignoreCertWarning)}};
    // Posted before the delay starts, so that observers learn of the join ahead of the command.
    NotificationCenter::defaultCenter().post(AppNotifications::PeerClientJoinZANStarted, this);
    // The id is taken when the command leaves, 100 ms from now.
    MainQueue::after(
        inviteDelayMs, [this, details] { sendCommand(CommandName::invite, details); }, this);
}

void PeerClient::powerOn()
{
    log(QStringLiteral("PeerClient:: power on"));
    // This asks for the change and stores no power state here; the agent's answer comes back
    // through powerStatusReceived. powerOff works the same way.
    sendCommand(CommandName::setPower, QJsonObject{{QStringLiteral("power"), GeneralStatus::on}});
}

void PeerClient::powerOff()
{
    log(QStringLiteral("PeerClient:: power off"));
    sendCommand(CommandName::setPower, QJsonObject{{QStringLiteral("power"), GeneralStatus::off}});
}

void PeerClient::clearBroker(const QString &broker)
{
    log(QStringLiteral("PeerClient:: clear broker ") + broker);
    sendCommand(CommandName::clearBroker, QJsonObject{{QStringLiteral("broker-id"), broker}});
}

void PeerClient::checkVersion()
{
    // The installation identifier takes the place of the message id here, which is why this
    // command calls the overload with an id; the others in this file use the one without. There
    // are no details to send.
    sendCommand(CommandName::version, m_appID, std::nullopt);
}

// Gives the peer's address, or nothing when it is missing or empty. In that case the refusal is
// already logged, so a caller just sends nothing. `operation` serves the log line alone and has no
// influence on the command.
std::optional<QString> PeerClient::addressOf(const Peer &peer, const char *operation) const
{
    if (peer.ip && !peer.ip->isEmpty())
        return peer.ip;
    // Both places are filled by one arg() call, so a "%1" inside a peer id stays plain text. A
    // peer "p7" without an address gives "service-connect not sent: the peer p7 has no address"; a
    // missing id shows as "?".
    const QString line = QStringLiteral("PeerClient:: %1 not sent: the peer %2 has no address")
                             .arg(QString::fromLatin1(operation), peer.id.value_or(QStringLiteral("?")));
    SystemLog::write(line);
    log(line);
    return std::nullopt;
}

void PeerClient::serviceConnect(const Peer &to)
{
    if (const auto address = addressOf(to, "service-connect"))
        sendCommand(CommandName::serviceConnect, QJsonObject{{QStringLiteral("address"), *address}});
}

void PeerClient::serviceDisconnect(const Peer &from)
{
    if (const auto address = addressOf(from, "service-disconnect"))
        sendCommand(CommandName::serviceDisconnect, QJsonObject{{QStringLiteral("address"), *address}});
}

// The address goes out as given, so the caller must pass a usable one; addressOf guards just the
// operations that take a Peer.
void PeerClient::serviceActive(bool isActive, const QString &forPeerAddress)
{
    sendCommand(CommandName::serviceActive,
                QJsonObject{{QStringLiteral("address"), forPeerAddress}, {QStringLiteral("active"), isActive}});
}

// Wraps a service's own command in the agent's general one: the outer details say which service
// and which peer, "command" and "params" are what that service reads. A chat text "hi" travels as
// "params":{"message":"hi"}.
void PeerClient::sendServiceCommand(const QString &service, const QString &address, const QString &command,
                                    const QJsonObject &params)
{
    sendCommand(CommandName::serviceCommand, QJsonObject{{QStringLiteral("service"), service},
                                                         {QStringLiteral("address"), address},
                                                         {QStringLiteral("command"), command},
                                                         {QStringLiteral("params"), params}});
}

void PeerClient::transferFile(const QUrl &file, const Peer &toPeer)
{
    const auto address = addressOf(toPeer, "file-send");
    if (!address)
        return;
    sendServiceCommand(serviceFileTransfer, *address, DetailsCommand::fileSend,
                       QJsonObject{{QStringLiteral("user"), SystemInfo::loginUserName()},
                                   {QStringLiteral("file"), file.isLocalFile() ? file.toLocalFile() : file.path()}});
}

void PeerClient::acceptFileTransfer(const PeerAddress &from, const TransferFileID &fileID, const QString &file)
{
    sendServiceCommand(serviceFileTransfer, from.text(), DetailsCommand::fileReceive,
                       QJsonObject{{QStringLiteral("file-id"), fileID.text()},
                                   {QStringLiteral("user"), SystemInfo::loginUserName()},
                                   {QStringLiteral("file"), file},
                                   {QStringLiteral("accept"), boolText(true)}});
}

void PeerClient::rejectFileTransfer(const TransferFileID &fileID, const PeerAddress &peerIP)
{
    // A refusal is the same command as an acceptance, told apart by "accept". It names no user and
    // no target file, as nothing will be written.
    sendServiceCommand(serviceFileTransfer, peerIP.text(), DetailsCommand::fileReceive,
                       QJsonObject{{QStringLiteral("file-id"), fileID.text()},
                                   {QStringLiteral("accept"), boolText(false)}});
}

void PeerClient::clearFileTransfer(const TransferFileID &fileID, const PeerAddress &peerIP)
{
    sendServiceCommand(serviceFileTransfer, peerIP.text(), DetailsCommand::fileClear,
                       QJsonObject{{QStringLiteral("file-id"), fileID.text()}});
}

void PeerClient::cancelFileTransfer(const TransferFileID &fileID, const PeerAddress &peerIP)
{
    sendServiceCommand(serviceFileTransfer, peerIP.text(), DetailsCommand::fileCancel,
                       QJsonObject{{QStringLiteral("file-id"), fileID.text()}});
}

void PeerClient::startChat(const Peer &withPeer)
{
    if (const auto address = addressOf(withPeer, "call"))
        sendServiceCommand(serviceChat, *address, DetailsCommand::chatCall,
                           QJsonObject{{QStringLiteral("user"), SystemInfo::loginUserName()}});
}

void PeerClient::answerChatCall(const QString &fromAddress)
{
    sendServiceCommand(serviceChat, fromAddress, DetailsCommand::chatAnswer,
                       QJsonObject{{QStringLiteral("user"), SystemInfo::loginUserName()}});
}

void PeerClient::sendChatMessage(const QString &toAddress, const QString &message)
{
    sendServiceCommand(serviceChat, toAddress, DetailsCommand::chatText,
                       QJsonObject{{QStringLiteral("message"), message}});
}

void PeerClient::hangupChatCall(const QString &toAddress, ChatHangupReason reason)
{
    // The reason is sent as its text from the enumeration's table, not as a number, so reordering
    // the enumeration does not change the protocol.
    sendServiceCommand(serviceChat, toAddress, DetailsCommand::chatHangup,
                       QJsonObject{{QStringLiteral("reason"), ChatHangupReasonText.text(reason)}});
}

void PeerClient::sendTalking(const QString &toPeerAddress, bool isTalking)
{
    sendServiceCommand(serviceChat, toPeerAddress, DetailsCommand::chatTalking,
                       QJsonObject{{QStringLiteral("talking"), isTalking}});
}

#pragma once
// The words of the agent protocol: message types, command and message names,
// and the command words carried inside "service-command" and "service".
// Header-only so that the stand-in agent speaks exactly the same words.

#include <QString>

namespace MessageType {
inline const QString command = QStringLiteral("command");
inline const QString response = QStringLiteral("response");
inline const QString event = QStringLiteral("event");
} // namespace MessageType

// The keys of the messages' envelope.
namespace MessageKey {
inline const QString type = QStringLiteral("type");
inline const QString name = QStringLiteral("name");
inline const QString details = QStringLiteral("details");
} // namespace MessageKey

namespace CommandName {
inline const QString getModel = QStringLiteral("get-model");
inline const QString modelChange = QStringLiteral("model-change");
inline const QString setLogging = QStringLiteral("set-logging");
inline const QString invite = QStringLiteral("invite");
inline const QString setPower = QStringLiteral("set-power");
inline const QString clearInvite = QStringLiteral("clear-invite");
inline const QString refresh = QStringLiteral("refresh");
inline const QString clearBroker = QStringLiteral("clear-broker");
inline const QString version = QStringLiteral("version");
// "shutdown" is part of the command set but never sent.
inline const QString serviceConnect = QStringLiteral("service-connect");
inline const QString serviceCommand = QStringLiteral("service-command");
inline const QString serviceActive = QStringLiteral("service-active");
inline const QString serviceModelChange = QStringLiteral("service-model-change");
inline const QString serviceDisconnect = QStringLiteral("service-disconnect");
// The event that carries one service event.
inline const QString service = QStringLiteral("service");
} // namespace CommandName

namespace DetailsCommand {
inline const QString serviceError = QStringLiteral("service-error");
inline const QString fileSend = QStringLiteral("file-send");
inline const QString fileReceive = QStringLiteral("file-receive");
inline const QString fileClear = QStringLiteral("clear");
inline const QString fileCancel = QStringLiteral("cancel");
inline const QString chatCall = QStringLiteral("call");
inline const QString chatAnswer = QStringLiteral("answer");
inline const QString chatText = QStringLiteral("text");
inline const QString chatHangup = QStringLiteral("hangup");
inline const QString chatTalking = QStringLiteral("talk");
} // namespace DetailsCommand

namespace AgentEndpoint {
// The agent listens on the loopback host only.
inline const QString host = QStringLiteral("127.0.0.1");
inline constexpr quint16 port = 7719;
inline constexpr char handshake[] = "v1:JSON";
} // namespace AgentEndpoint

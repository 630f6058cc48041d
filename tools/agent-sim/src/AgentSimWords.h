#pragma once
// The protocol's words the stand-in agent's parts share, read from the
// shared enumerations.

#include "protocol/AgentErrorCodes.h"
#include "protocol/Enumerations.h"

#include <QString>

namespace sim {

// The protocol's words that come from the shared enumerations.
inline const QString &chatService()
{
    static const QString text = ServiceTypeText.text(ServiceType::Chat);
    return text;
}
inline const QString &fileService()
{
    static const QString text = ServiceTypeText.text(ServiceType::FileTransfer);
    return text;
}
inline QString chatStatus(ChatStatus status)
{
    return ChatStatusText.text(status);
}
inline QString fileStatus(FileTransferStatus status)
{
    return FileTransferStatusText.text(status);
}
inline QString hangupReason(ChatHangupReason reason)
{
    return ChatHangupReasonText.text(reason);
}
inline QString transferError(FileTransferError error)
{
    return FileTransferErrorText.text(error);
}
inline bool isRunning(const QString &status)
{
    return status == fileStatus(FileTransferStatus::waiting) || status == fileStatus(FileTransferStatus::sending)
           || status == fileStatus(FileTransferStatus::receiving);
}

} // namespace sim

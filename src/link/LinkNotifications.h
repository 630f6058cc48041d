#pragma once
// Names of the notifications that the agent link posts.

#include <QString>

namespace AppNotifications {
inline const QString PeerClientConnected = QStringLiteral("clientconnected");
inline const QString PeerClientDisconnected = QStringLiteral("clientdisconnected");
inline const QString PeerClientJoinZANStarted = QStringLiteral("clientjoining");
} // namespace AppNotifications

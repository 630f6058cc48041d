#pragma once
// Names of the notifications on which the components meet. Those the agent
// link posts are its own (link/LinkNotifications.h), in the same namespace.

#include "link/LinkNotifications.h"

#include <QString>

namespace AppNotifications {
inline const QString ModelChanged = QStringLiteral("modelchanged");
inline const QString TopBarTextUpdate = QStringLiteral("topbarinfo");
inline const QString SideMenuOptionClick = QStringLiteral("sideMenuEvent");
inline const QString MainWindowWillClose = QStringLiteral("appMainWindowWillClose");
inline const QString AppErrorNotification = QStringLiteral("AppErrNotify");
inline const QString ErrorAlertNotification = QStringLiteral("AlertErrNotify");
inline const QString ErrorResolved = QStringLiteral("GenericErrorResolved");
inline const QString NewVersionAvailable = QStringLiteral("AppNewVersion");
inline const QString StartChangePeerPowerStatus = QStringLiteral("StartChangePowerStatus");
inline const QString PeerPowerStatusOn = QStringLiteral("PeerPowerStatusOn");
inline const QString PeerPowerStatusOff = QStringLiteral("PeerPowerStatusOff");
inline const QString ChangePowerButtonEnableStatus = QStringLiteral("PowerButtonStatusChange");
inline const QString ServiceConnectionStarted = QStringLiteral("ServiceConnectStart");
inline const QString ServicesConnected = QStringLiteral("PeerServicesConnected");
inline const QString ServiceModelChanged = QStringLiteral("ServiceModelChanged");
inline const QString ServiceReceivedChatTextEvent = QStringLiteral("ServiceReceivedChatTextEvent");
} // namespace AppNotifications

// The "name" in the user info of "sideMenuEvent". AboutApp is never posted.
namespace SideMenuEvent {
inline const QString JoinZan = QStringLiteral("JoinZan");
inline const QString CloseApp = QStringLiteral("CloseApp");
inline const QString AboutApp = QStringLiteral("AboutApp");
} // namespace SideMenuEvent

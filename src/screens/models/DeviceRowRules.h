#pragma once
// What a device row of a ZAN's list and a device's detail table show, as
// pure functions of the record's texts. The screens only apply the results.

#include <QString>

#include <optional>

namespace DeviceRowRules {

// The state image of a device row: "device-notconnected" unless the status
// is exactly "connected"; a connected device gets "device-connected", or
// its "-direct"/"-indirect" form for the connection types "Direct" and
// "Indirect" (any other or no connection type keeps the plain form).
QString stateImageName(const std::optional<QString> &status, const std::optional<QString> &connectionType);

// The image of this machine's own row.
inline const QString ownDeviceImageName = QStringLiteral("device-me");

// The connection-type image of the detail table: none without a connection
// type, "device-details-direct" for exactly "Direct", else
// "device-details-indirect".
std::optional<QString> detailsConnectionImageName(const std::optional<QString> &connectionType);

// The name line: the name ("" when absent), on the own row followed by a
// blank and the own-device indicator.
QString nameText(const std::optional<QString> &name, bool isOwnDevice, const QString &ownDeviceIndicator);

// The address line: the ip ("" when absent); with the debug switch on, the
// ip followed by " - (" publicAddress ")", or by " - nil" without one.
QString addressText(const std::optional<QString> &ip, const std::optional<QString> &publicAddress, bool debug);

// The services control of a device row: nothing on the own row or while the
// hub's model is absent or inactive; a spinner while a connect to the peer
// is pending; else the services button, lit while the peer's services are
// connected.
enum class ServiceControl { None, Spinner, Button, ButtonConnected };
ServiceControl serviceControl(bool isOwnDevice, bool servicesActive, bool pending, bool connected);

// The top-bar detail of a ZAN's device list of `rowCount` rows (the own row
// included but not counted): the count, a blank and the singular word for
// one other device, the plural word otherwise.
QString deviceCountText(qsizetype rowCount, const QString &singular, const QString &plural);

} // namespace DeviceRowRules

/*
 * Maps the optional texts and flags of a device to image names, text lines and the kind of
 * services control. The functions share no state and may be called in any order; an absent value
 * has a defined result in each of them.
 */
#include "screens/models/DeviceRowRules.h"

#include "protocol/Enumerations.h"

#include <algorithm>

namespace DeviceRowRules {

QString stateImageName(const std::optional<QString> &status, const std::optional<QString> &connectionType)
{
    // An absent status compares unequal too, so it ends here and the connection type is not looked
    // at.
    if (status != GeneralStatus::connected)
        return QStringLiteral("device-notconnected");
    if (connectionType == ConnectionType::direct)
        return QStringLiteral("device-connected-direct");
    if (connectionType == ConnectionType::indirect)
        return QStringLiteral("device-connected-indirect");
    return QStringLiteral("device-connected");
}

std::optional<QString> detailsConnectionImageName(const std::optional<QString> &connectionType)
{
    if (!connectionType)
        return std::nullopt;
    return *connectionType == ConnectionType::direct ? QStringLiteral("device-details-direct")
                                                     : QStringLiteral("device-details-indirect");
}

QString nameText(const std::optional<QString> &name, bool isOwnDevice, const QString &ownDeviceIndicator)
{
    const QString base = name.value_or(QString());
    return isOwnDevice ? base + QLatin1Char(' ') + ownDeviceIndicator : base;
}

QString addressText(const std::optional<QString> &ip, const std::optional<QString> &publicAddress, bool debug)
{
    const QString base = ip.value_or(QString());
    if (!debug)
        return base;
    if (!publicAddress)
        return base + QStringLiteral(" - nil");
    return base + QStringLiteral(" - (") + *publicAddress + QLatin1Char(')');
}

ServiceControl serviceControl(bool isOwnDevice, bool servicesActive, bool pending, bool connected)
{
    // The order of the tests is the priority: a pending connect shows no spinner on the own row or
    // while services are inactive, and a spinner hides the connected state.
    if (isOwnDevice || !servicesActive)
        return ServiceControl::None;
    if (pending)
        return ServiceControl::Spinner;
    return connected ? ServiceControl::ButtonConnected : ServiceControl::Button;
}

QString deviceCountText(qsizetype rowCount, const QString &singular, const QString &plural)
{
    // An empty list would give -1, hence the floor of 0. Both 0 and 1 rows read as 0 with the
    // plural word, 2 rows as 1 with the singular.
    const qsizetype others = std::max<qsizetype>(0, rowCount - 1);
    return QString::number(others) + QLatin1Char(' ') + (others == 1 ? singular : plural);
}

} // namespace DeviceRowRules

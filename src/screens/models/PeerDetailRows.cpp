/*
 * Builds the device table in the fixed order name, address, connection, where absent texts become
 * empty cells.
 */
#include "screens/models/PeerDetailRows.h"

#include "screens/models/DeviceRowRules.h"

QList<PeerDetailRow> peerDetailRows(const Peer &peer, const std::array<QString, 3> &labels)
{
    const QString colon = QStringLiteral(":");
    PeerDetailRow name{labels[0] + colon, peer.name.value_or(QString()), false, std::nullopt};
    PeerDetailRow address{labels[1] + colon, peer.ip.value_or(QString()), false, std::nullopt};
    // The image is absent when the peer has no connection type; the row itself stays, so the table
    // keeps its three rows.
    PeerDetailRow connection{labels[2] + colon, QString(), true,
                             DeviceRowRules::detailsConnectionImageName(peer.connection_type)};
    return {name, address, connection};
}

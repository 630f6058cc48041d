#pragma once
// The three rows of a device's detail table (name, IP address, connection
// type), as a pure function of the record. Rows are told apart by their
// place, not by their label text, so two labels that happen to read the same
// (one translation for two words) still show their own values.

#include "model/NetworkRecords.h"

#include <QList>
#include <QString>

#include <array>
#include <optional>

struct PeerDetailRow
{
    QString label;                // the row's label followed by ":"
    QString value;                // the text of the value cell ("" for the image row)
    bool isImageRow = false;      // the connection-type row shows an image, no text
    std::optional<QString> image; // its image; none leaves the cell empty
};

// `labels`: the device-name, IP-address and connection-type labels.
QList<PeerDetailRow> peerDetailRows(const Peer &peer, const std::array<QString, 3> &labels);

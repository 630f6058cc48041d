#pragma once
// One row of the Home list as the screen shows it: a value made from a
// record of PeerDataManager::getZANs(true) and what else the row reads
// (the first invite, the ZAN's device count, the debug switch). Two rows
// compare equal when they look the same.

#include "screens/models/HomeRowPolicy.h"

#include <QString>
#include <QStringList>

#include <memory>

class Invite;

struct HomeRowInput
{
    bool debugSwitch = false;
    // The first invite (failed-invite row only); null: none.
    std::shared_ptr<const Invite> invite;
    // ZAN rows with a peer list: entries of getZanPeers(id) minus this machine.
    qsizetype deviceCount = 0;
};

struct HomeRow
{
    static constexpr int rowHeight = 50;

    HomeRowKind kind = HomeRowKind::Zan;
    // The list's key: the record's id; a broker's id for its error row.
    QString key;
    int height = rowHeight;

    // Row view: the error colours instead of the normal and hover ones.
    bool inError = false;
    // The joining look (a join in progress, or a failed invite that waits
    // for the certificate answer): background, spinner and "Joining ZAN…".
    bool joiningLook = false;
    // The failed invite's error look: error background, X button.
    bool errorLook = false;

    QString statusImage; // empty: none
    bool disclosure = false;
    QString firstLine;
    QString secondLine;

    // Broker-error rows.
    QString brokerId; // the broker's id: what Remove clears
    bool brokerIdPresent = false;
    int helpTag = 0;
    QString detail; // minimum-version detail, empty otherwise
    QString removeText;
    bool removeButton = false;

    // Failed-invite rows: the certificate alert the row may raise.
    QString alertTitle;
    QString alertInfo;
    QString errorURL;
    bool errorURLPresent = false;

    // A click opens the ZAN's detail.
    bool openable = false;

    bool operator==(const HomeRow &) const = default;
};

// The row of one record.
HomeRow makeHomeRow(const ZAN &record, const HomeRowInput &input);

// What the row says to a screen reader: its texts in the order they are
// shown, joined by ", " (Qt::AccessibleTextRole).
QString homeRowAccessibleText(const HomeRow &row);
// The names of the buttons painted on the row, in the order they are shown
// (the failed invite's X; a broker's help and Remove buttons).
QStringList homeRowButtonNames(const HomeRow &row);
// Qt::AccessibleDescriptionRole: the button names joined by ", "; the
// failed invite's error look, whose message is often cut, says its whole
// text first.
QString homeRowAccessibleDescription(const HomeRow &row);
// Qt::ToolTipRole: the failed invite's error look shows its whole text,
// a line of the row per line; other rows have none.
QString homeRowToolTip(const HomeRow &row);

// "<n> device(s)" by the rules of a ZAN row: an absent peer list reads
// "0 device" (singular), a present one counts the other peers.
QString deviceCountText(bool peersPresent, qsizetype deviceCount);

#pragma once
// The control channel's commands: one a line, either words
// ("ring p-anna", "network off") or a JSON object with "cmd"
// ({"cmd": "offer", "peer": "Anna's iMac", "file": "/tmp/a.pdf"}).
// Only the JSON form of "offer" takes "id" and "filename".

#include <QString>
#include <QStringList>

#include <optional>

namespace sim {

// The most messages one "flood" sends.
constexpr qint64 maxFlood = 10'000'000;

struct ControlCommand {
    QString verb;                    // lower case
    QString peer;                    // ring, say, hangup, offer, peer-offline, peer-online
    QString broker;                  // broker-error, broker-ok
    QString code;                    // broker-error (default "7")
    QString state;                   // "on" / "off" for network, power, upgrade
    QString file;                    // offer: a real file whose bytes are offered
    QString name;                    // offer without a file: the offered name
    qint64 size = -1;                // offer without a file: the offered size
    QString fileId;                  // offer: the transfer's id ("id"), so that two peers can offer the same one
    std::optional<QString> filename; // offer: the name sent exactly as given ("filename"), hostile ones included
    QString text;                    // say, raw
    qint64 count = -1;               // flood: how many messages
};

// Parses one control line. Blank lines and lines starting with '#' give
// nullopt without an error.
std::optional<ControlCommand> parseControl(const QString &line, QString *error);

// What the channel understands, for "help".
QString controlHelp();

} // namespace sim

#pragma once
// A simulated network as loaded from a scenario file: the records the agent
// reports, how each remote peer behaves, the version reply and the delays.

#include <QJsonArray>
#include <QJsonObject>
#include <QMap>
#include <QString>
#include <QStringList>

#include <optional>

namespace sim {

// Delays in milliseconds at speed 1. Every delay but the keep-alive time-out
// is divided by the speed factor.
struct Timing {
    int joinPendingMs = 2000;   // invite pending until the ZAN is joined or fails
    int powerStepMs = 1200;     // each step of switching power on or off
    int serviceConnectMs = 700; // service-connect until the peer is listed
    int callAnswerMs = 2500;    // an outgoing call rings this long before it is answered
    int callGiveUpMs = 20000;   // an unanswered call is hung up after this
    int replyDelayMs = 600;     // a text until the peer starts typing its reply
    int typingMs = 1500;        // the peer types this long
    int fileDecisionMs = 1500;  // a sent file waits this long for the peer to take it
    int transferTickMs = 250;   // progress is reported at this interval
    qint64 transferBytesPerSecond = 2 * 1024 * 1024;
    int keepAliveTimeoutMs = 45000; // services go inactive without "service-active" for this long
};

// How one remote peer behaves; not part of what the agent reports about it.
struct PeerProfile {
    QString os = QStringLiteral("2");
    QString osv;
    QString user;         // the peer's user name in a chat
    QJsonArray services;  // the "s" list of the peer's service info
    QString serviceError; // a non-empty code makes every service-connect fail with it
    bool answersCalls = true;
    bool acceptsFiles = true;

    bool offers(const QString &serviceType) const;
};

struct Scenario {
    QString name;
    std::optional<double> speed; // a scenario may ask for a speed; --speed wins
    Timing timing;
    QJsonObject global;
    QMap<QString, QJsonObject> brokers;
    QMap<QString, QJsonObject> zans;
    QMap<QString, QJsonObject> peers;
    QMap<QString, PeerProfile> profiles; // by peer id; every peer has one
    QJsonArray invites;
    QJsonObject myinfo;
    QJsonObject version; // the "version" reply; "upgrade" is sent only while needs_upgrade
    bool servicesActive = true;
    QStringList warnings; // things that were repaired while loading

    static std::optional<Scenario> fromJson(const QByteArray &json, QString *error);
    static std::optional<Scenario> fromFile(const QString &path, QString *error);
    // The built-in demo network.
    static Scenario demo();
    static QByteArray demoJson();
};

// The service info list for a list of service ids or service objects.
QJsonArray serviceList(const QJsonArray &given, const QString &peerName);

} // namespace sim

#pragma once
// The stand-in agent: serves one client at a time on the loopback host,
// holds the simulated network and the peers' services, answers the client's
// commands and plays the remote peers' side with short, scalable delays.

#include "ControlCommand.h"
#include "NotesServer.h"
#include "Recorder.h"
#include "Scenario.h"
#include "SimNetwork.h"
#include "SimWire.h"

#include <QElapsedTimer>
#include <QFile>
#include <QHostAddress>
#include <QJsonObject>
#include <QMap>
#include <QObject>
#include <QPointer>
#include <QSet>
#include <QString>
#include <QStringList>
#include <QTimer>

#include <functional>
#include <map>
#include <memory>
#include <vector>

class QTcpServer;
class QTcpSocket;

namespace sim {

struct SimOptions {
    QString host;                // empty: the loopback host
    int port = -1;               // -1: the agent's port; 0: any free port
    std::optional<double> speed; // overrides the scenario's
    qsizetype maxLineBytes = defaultMaxLineBytes;
    QString recordPath;
    std::optional<int> notesPort; // serve the release notes on 127.0.0.1 (0: any free port); absent: not
    bool offerUpgrade = false;    // the version reply asks for an upgrade from the start
};

class AgentSim : public QObject
{
    Q_OBJECT
public:
    AgentSim(Scenario scenario, SimOptions options, QObject *parent = nullptr);
    ~AgentSim() override;

    bool start(QString *error);
    void stop();
    QHostAddress serverAddress() const;
    quint16 serverPort() const;
    bool hasClient() const;
    // The release notes' server; not listening unless the options ask for it.
    const NotesServer &notesServer() const { return m_notes; }

    // Where the log lines go; the default writes them to standard error.
    void setLogSink(std::function<void(const QString &)> sink);
    // Runs one control line; the answer is also logged.
    QString control(const QString &line);

    const SimNetwork &network() const { return m_network; }
    double speed() const { return m_speed; }

signals:
    void clientConnected();
    void clientDisconnected();
    void quitRequested();

private:
    struct Transfer {
        QString id;
        QString status;
        QString errorCode;
        bool sending = false;
        QString filename;
        QString path;
        qint64 done = 0;
        qint64 total = 0;
        qint64 startedAt = -1;         // clock ms when bytes started to move
        qint64 endedAt = -1;           // clock ms when it ended
        QString sourcePath;            // incoming: the real file offered, if any
        std::unique_ptr<QFile> reader; // absent for made-up content
        std::unique_ptr<QFile> writer; // incoming: the client's target file

        bool moving() const;
    };
    struct Chat {
        QString status;
        QString userMe;
        bool talkingMe = false;
        bool talkingThem = false;
        quint64 epoch = 0;   // bumped when a call starts or ends: stale timers see it
        QStringList replies; // texts the peer is going to send
        bool typing = false;
        int echoes = 0;
    };
    struct Session {
        bool connected = false; // listed in the service model's "peers"
        bool active = false;    // kept alive by "service-active"
        qint64 lastKeepAlive = 0;
        Chat chat;
        std::vector<std::unique_ptr<Transfer>> transfers;
    };

    // Connection and wire.
    void onNewConnection();
    void onReadyRead();
    void onClientGone();
    void handleLine(const QByteArray &line);
    void greet();
    void send(const QJsonObject &message, bool quiet = false);
    void sendEvent(const QString &name, const QJsonObject &details, bool quiet = false);
    void sendResponse(const QString &name, const QJsonObject &details);
    void log(const QString &text) const;

    // Commands.
    void dispatch(const Command &command);
    void onGetModel();
    void onSetLogging(const QJsonObject &details);
    void onInvite(const QJsonObject &details);
    void onClearInvite();
    void onSetPower(const QJsonObject &details);
    void onClearBroker(const QJsonObject &details);
    void onVersion();
    QJsonObject versionReply() const;
    void setUpgradeOffered(bool on);
    void onServiceConnect(const QJsonObject &details);
    void onServiceDisconnect(const QJsonObject &details);
    void onServiceActive(const QJsonObject &details);
    void onServiceCommand(const QJsonObject &details);
    void onChatCommand(const QString &peerId, const QString &command, const QJsonObject &params);
    void onChatCall(const QString &peerId, const QJsonObject &params);
    void onChatAnswer(const QString &peerId, const QJsonObject &params);
    void onChatText(const QString &peerId, const QJsonObject &params);
    void onChatHangup(const QString &peerId, const QJsonObject &params);
    void onChatTalking(const QString &peerId, const QJsonObject &params);
    void onFileCommand(const QString &peerId, const QString &command, const QJsonObject &params);
    void onFileSend(const QString &peerId, const QJsonObject &params);
    void onFileReceive(const QString &peerId, Transfer &transfer, const QJsonObject &params);
    void onFileClear(const QString &peerId, Transfer &transfer, const QJsonObject &params);
    void onFileCancel(const QString &peerId, Transfer &transfer, const QJsonObject &params);
    void acknowledge(const QJsonObject &details, const QString &result);

    // The network.
    void sendChange(const ModelChange &change, bool asResponse = false);
    struct InviteOutcome {
        QString errorCode; // empty: the link joins
        QString message;
        QString validity; // the broker's certificate
        bool withErrorUrl = false;
    };
    InviteOutcome inviteOutcome(const QString &link, bool ignoreWarning) const;
    QString joinZan(const QString &link, const QString &validity, ModelChange *change);
    void populateZan(const QString &zanId, ModelChange *change);
    void setPower(bool on);
    void stepPower(quint64 epoch, const QStringList &remaining);
    bool isPoweredOn() const;
    bool servicesRunning() const;

    // Services.
    Session &session(const QString &peerId);
    PeerProfile profile(const QString &peerId) const;
    bool connectServices(const QString &peerId);
    void disconnectServices(const QString &peerId, const QString &why);
    void dropPeerServices(const QStringList &peerIds);
    void stopAllServices(const QString &why);
    void sendServiceModel(const QSet<QString> &peerIds, bool full = false, bool quiet = false);
    QJsonObject serviceModel(const QSet<QString> &peerIds, bool full) const;
    QJsonObject peerStatus(const QString &peerId) const;
    void sendServiceEvent(const QString &peerId, const QString &service, const QString &command,
                          const QJsonObject &params);
    void checkKeepAlives();
    void setInactive(const QString &peerId, const QString &why);

    // Chat.
    void endCall(const QString &peerId, const QString &reasonToClient);
    // After `ms`, `action` on the peer's call, unless the call moved on
    // meanwhile (a newer call, or no longer `waitingStatus`).
    void laterInCall(int ms, const QString &peerId, quint64 epoch, const QString &waitingStatus,
                     std::function<void(Chat &)> action);
    // A call still `waitingStatus` when its wait runs out is given up: the
    // line (with the peer's name for %1) is logged and the call ends.
    void giveUpCallLater(const QString &peerId, quint64 epoch, const QString &waitingStatus, const QString &line,
                         const QString &reasonToClient);
    void queueReply(const QString &peerId, const QString &text);
    void nextReply(const QString &peerId);
    QString echoOf(const QString &peerId, const QString &text);

    // Transfers.
    Transfer *findTransfer(const QString &peerId, const QString &fileId);
    QJsonObject transferObject(const Transfer &transfer) const;
    void failTransfer(Transfer &transfer, const QString &errorCode, const QString &why);
    void startMoving(Transfer &transfer);
    void finishTransfer(Transfer &transfer, const QString &status);
    void tickTransfers();
    void updateTransferTimer();
    QString offerFile(const ControlCommand &command);

    // Control channel: one handler a verb.
    QString runControl(const ControlCommand &command);
    QString statusSummary() const;
    QString controlQuit(const ControlCommand &command);
    QString controlModel(const ControlCommand &command);
    QString controlServices(const ControlCommand &command);
    QString controlDrop(const ControlCommand &command);
    QString controlMute(const ControlCommand &command); // mute, unmute
    QString controlRaw(const ControlCommand &command);
    QString controlFlood(const ControlCommand &command);
    QString controlUpgrade(const ControlCommand &command);
    QString controlNetwork(const ControlCommand &command);
    QString controlPower(const ControlCommand &command);
    QString controlBroker(const ControlCommand &command);                            // broker-error, broker-ok
    QString controlPeerOnline(const QString &peerId, const ControlCommand &command); // peer-offline, peer-online
    QString controlRing(const QString &peerId, const ControlCommand &command);
    QString controlSay(const QString &peerId, const ControlCommand &command);
    QString controlHangup(const QString &peerId, const ControlCommand &command);

    // Time.
    int scaled(int ms) const;
    void later(int ms, std::function<void()> action);
    qint64 now() const { return m_clock.elapsed(); }

    Scenario m_scenario;
    SimOptions m_options;
    double m_speed = 1.0;
    SimNetwork m_network;
    QMap<QString, PeerProfile> m_profiles;
    std::map<QString, Session> m_sessions; // by peer id
    QStringList m_connectedPeers;          // the service model's "peers", in connect order
    bool m_servicesEnabled = true;

    QTcpServer *m_server = nullptr;
    QPointer<QTcpSocket> m_client;
    LineSplitter m_splitter;
    int m_connectionCount = 0;
    bool m_greeted = false;
    bool m_muted = false;
    QString m_answering; // id of the command being handled
    Recorder m_recorder;
    NotesServer m_notes;
    std::function<void(const QString &)> m_logSink;

    quint64 m_inviteEpoch = 0;
    int m_inviteCount = 0;
    QSet<QString> m_joinedLinks;
    quint64 m_powerEpoch = 0;
    int m_transferCount = 0;
    QTimer m_transferTimer;
    QTimer m_keepAliveTimer;
    QElapsedTimer m_clock;
};

} // namespace sim

#pragma once
// The application's link to the local agent: one TCP connection to
// 127.0.0.1:7719, the handshake line, one JSON command per line out, and the
// agent's messages (JSON objects each ended by an empty line) in, announced
// with the five ...Received signals that the application connects.
//
// The road of a message: the socket's bytes go to the framer
// (handleReadyRead -> frame), whole messages wait in a queue, and
// dispatchReady takes them out one at a time, at most dispatchSlice in one
// turn of the event loop, the rest in the next turns (on the main queue), so
// that writes, input and timers go on while the agent floods the link.
// handleMessage parses each (a plain "model-change" with
// ModelChangeReader::read, anything else with stringToDictionary) and emits
// its signal (processResponse, processEvent), and processMessage gives the
// memory of a very large one back. The signals are
// emitted on the main thread, so a direct connection runs at once; a slot
// that spins the event loop never sees a message twice.
//
// Lines go out in order. What the socket cannot take at once waits in the
// link's own queue, which is handed to the socket in one piece each time the
// socket has written what it held; a "version" identical to one still waiting
// there is not queued again. The queue is bounded (outboundLimit): a line
// that finds it full is not sent, and the log says so.
//
// Posts "clientconnected" 100 ms after the handshake (once per connection),
// "clientdisconnected" once per connection when it ends, and "clientjoining"
// when an invite is about to be sent.

#include "platform/SystemLog.h"
#include "model/TransferIds.h"
#include "link/MessageFramer.h"

#include <QJsonObject>
#include <QObject>
#include <QPointer>
#include <QSet>
#include <QString>

#include <deque>
#include <memory>
#include <optional>

class LogSink;
class NetworkModel;
class Peer;
class PeerMessage;
class QTcpSocket;
class QUrl;
class ServiceEvent;
enum class ChatHangupReason;

class PeerClient : public QObject
{
    Q_OBJECT
public:
    static const QString HOST;
    static constexpr quint32 PORT = 7719;
    static constexpr int connectedDelayMs = 100;
    static constexpr int inviteDelayMs = 100;
    // Complete messages that may wait to be handled before reading stops.
    static constexpr qsizetype readyLimit = 4 * 1024 * 1024;
    static constexpr qsizetype socketBufferLimit = 1024 * 1024;
    // Messages handled in one turn of the event loop.
    static constexpr int dispatchSlice = 64;
    // Lines that may wait to be written, in bytes; a line is always taken
    // when nothing waits.
    static constexpr qsizetype outboundLimit = 8 * 1024 * 1024;
    // What the socket is handed at once from the waiting lines.
    static constexpr qsizetype writePiece = 64 * 1024;

    // A link to the agent on HOST and PORT, logging to `logger` (may be null).
    explicit PeerClient(LogSink *logger, QObject *parent = nullptr);
    // A link to another address, for tests.
    PeerClient(const QString &host, quint16 port, LogSink *logger, QObject *parent = nullptr);
    ~PeerClient() override;

    void connect();
    void disconnect();
    bool isConnected() const { return m_inStreamReady && m_outStreamReady; }
    void applicationWillTerminate();

    // Hands every byte of the lines written so far to the system, waiting at
    // most timeoutMs in all for the socket to take them; false when some
    // are left. disconnect() waits the default time before it closes.
    static constexpr int flushTimeoutMs = 2000;
    bool flush(int timeoutMs = flushTimeoutMs);

    // Commands.
    void getModel();
    void refreshModel();
    void clearInvite();
    void toggleLogging();
    void joinZan(const QString &inviteURL, bool withIgnoreWarning);
    void powerOn();
    void powerOff();
    void clearBroker(const QString &broker);
    void checkVersion();
    void serviceConnect(const Peer &to);
    void serviceDisconnect(const Peer &from);
    void serviceActive(bool isActive, const QString &forPeerAddress);
    void transferFile(const QUrl &file, const Peer &toPeer);
    // file: the full path of the empty target file made for the transfer.
    void acceptFileTransfer(const PeerAddress &from, const TransferFileID &fileID, const QString &file);
    void rejectFileTransfer(const TransferFileID &fileID, const PeerAddress &peerIP);
    void clearFileTransfer(const TransferFileID &fileID, const PeerAddress &peerIP);
    void cancelFileTransfer(const TransferFileID &fileID, const PeerAddress &peerIP);
    void startChat(const Peer &withPeer);
    void answerChatCall(const QString &fromAddress);
    void sendChatMessage(const QString &toAddress, const QString &message);
    void hangupChatCall(const QString &toAddress, ChatHangupReason reason);
    void sendTalking(const QString &toPeerAddress, bool isTalking);

    bool isLogging() const { return m_isLogging; }

    // The installation identifier that "version" carries; empty until set.
    void setAppID(const QString &appID) { m_appID = appID; }
    QString appID() const { return m_appID; }

    // Runs bytes through the receive path as a read from the agent would
    // (framing, parsing, dispatch), handling every message before it returns.
    // For tests, fuzzing and benchmarks.
    void processIncomingForTesting(const QByteArray &bytes);
    // The complete messages that wait to be handled, in bytes with overhead.
    qsizetype waitingMessageBytes() const { return m_readyBytes; }
    qsizetype waitingMessageCount() const { return qsizetype(m_ready.size()); }
    // The lines that wait to be handed to the socket, in bytes.
    qsizetype waitingOutboundBytes() const { return m_outboundBytes; }

    // A plain "model-change" is read straight into the change's records
    // (ModelChangeReader); off, every message takes the general road
    // (QJsonDocument and the mapper). Both give the same changes and lines:
    // tests and fuzzing compare the two.
    void setDirectModelReading(bool on) { m_directModelReading = on; }

signals:
    // The change that a "model-change" carries, read into records (a text
    // in place of a record set stands for an empty set). Its records may be
    // adopted by whoever merges it.
    void modelChangeReceived(const std::shared_ptr<NetworkModel> &change);
    // The "power" of a "set-power" answer.
    void powerStatusReceived(const QString &power);
    // The "details" of a "version" answer.
    void versionReceived(const QJsonObject &details);
    // The "details" of a "service-model-change".
    void serviceModelChangeReceived(const QJsonObject &details);
    // One "service" event, stamped with the time it arrived.
    void serviceEventReceived(const std::shared_ptr<ServiceEvent> &event);
    // The application ends and the link is about to close: what must still
    // reach the agent is sent now, nothing after.
    void terminating();

private:
    void sendCommand(const QString &name, const std::optional<QJsonObject> &details = std::nullopt);
    void sendCommand(const QString &name, const QString &id, const std::optional<QJsonObject> &details);
    void sendMessage(const PeerMessage &message);
    void sendServiceCommand(const QString &service, const QString &address, const QString &command,
                            const QJsonObject &params);
    std::optional<QString> addressOf(const Peer &peer, const char *operation) const;
    bool writeLine(const QByteArray &line, const QString &loggable, const QString &name = QString());
    void writeToSocket(const QByteArray &bytes);
    void writeWaiting();
    void dropOutbound(const QString &name);
    void reportDropped();
    void forgetOutbound();

    void handleConnected();
    void handleReadyRead();
    void readAvailable(qsizetype limit = readyLimit);
    void frame(const char *data, qsizetype size);
    void handleEnded(const QString &logLine, const QString &systemLine);
    void endConnection();
    void releaseSocket();

    void dispatchReady();
    void dispatchAll();
    void takeMessage();
    void continueReading();
    bool hasMoreToRead() const;
    void processMessage(QByteArray &&text);
    void handleMessage(QByteArray &&text);
    std::optional<QJsonObject> stringToDictionary(const QByteArray &json);
    void processResponse(const QJsonObject &response);
    void processEvent(const QJsonObject &event);
    void logProcessingResponse(const QString &name) const;

    void log(const QString &text) const;

    QString m_host;
    quint16 m_port;
    LogSink *m_logger = nullptr;
    QString m_appID;

    QTcpSocket *m_socket = nullptr;
    bool m_inStreamReady = false;
    bool m_outStreamReady = false;
    bool m_doSendDisconnect = true;
    bool m_isJson = false;
    bool m_isLogging = false;
    bool m_directModelReading = true;
    int m_messageId = 100;
    quint64 m_connection = 0; // numbers the connections, for delayed posts

    MessageFramer m_framer;
    std::deque<QByteArray> m_ready; // complete messages, taken out one by one
    qsizetype m_readyBytes = 0;     // what they take, overhead included
    qsizetype m_readyPeak = 0;      // the most they took since they last emptied
    bool m_readingScheduled = false;
    struct OutboundLine
    {
        QByteArray bytes;
        bool isVersion = false;
    };
    std::deque<OutboundLine> m_outbound; // lines the socket has not been handed yet
    // The "version" lines among them; identical ones are never queued twice,
    // so each stands once.
    QSet<QByteArray> m_waitingVersions;
    qsizetype m_outboundBytes = 0;
    qsizetype m_droppedLines = 0; // not sent since the queue was last full
    // What handling the agent's messages may write to the system log and
    // standard output.
    OutputBudget m_outputBudget;
};

#include "link/PeerClient.h"

#include "platform/LogSink.h"
#include "platform/MainQueue.h"
#include "platform/NotificationCenter.h"
#include "platform/SystemLog.h"
#include "protocol/AgentText.h"
#include "protocol/ProtocolNames.h"
#include "model/ModelChangeReader.h"
#include "model/NetworkModel.h"
#include "model/ServiceEvent.h"
#include "link/LinkNotifications.h"
#include "link/MessageOutline.h"
#include "link/PeerMessage.h"

#ifdef __GLIBC__
#include <malloc.h>
#endif

#include <QCoreApplication>
#include <QDeadlineTimer>
#include <QJsonDocument>
#include <QTcpSocket>

#include <algorithm>
#include <limits>
#include <utility>

const QString PeerClient::HOST = AgentEndpoint::host;

namespace {

// What a waiting message costs in memory: its bytes and its own keeping.
qsizetype weight(const QByteArray &message)
{
    return message.size() + 64;
}

void returnFreeMemory()
{
#ifdef __GLIBC__
    ::malloc_trim(0);
#endif
}

// Diagnostics quote what the agent sent, cut short.
QString compactText(const QJsonObject &object)
{
    return AgentText::quoted(QJsonDocument(object).toJson(QJsonDocument::Compact));
}

// A message that lacks what it needs is described, never quoted.
QString outlineOf(const QJsonObject &object)
{
    return MessageOutline::of(QJsonDocument(object).toJson(QJsonDocument::Compact));
}

} // namespace

PeerClient::PeerClient(LogSink *logger, QObject *parent)
    : PeerClient(HOST, quint16(PORT), logger, parent)
{
}

PeerClient::PeerClient(const QString &host, quint16 port, LogSink *logger, QObject *parent)
    : QObject(parent)
    , m_host(host)
    , m_port(port)
    , m_logger(logger)
{
    if (auto *app = QCoreApplication::instance())
        QObject::connect(app, &QCoreApplication::aboutToQuit, this, &PeerClient::applicationWillTerminate);
}

PeerClient::~PeerClient()
{
    if (m_socket) {
        m_socket->disconnect(this);
        m_socket->abort();
        delete m_socket;
    }
}

void PeerClient::log(const QString &text) const
{
    if (m_logger)
        m_logger->log(text);
}

// --- Connection -------------------------------------------------------------

void PeerClient::connect()
{
    log(QStringLiteral("PeerClient:: connect"));
    SystemLog::write(QStringLiteral("PeerClient:: connect"));

    // A connection that is still open is closed first, quietly: the new one
    // takes its place, and the delegate must not start a reconnect for it.
    releaseSocket();
    m_inStreamReady = false;
    m_outStreamReady = false;
    m_isJson = false;
    m_doSendDisconnect = true;
    // Messages of an earlier connection that wait are still handled, in
    // order; only a message cut off by the end of its connection is gone.
    m_framer.reset();
    ++m_connection;

    m_socket = new QTcpSocket(this);
    m_socket->setSocketOption(QAbstractSocket::LowDelayOption, 1);
    // The socket takes no more from the system than this while the link is
    // busy (a handler in a modal loop): the agent waits instead.
    m_socket->setReadBufferSize(socketBufferLimit);
    QObject::connect(m_socket, &QTcpSocket::connected, this, &PeerClient::handleConnected);
    // Queued, so that a handler that opens a modal loop does not hold the
    // socket's read notification: the link goes on reading meanwhile.
    QObject::connect(m_socket, &QTcpSocket::readyRead, this, &PeerClient::handleReadyRead, Qt::QueuedConnection);
    QObject::connect(m_socket, &QTcpSocket::bytesWritten, this, &PeerClient::writeWaiting);
    QObject::connect(m_socket, &QTcpSocket::disconnected, this,
                     [this] { handleEnded(QString(), QStringLiteral("  Stream event: end encountered")); });
    QObject::connect(m_socket, &QTcpSocket::errorOccurred, this, [this](QAbstractSocket::SocketError error) {
        // The agent closing its end is the end of the stream, not a fault;
        // "disconnected" follows and changes nothing more.
        if (error == QAbstractSocket::RemoteHostClosedError) {
            handleEnded(QString(), QStringLiteral("  Stream event: end encountered"));
            return;
        }
        const QString text = m_socket ? m_socket->errorString() : QStringLiteral("nil");
        handleEnded(QStringLiteral("  Stream event: error occurred. ") + text,
                    QStringLiteral("  Stream event: error occurred"));
    });
    m_socket->connectToHost(m_host, m_port);
}

void PeerClient::disconnect()
{
    SystemLog::write(QStringLiteral("PeerClient:: Disconnect"));
    log(QStringLiteral("PeerClient:: Disconnect"));
    if (m_socket && m_socket->state() == QAbstractSocket::ConnectedState)
        flush();
    releaseSocket();
    // The link is closed: what the agent sent and the link has not handled
    // yet is not handled any more.
    m_ready.clear();
    m_readyBytes = 0;
    m_isJson = false;
    m_inStreamReady = false;
    m_outStreamReady = false;
    // A connection that already ended has posted its "clientdisconnected".
    if (m_doSendDisconnect) {
        m_doSendDisconnect = false;
        NotificationCenter::defaultCenter().post(AppNotifications::PeerClientDisconnected, this);
    }
}

void PeerClient::applicationWillTerminate()
{
    emit terminating();
    disconnect();
}

bool PeerClient::flush(int timeoutMs)
{
    if (!m_socket || m_socket->state() != QAbstractSocket::ConnectedState)
        return false;
    // One deadline for the whole wait, however slowly the bytes leave.
    const QDeadlineTimer deadline(timeoutMs);
    while (m_socket && (m_socket->bytesToWrite() > 0 || !m_outbound.empty())) {
        writeWaiting();
        const qint64 left = deadline.remainingTime();
        if (left <= 0 || !m_socket->waitForBytesWritten(int(left)))
            return false;
    }
    return m_socket != nullptr;
}

void PeerClient::releaseSocket()
{
    if (!m_socket)
        return;
    forgetOutbound();
    QTcpSocket *socket = m_socket;
    m_socket = nullptr;
    socket->disconnect(this);
    socket->abort();
    socket->deleteLater();
}

void PeerClient::handleConnected()
{
    log(QStringLiteral("  Stream event: Open Completed inStream"));
    log(QStringLiteral("  Stream event: Open Completed outStream"));
    m_inStreamReady = true;
    m_outStreamReady = true;
    if (m_isJson)
        return;
    // The handshake goes out before anything else on every connection.
    SystemLog::write(QStringLiteral("    outstream ready"));
    const QByteArray handshake = QByteArray(AgentEndpoint::handshake) + '\n';
    writeLine(handshake, QString::fromLatin1(AgentEndpoint::handshake));
    m_isJson = true;
    const quint64 connection = m_connection;
    MainQueue::after(
        connectedDelayMs,
        [this, connection] {
            // Only for the connection that made the handshake, while it lasts.
            if (connection != m_connection || !isConnected())
                return;
            NotificationCenter::defaultCenter().post(AppNotifications::PeerClientConnected, this);
        },
        this);
}

void PeerClient::handleEnded(const QString &logLine, const QString &systemLine)
{
    SystemLog::write(systemLine);
    if (!logLine.isEmpty())
        log(logLine);
    m_isJson = false;
    endConnection();
}

void PeerClient::endConnection()
{
    if (!m_doSendDisconnect)
        return;
    m_doSendDisconnect = false;
    m_outStreamReady = false;
    m_inStreamReady = false;
    // What the agent sent before its end is still handled, in the next turns.
    readAvailable(std::numeric_limits<qsizetype>::max());
    // The ended connection is released at once; its socket goes away after
    // the current event.
    releaseSocket();
    if (!m_ready.empty())
        continueReading();
    NotificationCenter::defaultCenter().post(AppNotifications::PeerClientDisconnected, this);
}

// --- Receiving --------------------------------------------------------------

void PeerClient::handleReadyRead()
{
    readAvailable();
    dispatchReady();
}

void PeerClient::readAvailable(qsizetype limit)
{
    char buffer[64 * 1024];
    // Reading stops while the complete messages that wait are this large,
    // and goes on as they are handled; the agent waits meanwhile.
    while (m_socket && m_readyBytes <= limit && m_socket->bytesAvailable() > 0) {
        const qint64 n = m_socket->read(buffer, sizeof buffer);
        if (n < 0) {
            const QString line = QStringLiteral("PeerClient:: read -1 error reading stream: ")
                                 + m_socket->errorString();
            SystemLog::write(line);
            log(line);
            break;
        }
        if (n == 0)
            break;
        frame(buffer, qsizetype(n));
    }
}

void PeerClient::processIncomingForTesting(const QByteArray &bytes)
{
    constexpr qsizetype piece = 64 * 1024;
    for (qsizetype at = 0; at < bytes.size(); at += piece) {
        frame(bytes.constData() + at, std::min(piece, bytes.size() - at));
        if (m_readyBytes > readyLimit)
            dispatchAll();
    }
    dispatchAll();
}

void PeerClient::frame(const char *data, qsizetype size)
{
    const auto onMessage = [this](QByteArray &&message) {
        m_readyBytes += weight(message);
        m_readyPeak = std::max(m_readyPeak, m_readyBytes);
        m_ready.push_back(std::move(message));
    };
    const auto onOverflow = [this](qsizetype dropped) {
        const QString line = QStringLiteral("PeerClient:: message larger than %1 bytes dropped (%2 bytes so far)")
                                 .arg(MessageFramer::defaultLimit)
                                 .arg(dropped);
        SystemLog::write(line);
        log(line);
    };
    m_framer.feed(data, size, onMessage, onOverflow);
}

void PeerClient::dispatchReady()
{
    // A slice of the waiting messages in this turn, the rest in the next
    // ones: between the turns the event loop writes, takes input and runs
    // timers.
    for (int handled = 0; handled < dispatchSlice && !m_ready.empty(); ++handled)
        takeMessage();
    if (hasMoreToRead())
        continueReading();
}

void PeerClient::dispatchAll()
{
    while (!m_ready.empty())
        takeMessage();
}

void PeerClient::takeMessage()
{
    // Each message leaves the queue before its handler runs, so a handler that
    // spins the event loop (and so reads more) never sees it again, and the
    // messages read meanwhile are dispatched in order.
    QByteArray message = std::move(m_ready.front());
    m_ready.pop_front();
    m_readyBytes -= weight(message);
    processMessage(std::move(message));
    // After a flood the memory its messages took goes back to the system.
    if (m_ready.empty() && m_readyPeak >= socketBufferLimit) {
        m_readyPeak = 0;
        returnFreeMemory();
    }
}

bool PeerClient::hasMoreToRead() const
{
    return !m_ready.empty() || (m_socket && m_socket->bytesAvailable() > 0);
}

void PeerClient::continueReading()
{
    // One turn waits at a time; it goes on reading where this one stopped.
    if (m_readingScheduled)
        return;
    m_readingScheduled = true;
    MainQueue::async(
        [this] {
            m_readingScheduled = false;
            handleReadyRead();
        },
        this);
}

void PeerClient::processMessage(QByteArray &&text)
{
    // After a very large message the memory it took goes back to the system.
    constexpr qsizetype largeMessage = 16 * 1024 * 1024;
    const bool large = text.size() >= largeMessage;
    handleMessage(std::move(text));
    if (large)
        returnFreeMemory();
}

void PeerClient::handleMessage(QByteArray &&text)
{
    // Whatever handling the message logs goes to the file in one write; what
    // it writes to the system log and standard output is held to the link's
    // budget.
    const LogSink::Batch batch(m_logger);
    const OutputBudget::Scope budget(m_outputBudget);
    if (m_directModelReading) {
        if (const std::shared_ptr<NetworkModel> change = ModelChangeReader::read(text)) {
            logProcessingResponse(CommandName::modelChange);
            emit modelChangeReceived(change);
            return;
        }
    }
    const std::optional<QJsonObject> message = stringToDictionary(text);
    if (!message) {
        const QString line = QStringLiteral("PeerClient:: couldn't serialise: ") + MessageOutline::of(text);
        StandardOutput::write(line);
        log(line);
        return;
    }
    const QJsonValue type = message->value(MessageKey::type);
    if (type == MessageType::response)
        processResponse(*message);
    else if (type == MessageType::event)
        processEvent(*message);
}

std::optional<QJsonObject> PeerClient::stringToDictionary(const QByteArray &json)
{
    QJsonParseError error{};
    const QJsonDocument document = QJsonDocument::fromJson(json, &error);
    if (error.error != QJsonParseError::NoError) {
        const QString line = QStringLiteral("PeerClient:: string to dictionary json error: ") + error.errorString()
                             + QStringLiteral(" at offset ") + QString::number(error.offset);
        StandardOutput::write(line);
        log(line);
        return std::nullopt;
    }
    if (!document.isObject())
        return std::nullopt;
    return document.object();
}

void PeerClient::processResponse(const QJsonObject &response)
{
    const QJsonValue nameValue = response.value(MessageKey::name);
    if (!nameValue.isString()) {
        log(QStringLiteral("--- process response:: No name ---"));
        return;
    }
    const QString name = nameValue.toString();
    logProcessingResponse(name);
    const QJsonValue detailsValue = response.value(MessageKey::details);
    const bool hasDetails = detailsValue.isObject();
    const QJsonObject details = detailsValue.toObject();

    if (name == CommandName::modelChange) {
        if (!hasDetails) {
            SystemLog::write(QStringLiteral("PeerClient:: Empty or No details in get-model response"));
            StandardOutput::write(QStringLiteral("response: ") + outlineOf(response));
            return;
        }
        // A text in place of a record set stands for an empty set.
        QJsonObject change = details;
        for (const QLatin1String key : {RecordSetKey::brokers, RecordSetKey::zans, RecordSetKey::peers}) {
            if (change.value(key).isString())
                change.insert(key, QJsonObject());
        }
        emit modelChangeReceived(NetworkModel::fromJson(change, m_logger));
    } else if (name == CommandName::setPower) {
        if (!hasDetails) {
            log(QStringLiteral("PeerClient:: Empty or No details in response\n ") + outlineOf(response));
            return;
        }
        const QJsonValue power = details.value(QStringLiteral("power"));
        if (power.isString())
            emit powerStatusReceived(power.toString());
    } else if (name == CommandName::version) {
        if (!hasDetails)
            return;
        SystemLog::write(QStringLiteral("version response\n ") + compactText(details));
        emit versionReceived(details);
    } else if (name == CommandName::serviceCommand) {
        if (hasDetails)
            // It may echo a chat text: only its shape is written.
            SystemLog::write(QStringLiteral("service-command response\n ") + outlineOf(details));
    } else if (name == CommandName::serviceModelChange) {
        if (hasDetails)
            emit serviceModelChangeReceived(details);
    }
}

void PeerClient::logProcessingResponse(const QString &name) const
{
    SystemLog::write(QStringLiteral("PeerClient:: processing response: ") + AgentText::quoted(name));
}

void PeerClient::processEvent(const QJsonObject &event)
{
    const QJsonValue name = event.value(MessageKey::name);
    if (name.isString() && name.toString() == CommandName::service) {
        const QJsonValue details = event.value(MessageKey::details);
        if (!details.isObject())
            return;
        auto serviceEvent = MappedObject::make<ServiceEvent>(details.toObject());
        serviceEvent->eventDate = MainQueue::now();
        emit serviceEventReceived(serviceEvent);
        return;
    }
    processResponse(event);
}

// --- Sending ----------------------------------------------------------------

void PeerClient::sendCommand(const QString &name, const std::optional<QJsonObject> &details)
{
    const QString id = QString::number(m_messageId);
    ++m_messageId;
    sendCommand(name, id, details);
}

void PeerClient::sendCommand(const QString &name, const QString &id, const std::optional<QJsonObject> &details)
{
    PeerMessage message;
    message.type = MessageType::command;
    message.name = name;
    message.id = id;
    message.details = details;
    sendMessage(message);
}

void PeerClient::sendMessage(const PeerMessage &message)
{
    if (!isConnected()) {
        SystemLog::write(QStringLiteral("Cannot send message. Not Connected"));
        log(QStringLiteral("Cannot send message. Not Connected"));
        return;
    }
    const std::optional<QByteArray> json = message.jsonString();
    if (!json) {
        const QString line = QStringLiteral("PeerClient:: message not sent, it cannot be written as JSON: ")
                             + message.name.value_or(QString());
        SystemLog::write(line);
        log(line);
        return;
    }
    const QByteArray line = *json + '\n';
    // A version request that still waits to be written asks what this one
    // would: one answer serves both.
    if (message.name == CommandName::version && m_waitingVersions.contains(line))
        return;
    writeLine(line, message.loggableText(), message.name.value_or(QString()));
}

bool PeerClient::writeLine(const QByteArray &line, const QString &loggable, const QString &name)
{
    if (!m_socket)
        return false;
    // Nothing waits and the socket holds nothing: the line goes straight on.
    const bool straight = m_outbound.empty() && m_socket->bytesToWrite() == 0;
    if (!m_outbound.empty() && m_outboundBytes + line.size() > outboundLimit) {
        dropOutbound(name);
        return false;
    }
    const QString sent = QStringLiteral("send message: ") + loggable;
    SystemLog::write(sent);
    log(sent);
    if (straight) {
        writeToSocket(line);
        return true;
    }
    const bool isVersion = name == CommandName::version;
    m_outbound.push_back({line, isVersion});
    m_outboundBytes += line.size();
    if (isVersion)
        m_waitingVersions.insert(line);
    return true;
}

void PeerClient::writeToSocket(const QByteArray &bytes)
{
    // The socket keeps whatever the system does not take at once and writes
    // it as soon as it can, so every line goes out whole.
    const qint64 written = m_socket->write(bytes);
    SystemLog::write(QStringLiteral("written: ") + QString::number(written));
}

void PeerClient::writeWaiting()
{
    // The waiting lines go once the socket has written what it held, as one
    // piece: the socket writes one piece each time the system has room.
    if (!m_socket || m_outbound.empty() || m_socket->bytesToWrite() > 0)
        return;
    QByteArray piece;
    piece.reserve(std::min(m_outboundBytes, writePiece));
    while (!m_outbound.empty() && (piece.isEmpty() || piece.size() + m_outbound.front().bytes.size() <= writePiece)) {
        const OutboundLine &front = m_outbound.front();
        piece += front.bytes;
        m_outboundBytes -= front.bytes.size();
        if (front.isVersion)
            m_waitingVersions.remove(front.bytes);
        m_outbound.pop_front();
    }
    writeToSocket(piece);
    if (m_outbound.empty())
        reportDropped();
}

void PeerClient::dropOutbound(const QString &name)
{
    // Only the command's name: its details may carry a secret or a chat text.
    if (m_droppedLines++ == 0) {
        const QString line = QStringLiteral("PeerClient:: the agent is not reading, %1 bytes wait to be written: "
                                            "\"%2\" not sent")
                                 .arg(m_outboundBytes)
                                 .arg(name);
        SystemLog::write(line);
        log(line);
    }
}

void PeerClient::reportDropped()
{
    if (m_droppedLines == 0)
        return;
    const QString line = QStringLiteral("PeerClient:: %1 commands not sent while the agent was not reading")
                             .arg(std::exchange(m_droppedLines, 0));
    SystemLog::write(line);
    log(line);
}

void PeerClient::forgetOutbound()
{
    if (!m_outbound.empty()) {
        const QString line = QStringLiteral("PeerClient:: %1 commands (%2 bytes) not sent: the connection ended")
                                 .arg(m_outbound.size())
                                 .arg(m_outboundBytes);
        SystemLog::write(line);
        log(line);
    }
    m_outbound.clear();
    m_waitingVersions.clear();
    m_outboundBytes = 0;
    reportDropped();
}

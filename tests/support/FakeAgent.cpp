/*
 * Runs a loopback TCP server that keeps the newest connection as its client and gathers that
 * client's bytes in one buffer. Lines and JSON commands are parsed afresh from the buffer at each
 * call, so they reflect what has arrived so far. The wait functions run the Qt event loop until a
 * condition on this state holds, which lets connections and bytes come in meanwhile.
 */
#include "FakeAgent.h"

#include <QJsonDocument>
#include <QTest>

FakeAgent::FakeAgent(QObject *parent)
    : QObject(parent)
{
    connect(&m_server, &QTcpServer::newConnection, this, [this] {
        while (QTcpSocket *socket = m_server.nextPendingConnection()) {
            if (m_client) {
                m_client->abort();
                m_client->deleteLater();
            }
            m_client = socket;
            // The record starts anew for each client, while the connection count keeps growing.
            m_received.clear();
            ++m_connections;
            connect(socket, &QTcpSocket::readyRead, this, [this, socket] {
                // A replaced socket lives on until its deferred deletion; its bytes must not mix
                // with the new client's.
                if (socket != m_client || !m_reading)
                    return;
                m_received += socket->readAll();
                emit bytesReceived();
            });
            emit clientConnected();
        }
    });
}

FakeAgent::~FakeAgent() = default;

bool FakeAgent::listen(quint16 port)
{
    return m_server.listen(QHostAddress::LocalHost, port);
}

void FakeAgent::close()
{
    dropClient();
    m_server.close();
}

bool FakeAgent::isClientConnected() const
{
    return m_client && m_client->state() == QAbstractSocket::ConnectedState;
}

QList<QByteArray> FakeAgent::lines() const
{
    // "a\n\nb\n" splits into "a", "", "b", "" and loses just the last piece, so inner empty lines
    // stay. Text not yet ended by a line feed counts as a line.
    QList<QByteArray> result = m_received.split('\n');
    if (!result.isEmpty() && result.last().isEmpty())
        result.removeLast();
    return result;
}

QList<QJsonObject> FakeAgent::commands() const
{
    QList<QJsonObject> result;
    for (const QByteArray &line : lines()) {
        const QJsonDocument doc = QJsonDocument::fromJson(line);
        // A half-arrived object does not parse, so it is skipped until a later call finds it
        // whole.
        if (doc.isObject())
            result.append(doc.object());
    }
    return result;
}

void FakeAgent::stopReading()
{
    m_reading = false;
    if (!m_client)
        return;
    // A full read buffer of one byte keeps the socket from taking more.
    m_client->setReadBufferSize(1);
}

void FakeAgent::goOnReading()
{
    m_reading = true;
    if (!m_client)
        return;
    // Taking what the full buffer holds lets the socket read on.
    m_received += m_client->readAll();
    m_client->setReadBufferSize(0);
    emit bytesReceived();
}

void FakeAgent::send(const QByteArray &bytes)
{
    if (!m_client)
        return;
    m_client->write(bytes);
    m_client->flush();
}

void FakeAgent::sendMessage(const QJsonObject &message)
{
    // Compact JSON holds no raw line feeds, so the first one ends the object.
    send(QJsonDocument(message).toJson(QJsonDocument::Compact) + "\n\n");
}

void FakeAgent::sendInPieces(const QByteArray &bytes, qsizetype pieceSize, int delayMs)
{
    // pieceSize must be above zero for the loop to advance; 10 bytes in pieces of 4 go out as 4, 4
    // and 2.
    for (qsizetype at = 0; at < bytes.size(); at += pieceSize) {
        send(bytes.mid(at, pieceSize));
        if (m_client)
            m_client->waitForBytesWritten(1000);
        if (delayMs > 0)
            QTest::qWait(delayMs);
    }
}

void FakeAgent::dropClient()
{
    if (m_client) {
        m_client->abort();
        m_client->deleteLater();
        // Cleared at once, as the deletion comes later; the received bytes stay readable.
        m_client = nullptr;
    }
}

bool FakeAgent::waitForConnection(int timeoutMs)
{
    // A connection already counted before the call does not satisfy the wait.
    const int before = m_connections;
    return QTest::qWaitFor([&] { return m_connections > before; }, timeoutMs);
}

bool FakeAgent::waitForDisconnect(int timeoutMs)
{
    return QTest::qWaitFor([&] { return !isClientConnected(); }, timeoutMs);
}

bool FakeAgent::waitForLines(int count, int timeoutMs)
{
    return QTest::qWaitFor([&] { return lines().size() >= count; }, timeoutMs);
}

bool FakeAgent::waitForCommands(int count, int timeoutMs)
{
    return QTest::qWaitFor([&] { return commands().size() >= count; }, timeoutMs);
}

QJsonObject FakeAgent::response(const QString &name, const QJsonObject &details)
{
    return QJsonObject{{QStringLiteral("type"), QStringLiteral("response")},
                       {QStringLiteral("name"), name},
                       {QStringLiteral("details"), details}};
}

QJsonObject FakeAgent::event(const QString &name, const QJsonObject &details)
{
    return QJsonObject{{QStringLiteral("type"), QStringLiteral("event")},
                       {QStringLiteral("name"), name},
                       {QStringLiteral("details"), details}};
}

#pragma once
// A scripted stand-in for the agent, for exact protocol tests: it accepts one
// client at a time on an ephemeral loopback port, records every byte the
// client writes, and sends exactly what the test says, whole or in pieces.

#include <QByteArray>
#include <QJsonObject>
#include <QList>
#include <QObject>
#include <QPointer>
#include <QTcpServer>
#include <QTcpSocket>

class FakeAgent : public QObject
{
    Q_OBJECT
public:
    explicit FakeAgent(QObject *parent = nullptr);
    ~FakeAgent() override;

    bool listen(quint16 port = 0);
    quint16 port() const { return m_server.serverPort(); }
    void close();

    int connectionCount() const { return m_connections; }
    bool isClientConnected() const;

    // What the current client wrote, and its lines without the line feeds.
    QByteArray received() const { return m_received; }
    QList<QByteArray> lines() const;
    // The JSON commands among the lines (the handshake and anything that is
    // not a JSON object left out).
    QList<QJsonObject> commands() const;
    void clearReceived() { m_received.clear(); }

    void send(const QByteArray &bytes);
    // One agent message: the object, a line feed and the ending empty line.
    void sendMessage(const QJsonObject &message);
    void sendInPieces(const QByteArray &bytes, qsizetype pieceSize, int delayMs = 0);
    void dropClient();
    // An agent that stops reading: what the client writes stays in the
    // system's buffers, which fill, until reading goes on.
    void stopReading();
    void goOnReading();

    bool waitForConnection(int timeoutMs = 5000);
    bool waitForDisconnect(int timeoutMs = 5000);
    bool waitForLines(int count, int timeoutMs = 5000);
    bool waitForCommands(int count, int timeoutMs = 5000);

    static QJsonObject response(const QString &name, const QJsonObject &details);
    static QJsonObject event(const QString &name, const QJsonObject &details);

signals:
    void clientConnected();
    void bytesReceived();

private:
    QTcpServer m_server;
    QPointer<QTcpSocket> m_client;
    QByteArray m_received;
    int m_connections = 0;
    bool m_reading = true;
};

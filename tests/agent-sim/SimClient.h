#pragma once
// A test client of the stand-in agent: connects, sends command lines and
// collects the agent's messages, framed as the real client frames them
// (lines joined until an empty line ends a message).

#include <QByteArray>
#include <QJsonObject>
#include <QList>
#include <QString>
#include <QTcpSocket>

#include <functional>
#include <optional>

class SimClient
{
public:
    using Match = std::function<bool(const QJsonObject &)>;

    bool connectTo(quint16 port, int timeoutMs = 5000);
    void sendLine(const QByteArray &line);
    void sendRaw(const QByteArray &bytes);
    // Sends {"type":"command","name":...,"id":...,"details":...}; gives the id.
    QString command(const QString &name, const QJsonObject &details = {});
    QJsonObject serviceCommand(const QString &address, const QString &service, const QString &command,
                               const QJsonObject &params);

    // The first message from the cursor on that matches; the cursor moves past it.
    std::optional<QJsonObject> waitFor(const Match &match, int timeoutMs = 5000);
    std::optional<QJsonObject> waitForName(const QString &name, int timeoutMs = 5000);
    // True when no message matching arrives within the time (from the cursor on).
    bool staysQuiet(const Match &match, int ms);
    // Every message received so far, and those after the cursor.
    const QList<QJsonObject> &messages() const { return m_messages; }
    QList<QJsonObject> unread() const { return m_messages.mid(m_cursor); }
    void skipAll() { m_cursor = m_messages.size(); }
    bool isConnected() const { return m_socket.state() == QAbstractSocket::ConnectedState; }
    bool waitForDisconnect(int timeoutMs = 5000);
    QTcpSocket &socket() { return m_socket; }

    static Match named(const QString &name);
    static Match named(const QString &type, const QString &name);

private:
    void pump(int ms);
    void readAvailable();

    QTcpSocket m_socket;
    QByteArray m_buffer;
    QByteArray m_collected;
    QList<QJsonObject> m_messages;
    qsizetype m_cursor = 0;
    int m_nextId = 100;
};

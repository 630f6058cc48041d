/*
 * Turns a TCP byte stream into a list of JSON messages that tests can wait on. Bytes are read only
 * while one of the waits runs: pump() lets Qt's event loop turn, then readAvailable() frames what
 * has come and appends it to m_messages. waitFor() and staysQuiet() both search that list from
 * m_cursor on, so a message that an earlier match passed over is not found again. The buffers, the
 * cursor and the command ids live as long as the object and are not reset by a new connection.
 */
#include "SimClient.h"

#include <QCoreApplication>
#include <QDeadlineTimer>
#include <QJsonDocument>
#include <QTest>

using namespace Qt::StringLiterals;

bool SimClient::connectTo(quint16 port, int timeoutMs)
{
    m_socket.connectToHost(u"127.0.0.1"_s, port);
    QDeadlineTimer deadline(timeoutMs);
    while (m_socket.state() != QAbstractSocket::ConnectedState && !deadline.hasExpired()) {
        // A refused connection falls back to this state, so it ends the wait early instead of
        // using up the time-out.
        if (m_socket.state() == QAbstractSocket::UnconnectedState)
            return false;
        pump(5);
    }
    return m_socket.state() == QAbstractSocket::ConnectedState;
}

void SimClient::sendLine(const QByteArray &line)
{
    sendRaw(line + '\n');
}

void SimClient::sendRaw(const QByteArray &bytes)
{
    m_socket.write(bytes);
    m_socket.flush();
}

QString SimClient::command(const QString &name, const QJsonObject &details)
{
    const QString id = QString::number(m_nextId++);
    const QJsonObject message{{u"type"_s, u"command"_s}, {u"name"_s, name}, {u"id"_s, id}, {u"details"_s, details}};
    sendLine(QJsonDocument(message).toJson(QJsonDocument::Compact));
    return id;
}

QJsonObject SimClient::serviceCommand(const QString &address, const QString &service, const QString &command,
                                      const QJsonObject &params)
{
    const QJsonObject details{{u"address"_s, address},
                              {u"service"_s, service},
                              {u"command"_s, command},
                              {u"params"_s, params}};
    this->command(u"service-command"_s, details);
    return details;
}

void SimClient::pump(int ms)
{
    QTest::qWait(ms);
    readAvailable();
}

// An incomplete line stays in m_buffer and an unfinished message in m_collected until more bytes
// come. The lines `{"a":` and `1}` followed by an empty line give one message, {"a":1}. An empty
// line with nothing collected before it still adds an entry, marked "unparsed".
void SimClient::readAvailable()
{
    m_buffer.append(m_socket.readAll());
    qsizetype lf;
    while ((lf = m_buffer.indexOf('\n')) >= 0) {
        QByteArray line = m_buffer.left(lf);
        m_buffer.remove(0, lf + 1);
        if (line.endsWith('\r'))
            line.chop(1);
        if (!line.isEmpty()) {
            m_collected.append(line);
            continue;
        }
        const QJsonDocument document = QJsonDocument::fromJson(m_collected);
        m_collected.clear();
        if (document.isObject())
            m_messages.append(document.object());
        else
            m_messages.append(QJsonObject{{u"unparsed"_s, true}});
    }
}

std::optional<QJsonObject> SimClient::waitFor(const Match &match, int timeoutMs)
{
    QDeadlineTimer deadline(timeoutMs);
    for (;;) {
        readAvailable();
        for (qsizetype i = m_cursor; i < m_messages.size(); ++i) {
            if (match(m_messages.at(i))) {
                m_cursor = i + 1;
                return m_messages.at(i);
            }
        }
        // Tested after the search, so even a time-out of 0 looks once at what has already arrived.
        if (deadline.hasExpired())
            return std::nullopt;
        pump(5);
    }
}

std::optional<QJsonObject> SimClient::waitForName(const QString &name, int timeoutMs)
{
    return waitFor(named(name), timeoutMs);
}

// Waits out the full time even when a match comes early, and leaves the cursor where it was, so a
// later wait still sees these messages.
bool SimClient::staysQuiet(const Match &match, int ms)
{
    QDeadlineTimer deadline(ms);
    while (!deadline.hasExpired())
        pump(5);
    readAvailable();
    for (qsizetype i = m_cursor; i < m_messages.size(); ++i) {
        if (match(m_messages.at(i)))
            return false;
    }
    return true;
}

bool SimClient::waitForDisconnect(int timeoutMs)
{
    QDeadlineTimer deadline(timeoutMs);
    while (m_socket.state() != QAbstractSocket::UnconnectedState && !deadline.hasExpired())
        pump(5);
    return m_socket.state() == QAbstractSocket::UnconnectedState;
}

SimClient::Match SimClient::named(const QString &name)
{
    return [name](const QJsonObject &message) { return message.value(u"name"_s).toString() == name; };
}

SimClient::Match SimClient::named(const QString &type, const QString &name)
{
    return [type, name](const QJsonObject &message) {
        return message.value(u"type"_s).toString() == type && message.value(u"name"_s).toString() == name;
    };
}

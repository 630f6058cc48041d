/*
 * Serves the notes pages over HTTP on the loopback address, one request per connection.
 * onNewConnection enters an accepted socket in m_heads with an empty buffer, and onReadyRead fills
 * that buffer until the request head is complete. The entry is then removed, respond chooses the
 * page from the head alone, and answer writes it and closes. A socket found in m_heads is
 * therefore one that has not been answered yet.
 */
#include "NotesServer.h"

#include "NotesPages.h"

#include <QHostAddress>
#include <QRegularExpression>
#include <QTcpServer>
#include <QTcpSocket>
#include <QTimer>

using namespace Qt::StringLiterals;

namespace sim {

namespace {

constexpr char htmlType[] = "text/html; charset=utf-8";

NotesResponse htmlResponse(int status, QByteArray reason, QByteArray body)
{
    return {status, std::move(reason), QByteArray(htmlType), std::move(body), {}};
}

// The end of a request head: CRLF CRLF, or LF LF from a lax client.
qsizetype headEnd(const QByteArray &bytes)
{
    // The result is the index where the blank line's marker begins, so left() of it yields the
    // head without its final line break. When both endings occur, the earlier one wins.
    const qsizetype crlf = bytes.indexOf("\r\n\r\n");
    const qsizetype lf = bytes.indexOf("\n\n");
    if (crlf < 0)
        return lf;
    return lf < 0 ? crlf : std::min(crlf, lf);
}

// What may stand in the log of a request line: printable ASCII, cut short.
QString loggable(const QByteArray &bytes)
{
    // Works byte by byte, so a two-byte UTF-8 character shows as two question marks. Line breaks
    // are replaced as well, which keeps an entry on one line.
    QString text;
    for (const char c : bytes.left(120))
        text += (c >= 0x20 && c < 0x7f) ? QChar::fromLatin1(c) : QChar(u'?');
    return bytes.size() > 120 ? text + u"…"_s : text;
}

} // namespace

NotesServer::NotesServer(QObject *parent)
    : QObject(parent)
{
}

NotesServer::~NotesServer()
{
    stop();
}

// Can be called again to move to another port, as it stops the running server first. With port 0
// the system picks a free port, which port() and the URLs then report. On failure m_server goes
// back to null, so isListening() is false.
bool NotesServer::start(quint16 port, QString *error)
{
    stop();
    m_server = new QTcpServer(this);
    m_server->setMaxPendingConnections(maxConnections);
    connect(m_server, &QTcpServer::newConnection, this, &NotesServer::onNewConnection);
    if (!m_server->listen(QHostAddress::LocalHost, port)) {
        if (error)
            *error = u"cannot serve the release notes on 127.0.0.1:%1: %2"_s.arg(port).arg(m_server->errorString());
        delete m_server;
        m_server = nullptr;
        return false;
    }
    log(u"release notes on %1/"_s.arg(baseURL()));
    return true;
}

void NotesServer::stop()
{
    // The sockets are disconnected from this object before abort(), because abort() emits
    // disconnected and that handler would remove the entry from m_heads while this loop is walking
    // it.
    for (auto it = m_heads.keyBegin(); it != m_heads.keyEnd(); ++it) {
        (*it)->disconnect(this);
        (*it)->abort();
        (*it)->deleteLater();
    }
    m_heads.clear();
    if (m_server) {
        m_server->close();
        m_server->deleteLater();
        m_server = nullptr;
    }
}

bool NotesServer::isListening() const
{
    return m_server && m_server->isListening();
}

quint16 NotesServer::port() const
{
    return isListening() ? m_server->serverPort() : 0;
}

// Port 0 appears in the address while the server isn't listening, so the URLs are meaningful only
// after a successful start().
QString NotesServer::baseURL() const
{
    return u"http://127.0.0.1:%1"_s.arg(port());
}

QString NotesServer::notesURL(const QString &version, const QString &language) const
{
    return u"%1/release-notes/%2/%3"_s.arg(baseURL(), safeVersion(version), language);
}

QString NotesServer::downloadURL(const QString &version) const
{
    return u"%1/download/zan-connect-%2.pkg"_s.arg(baseURL(), safeVersion(version));
}

void NotesServer::setLogSink(std::function<void(const QString &)> sink)
{
    m_logSink = std::move(sink);
}

void NotesServer::log(const QString &text) const
{
    if (m_logSink)
        m_logSink(text);
}

// Accepts 1 to 32 characters, the first a letter or digit: 2.1.0 stays as it is, while ../x or an
// empty text becomes "latest".
QString NotesServer::safeVersion(const QString &version)
{
    static const QRegularExpression safe(u"^[A-Za-z0-9][A-Za-z0-9.-]{0,31}$"_s);
    return safe.match(version).hasMatch() ? version : u"latest"_s;
}

NotesResponse NotesServer::respond(const QByteArray &head)
{
    // The request line: METHOD SP target SP HTTP/1.x
    const qsizetype lineEnd = head.indexOf('\n');
    // trimmed() removes the carriage return left before the line feed. Splitting on single blanks
    // means that a doubled blank gives four parts and a 400 answer.
    const QByteArray line = (lineEnd < 0 ? head : head.left(lineEnd)).trimmed();
    const QList<QByteArray> parts = line.split(' ');
    if (parts.size() != 3 || !parts[2].startsWith("HTTP/1.") || !parts[1].startsWith('/'))
        return htmlResponse(400, "Bad Request", NotesPages::badRequest());
    const QByteArray &method = parts[0];
    if (method != "GET" && method != "HEAD") {
        NotesResponse response = htmlResponse(405, "Method Not Allowed", NotesPages::methodNotAllowed());
        response.extraHeaders = "Allow: GET, HEAD\r\n";
        return response;
    }
    QByteArray path = parts[1];
    if (const qsizetype query = path.indexOf('?'); query >= 0)
        path.truncate(query);
    if (const qsizetype fragment = path.indexOf('#'); fragment >= 0)
        path.truncate(fragment);

    // Only en and zh match, so notesURL has to be given one of these for its address to be found.
    // The path isn't percent-decoded.
    static const QRegularExpression notes(u"^/release-notes/([^/]+)/(en|zh)/?$"_s);
    static const QRegularExpression download(u"^/download/[^/]+$"_s);
    const QString target = QString::fromLatin1(path);
    if (const QRegularExpressionMatch match = notes.match(target); match.hasMatch()) {
        const QString version = safeVersion(match.captured(1));
        // A version that safeVersion would replace gets a 404 instead of the notes for "latest".
        // Asking for latest itself works, since it passes unchanged.
        if (version != match.captured(1))
            return htmlResponse(404, "Not Found", NotesPages::notFound());
        return htmlResponse(200, "OK", NotesPages::releaseNotes(version, match.captured(2) == u"zh"_s));
    }
    if (download.match(target).hasMatch())
        return htmlResponse(200, "OK", NotesPages::download());
    return htmlResponse(404, "Not Found", NotesPages::notFound());
}

void NotesServer::onNewConnection()
{
    // One signal can stand for several waiting connections, so the queue is emptied each time.
    while (QTcpSocket *socket = m_server->nextPendingConnection()) {
        if (m_heads.size() >= maxConnections) {
            log(u"notes: too many connections; one refused"_s);
            socket->abort();
            socket->deleteLater();
            continue;
        }
        m_heads.insert(socket, {});
        auto *idle = new QTimer(socket);
        idle->setSingleShot(true);
        connect(idle, &QTimer::timeout, socket, [socket] { socket->abort(); });
        // Started once and not restarted by arriving data, so it limits the whole life of the
        // connection. The timer is a child of the socket and goes away with it.
        idle->start(idleTimeoutMs);
        connect(socket, &QTcpSocket::readyRead, this, [this, socket] { onReadyRead(socket); });
        connect(socket, &QTcpSocket::disconnected, this, [this, socket] {
            m_heads.remove(socket);
            socket->deleteLater();
        });
        // Bytes may have arrived before readyRead was connected, and no further signal is certain
        // to come for them.
        if (socket->bytesAvailable() > 0)
            onReadyRead(socket);
    }
}

void NotesServer::onReadyRead(QTcpSocket *socket)
{
    auto it = m_heads.find(socket);
    if (it == m_heads.end()) {
        socket->readAll(); // answered already: what follows is ignored
        return;
    }
    // Reads at most one byte beyond maxHeadBytes. That extra byte is what shows that a head
    // without an end is too long; such a head is left empty and answered with 400.
    it->append(socket->read(maxHeadBytes + 1 - it->size()));
    const qsizetype end = headEnd(*it);
    if (end < 0 && it->size() <= maxHeadBytes)
        return;
    const QByteArray head = end < 0 ? QByteArray() : it->left(end);
    // Erased before answering, so later data on this socket takes the early return above and can't
    // trigger a second answer. The head was copied out first, because the iterator is no longer
    // valid after this.
    m_heads.erase(it);
    socket->readAll();
    const NotesResponse response = head.isEmpty() ? htmlResponse(400, "Bad Request", NotesPages::badRequest())
                                                  : respond(head);
    const qsizetype lineEnd = head.indexOf('\n');
    log(u"notes: %1 → %2"_s.arg(loggable((lineEnd < 0 ? head : head.left(lineEnd)).trimmed())).arg(response.status));
    answer(socket, response, !head.startsWith("HEAD "));
}

// For HEAD the body is left out, but Content-Length still gives its size. extraHeaders must be
// empty or end in CRLF, since the blank line that closes the headers follows directly.
void NotesServer::answer(QTcpSocket *socket, const NotesResponse &response, bool withBody)
{
    QByteArray bytes = "HTTP/1.1 " + QByteArray::number(response.status) + ' ' + response.reason + "\r\n";
    bytes += "Content-Type: " + response.contentType + "\r\n";
    bytes += "Content-Length: " + QByteArray::number(response.body.size()) + "\r\n";
    bytes += "Cache-Control: no-store\r\n";
    bytes += "Connection: close\r\n";
    bytes += response.extraHeaders;
    bytes += "\r\n";
    if (withBody)
        bytes += response.body;
    socket->write(bytes);
    // Closes only after the written bytes have gone out; abort() would discard them.
    socket->disconnectFromHost();
}

} // namespace sim

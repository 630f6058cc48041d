#pragma once
// A small web server of the stand-in agent on the loopback host: it serves
// the release notes of the upgrade it offers, and a page in place of the
// download, so that the client's update banner can be tried end to end
// without the internet.
//
// It speaks just enough HTTP/1.1 for a browser or QNetworkAccessManager: one
// GET or HEAD a connection, answered and closed. Pages:
//   /release-notes/<version>/en   the notes in English
//   /release-notes/<version>/zh   the notes in Simplified Chinese
//   /download/<file>              a page saying there is nothing to download
// Anything else is 404; other methods 405; a request that is not HTTP, or
// whose head grows past maxHeadBytes, 400. Nothing of the request is ever
// echoed into a page except the version, and that only as escaped text of
// letters, digits, dots and dashes. A connection that says nothing for
// idleTimeoutMs is closed; at most maxConnections are served at once.

#include <QByteArray>
#include <QHash>
#include <QObject>
#include <QString>

#include <functional>

class QTcpServer;
class QTcpSocket;

namespace sim {

struct NotesResponse {
    int status = 200;
    QByteArray reason;
    QByteArray contentType;
    QByteArray body;
    QByteArray extraHeaders; // each ending with CRLF
};

class NotesServer : public QObject
{
    Q_OBJECT
public:
    static constexpr qsizetype maxHeadBytes = 8192;
    static constexpr int idleTimeoutMs = 10000;
    static constexpr int maxConnections = 32;

    explicit NotesServer(QObject *parent = nullptr);
    ~NotesServer() override;

    // Listens on 127.0.0.1:port (0: any free port).
    bool start(quint16 port, QString *error);
    void stop();
    bool isListening() const;
    quint16 port() const;
    // "http://127.0.0.1:<port>", the start of every address it serves.
    QString baseURL() const;

    // The addresses of the pages for an upgrade to this version.
    QString notesURL(const QString &version, const QString &language) const;
    QString downloadURL(const QString &version) const;

    void setLogSink(std::function<void(const QString &)> sink);

    // The answer to one request head (the bytes up to the empty line).
    static NotesResponse respond(const QByteArray &head);
    // The version as it may stand in a path and a page.
    static QString safeVersion(const QString &version);

private:
    void onNewConnection();
    void onReadyRead(QTcpSocket *socket);
    void answer(QTcpSocket *socket, const NotesResponse &response, bool withBody);
    void log(const QString &text) const;

    QTcpServer *m_server = nullptr;
    QHash<QTcpSocket *, QByteArray> m_heads; // what each open connection has sent
    std::function<void(const QString &)> m_logSink;
};

} // namespace sim

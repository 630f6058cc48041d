#include "app/SingleInstance.h"

#include "platform/SystemLog.h"

#include <QDir>
#include <QFile>
#include <QLocalServer>
#include <QLocalSocket>
#include <QLockFile>
#include <QStandardPaths>

#include <cerrno>
#include <cstring>

#include <sys/stat.h>
#include <unistd.h>

// The line end is part of the request: the reader waits for it before it looks at the text.
const QByteArray SingleInstance::reopenRequest = QByteArrayLiteral("reopen\n");

namespace {

// A request is one short line; anything longer is not from us.
constexpr qint64 maximumRequestSize = 64;
// The longest path a local socket address holds, with room to spare.
constexpr qsizetype maximumSocketPathLength = 100;

} // namespace

SingleInstance::SingleInstance(QObject *parent)
    : SingleInstance(defaultSocketPath(), parent)
{
}

SingleInstance::SingleInstance(const QString &socketPath, QObject *parent)
    : QObject(parent)
    , m_socketPath(socketPath)
{
}

SingleInstance::~SingleInstance() = default;

QString SingleInstance::defaultSocketPath()
{
    // The user id keeps users apart when the path falls back to the shared temporary folder.
    const QString fileName = QStringLiteral("zan-connect-%1.socket").arg(::getuid());
    const QString runtime = QStandardPaths::writableLocation(QStandardPaths::RuntimeLocation);
    if (!runtime.isEmpty()) {
        const QString path = runtime + QLatin1Char('/') + fileName;
        // For example, "/run/user/1000/zan-connect-1000.socket" has 38 characters and is used; a
        // path over 100 falls back to the temporary folder.
        if (path.size() <= maximumSocketPathLength)
            return path;
    }
    return QDir::tempPath() + QLatin1Char('/') + fileName;
}

SingleInstance::Role SingleInstance::claim(int timeoutMs)
{
    // Two launches at the same moment must not both take the socket over.
    QLockFile lock(m_socketPath + QStringLiteral(".lock"));
    lock.setStaleLockTime(0);
    if (!lock.tryLock(timeoutMs))
        SystemLog::write(QStringLiteral("App:: single-instance lock not taken, going on"));

    if (notifyRunningInstance(timeoutMs))
        return Role::Secondary;
    return listen();
}

// True means that the request was written; no reply is awaited.
bool SingleInstance::notifyRunningInstance(int timeoutMs)
{
    QLocalSocket socket;
    socket.connectToServer(m_socketPath);
    if (!socket.waitForConnected(timeoutMs))
        return false;
    socket.write(reopenRequest);
    if (!socket.waitForBytesWritten(timeoutMs))
        return false;
    socket.disconnectFromServer();
    // The disconnect may already be complete, and waiting on an unconnected socket is not allowed.
    if (socket.state() != QLocalSocket::UnconnectedState)
        socket.waitForDisconnected(timeoutMs);
    return true;
}

// Nobody answered on the socket: whatever stands at its path was left by an
// earlier run and goes, when it can go without harm. A folder with something
// in it cannot; neither can anything this user may not remove.
bool SingleInstance::clearSocketPath()
{
    const QByteArray path = QFile::encodeName(m_socketPath);
    struct stat status
    { };
    if (::lstat(path.constData(), &status) != 0)
        return errno == ENOENT || errno == ENOTDIR;
    const int removed = S_ISDIR(status.st_mode) ? ::rmdir(path.constData()) : ::unlink(path.constData());
    if (removed == 0)
        return true;
    SystemLog::write(QStringLiteral("App:: something that cannot be removed stands at the single-instance socket ")
                     + m_socketPath + QStringLiteral(": ") + QString::fromLocal8Bit(std::strerror(errno)));
    return false;
}

SingleInstance::Role SingleInstance::listen()
{
    if (!clearSocketPath())
        return Role::Blocked;
    m_server = new QLocalServer(this);
    m_server->setSocketOptions(QLocalServer::UserAccessOption);
    connect(m_server, &QLocalServer::newConnection, this, &SingleInstance::acceptConnections);
    if (m_server->listen(m_socketPath))
        return Role::Primary;
    SystemLog::write(QStringLiteral("App:: single-instance socket not available: ") + m_server->errorString());
    delete m_server;
    m_server = nullptr;
    return Role::Alone;
}

void SingleInstance::acceptConnections()
{
    // One signal can stand for several waiting connections, so all are taken.
    while (QLocalSocket *socket = m_server->nextPendingConnection()) {
        connect(socket, &QLocalSocket::disconnected, socket, &QObject::deleteLater);
        connect(socket, &QLocalSocket::readyRead, this, [this, socket] { readRequest(socket); });
        // Bytes that came before readyRead was connected may bring no further signal.
        if (socket->bytesAvailable() > 0)
            readRequest(socket);
    }
}

void SingleInstance::readRequest(QLocalSocket *socket)
{
    // An unfinished line waits for more data, unless over 64 bytes are already buffered.
    if (!socket->canReadLine()) {
        if (socket->bytesAvailable() > maximumRequestSize)
            socket->abort();
        return;
    }
    // A longer line comes back cut and so does not equal the request.
    const QByteArray line = socket->readLine(maximumRequestSize);
    // One request per connection; the connection is done with.
    socket->disconnect(this);
    // The link from disconnected to deleteLater is still in place, as its receiver is the socket
    // itself, and frees it.
    socket->disconnectFromServer();
    if (line == reopenRequest)
        emit reopenRequested();
}

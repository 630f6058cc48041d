#pragma once
// One running instance per user. The first launch listens on a local socket
// named after the user id (in the user's runtime folder); a later launch
// reaches it, asks it to bring its windows back, and ends. A socket left
// behind by an instance that died is taken over, and so is anything else
// that can safely go (a file, a link, an empty folder); when something stands
// there that cannot, this launch must not run at all.

#include <QByteArray>
#include <QObject>
#include <QString>

class QLocalServer;
class QLocalSocket;

class SingleInstance : public QObject
{
    Q_OBJECT
public:
    enum class Role {
        Primary,   // this process is the running instance
        Secondary, // another instance runs and has been asked to reopen
        Alone,     // the guard could not be set up; run without it
        Blocked,   // something that is not ours stands at the socket path; do not run
    };

    // The guard of the current user.
    explicit SingleInstance(QObject *parent = nullptr);
    // A guard on the given socket path (for tests).
    explicit SingleInstance(const QString &socketPath, QObject *parent = nullptr);
    ~SingleInstance() override;

    // Decides the role of this process; a primary listens from now on.
    Role claim(int timeoutMs = 1000);

    QString socketPath() const { return m_socketPath; }

    // The socket path for the current user.
    static QString defaultSocketPath();

    // What a second launch sends.
    static const QByteArray reopenRequest;

signals:
    // A later launch asked this instance to bring its windows back.
    void reopenRequested();

private:
    bool notifyRunningInstance(int timeoutMs);
    bool clearSocketPath();
    Role listen();
    void acceptConnections();
    void readRequest(QLocalSocket *socket);

    QString m_socketPath;
    QLocalServer *m_server = nullptr;
};

#pragma once
// What the end-to-end tests share: the programs of this build, whether an
// agent already holds the fixed port, and the client's commands as the
// stand-in agent recorded them (--record, one JSON object a line).

#include <QFile>
#include <QJsonDocument>
#include <QJsonObject>
#include <QList>
#include <QString>
#include <QTcpSocket>

// A program of this build (bin/), by name.
inline QString binary(const QString &name)
{
    return qEnvironmentVariable("ZAN_BIN_DIR") + u'/' + name;
}

// True when something already listens on 127.0.0.1:7719.
inline bool agentListening()
{
    QTcpSocket probe;
    probe.connectToHost(QStringLiteral("127.0.0.1"), 7719);
    const bool up = probe.waitForConnected(200);
    probe.abort();
    return up;
}

// The client's commands that the stand-in agent recorded, in order.
inline QList<QJsonObject> recordedCommands(const QString &path)
{
    QList<QJsonObject> commands;
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly))
        return commands;
    for (const QByteArray &line : file.readAll().split('\n')) {
        const QJsonObject command =
            QJsonDocument::fromJson(line).object().value(QStringLiteral("line")).toObject();
        if (!command.isEmpty())
            commands.append(command);
    }
    return commands;
}

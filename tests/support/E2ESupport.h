#pragma once
// What the end-to-end tests share: the programs of this build, whether an
// agent already holds the fixed port, the stand-in agent's start and its
// demo network, and the client's commands as the stand-in agent recorded
// them (--record, one JSON object a line).

#include <QFile>
#include <QJsonDocument>
#include <QJsonObject>
#include <QList>
#include <QProcess>
#include <QStandardPaths>
#include <QString>
#include <QStringList>
#include <QTcpSocket>
#include <QTest>

// A program of this build (bin/), by name.
inline QString binary(const QString &name)
{
    return qEnvironmentVariable("ZAN_BIN_DIR") + u'/' + name;
}

// What a test on a display of its own needs and this machine lacks: the
// client and the stand-in agent of this build, then the tools by name. ""
// when nothing is missing.
inline QString missingForDisplayTest(const QStringList &tools)
{
    for (const QString &program : {QStringLiteral("zan-agent-sim"), QStringLiteral("zan-connect")}) {
        if (!QFile::exists(binary(program)))
            return binary(program);
    }
    for (const QString &tool : tools) {
        if (QStandardPaths::findExecutable(tool).isEmpty())
            return tool;
    }
    return {};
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

// Starts the stand-in agent with `arguments`, its log on this test's error
// output; true once it listens on the fixed port.
inline bool startStandInAgent(QProcess &agent, const QStringList &arguments)
{
    agent.setProcessChannelMode(QProcess::ForwardedErrorChannel);
    agent.start(binary(QStringLiteral("zan-agent-sim")), arguments);
    return agent.waitForStarted() && QTest::qWaitFor([] { return agentListening(); }, 10000);
}

// The stand-in agent's demo network (--dump-scenario), for a test to trim.
inline QJsonObject demoScenario()
{
    QProcess dump;
    dump.start(binary(QStringLiteral("zan-agent-sim")), {QStringLiteral("--dump-scenario")});
    dump.waitForFinished(10000);
    return QJsonDocument::fromJson(dump.readAllStandardOutput()).object();
}

// Writes `scenario` to `path`; true when all of it was written.
inline bool writeScenario(const QString &path, const QJsonObject &scenario)
{
    QFile file(path);
    const QByteArray json = QJsonDocument(scenario).toJson();
    return file.open(QIODevice::WriteOnly) && file.write(json) == json.size();
}

// The client's commands that the stand-in agent recorded, in order.
inline QList<QJsonObject> recordedCommands(const QString &path)
{
    QList<QJsonObject> commands;
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly))
        return commands;
    for (const QByteArray &line : file.readAll().split('\n')) {
        const QJsonObject command = QJsonDocument::fromJson(line).object().value(QStringLiteral("line")).toObject();
        if (!command.isEmpty())
            commands.append(command);
    }
    return commands;
}

// The zan-agent-sim program itself: options, standard input, signals, record.

#include "SimClient.h"

#include <QFile>
#include <QJsonArray>
#include <QJsonDocument>
#include <QProcess>
#include <QRegularExpression>
#include <QTemporaryDir>
#include <QTest>

#include <csignal>

using namespace Qt::StringLiterals;

namespace {

// Runs the built simulator as a child process and checks it only from outside: over a client's
// link, standard input, signals, exit codes, standard error and the files it reads or writes. The
// serving tests first call startSim, which launches the program and learns its port from the log,
// then connect a SimClient to that port. They end the program with a signal or a control line and
// look at how it exited. Each test owns its process and port, so none depends on another having
// run.
QString simProgram()
{
    // An unset variable and an empty one both fall back to the directory compiled in.
    const QString dir = qEnvironmentVariable("ZAN_BIN_DIR");
    return (dir.isEmpty() ? QStringLiteral(ZAN_AGENT_SIM_BIN_DIR) : dir) + u"/zan-agent-sim"_s;
}

// Starts the program on a free port and reads the port from its log.
bool startSim(QProcess &process, const QStringList &extra, quint16 *port, QByteArray *log)
{
    process.setProgram(simProgram());
    // Port 0 lets the system pick a free port, so runs side by side do not collide. The caller's
    // options follow the common ones.
    process.setArguments(QStringList{u"--port"_s, u"0"_s, u"--speed"_s, u"20"_s} + extra);
    process.start();
    if (!process.waitForStarted(5000))
        return false;
    static const QRegularExpression listening(u"listening on 127\\.0\\.0\\.1:(\\d+)"_s);
    QDeadlineTimer deadline(10000);
    while (!deadline.hasExpired()) {
        // The result is not needed: this only paces the loop, and the next line takes whatever
        // standard error holds by then.
        process.waitForReadyRead(50);
        log->append(process.readAllStandardError());
        const QRegularExpressionMatch match = listening.match(QString::fromUtf8(*log));
        if (match.hasMatch()) {
            *port = quint16(match.captured(1).toUInt());
            // toUInt() gives 0 for text it cannot convert, so 0 counts as a failed start.
            return *port != 0;
        }
        // A program that has ended will log no port, so give up now instead of waiting out the 10
        // seconds.
        if (process.state() == QProcess::NotRunning)
            return false;
    }
    return false;
}

// Call this only while the process runs: processId() is 0 otherwise, and kill() with 0 signals the
// caller's own process group.
bool stopWithSignal(QProcess &process, int signal)
{
    ::kill(pid_t(process.processId()), signal);
    return process.waitForFinished(5000);
}

}  // namespace

class TestAgentSimBinary : public QObject
{
    Q_OBJECT

private slots:
    void servesControlsRecordsAndStopsOnSigterm()
    {
        // Declared before the process, so it is destroyed after it and the record's folder
        // outlasts the program.
        QTemporaryDir dir;
        QVERIFY(dir.isValid());
        const QString record = dir.filePath(u"client.jsonl"_s);
        QProcess process;
        quint16 port = 0;
        QByteArray log;
        QVERIFY2(startSim(process, {u"--record"_s, record}, &port, &log), log.constData());

        SimClient client;
        QVERIFY(client.connectTo(port));
        client.sendLine("v1:JSON");
        const auto greeting = client.waitForName(u"model-change"_s);
        QVERIFY(greeting);
        QCOMPARE(greeting->value(u"details"_s).toObject().value(u"zans"_s).toObject().size(), 3);
        client.command(u"get-model"_s);
        // The greeting was a model-change as well, so the match also asks for "response" to tell
        // the answer from it.
        QVERIFY(client.waitFor(SimClient::named(u"response"_s, u"model-change"_s)));

        // Control commands on standard input.
        process.write("network off\n");
        // A control line's effect is observed on the client's link, as a message carrying the new
        // network status.
        const auto off = client.waitFor([](const QJsonObject &m) {
            return m.value(u"details"_s).toObject().value(u"global"_s).toObject().value(u"network_status"_s)
                   == u"off"_s;
        });
        QVERIFY(off);
        // The same channel also takes JSON. The hex escape ends at the s, which is no hex digit,
        // so the peer is "Anna's iMac"; the client is then told its address, not its name.
        process.write("{\"cmd\":\"ring\",\"peer\":\"Anna\x27s iMac\"}\n");
        QVERIFY(client.waitFor([](const QJsonObject &m) {
            const QJsonObject details = m.value(u"details"_s).toObject();
            return m.value(u"name"_s).toString() == u"service"_s && details.value(u"command"_s).toString() == u"call"_s
                   && details.value(u"address"_s).toString() == u"10.20.0.11"_s;
        }));

        QVERIFY(stopWithSignal(process, SIGTERM));
        // A process killed by an unhandled SIGTERM would report CrashExit, so this shows that the
        // program caught the signal.
        QCOMPARE(process.exitStatus(), QProcess::NormalExit);
        QCOMPARE(process.exitCode(), 0);
        // startSim stopped reading once it had the port; this fetches what was written since.
        log.append(process.readAllStandardError());
        QVERIFY(log.contains("stopped"));

        QFile file(record);
        QVERIFY(file.open(QIODevice::ReadOnly));
        // Without trimmed() the last newline would add an empty third entry. Two lines also show
        // that the control commands from standard input are not recorded.
        const QList<QByteArray> lines = file.readAll().trimmed().split('\n');
        QCOMPARE(lines.size(), 2);
        // A line that is not JSON is recorded as a string under "text", a command as an object
        // under "line".
        QCOMPARE(QJsonDocument::fromJson(lines.at(0)).object().value(u"text"_s).toString(), u"v1:JSON"_s);
        const QJsonObject command = QJsonDocument::fromJson(lines.at(1)).object().value(u"line"_s).toObject();
        QCOMPARE(command.value(u"name"_s).toString(), u"get-model"_s);
        QCOMPARE(command.value(u"id"_s).toString(), u"100"_s);
    }

    void keepsServingWithoutStandardInputAndStopsOnSigint()
    {
        QProcess process;
        // The null device gives end of file at the first read, which must not be taken for a quit.
        process.setStandardInputFile(QProcess::nullDevice());
        quint16 port = 0;
        QByteArray log;
        QVERIFY2(startSim(process, {}, &port, &log), log.constData());
        QTest::qWait(100);  // standard input has ended by now
        SimClient client;
        QVERIFY(client.connectTo(port));
        client.sendLine("v1:JSON");
        client.command(u"version"_s);
        QVERIFY(client.waitForName(u"version"_s));
        QVERIFY(stopWithSignal(process, SIGINT));
        QCOMPARE(process.exitStatus(), QProcess::NormalExit);
        QCOMPARE(process.exitCode(), 0);
    }

    void quitOnTheControlChannelEndsTheProgram()
    {
        QProcess process;
        quint16 port = 0;
        QByteArray log;
        QVERIFY2(startSim(process, {}, &port, &log), log.constData());
        process.write("quit\n");
        QVERIFY(process.waitForFinished(5000));
        QCOMPARE(process.exitCode(), 0);
    }

    // Each row holds the arguments and a fragment that the error output must contain.
    void badOptionsAndScenariosAreRefused_data()
    {
        QTest::addColumn<QStringList>("arguments");
        QTest::addColumn<QByteArray>("message");
        QTest::newRow("port") << QStringList{u"--port"_s, u"99999"_s} << QByteArray("--port");
        // Port 0 is valid, so the refusal can only come from the notes port.
        QTest::newRow("notes port") << QStringList{u"--port"_s, u"0"_s, u"--notes-port"_s, u"-1"_s}
                                    << QByteArray("--notes-port");
        QTest::newRow("speed") << QStringList{u"--speed"_s, u"0"_s} << QByteArray("--speed");
        QTest::newRow("missing scenario")
            << QStringList{u"--scenario"_s, u"/no/such/scenario.json"_s} << QByteArray("cannot read");
        QTest::newRow("host") << QStringList{u"--port"_s, u"0"_s, u"--host"_s, u"not-an-address"_s}
                              << QByteArray("not an address");
    }

    void badOptionsAndScenariosAreRefused()
    {
        QFETCH(QStringList, arguments);
        QFETCH(QByteArray, message);
        QProcess process;
        process.start(simProgram(), arguments);
        // A program that accepted the options would go on serving and fail here after 5 seconds.
        QVERIFY(process.waitForFinished(5000));
        QVERIFY(process.exitCode() != 0);
        QVERIFY2(process.readAllStandardError().contains(message), message.constData());
    }

    void dumpedScenarioLoadsBack()
    {
        QTemporaryDir dir;
        QVERIFY(dir.isValid());
        QProcess dump;
        dump.start(simProgram(), {u"--dump-scenario"_s});
        QVERIFY(dump.waitForFinished(5000));
        const QByteArray json = dump.readAllStandardOutput();
        const QJsonObject scenario = QJsonDocument::fromJson(json).object();
        // Output that does not parse gives an empty object, so this fails on bad JSON too.
        QCOMPARE(scenario.value(u"brokers"_s).toObject().size(), 2);

        // Change it a little and serve the result.
        QJsonObject global = scenario.value(u"global"_s).toObject();
        // value() returned a copy, so the changed object has to be inserted into the scenario
        // again.
        global.insert(u"machineName"_s, u"edited-machine"_s);
        QJsonObject edited = scenario;
        edited.insert(u"global"_s, global);
        QFile file(dir.filePath(u"edited.json"_s));
        QVERIFY(file.open(QIODevice::WriteOnly));
        file.write(QJsonDocument(edited).toJson());
        // Closing flushes the text before the program opens the file.
        file.close();
        QProcess process;
        quint16 port = 0;
        QByteArray log;
        QVERIFY2(startSim(process, {u"--scenario"_s, file.fileName()}, &port, &log), log.constData());
        SimClient client;
        QVERIFY(client.connectTo(port));
        client.sendLine("v1:JSON");
        const auto greeting = client.waitForName(u"model-change"_s);
        QVERIFY(greeting);
        QCOMPARE(
            greeting->value(u"details"_s).toObject().value(u"global"_s).toObject().value(u"machineName"_s).toString(),
            u"edited-machine"_s);
        QVERIFY(stopWithSignal(process, SIGTERM));
    }
};

// No window is used, so a QCoreApplication is enough and no display is needed.
QTEST_GUILESS_MAIN(TestAgentSimBinary)
#include "test_agent_sim_binary.moc"

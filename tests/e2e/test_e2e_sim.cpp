// The real zan-connect against the real stand-in agent on port 7719: the
// demo network arrives and is merged, the version is asked for, a broker at
// the minimum-version error brings a version request at once, and a dropped
// connection is made again.

#include "E2ESupport.h"
#include "ProcessControl.h"

#include <QCoreApplication>
#include <QDateTime>
#include <QElapsedTimer>
#include <QFile>
#include <QJsonDocument>
#include <QJsonObject>
#include <QProcess>
#include <QStandardPaths>
#include <QTcpSocket>
#include <QTemporaryDir>
#include <QTest>

#include <algorithm>
#include <csignal>
#include <memory>

using namespace Qt::StringLiterals;

namespace {

QString clientLog()
{
    QFile file(QStandardPaths::writableLocation(QStandardPaths::GenericDataLocation)
               + u"/ZAN Connect/ZAN Connect.log"_s);
    return file.open(QIODevice::ReadOnly) ? QString::fromUtf8(file.readAll()) : QString();
}

struct Recorded
{
    int connection = 0;
    QString handshake;
    QJsonObject command;
    QDateTime time;
};

// What the agent recorded of the client, line by line.
QList<Recorded> recorded(const QString &path)
{
    QList<Recorded> result;
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly))
        return result;
    for (const QByteArray &line : file.readAll().split('\n')) {
        const QJsonObject entry = QJsonDocument::fromJson(line).object();
        if (entry.isEmpty())
            continue;
        result.append({entry.value(u"connection"_s).toInt(), entry.value(u"text"_s).toString(),
                       entry.value(u"line"_s).toObject(),
                       QDateTime::fromString(entry.value(u"time"_s).toString(), Qt::ISODateWithMs)});
    }
    return result;
}

int countCommands(const QList<Recorded> &lines, const QString &name)
{
    int n = 0;
    for (const Recorded &r : lines)
        n += r.command.value(u"name"_s).toString() == name ? 1 : 0;
    return n;
}

} // namespace

class TestE2ESim : public QObject
{
    Q_OBJECT
private slots:
    void initTestCase();
    void cleanup();
    void walksTheDemoNetwork();

private:
    void control(const char *line);

    QTemporaryDir m_dir;
    QProcess m_agent;
    QProcess m_app;
};

void TestE2ESim::initTestCase()
{
    QCoreApplication::setApplicationName(u"ZAN Connect"_s);
    QVERIFY(QFile::exists(binary(u"zan-agent-sim"_s)));
    QVERIFY(QFile::exists(binary(u"zan-connect"_s)));
    QVERIFY2(!agentListening(), "port 7719 is taken");
}

void TestE2ESim::cleanup()
{
    stopProcess(m_app);
    stopProcess(m_agent);
}

void TestE2ESim::control(const char *line)
{
    m_agent.write(QByteArray(line) + '\n');
    QVERIFY(m_agent.waitForBytesWritten(2000));
}

void TestE2ESim::walksTheDemoNetwork()
{
    const QString record = m_dir.filePath(u"client.jsonl"_s);
    QVERIFY(startStandInAgent(m_agent, {u"--speed"_s, u"20"_s, u"--record"_s, record}));

    QProcessEnvironment environment = QProcessEnvironment::systemEnvironment();
    environment.insert(u"QT_QPA_PLATFORM"_s, u"offscreen"_s);
    m_app.setProcessEnvironment(environment);
    m_app.setProcessChannelMode(QProcess::MergedChannels);
    m_app.start(binary(u"zan-connect"_s), {});
    QVERIFY(m_app.waitForStarted());

    // The demo network is merged: every ZAN and peer is added once.
    QTRY_VERIFY_WITH_TIMEOUT(clientLog().contains(u"Model adding ZAN z-lab"_s), 15000);
    const QString log = clientLog();
    for (const QString &zan : {u"z-studio"_s, u"z-home"_s, u"z-lab"_s})
        QCOMPARE(log.count(u"Model adding ZAN "_s + zan + u'\n'), 1);
    QVERIFY(log.count(u"Model adding peer "_s) >= 10);
    QVERIFY(log.contains(u"missing peers []"_s));

    // The handshake came first; the version request 3 s after connecting.
    QTRY_VERIFY_WITH_TIMEOUT(countCommands(recorded(record), u"version"_s) == 1, 10000);
    QList<Recorded> lines = recorded(record);
    QCOMPARE(lines.first().handshake, u"v1:JSON"_s);
    const auto version = std::find_if(lines.cbegin(), lines.cend(), [](const Recorded &r) {
        return r.command.value(u"name"_s).toString() == u"version"_s;
    });
    QVERIFY(version != lines.cend());
    QVERIFY(lines.first().time.isValid() && version->time.isValid());
    // Loose bounds: the machine may be busy, but the request waits for its 3 s.
    const qint64 versionAfter = lines.first().time.msecsTo(version->time);
    QVERIFY2(versionAfter >= 2500 && versionAfter < 20000, qPrintable(QString::number(versionAfter)));

    // A broker below the minimum version brings a request at once, not 300 s later.
    control("broker-error b-fra 7");
    QTRY_VERIFY_WITH_TIMEOUT(countCommands(recorded(record), u"version"_s) >= 2, 5000);

    // A dropped connection is made again two seconds later, handshake first.
    const int first = lines.first().connection;
    const auto laterConnection = [&] {
        for (const Recorded &r : recorded(record)) {
            if (r.connection > first)
                return r;
        }
        return Recorded{};
    };
    QElapsedTimer sinceDrop;
    sinceDrop.start();
    control("drop");
    QTRY_VERIFY_WITH_TIMEOUT(laterConnection().connection > first, 10000);
    QVERIFY(sinceDrop.elapsed() >= 1500);
    QCOMPARE(laterConnection().handshake, u"v1:JSON"_s);

    // SIGTERM ends the client cleanly and switches nothing off.
    ::kill(pid_t(m_app.processId()), SIGTERM);
    QVERIFY(m_app.waitForFinished(10000));
    QCOMPARE(m_app.exitStatus(), QProcess::NormalExit);
    QCOMPARE(m_app.exitCode(), 0);
    QCOMPARE(countCommands(recorded(record), u"set-power"_s), 0);
}

QTEST_GUILESS_MAIN(TestE2ESim)
#include "test_e2e_sim.moc"

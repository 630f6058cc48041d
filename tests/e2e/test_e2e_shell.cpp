// The real zan-connect binary against a scripted agent on 127.0.0.1:7719:
// the handshake, the version request and its installation identifier, the
// reconnects, the log file, the hand-over of a second launch, and a clean
// end on SIGTERM and SIGINT.

#include "FakeAgent.h"
#include "ProcessControl.h"

#include <QDir>
#include <QElapsedTimer>
#include <QFile>
#include <QProcess>
#include <QSettings>
#include <QStandardPaths>
#include <QTest>

#include <csignal>
#include <memory>

using namespace Qt::StringLiterals;

namespace {

constexpr quint16 agentPort = 7719;
constexpr int startTimeoutMs = 15000;

QString binary()
{
    // ZAN_BIN_DIR comes from whoever runs the test. initTestCase() checks that the resulting path
    // exists and prints it if not.
    return qEnvironmentVariable("ZAN_BIN_DIR") + u"/zan-connect"_s;
}

QString logFilePath()
{
    // GenericDataLocation holds no organization or application name, so the folder is spelled out
    // here and the names set in initTestCase() do not change the path.
    return QStandardPaths::writableLocation(QStandardPaths::GenericDataLocation) + u"/ZAN Connect/ZAN Connect.log"_s;
}

// The log's texts, without their time stamps.
QStringList logTexts()
{
    QFile file(logFilePath());
    // Before the first launch there may be no log. An empty list then makes every count start at
    // 0.
    if (!file.open(QIODevice::ReadOnly))
        return {};
    QStringList texts;
    const QList<QByteArray> lines = file.readAll().split('\n');
    for (const QByteArray &line : lines) {
        // Cuts at the first "] ", so later brackets in a text are kept. In "[10:15] PeerClient::
        // connect" end is 6 and the text starts at 8. Lines without a leading stamp, such as the
        // empty piece after the last newline, are skipped.
        const qsizetype end = line.indexOf("] ");
        if (line.startsWith('[') && end > 0)
            texts << QString::fromUtf8(line.mid(end + 2));
    }
    return texts;
}

QStringList commandNames(const FakeAgent &agent)
{
    QStringList names;
    for (const QJsonObject &command : agent.commands())
        names << command.value(u"name"_s).toString();
    return names;
}

// The test's own HOME and XDG folders, and no display.
QProcessEnvironment appEnvironment()
{
    // The child inherits the test's own environment. The log path and the QSettings read here
    // match the application's only because both processes see the same folders.
    QProcessEnvironment environment = QProcessEnvironment::systemEnvironment();
    environment.insert(u"QT_QPA_PLATFORM"_s, u"offscreen"_s);
    return environment;
}

std::unique_ptr<QProcess> launch()
{
    auto process = std::make_unique<QProcess>();
    process->setProgram(binary());
    process->setProcessEnvironment(appEnvironment());
    // Error output joins standard output, so that the single readAll() in cleanup() shows both.
    process->setProcessChannelMode(QProcess::MergedChannels);
    process->start();
    return process;
}

} // namespace

// Each test gets a new agent, listening before the application is launched, and starts the
// application itself through startConnected(). The log file and the settings are not reset between
// tests, so tests count log lines before and after, or look for the last occurrence, rather than
// expect an empty log.
class TestE2EShell : public QObject
{
    Q_OBJECT

private slots:
    void initTestCase();
    void init();
    void cleanup();

    void handshakeThenVersionWithTheAppID();
    void sameAppIDAfterARestart();
    void reconnectsAfterTheAgentGoesAndComesBack();
    void logFileHasTheBannerAndHeader();
    void secondLaunchHandsOver();
    void endsCleanlyOnSignal_data();
    void endsCleanlyOnSignal();

private:
    // Starts the application and waits for its handshake.
    void startConnected();
    QString versionIdSeen();

    std::unique_ptr<FakeAgent> m_agent;
    std::unique_ptr<QProcess> m_app;
};

void TestE2EShell::initTestCase()
{
    // A default QSettings finds its file by these two names. They have to match the application's,
    // or the appID read and removed here would be another one.
    QCoreApplication::setApplicationName(u"ZAN Connect"_s);
    QCoreApplication::setOrganizationName(u"ZAN Connect"_s);
    QVERIFY2(QFile::exists(binary()), qPrintable(binary()));
}

void TestE2EShell::init()
{
    m_agent = std::make_unique<FakeAgent>();
    QVERIFY2(m_agent->listen(agentPort), "port 7719 is taken");
}

void TestE2EShell::cleanup()
{
    if (m_app) {
        // The process is stopped first, so that the output read for a failed test includes its
        // last lines.
        stopProcess(*m_app);
        if (QTest::currentTestFailed())
            qWarning().noquote() << "application output:\n" << QString::fromUtf8(m_app->readAll());
    }
    m_app.reset();
    // The agent goes after the application and gives up the port, which the next init() listens on
    // again.
    m_agent.reset();
}

void TestE2EShell::startConnected()
{
    m_app = launch();
    QVERIFY(m_app->waitForStarted());
    QVERIFY(m_agent->waitForConnection(startTimeoutMs));
    QVERIFY(m_agent->waitForLines(1));
    QCOMPARE(m_agent->lines().first(), QByteArray("v1:JSON"));
}

QString TestE2EShell::versionIdSeen()
{
    // The wait runs the event loop, which the agent in this process needs to take in data. A
    // timeout gives an empty string, which callers check for.
    if (!QTest::qWaitFor([this] { return commandNames(*m_agent).contains(u"version"_s); }, 10000))
        return {};
    for (const QJsonObject &command : m_agent->commands()) {
        if (command.value(u"name"_s).toString() == u"version")
            return command.value(u"id"_s).toString();
    }
    return {};
}

void TestE2EShell::handshakeThenVersionWithTheAppID()
{
    // With no stored ID the application has to make one, and the last check then shows that it was
    // also saved.
    QSettings().remove(u"appID"_s);
    startConnected();
    QElapsedTimer sinceHandshake;
    // The clock starts only once the handshake has been seen here, a little after it was sent. The
    // expected 3100 ms can therefore measure shorter, and the lower bound of 2900 allows for that.
    sinceHandshake.start();

    const QString id = versionIdSeen();
    const qint64 delay = sinceHandshake.elapsed();
    QVERIFY2(!id.isEmpty(), "no version request");
    // 100 ms to "clientconnected", then 3 s.
    QVERIFY2(delay >= 2900 && delay < 6000, qPrintable(QString::number(delay)));
    // Nothing asks for the model: "version" is the first command.
    QCOMPARE(commandNames(*m_agent), QStringList{u"version"_s});
    QCOMPARE(id.size(), 36);
    QCOMPARE(id, QSettings().value(u"appID"_s).toString());
}

void TestE2EShell::sameAppIDAfterARestart()
{
    startConnected();
    const QString first = versionIdSeen();
    QVERIFY(!first.isEmpty());
    // The first process must be gone before the next launch; otherwise that launch would hand over
    // to it and never connect.
    stopProcess(*m_app);
    QCOMPARE(m_app->exitCode(), 0);

    startConnected();
    QCOMPARE(versionIdSeen(), first);
}

void TestE2EShell::reconnectsAfterTheAgentGoesAndComesBack()
{
    const QString retryLine = u"App:: Peer Disconnected. Try connect in 2s"_s;
    const qsizetype retriesBefore = logTexts().count(retryLine);
    startConnected();

    // The agent drops the connection: the next attempt follows 2 s later,
    // with the handshake first.
    QElapsedTimer since;
    // Started before the drop, so that the whole 2 s pause is measured. The bound of 1800 ms
    // leaves 200 ms for timer tolerance.
    since.start();
    m_agent->dropClient();
    QVERIFY(m_agent->waitForConnection(8000));
    const qint64 afterDrop = since.elapsed();
    QVERIFY2(afterDrop >= 1800 && afterDrop < 5000, qPrintable(QString::number(afterDrop)));
    QVERIFY(m_agent->waitForLines(1));
    QCOMPARE(m_agent->lines().first(), QByteArray("v1:JSON"));

    // The agent goes away for a while; the attempts go on every 2 s, and
    // the first one after its return gets through.
    m_agent->close();
    // Attempts at about 2 s and 4 s fall into this wait and find no listener. Together with the
    // losses from dropClient() and close(), that leaves room above the 3 new retry lines asked for
    // at the end.
    QTest::qWait(5000);
    QVERIFY(m_agent->listen(agentPort));
    since.restart();
    QVERIFY(m_agent->waitForConnection(8000));
    // The next attempt is due at most 2 s after the agent's return; the rest is slack.
    QVERIFY2(since.elapsed() < 3500, qPrintable(QString::number(since.elapsed())));
    QVERIFY(m_agent->waitForLines(1));
    QCOMPARE(m_agent->lines().first(), QByteArray("v1:JSON"));

    // The drop, then at least one refused attempt while the agent was away.
    QVERIFY(logTexts().count(retryLine) >= retriesBefore + 3);
}

void TestE2EShell::logFileHasTheBannerAndHeader()
{
    startConnected();
    QVERIFY(QTest::qWaitFor([] { return logTexts().contains(u"PeerClient:: connect"_s); }, 5000));
    const QStringList log = logTexts();
    // The last banner belongs to this launch, as earlier launches may have left theirs. The checks
    // below read the lines around it by their distance from it.
    const qsizetype start = log.lastIndexOf(u"---------- ZAN Connect Start ------------"_s);
    // Fails for a missing banner (-1) and for one with no line before it, since start - 1 is read
    // next.
    QVERIFY(start >= 1);
    // As wide as the title line between the rules: 10 hyphens, 19 characters of text and blanks,
    // 12 hyphens.
    const QString hyphens(41, u'-');
    const QString equals(21, u'=');
    QCOMPARE(log.value(start - 1), hyphens);
    QCOMPARE(log.value(start + 1), hyphens);
    QCOMPARE(log.value(start + 2), equals);
    QVERIFY(log.value(start + 3).startsWith(u"  ZAN Connect "_s));
    QVERIFY(log.value(start + 3).endsWith(u')'));
    QVERIFY(log.value(start + 4).startsWith(u"  OS: "_s));
    QCOMPARE(log.value(start + 5), equals);
}

void TestE2EShell::secondLaunchHandsOver()
{
    startConnected();
    const int reopensBefore = int(logTexts().count(u"App:: reopen, visible windows: true"_s));

    QElapsedTimer since;
    since.start();
    // Kept apart from m_app, which stays the first process and is the one cleanup() stops.
    QProcess second;
    second.setProgram(binary());
    second.setProcessEnvironment(appEnvironment());
    second.start();
    QVERIFY(second.waitForFinished(5000));
    QVERIFY2(since.elapsed() < 3000, qPrintable(QString::number(since.elapsed())));
    QCOMPARE(second.exitStatus(), QProcess::NormalExit);
    QCOMPARE(second.exitCode(), 0);

    // This wait also runs the event loop, so a connection made by the second launch would be
    // noticed before connectionCount() is read.
    QVERIFY(
        QTest::qWaitFor([&] { return logTexts().count(u"App:: reopen, visible windows: true"_s) == reopensBefore + 1; },
                        5000));
    // The second launch never reached the agent; the first is still there.
    QCOMPARE(m_agent->connectionCount(), 1);
    QCOMPARE(m_app->state(), QProcess::Running);
}

void TestE2EShell::endsCleanlyOnSignal_data()
{
    QTest::addColumn<int>("signalNumber");
    QTest::newRow("SIGTERM") << SIGTERM;
    QTest::newRow("SIGINT") << SIGINT;
}

void TestE2EShell::endsCleanlyOnSignal()
{
    QFETCH(int, signalNumber);
    const QString closedLine = u"PeerClient:: Disconnect"_s;
    // Counted before the launch, so that exactly one more line at the end belongs to this run.
    const qsizetype closedBefore = logTexts().count(closedLine);
    startConnected();
    // Connected for good: "version" went out.
    QVERIFY(!versionIdSeen().isEmpty());

    ::kill(pid_t(m_app->processId()), signalNumber);
    QVERIFY(m_app->waitForFinished(8000));
    QCOMPARE(m_app->exitStatus(), QProcess::NormalExit);
    QCOMPARE(m_app->exitCode(), 0);
    // Once the link is down, whatever was sent on the way out has arrived, and the search for
    // "set-power" covers it.
    QVERIFY(m_agent->waitForDisconnect());
    QVERIFY(!commandNames(*m_agent).contains(u"set-power"_s));
    // Through the normal end: the link closed itself.
    QCOMPARE(logTexts().count(closedLine), closedBefore + 1);
}

QTEST_GUILESS_MAIN(TestE2EShell)
#include "test_e2e_shell.moc"

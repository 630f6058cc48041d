// The real zan-connect in a real X display (Xvfb) against the stand-in agent
// on port 7719, driven with the keyboard as a person would: Ctrl+N opens the
// join screen with the link field focused; a link typed with blanks around
// it and Return send one "invite" with the trimmed link; the join row shows
// and then the new ZAN; a link that fails with the certificate code raises
// the alert, whose Join sends "clear-invite" and then "invite" with the
// agent's errorURL and "ignore-warning" "true".

#include "E2ESupport.h"
#include "ProcessControl.h"
#include "VirtualDisplay.h"

#include <QColor>
#include <QDir>
#include <QElapsedTimer>
#include <QFile>
#include <QImage>
#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QProcess>
#include <QStandardPaths>
#include <QTcpSocket>
#include <QTemporaryDir>
#include <QTest>

using namespace Qt::StringLiterals;

namespace {

QList<QJsonObject> named(const QList<QJsonObject> &commands, const QStringList &names)
{
    QList<QJsonObject> result;
    for (const QJsonObject &command : commands) {
        if (names.contains(command.value(u"name"_s).toString()))
            result.append(command);
    }
    return result;
}

// The demo network without ZANs or peers: Home starts at the welcome view.
QJsonObject emptyScenario()
{
    QJsonObject scenario = demoScenario();
    scenario.insert(u"zans"_s, QJsonObject());
    scenario.insert(u"peers"_s, QJsonObject());
    QJsonObject brokers = scenario.value(u"brokers"_s).toObject();
    for (auto it = brokers.begin(); it != brokers.end(); ++it) {
        QJsonObject broker = it.value().toObject();
        broker.insert(u"zans"_s, QJsonArray());
        it.value() = broker;
    }
    scenario.insert(u"brokers"_s, brokers);
    return scenario;
}

const QColor joiningRow(220, 231, 241);      // a join in progress
const QColor connectedZan(0x2e, 0xaa, 0x4f); // a connected ZAN's status image

} // namespace

class TestE2EHome : public QObject
{
    Q_OBJECT
private slots:
    void initTestCase();
    void cleanupTestCase();
    void joinsWithThePastedLinkAndTheCertificateAlert();

private:
    QString x(const QStringList &arguments, bool *ok = nullptr) { return m_screen.run(arguments, ok); }
    bool waitForPixels(const QColor &colour, bool present, int timeoutMs);
    bool waitForCommands(const QStringList &names, int count, int timeoutMs);
    // A visible window with a name, other than the main window; "" for none.
    QString otherWindow(const QString &mainWindow);

    QTemporaryDir m_dir;
    VirtualDisplay m_screen{m_dir.path()};
    QProcess m_agent;
    QProcess m_app;
    QString m_record;
};

bool TestE2EHome::waitForPixels(const QColor &colour, bool present, int timeoutMs)
{
    QElapsedTimer timer;
    timer.start();
    while (timer.elapsed() < timeoutMs) {
        if ((pixelsOf(m_screen.grab(), colour) > 20) == present)
            return true;
        QTest::qWait(100);
    }
    return false;
}

bool TestE2EHome::waitForCommands(const QStringList &names, int count, int timeoutMs)
{
    return QTest::qWaitFor([&] { return named(recordedCommands(m_record), names).size() >= count; }, timeoutMs);
}

QString TestE2EHome::otherWindow(const QString &mainWindow)
{
    const QStringList windows = x({u"xdotool"_s, u"search"_s, u"--onlyvisible"_s, u"--name"_s, u"."_s}).split(u'\n');
    for (const QString &id : windows) {
        if (!id.isEmpty() && id != mainWindow && !x({u"xdotool"_s, u"getwindowname"_s, id}).isEmpty())
            return id;
    }
    return {};
}

void TestE2EHome::initTestCase()
{
    const QString missing = missingForDisplayTest({u"Xvfb"_s, u"xdotool"_s});
    QVERIFY2(missing.isEmpty(), qPrintable(missing + u" is needed"_s));
    QVERIFY2(!agentListening(), "port 7719 is taken");

    QVERIFY(m_screen.start());

    const QString scenario = m_dir.filePath(u"empty.json"_s);
    QVERIFY(writeScenario(scenario, emptyScenario()));
    m_record = m_dir.filePath(u"client.jsonl"_s);
    QVERIFY(startStandInAgent(m_agent, {u"--scenario"_s, scenario, u"--speed"_s, u"2"_s, u"--no-control"_s,
                                        u"--record"_s, m_record}));

    m_screen.startProgram(m_app, u"zan-connect"_s);
    QVERIFY(m_app.waitForStarted());
}

void TestE2EHome::cleanupTestCase()
{
    stopProcess(m_app);
    stopProcess(m_agent);
}

void TestE2EHome::joinsWithThePastedLinkAndTheCertificateAlert()
{
    bool ok = false;
    const QString window =
        x({u"xdotool"_s, u"search"_s, u"--sync"_s, u"--onlyvisible"_s, u"--name"_s, u"^ZAN Connect$"_s}, &ok);
    QVERIFY2(ok && !window.isEmpty(), "the main window did not show");
    const QString mainWindow = window.split(u'\n').first();
    // The model arrived: the welcome view, nothing listed yet.
    QVERIFY(waitForCommands({u"version"_s}, 1, 15000));
    QVERIFY(waitForPixels(connectedZan, false, 5000));

    x({u"xdotool"_s, u"windowfocus"_s, u"--sync"_s, mainWindow});
    x({u"xdotool"_s, u"key"_s, u"--clearmodifiers"_s, u"ctrl+n"_s});
    QTest::qWait(500);
    // The link field has the focus: what is typed now goes into it.
    x({u"xdotool"_s, u"type"_s, u"--delay"_s, u"5"_s, u"   https://garden.zan.example/join/abc   "_s});
    x({u"xdotool"_s, u"key"_s, u"Return"_s});

    // The join row, then the new ZAN in its place.
    QVERIFY2(waitForPixels(joiningRow, true, 5000), "no join row");
    QVERIFY2(waitForPixels(connectedZan, true, 10000), "the new ZAN did not show");
    QVERIFY(waitForPixels(joiningRow, false, 5000));
    QList<QJsonObject> invites = named(recordedCommands(m_record), {u"invite"_s});
    QCOMPARE(invites.size(), 1);
    QJsonObject details = invites.first().value(u"details"_s).toObject();
    // The agent records links without their secret part: what it got began
    // with the link itself, and it joined the ZAN the link names.
    QCOMPARE(details.value(u"url"_s).toString(), u"https://garden.zan.example\u2026"_s);
    QCOMPARE(details.value(u"ignore-warning"_s).toString(), u"false"_s);

    // A link that fails for its certificate: the alert, answered with Join.
    x({u"xdotool"_s, u"windowfocus"_s, u"--sync"_s, mainWindow});
    x({u"xdotool"_s, u"key"_s, u"--clearmodifiers"_s, u"ctrl+n"_s});
    QTest::qWait(500);
    x({u"xdotool"_s, u"type"_s, u"--delay"_s, u"5"_s, u"https://expired.zan.example/join/xyz"_s});
    x({u"xdotool"_s, u"key"_s, u"Return"_s});
    QString alert;
    QVERIFY2(QTest::qWaitFor(
                 [&] {
                     alert = otherWindow(mainWindow);
                     return !alert.isEmpty();
                 },
                 15000),
             "no alert");
    const QString title = x({u"xdotool"_s, u"getwindowname"_s, alert});
    QVERIFY2(title.contains(u"expired"_s, Qt::CaseInsensitive), qPrintable(title));
    QTest::qWait(300);
    x({u"xdotool"_s, u"windowfocus"_s, u"--sync"_s, alert});
    x({u"xdotool"_s, u"key"_s, u"Return"_s});

    QVERIFY(waitForCommands({u"invite"_s}, 3, 10000));
    const QList<QJsonObject> tail = named(recordedCommands(m_record), {u"invite"_s, u"clear-invite"_s}).mid(1);
    QCOMPARE(tail.size(), 3);
    QCOMPARE(tail[0].value(u"name"_s).toString(), u"invite"_s);
    QCOMPARE(tail[0].value(u"details"_s).toObject().value(u"ignore-warning"_s).toString(), u"false"_s);
    QCOMPARE(tail[1].value(u"name"_s).toString(), u"clear-invite"_s);
    QCOMPARE(tail[2].value(u"name"_s).toString(), u"invite"_s);
    details = tail[2].value(u"details"_s).toObject();
    QCOMPARE(details.value(u"url"_s).toString(), u"https://expired.zan.example\u2026"_s);
    QCOMPARE(details.value(u"ignore-warning"_s).toString(), u"true"_s);
    // The join anyway succeeds: a second ZAN, and no second alert.
    QVERIFY(waitForPixels(joiningRow, false, 10000));
    QTest::qWait(700);
    QCOMPARE(otherWindow(mainWindow), QString());
}

QTEST_GUILESS_MAIN(TestE2EHome)
#include "test_e2e_home.moc"

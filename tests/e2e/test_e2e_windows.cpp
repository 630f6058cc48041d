// The real zan-connect at scale 2 on a 1600 x 1000 virtual screen with a
// window manager (openbox), against the real stand-in agent: the main and
// the services window open wholly on the screen, title bars included, and
// the application's Quit shortcut reaches the quit check from a services
// window.

#include "E2ESupport.h"
#include "ProcessControl.h"
#include "VirtualDisplay.h"

#include <QCoreApplication>
#include <QProcess>
#include <QRect>
#include <QStandardPaths>
#include <QTemporaryDir>
#include <QTest>

using namespace Qt::StringLiterals;

namespace {

const QRect screenArea(0, 0, 1600, 1000);
const QString mainTitle = u"ZAN Connect"_s;
const QString servicesTitle = u"ZAN Connect - Services"_s;
const QString quitQuestion = u"Are you sure?"_s;

} // namespace

class TestE2EWindows : public QObject
{
    Q_OBJECT
private slots:
    void initTestCase();
    void cleanupTestCase();
    void mainWindowOpensOnTheScreen();
    void servicesWindowOpensOnTheScreen();
    void quitFromAServicesWindowAsksTheQuitCheck();

private:
    // A window with its frame (title bar and borders), on the screen.
    QRect framed(const QString &window) const;
    void pressKey(const QString &window, const char *key);

    QTemporaryDir m_dir;
    VirtualDisplay m_screen{m_dir.path()};
    QProcess m_agent;
    QProcess m_app;
    QString m_services;
};

void TestE2EWindows::initTestCase()
{
    QCoreApplication::setApplicationName(u"ZAN Connect"_s);
    const QString missing = missingForDisplayTest({u"Xvfb"_s, u"xdotool"_s, u"xwininfo"_s, u"openbox"_s});
    QVERIFY2(missing.isEmpty(), qPrintable(missing + u" is needed"_s));
    QVERIFY2(!agentListening(), "port 7719 is taken");

    QVERIFY(m_screen.start(u"1600x1000x24"_s));
    QVERIFY(m_screen.startWindowManager());
    QVERIFY(startStandInAgent(m_agent, {u"--speed"_s, u"20"_s}));

    QProcessEnvironment scaled;
    scaled.insert(u"QT_SCALE_FACTOR"_s, u"2"_s);
    m_screen.startProgram(m_app, u"zan-connect"_s, {}, scaled);
    QVERIFY(m_app.waitForStarted());
    QTRY_VERIFY_WITH_TIMEOUT(!m_screen.visibleWindows(mainTitle).isEmpty(), 15000);
    QTest::qWait(1500); // connected, the model in
}

void TestE2EWindows::cleanupTestCase()
{
    stopProcess(m_app);
    stopProcess(m_agent);
}

QRect TestE2EWindows::framed(const QString &window) const
{
    QRect rect;
    for (const QString &line : m_screen.run({u"xwininfo"_s, u"-frame"_s, u"-id"_s, window}).split(u'\n')) {
        const QString key = line.section(u':', 0, 0).trimmed();
        const int value = line.section(u':', 1).trimmed().toInt();
        if (key == u"Absolute upper-left X"_s)
            rect.moveLeft(value);
        else if (key == u"Absolute upper-left Y"_s)
            rect.moveTop(value);
        else if (key == u"Width"_s)
            rect.setWidth(value);
        else if (key == u"Height"_s)
            rect.setHeight(value);
    }
    return rect;
}

void TestE2EWindows::pressKey(const QString &window, const char *key)
{
    bool ok = false;
    m_screen.xdotool({u"windowactivate"_s, u"--sync"_s, window}, &ok);
    m_screen.xdotool({u"windowfocus"_s, u"--sync"_s, window, u"key"_s, QString::fromLatin1(key)}, &ok);
    QVERIFY(ok);
}

void TestE2EWindows::mainWindowOpensOnTheScreen()
{
    const QStringList windows = m_screen.visibleWindows(mainTitle);
    QCOMPARE(windows.size(), 1);
    const QRect client = m_screen.geometry(windows.first());
    const QRect frame = framed(windows.first()).united(client);
    qInfo() << "main window" << client << "framed" << frame;
    // Its default width (480 points, 960 pixels) fits: it keeps it.
    QCOMPARE(client.width(), 960);
    QVERIFY(client.height() >= 800); // its minimum at scale 2, and more
    // The title bar above the window, and the whole frame, on the screen.
    QVERIFY(frame.top() < client.top());
    QVERIFY2(screenArea.contains(frame), "the main window leaves the screen");
}

void TestE2EWindows::servicesWindowOpensOnTheScreen()
{
    // A call answered opens the peer's services window.
    const QStringList before = m_screen.visibleWindows(u"Incoming Chat Call"_s);
    m_agent.write("ring p-dee\n");
    QVERIFY(m_agent.waitForBytesWritten(2000));
    QString call;
    QVERIFY(QTest::qWaitFor(
        [&] {
            for (const QString &id : m_screen.visibleWindows(u"Incoming Chat Call"_s)) {
                if (!before.contains(id))
                    call = id;
            }
            return !call.isEmpty();
        },
        10000));
    pressKey(call, "Return");
    QVERIFY(QTest::qWaitFor([&] { return !m_screen.visibleWindows(servicesTitle).isEmpty(); }, 10000));
    m_services = m_screen.visibleWindows(servicesTitle).first();
    QTest::qWait(500);
    const QRect client = m_screen.geometry(m_services);
    const QRect frame = framed(m_services).united(client);
    qInfo() << "services window" << client << "framed" << frame;
    QCOMPARE(client.width(), 1520); // 760 points fit across
    QVERIFY(client.height() < 1120); // 560 points do not fit down
    QVERIFY(frame.top() < client.top());
    QVERIFY2(screenArea.contains(frame), "the services window leaves the screen");
}

void TestE2EWindows::quitFromAServicesWindowAsksTheQuitCheck()
{
    QVERIFY(!m_services.isEmpty());
    // ZANs are up and the power is on: the quit check asks first.
    pressKey(m_services, "ctrl+q");
    QString question;
    QVERIFY2(QTest::qWaitFor(
                 [&] {
                     const QStringList asked = m_screen.visibleWindows(quitQuestion);
                     question = asked.isEmpty() ? QString() : asked.first();
                     return !question.isEmpty();
                 },
                 10000),
             "Ctrl+Q in the services window did not reach the quit check");
    pressKey(question, "Escape");
    QTRY_VERIFY_WITH_TIMEOUT(m_screen.visibleWindows(quitQuestion).isEmpty(), 10000);
    QCOMPARE(m_app.state(), QProcess::Running);

    // Asked again and confirmed, the application ends.
    pressKey(m_services, "ctrl+q");
    QVERIFY(QTest::qWaitFor([&] { return !m_screen.visibleWindows(quitQuestion).isEmpty(); }, 10000));
    pressKey(m_screen.visibleWindows(quitQuestion).first(), "Return");
    QVERIFY(m_app.waitForFinished(15000));
    QCOMPARE(m_app.exitStatus(), QProcess::NormalExit);
}

QTEST_GUILESS_MAIN(TestE2EWindows)
#include "test_e2e_windows.moc"

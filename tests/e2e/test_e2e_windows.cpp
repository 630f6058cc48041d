// The real zan-connect under a window manager (openbox, fluxbox) on virtual
// screens at several scales, against the real stand-in agent: the main and
// the services window open wholly on the screen, frames and title bars
// included, while the application goes on handling the agent; and the
// application's Quit shortcut reaches the quit check from a services window.

#include "E2ESupport.h"
#include "ProcessControl.h"
#include "VirtualDisplay.h"

#include <QCoreApplication>
#include <QDir>
#include <QProcess>
#include <QRect>
#include <QSize>
#include <QTemporaryDir>
#include <QTest>

#include <algorithm>
#include <memory>

using namespace Qt::StringLiterals;

namespace {

const QString mainTitle = u"ZAN Connect"_s;
const QString servicesTitle = u"ZAN Connect - Services"_s;
const QString callTitle = u"Incoming Chat Call"_s;
const QString quitQuestion = u"Are you sure?"_s;

// A window's size at least `points` at `scale`, or nearly the work area's
// (its frame aside) where that is less.
bool largeEnough(int pixels, int points, qreal scale, int areaPixels)
{
    return pixels >= std::min(int(points * scale), areaPixels - 40);
}

QProcessEnvironment scaled(const QString &scale)
{
    QProcessEnvironment environment;
    environment.insert(u"QT_SCALE_FACTOR"_s, scale);
    return environment;
}

} // namespace

class TestE2EWindows : public QObject
{
    Q_OBJECT
private slots:
    void initTestCase();
    void cleanup();
    void windowsOpenWholeOnTheScreen_data();
    void windowsOpenWholeOnTheScreen();
    void quitFromAServicesWindowAsksTheQuitCheck();

private:
    // The screen, its window manager, the agent and the application scaled.
    void startSession(const QString &manager, const QSize &screen, const QString &scale);
    // Rings a call in from the peer: its alert, once it shows.
    QString ringIn(const QByteArray &peer);
    // Rings a call in and answers it: its services window.
    QString openServicesWindow();
    void pressKey(const QString &window, const char *key);
    bool versionAsked() const;
    // The main window, among the application's windows of its title (a tray
    // icon in the window manager's panel has that title too).
    QString mainWindow() const;

    QTemporaryDir m_dir;
    std::unique_ptr<VirtualDisplay> m_screen;
    QProcess m_agent;
    QProcess m_app;
    int m_session = 0;
};

void TestE2EWindows::initTestCase()
{
    QCoreApplication::setApplicationName(u"ZAN Connect"_s);
    const QString missing = missingForDisplayTest(
        {u"Xvfb"_s, u"xdotool"_s, u"xwininfo"_s, u"xprop"_s, u"openbox"_s, u"fluxbox"_s});
    QVERIFY2(missing.isEmpty(), qPrintable(missing + u" is needed"_s));
    QVERIFY2(!agentListening(), "port 7719 is taken");
}

void TestE2EWindows::cleanup()
{
    stopProcess(m_app);
    stopProcess(m_agent);
    m_screen.reset();
}

void TestE2EWindows::startSession(const QString &manager, const QSize &screen, const QString &scale)
{
    const QString work = m_dir.path() + u"/session-"_s + QString::number(++m_session);
    QVERIFY(QDir().mkpath(work));
    m_screen = std::make_unique<VirtualDisplay>(work);
    QVERIFY(m_screen->start(u"%1x%2x24"_s.arg(screen.width()).arg(screen.height())));
    QVERIFY2(m_screen->startWindowManager(manager), qPrintable(manager + u" did not start"_s));
    QVERIFY(startStandInAgent(m_agent, {u"--speed"_s, u"20"_s, u"--record"_s, work + u"/client.jsonl"_s}));

    m_screen->startProgram(m_app, u"zan-connect"_s, {}, scaled(scale));
    QVERIFY(m_app.waitForStarted());
    QTRY_VERIFY_WITH_TIMEOUT(!m_screen->visibleWindows(mainTitle).isEmpty(), 15000);
}

bool TestE2EWindows::versionAsked() const
{
    const QList<QJsonObject> commands = recordedCommands(m_dir.path() + u"/session-"_s + QString::number(m_session)
                                                         + u"/client.jsonl"_s);
    return std::any_of(commands.cbegin(), commands.cend(),
                       [](const QJsonObject &command) { return command.value(u"name"_s) == u"version"_s; });
}

QString TestE2EWindows::mainWindow() const
{
    QString largest;
    int largestArea = 0;
    for (const QString &id : m_screen->visibleWindows(mainTitle)) {
        const QSize size = m_screen->absoluteGeometry(id).size();
        if (size.width() * size.height() > largestArea) {
            largest = id;
            largestArea = size.width() * size.height();
        }
    }
    return largestArea > 100 * 100 ? largest : QString();
}

QString TestE2EWindows::ringIn(const QByteArray &peer)
{
    const QStringList before = m_screen->visibleWindows(callTitle);
    m_agent.write("ring " + peer + '\n');
    m_agent.waitForBytesWritten(2000);
    QString call;
    (void)QTest::qWaitFor(
        [&] {
            for (const QString &id : m_screen->visibleWindows(callTitle)) {
                if (!before.contains(id))
                    call = id;
            }
            return !call.isEmpty();
        },
        10000);
    return call;
}

QString TestE2EWindows::openServicesWindow()
{
    const QString call = ringIn("p-dee");
    if (call.isEmpty())
        return {};
    pressKey(call, "Return");
    if (!QTest::qWaitFor([&] { return !m_screen->visibleWindows(servicesTitle).isEmpty(); }, 10000))
        return {};
    QTest::qWait(500); // placed once mapped
    return m_screen->visibleWindows(servicesTitle).first();
}

void TestE2EWindows::pressKey(const QString &window, const char *key)
{
    bool ok = false;
    m_screen->xdotool({u"windowactivate"_s, u"--sync"_s, window}, &ok);
    m_screen->xdotool({u"windowfocus"_s, u"--sync"_s, window, u"key"_s, QString::fromLatin1(key)}, &ok);
    QVERIFY(ok);
}

void TestE2EWindows::windowsOpenWholeOnTheScreen_data()
{
    QTest::addColumn<QString>("manager");
    QTest::addColumn<QSize>("screen");
    QTest::addColumn<QString>("scale");
    for (const QString &manager : {u"openbox"_s, u"fluxbox"_s}) {
        for (const QString &scale : {u"1"_s, u"1.5"_s, u"2"_s, u"3"_s}) {
            QTest::addRow("%s, 1600 x 1000 at %s", qPrintable(manager), qPrintable(scale))
                << manager << QSize(1600, 1000) << scale;
        }
        // 640 x 360 points: lower than the main window's minimum.
        QTest::addRow("%s, 1280 x 720 at 2", qPrintable(manager)) << manager << QSize(1280, 720) << u"2"_s;
    }
}

void TestE2EWindows::windowsOpenWholeOnTheScreen()
{
    QFETCH(QString, manager);
    QFETCH(QSize, screen);
    QFETCH(QString, scale);
    startSession(manager, screen, scale);
    if (QTest::currentTestFailed())
        return;
    const QRect screenArea(QPoint(0, 0), screen);
    const QRect workArea = m_screen->workArea();
    const qreal factor = scale.toDouble();

    // The application goes on handling the agent: it asks for the version
    // 3 s after connecting, and takes an incoming call.
    QVERIFY2(QTest::qWaitFor([this] { return versionAsked(); }, 10000), "no \"version\" was sent");

    const QString window = mainWindow();
    QVERIFY(!window.isEmpty());
    const QRect client = m_screen->absoluteGeometry(window);
    const QRect frame = m_screen->frameGeometry(window);
    qInfo() << "main window" << client << "framed" << frame;
    QVERIFY2(screenArea.contains(frame), "the main window leaves the screen");
    QVERIFY2(workArea.contains(frame), "the main window covers the window manager's panel");
    QVERIFY2(frame.top() < client.top(), "the main window has no title bar");
    QVERIFY(client.width() >= int(480 * factor)); // its default width fits (and a scroll bar)
    QVERIFY(largeEnough(client.height(), 400, factor, workArea.height()));

    // Closed into the tray and brought back by a second launch, the main
    // window opens whole again; then the application still takes a call.
    pressKey(window, "alt+F4");
    QTRY_VERIFY_WITH_TIMEOUT(mainWindow().isEmpty(), 10000);
    QProcess second;
    m_screen->startProgram(second, u"zan-connect"_s, {}, scaled(scale));
    QVERIFY(second.waitForFinished(15000));
    QCOMPARE(second.exitCode(), 0);
    QTRY_VERIFY_WITH_TIMEOUT(!mainWindow().isEmpty(), 10000);
    QTest::qWait(700); // placed once mapped
    const QString again = mainWindow();
    const QRect reopened = m_screen->frameGeometry(again);
    const QRect reopenedClient = m_screen->absoluteGeometry(again);
    qInfo() << "main window again" << reopenedClient << "framed" << reopened;
    QVERIFY2(workArea.contains(reopened), "the main window came back off the screen");
    QVERIFY2(reopened.top() < reopenedClient.top(), "the main window came back without its title bar");
    QVERIFY(reopenedClient.width() >= int(480 * factor));
    QVERIFY(largeEnough(reopenedClient.height(), 400, factor, workArea.height()));

    const QString services = openServicesWindow();
    QVERIFY2(!services.isEmpty(), "an answered call opened no services window");
    const QRect servicesClient = m_screen->absoluteGeometry(services);
    const QRect servicesFrame = m_screen->frameGeometry(services);
    qInfo() << "services window" << servicesClient << "framed" << servicesFrame;
    QVERIFY2(screenArea.contains(servicesFrame), "the services window leaves the screen");
    QVERIFY2(workArea.contains(servicesFrame), "the services window covers the window manager's panel");
    QVERIFY2(servicesFrame.top() < servicesClient.top(), "the services window has no title bar");
    QVERIFY(largeEnough(servicesClient.width(), 760, factor, workArea.width()));
    QVERIFY(largeEnough(servicesClient.height(), 400, factor, workArea.height()));

    QCOMPARE(m_app.state(), QProcess::Running);
}

void TestE2EWindows::quitFromAServicesWindowAsksTheQuitCheck()
{
    startSession(u"openbox"_s, QSize(1600, 1000), u"2"_s);
    if (QTest::currentTestFailed())
        return;
    QTest::qWait(1500); // connected, the model in
    const QString services = openServicesWindow();
    QVERIFY(!services.isEmpty());
    // ZANs are up and the power is on: the quit check asks first.
    pressKey(services, "ctrl+q");
    QString question;
    QVERIFY2(QTest::qWaitFor(
                 [&] {
                     const QStringList asked = m_screen->visibleWindows(quitQuestion);
                     question = asked.isEmpty() ? QString() : asked.first();
                     return !question.isEmpty();
                 },
                 10000),
             "Ctrl+Q in the services window did not reach the quit check");
    pressKey(question, "Escape");
    QTRY_VERIFY_WITH_TIMEOUT(m_screen->visibleWindows(quitQuestion).isEmpty(), 10000);
    QCOMPARE(m_app.state(), QProcess::Running);

    // Asked again and confirmed, the application ends.
    pressKey(services, "ctrl+q");
    QVERIFY(QTest::qWaitFor([&] { return !m_screen->visibleWindows(quitQuestion).isEmpty(); }, 10000));
    pressKey(m_screen->visibleWindows(quitQuestion).first(), "Return");
    QVERIFY(m_app.waitForFinished(15000));
    QCOMPARE(m_app.exitStatus(), QProcess::NormalExit);
}

QTEST_GUILESS_MAIN(TestE2EWindows)
#include "test_e2e_windows.moc"

// The application delegate in process: its flags and tray image across the
// link's, the power's and the errors' notifications, the reconnect and the
// version request (on a virtual clock), the quit check with its alert
// answered both ways, the menu actions, the alerts and the windows.

#include "AlertAnswers.h"
#include "FakeAgent.h"
#include "LogCapture.h"
#include "NotificationRecorder.h"
#include "ShellFixture.h"
#include "TestJson.h"

#include "platform/MainQueue.h"
#include "platform/NotificationCenter.h"
#include "platform/SystemLog.h"
#include "link/PeerClient.h"
#include "core/AppError.h"
#include "core/AppNotifications.h"
#include "core/Logger.h"
#include "core/PeerDataManager.h"
#include "core/UpdateChecker.h"
#include "core/texts/LocalisedStrings.h"
#include "widgets/Alert.h"
#include "app/AppDelegate.h"
#include "app/MainWindowController.h"
#include "app/StatusItem.h"

#include <QApplication>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QJsonDocument>
#include <QSettings>
#include <QSignalSpy>
#include <QTest>

#include <memory>

using namespace Qt::StringLiterals;

namespace {

// Drives one application delegate in process and checks what it does with notifications, menu
// actions and windows. init() builds a new ShellFixture for every test, holding the delegate, a
// fake agent and a virtual clock. Tests post to the default notification centre or call the
// delegate, then move the clock's queue with runDue() or advance(), because delayed work runs only
// then. Results are read from the delegate's flags, captured log lines, recorded notifications,
// answered alerts and the commands that reached the agent. Connection attempts are counted by the
// system log line below.
const QString connectLine = QStringLiteral("PeerClient:: connect");

// Counts what the agent has received so far; each comparison adds 1 or 0. Commands arrive over a
// socket, so wait for them before relying on the number.
int commandCount(const FakeAgent &agent, const QString &name)
{
    int count = 0;
    for (const QJsonObject &command : agent.commands())
        count += command.value(QStringLiteral("name")).toString() == name;
    return count;
}

// A log that cannot be opened reads as no lines, so counts start from 0 before the file exists.
QStringList logFileLines()
{
    QFile file(AppDelegate::logFile());
    if (!file.open(QIODevice::ReadOnly))
        return {};
    return QString::fromUtf8(file.readAll()).split(QLatin1Char('\n'));
}

// Matching the end of the line from "] " on skips the varying prefix and still compares the whole
// message: "] App:: Peer connected" counts, the same text with a word after it does not. The file
// keeps lines from earlier tests, so callers take a count first and compare the difference.
int logFileCount(const QString &text)
{
    int count = 0;
    for (const QString &line : logFileLines())
        count += line.endsWith(QStringLiteral("] ") + text);
    return count;
}

} // namespace

// The _data slots supply the rows for the test of the same name, which then runs once per row with
// init() and cleanup() around each.
class TestAppDelegate : public QObject
{
    Q_OBJECT

private slots:
    void initTestCase();
    void init();
    void cleanup();

    void launchReadsOrMakesTheAppID();
    void storedAppIDIsReadAsItsTextAndKept_data();
    void storedAppIDIsReadAsItsTextAndKept();
    void flagsFollowTheNotifications_data();
    void flagsFollowTheNotifications();
    void peerDownIsReportedOncePerOutage();
    void foreignLinkIsIgnored();
    void oneReconnectHoweverManyDisconnects_data();
    void oneReconnectHoweverManyDisconnects();
    void versionRequestFollowsEachConnect();
    void quitCheck_data();
    void quitCheck();
    void sideMenuEvent_data();
    void sideMenuEvent();
    void joinZANOnlyWhileAllowed();
    void secretDebugTogglesAndRedraws();
    void showAlert_data();
    void showAlert();
    void serviceErrorAlert();
    void showLogFileWritesHeaderAndRevealsTheLog();
    void menuCommandsGoThroughTheLink();
    void windowCloseAndActivation();
    void reopenBringsTheFirstWindowBack();

private:
    // Launches a delegate whose link is connected to the fake agent.
    void launchConnected();

    std::unique_ptr<ShellFixture> m_shell;
    // Counts calls of the terminate hook, which replaces the real end of the process in these
    // tests.
    int m_terminations = 0;
};

// QSettings derives its file from these two names, so they are set once before a test touches the
// settings.
void TestAppDelegate::initTestCase()
{
    QCoreApplication::setApplicationName(QStringLiteral("ZAN Connect"));
    QCoreApplication::setOrganizationName(QStringLiteral("ZAN Connect"));
}

void TestAppDelegate::init()
{
    m_shell = std::make_unique<ShellFixture>();
    QVERIFY(m_shell->listening());
    m_terminations = 0;
    // Without this replacement a quit under test could end the test program itself.
    m_shell->delegate->terminate = [this] { ++m_terminations; };
    // Revealing a file does nothing by default; the log file test installs a hook that records the
    // path.
    m_shell->delegate->revealFile = [](const QString &) {};
}

// Destroys the delegate along with the fixture, so that it is not there to react to what the next
// test posts.
void TestAppDelegate::cleanup()
{
    m_shell.reset();
}

// A QVERIFY that fails in here returns from this helper only; the calling test is marked as failed
// but runs on.
void TestAppDelegate::launchConnected()
{
    QVERIFY(m_shell->launchConnected());
}

// Covers both launches: one with nothing stored, which makes and saves an ID, and one that finds a
// value and takes it unchanged.
void TestAppDelegate::launchReadsOrMakesTheAppID()
{
    QSettings().remove(QStringLiteral("appID"));
    m_shell->delegate->applicationDidFinishLaunching();
    const QString made = m_shell->delegate->appID();
    // 36 characters are a UUID without braces: 32 hex digits and 4 hyphens.
    QCOMPARE(made.size(), 36);
    QCOMPARE(made, made.toUpper());
    QCOMPARE(QSettings().value(QStringLiteral("appID")).toString(), made);

    // A later launch uses what is stored, whatever its form.
    QSettings().setValue(QStringLiteral("appID"), QStringLiteral("kept-as-found"));
    // The old delegate is destroyed first. Assigning directly would build the new one while the
    // old one still lived, and both would hear the same notifications.
    m_shell->delegate.reset();
    m_shell->delegate = m_shell->makeDelegate();
    m_shell->delegate->applicationDidFinishLaunching();
    QCOMPARE(m_shell->delegate->appID(), QStringLiteral("kept-as-found"));
    // The settings outlive the test, so the value is taken out for the tests that follow.
    QSettings().remove(QStringLiteral("appID"));
}

void TestAppDelegate::storedAppIDIsReadAsItsTextAndKept_data()
{
    QTest::addColumn<QByteArray>("line");
    QTest::addColumn<QString>("appID");
    // QSettings reads unquoted commas in an INI value as a list of strings, and toString() on a
    // list of three gives an empty string. The ID must still come back as the one text it was.
    QTest::newRow("holds commas") << QByteArray("appID=alpha, beta,gamma") << QStringLiteral("alpha, beta,gamma");
    // A key that is present but empty counts as stored: it stays empty and no new ID is made.
    QTest::newRow("empty") << QByteArray("appID=") << QString();
}

// Writes the settings file by hand, because QSettings would quote a value with commas when saving
// it and the case would be lost.
void TestAppDelegate::storedAppIDIsReadAsItsTextAndKept()
{
    QFETCH(QByteArray, line);
    QFETCH(QString, appID);
    const QString path = QSettings().fileName();
    // The folder may not exist yet if no setting was ever saved.
    QDir().mkpath(QFileInfo(path).absolutePath());
    // QSettings keeps keys that belong to no group under [General].
    const QByteArray stored = "[General]\n" + line + "\n";
    {
        // The inner scope closes the file, and so flushes it, before a delegate reads it.
        QFile file(path);
        QVERIFY(file.open(QIODevice::WriteOnly | QIODevice::Truncate));
        file.write(stored);
    }
    m_shell->delegate.reset();
    m_shell->delegate = m_shell->makeDelegate();
    m_shell->delegate->applicationDidFinishLaunching();
    QCOMPARE(m_shell->delegate->appID(), appID);
    // The delegate goes before the file is read again, so that a write made as late as its
    // destruction would show.
    m_shell->delegate.reset();
    QFile file(path);
    QVERIFY(file.open(QIODevice::ReadOnly));
    // The newline is part of the match: "appID=" followed directly by a line end is found only if
    // the value is still empty.
    QVERIFY2(file.readAll().contains(line + "\n"), "the stored value was overwritten");
    file.close();
    QSettings().remove(QStringLiteral("appID"));
    // Leaves the fixture with a delegate in place, as init() found it.
    m_shell->delegate = m_shell->makeDelegate();
}

// Events: "connected", "disconnected" (the delegate's link), "modelOn" and
// "modelOff" (a merge that turns the agent's power on or off; the data
// manager posts the power notification), "postOff" (a power-off
// notification while the model's power stays as it is), "error"
// ("AppErrNotify"), "resolved" ("GenericErrorResolved").
void TestAppDelegate::flagsFollowTheNotifications_data()
{
    QTest::addColumn<QStringList>("events");
    QTest::addColumn<bool>("canPeerError");
    QTest::addColumn<bool>("newZANAllowed");
    QTest::addColumn<QString>("image");

    const QString on = StatusItem::connectedImage;
    const QString off = StatusItem::disconnectedImage;
    // The image shows "connected" from launch, before any link is up; only a loss changes it.
    QTest::newRow("launched") << QStringList{} << true << true << on;
    QTest::newRow("connected") << QStringList{u"connected"_s} << true << true << on;
    QTest::newRow("disconnected") << QStringList{u"disconnected"_s} << false << false << off;
    QTest::newRow("reconnected") << QStringList{u"disconnected"_s, u"connected"_s} << true << true << on;
    // Losing power forbids a new ZAN and changes the image, but the link is still up, so
    // canPeerError stays true.
    QTest::newRow("power off") << QStringList{u"connected"_s, u"modelOn"_s, u"modelOff"_s} << true << false << off;
    QTest::newRow("power back on") << QStringList{u"modelOff"_s, u"modelOn"_s} << true << true << on;
    // The delegate goes by the power in the model, so a bare power-off notification changes
    // nothing here.
    QTest::newRow("power-off post while the model is on")
        << QStringList{u"modelOn"_s, u"postOff"_s} << true << true << on;
    // An error only takes away newZANAllowed; the image still tells of link and power.
    QTest::newRow("error") << QStringList{u"connected"_s, u"error"_s} << true << false << on;
    QTest::newRow("error resolved") << QStringList{u"error"_s, u"resolved"_s} << true << true << on;
    // Resolving an error allows a new ZAN again even with the link down, while the image and
    // canPeerError wait for a connection.
    QTest::newRow("disconnected, then resolved")
        << QStringList{u"disconnected"_s, u"resolved"_s} << false << true << off;
}

// Plays a row's events in order and compares the three values only at the end, so a row checks the
// outcome of a sequence and not the steps between.
void TestAppDelegate::flagsFollowTheNotifications()
{
    QFETCH(QStringList, events);
    m_shell->delegate->applicationDidFinishLaunching();
    NotificationCenter &centre = NotificationCenter::defaultCenter();
    // Link events are posted with the delegate's own link as sender, since those from another
    // sender are ignored.
    PeerClient *link = m_shell->delegate->peerClient();
    for (const QString &event : events) {
        if (event == u"connected")
            centre.post(AppNotifications::PeerClientConnected, link);
        else if (event == u"disconnected")
            centre.post(AppNotifications::PeerClientDisconnected, link);
        else if (event == u"modelOn")
            m_shell->delegate->dataManager()->clientModelChange(jsonObject("{'global': {'status': 'on'}}"));
        else if (event == u"modelOff")
            m_shell->delegate->dataManager()->clientModelChange(jsonObject("{'global': {'status': 'off'}}"));
        else if (event == u"postOff")
            centre.post(AppNotifications::PeerPowerStatusOff);
        else if (event == u"error")
            centre.post(AppNotifications::AppErrorNotification);
        else if (event == u"resolved")
            centre.post(AppNotifications::ErrorResolved);
        else
            QFAIL("unknown event");
        // Lets the work queued by one event finish before the next is posted, so the order in the
        // row is the order of the effects.
        m_shell->clock->queue.runDue();
    }
    // QTEST compares with the current row's column of that name, so these columns need no QFETCH.
    QTEST(m_shell->delegate->canPeerError(), "canPeerError");
    QTEST(m_shell->delegate->newZANAllowed(), "newZANAllowed");
    QTEST(m_shell->delegate->statusImageName(), "image");
}

// canPeerError acts as the latch here: the first disconnect reports and clears it, and only a
// connection sets it again.
void TestAppDelegate::peerDownIsReportedOncePerOutage()
{
    NotificationRecorder errors({AppNotifications::AppErrorNotification});
    m_shell->delegate->applicationDidFinishLaunching();
    NotificationCenter &centre = NotificationCenter::defaultCenter();
    PeerClient *link = m_shell->delegate->peerClient();

    for (int attempt = 0; attempt < 3; ++attempt) {
        centre.post(AppNotifications::PeerClientDisconnected, link);
        // A reconnect falls due in every round; the attempt alone must not re-arm the report.
        m_shell->clock->queue.advance(AppDelegate::reconnectDelayMs);
    }
    QCOMPARE(errors.posted().size(), 1);
    // The error travels as a typed value inside the notification's user info and has to be
    // unwrapped from the QVariant.
    const auto error = errors.posted().first().userInfo.value(QStringLiteral("error")).value<AppErrorObject>();
    QCOMPARE(error.code, int(AppErrorCode::peerDown));
    QCOMPARE(error.domain, ZANConnectErrorDomain);

    // A connection re-arms the report: the next outage is reported again.
    centre.post(AppNotifications::PeerClientConnected, link);
    // The count is checked without moving the clock, so the report is posted during the disconnect
    // notification itself.
    centre.post(AppNotifications::PeerClientDisconnected, link);
    QCOMPARE(errors.posted().size(), 2);
}

// Checks that only the sender identifies the link: posts from another PeerClient, or from none,
// must leave flags, image, timers and reports alone.
void TestAppDelegate::foreignLinkIsIgnored()
{
    LogCapture log;
    NotificationRecorder errors({AppNotifications::AppErrorNotification});
    m_shell->delegate->applicationDidFinishLaunching();
    QSignalSpy versionRequests(m_shell->delegate->updateCheck(), &UpdateChecker::versionRequested);
    const int connectsAtLaunch = log.systemLogCount(connectLine);

    // A developer screen's own link, say.
    PeerClient foreign(QStringLiteral("127.0.0.1"), m_shell->agent.port(), nullptr);
    NotificationCenter &centre = NotificationCenter::defaultCenter();
    centre.post(AppNotifications::PeerClientDisconnected, &foreign);
    // Three delays are enough for a wrongly scheduled reconnect to have run and logged its line.
    m_shell->clock->queue.advance(AppDelegate::reconnectDelayMs * 3);
    QVERIFY(m_shell->delegate->canPeerError());
    QVERIFY(m_shell->delegate->newZANAllowed());
    QCOMPARE(m_shell->delegate->statusImageName(), StatusItem::connectedImage);
    QCOMPARE(errors.posted().size(), 0);
    QCOMPARE(log.systemLogCount(connectLine), connectsAtLaunch);

    // Nor does a foreign connect re-arm anything or ask for the version.
    centre.post(AppNotifications::PeerClientDisconnected, m_shell->delegate->peerClient());
    // Settles the own link's loss first, so the flags are already down when the foreign connect
    // arrives.
    m_shell->clock->queue.runDue();
    centre.post(AppNotifications::PeerClientConnected, &foreign);
    // The version check waits 3 s and the reconnect 2 s, so these 6 s pass both: a wrongly started
    // version check would show, and the own reconnect has run.
    m_shell->clock->queue.advance(AppDelegate::versionCheckDelayMs * 2);
    QVERIFY(!m_shell->delegate->canPeerError());
    QVERIFY(!m_shell->delegate->newZANAllowed());
    QCOMPARE(m_shell->delegate->statusImageName(), StatusItem::disconnectedImage);
    QCOMPARE(versionRequests.size(), 0);
    // The own link's reconnect went ahead meanwhile, once.
    QCOMPARE(log.systemLogCount(connectLine), connectsAtLaunch + 1);

    // An anonymous post is no link's either.
    centre.post(AppNotifications::PeerClientConnected);
    // The flags are still down from the own link's loss, so a connect without a sender that
    // counted would raise them here.
    m_shell->clock->queue.advance(AppDelegate::versionCheckDelayMs * 2);
    QVERIFY(!m_shell->delegate->newZANAllowed());
    QCOMPARE(versionRequests.size(), 0);
}

void TestAppDelegate::oneReconnectHoweverManyDisconnects_data()
{
    QTest::addColumn<int>("disconnects");
    QTest::addColumn<int>("spacingMs");
    QTest::newRow("one") << 1 << 0;
    QTest::newRow("five at once") << 5 << 0;
    // The disconnects fall at 0, 700, 1400, 2100 and 2800 ms. The first one's 2 s would end at
    // 2000 ms, before the last disconnect, so this row shows that each one restarts the delay and
    // the only attempt comes at 4800 ms.
    QTest::newRow("five, 700 ms apart") << 5 << 700;
}

// Checks the delay to the millisecond: it counts from the last disconnect, and earlier ones leave
// no timer behind.
void TestAppDelegate::oneReconnectHoweverManyDisconnects()
{
    QFETCH(int, disconnects);
    QFETCH(int, spacingMs);
    LogCapture log;
    m_shell->delegate->applicationDidFinishLaunching();
    const int connectsAtLaunch = log.systemLogCount(connectLine);
    const QString retryLine = QStringLiteral("App:: Peer Disconnected. Try connect in 2s");
    // The log file carries lines over from other tests, so only the growth is compared below.
    const int retriesLogged = logFileCount(retryLine);

    for (int i = 0; i < disconnects; ++i) {
        // No time passes before the first disconnect; the spacing lies between them.
        if (i > 0)
            m_shell->clock->queue.advance(spacingMs);
        NotificationCenter::defaultCenter().post(AppNotifications::PeerClientDisconnected,
                                                 m_shell->delegate->peerClient());
    }
    m_shell->clock->queue.advance(AppDelegate::reconnectDelayMs - 1);
    QCOMPARE(log.systemLogCount(connectLine), connectsAtLaunch);
    m_shell->clock->queue.advance(1);
    QCOMPARE(log.systemLogCount(connectLine), connectsAtLaunch + 1);
    // Twenty more seconds would bring out a second attempt left over from an earlier disconnect.
    m_shell->clock->queue.advance(AppDelegate::reconnectDelayMs * 10);
    QCOMPARE(log.systemLogCount(connectLine), connectsAtLaunch + 1);
    // Each disconnect writes its own retry line, although they share one attempt.
    QCOMPARE(logFileCount(retryLine), retriesLogged + disconnects);
}

// Checks both sides of the delay: no request at 2999 ms, one at 3000 ms.
void TestAppDelegate::versionRequestFollowsEachConnect()
{
    m_shell->delegate->applicationDidFinishLaunching();
    QSignalSpy versionRequests(m_shell->delegate->updateCheck(), &UpdateChecker::versionRequested);
    const int loggedBefore = logFileCount(QStringLiteral("App:: Peer connected"));
    NotificationCenter::defaultCenter().post(AppNotifications::PeerClientConnected, m_shell->delegate->peerClient());
    m_shell->clock->queue.advance(AppDelegate::versionCheckDelayMs - 1);
    QCOMPARE(versionRequests.size(), 0);
    m_shell->clock->queue.advance(1);
    QCOMPARE(versionRequests.size(), 1);
    QCOMPARE(logFileCount(QStringLiteral("App:: Peer connected")), loggedBefore + 1);

    // A connect after a loss asks again, 3 s after it.
    NotificationCenter::defaultCenter().post(AppNotifications::PeerClientDisconnected, m_shell->delegate->peerClient());
    NotificationCenter::defaultCenter().post(AppNotifications::PeerClientConnected, m_shell->delegate->peerClient());
    m_shell->clock->queue.advance(AppDelegate::versionCheckDelayMs);
    QCOMPARE(versionRequests.size(), 2);
}

// linkUp, powerOn and hasZAN set the scene, answer is what the alert returns, and the last three
// columns are the expected outcome. The alert appears only if all three conditions hold.
void TestAppDelegate::quitCheck_data()
{
    QTest::addColumn<bool>("linkUp");
    QTest::addColumn<bool>("powerOn");
    QTest::addColumn<bool>("hasZAN");
    QTest::addColumn<int>("answer");
    QTest::addColumn<bool>("asks");
    QTest::addColumn<bool>("powersOff");
    QTest::addColumn<bool>("terminates");

    // Without a link there is no peer to switch off, so the program ends without a question.
    QTest::newRow("link down") << false << true << true << Alert::firstButton << false << false << true;
    QTest::newRow("power off") << true << false << true << Alert::firstButton << false << false << true;
    // A join under way is not a ZAN yet and does not hold up the quit.
    QTest::newRow("no ZAN, a join in progress")
        << true << true << false << Alert::firstButton << false << false << true;
    QTest::newRow("confirmed") << true << true << true << Alert::firstButton << true << true << true;
    QTest::newRow("cancelled") << true << true << true << Alert::secondButton << true << false << false;
    // An alert closed without an answer counts as a cancel.
    QTest::newRow("closed unanswered") << true << true << true << Alert::noAnswer << true << false << false;
}

// Builds the state through the real link and data manager, quits, then checks the alert, the
// termination and what the agent received. A confirmed quit must get set-power off onto the wire
// before the process ends.
void TestAppDelegate::quitCheck()
{
    QFETCH(bool, linkUp);
    QFETCH(bool, powerOn);
    QFETCH(bool, hasZAN);
    QFETCH(int, answer);

    // Every row starts connected; the "link down" row cuts the link afterwards.
    launchConnected();
    PeerDataManager *data = m_shell->delegate->dataManager();
    data->clientModelChange(jsonObject(powerOn ? "{'global': {'status': 'on'}}" : "{'global': {'status': 'off'}}"));
    if (hasZAN)
        data->clientModelChange(jsonObject("{'zans': {'z1': {'id': 'z1', 'status': 'connected', 'domain': 'a.zan'}}}"));
    else
        NotificationCenter::defaultCenter().post(AppNotifications::PeerClientJoinZANStarted);
    if (!linkUp) {
        m_shell->delegate->peerClient()->disconnect();
        // Once the agent has seen the loss, nothing from this link can arrive during the checks.
        QVERIFY(m_shell->agent.waitForDisconnect());
    }
    m_shell->clock->queue.runDue();

    // The process ends the moment it is told to: the link goes with it, and
    // what it had not handed to the system is lost.
    m_shell->delegate->terminate = [this] {
        ++m_terminations;
        PeerClient *link = m_shell->delegate->peerClient();
        // The delegate lets go of the link before it is deleted, so it holds no dangling pointer
        // and the check further down sees null.
        m_shell->delegate->setPeerClient(nullptr);
        delete link;
    };
    // Created after the setup, so it records only what quitCheck() posts.
    NotificationRecorder starts({AppNotifications::StartChangePeerPowerStatus});
    // Answers the alert in place of a user, so quitCheck() returns without anyone clicking, and
    // keeps the request for the checks below.
    AlertAnswers alerts(answer);

    m_shell->delegate->quitCheck();

    QTEST(!alerts.requests.isEmpty(), "asks");
    QTEST(m_terminations == 1, "terminates");
    QFETCH(bool, powersOff);
    QCOMPARE(starts.posted().size(), powersOff ? 1 : 0);
    if (powersOff)
        QCOMPARE(starts.posted().first().sender, static_cast<QObject *>(m_shell->delegate.get()));
    if (!alerts.requests.isEmpty()) {
        const AlertRequest &request = alerts.requests.first();
        QCOMPARE(request.messageText, LocalisedStrings::areYouSure());
        QCOMPARE(request.informativeText, LocalisedStrings::sureYouWantToQuitProgram() + QStringLiteral(" ")
                                              + LocalisedStrings::appName() + QStringLiteral("? ")
                                              + LocalisedStrings::quitProgramExtraInfo());
        // The order matters: the first title belongs to Alert::firstButton, which confirms the
        // quit.
        QCOMPARE(request.buttonTitles, (QStringList{LocalisedStrings::quitConfirm(), LocalisedStrings::cancel()}));
    }

    if (PeerClient *link = m_shell->delegate->peerClient(); link && link->isConnected()) {
        // Still running: a later command shows what went before it.
        link->getModel();
        // Commands keep their order on the link, so once get-model is here a set-power sent before
        // it would be here too. That makes the count of 0 below meaningful.
        QVERIFY(m_shell->agent.waitForCommands(1));
    } else if (linkUp) {
        // After a quit the link is gone; when the agent sees it close, all that was sent has
        // reached it.
        QVERIFY(m_shell->agent.waitForDisconnect());
    }
    QTRY_COMPARE(commandCount(m_shell->agent, QStringLiteral("set-power")), powersOff ? 1 : 0);
    if (powersOff) {
        // set-power is the last command because nothing is sent after it on the way out.
        const QJsonObject command = m_shell->agent.commands().last();
        QCOMPARE(command.value(QStringLiteral("details")).toObject(), jsonObject("{'power': 'off'}"));
    }
}

void TestAppDelegate::sideMenuEvent_data()
{
    QTest::addColumn<QVariantMap>("userInfo");
    QTest::addColumn<bool>("quits");
    QTest::newRow("close") << QVariantMap{{u"name"_s, u"CloseApp"_s}} << true;
    QTest::newRow("join") << QVariantMap{{u"name"_s, u"JoinZan"_s}} << false;
    QTest::newRow("no user info") << QVariantMap{} << false;
    // A name that is not text must not be taken for a command. The click is still logged, as its
    // user info is not empty.
    QTest::newRow("name of another type") << QVariantMap{{u"name"_s, 7}} << false;
}

// With the link down quitCheck() asks nothing, so a quit shows directly in the termination count.
void TestAppDelegate::sideMenuEvent()
{
    QFETCH(QVariantMap, userInfo);
    LogCapture log;
    m_shell->delegate->applicationDidFinishLaunching(); // the link is not up yet
    NotificationCenter::defaultCenter().post(AppNotifications::SideMenuOptionClick, nullptr, userInfo);
    QCOMPARE(m_terminations, 0); // one main-queue turn later
    m_shell->clock->queue.runDue();
    QTEST(m_terminations == 1, "quits");
    const bool logged = std::any_of(log.systemLog.cbegin(), log.systemLog.cend(), [](const QString &line) {
        return line.startsWith(QStringLiteral("Home:: got sidemenu click "));
    });
    // The log line depends on the user info holding something, not on the name being known.
    QCOMPARE(logged, !userInfo.isEmpty());
}

// joinZAN() posts the same notification as a click in the side menu, so whoever handles that click
// handles both.
void TestAppDelegate::joinZANOnlyWhileAllowed()
{
    NotificationRecorder menu({AppNotifications::SideMenuOptionClick});
    m_shell->delegate->applicationDidFinishLaunching();
    m_shell->delegate->joinZAN();
    QCOMPARE(menu.posted().size(), 1);
    QCOMPARE(menu.posted().first().sender, static_cast<QObject *>(m_shell->delegate.get()));
    QCOMPARE(menu.posted().first().userInfo, (QVariantMap{{u"name"_s, u"JoinZan"_s}}));

    NotificationCenter::defaultCenter().post(AppNotifications::PeerClientDisconnected, m_shell->delegate->peerClient());
    m_shell->delegate->joinZAN();
    // The connect allows joining again, so the error that follows is the only reason for the
    // second refusal.
    NotificationCenter::defaultCenter().post(AppNotifications::PeerClientConnected, m_shell->delegate->peerClient());
    NotificationCenter::defaultCenter().post(AppNotifications::AppErrorNotification);
    m_shell->delegate->joinZAN();
    // Still the one from the start: neither refused call posted anything.
    QCOMPARE(menu.posted().size(), 1);
}

// Each call flips the switch and posts ModelChanged, in both directions, with the delegate as
// sender.
void TestAppDelegate::secretDebugTogglesAndRedraws()
{
    LogCapture log;
    NotificationRecorder redraws({AppNotifications::ModelChanged});
    m_shell->delegate->secretDebug();
    QVERIFY(m_shell->delegate->debugSwitch());
    m_shell->delegate->secretDebug();
    QVERIFY(!m_shell->delegate->debugSwitch());
    QCOMPARE(redraws.posted().size(), 2);
    QCOMPARE(redraws.posted().last().sender, static_cast<QObject *>(m_shell->delegate.get()));
    QCOMPARE(log.systemLogCount(QStringLiteral(" Sshh secret debug")), 2);
}

void TestAppDelegate::showAlert_data()
{
    QTest::addColumn<bool>("withAlternate");
    QTest::addColumn<int>("answer");
    QTest::addColumn<bool>("actionGets");
    QTest::newRow("one button") << false << Alert::firstButton << true;
    QTest::newRow("first of two") << true << Alert::firstButton << true;
    QTest::newRow("second of two") << true << Alert::secondButton << false;
    // No answer reaches the action as false, the same as the second button.
    QTest::newRow("unanswered") << true << Alert::noAnswer << false;
}

// Checks that the alert is queued and not run inside the call, that its texts arrive unchanged,
// markup included, and that the action is called exactly once.
void TestAppDelegate::showAlert()
{
    QFETCH(bool, withAlternate);
    QFETCH(int, answer);
    AlertAnswers alerts(answer);
    QList<bool> results;
    m_shell->delegate->showAlert(QStringLiteral("<b>Title</b>"), QStringLiteral("Info"), QStringLiteral("Join"),
                                 withAlternate ? std::optional<QString>(QStringLiteral("Cancel")) : std::nullopt,
                                 [&results](bool first) { results.append(first); });
    QVERIFY(alerts.requests.isEmpty()); // after the caller has returned
    m_shell->clock->queue.runDue();
    QCOMPARE(alerts.requests.size(), 1);
    const AlertRequest &request = alerts.requests.first();
    QCOMPARE(request.messageText, QStringLiteral("<b>Title</b>"));
    QCOMPARE(request.informativeText, QStringLiteral("Info"));
    QCOMPARE(request.buttonTitles, withAlternate ? (QStringList{u"Join"_s, u"Cancel"_s}) : QStringList{u"Join"_s});
    QCOMPARE(results.size(), 1);
    QTEST(results.first(), "actionGets");
}

// The error's title and text become the alert's two texts, markup unchanged. The alert opens on
// the next turn of the main queue, not during the post.
void TestAppDelegate::serviceErrorAlert()
{
    AlertAnswers alerts(Alert::firstButton);
    m_shell->delegate->applicationDidFinishLaunching();
    NotificationCenter &centre = NotificationCenter::defaultCenter();

    // A notification without an error, and the next one whose "error" is a plain string, must be
    // passed over without an alert.
    centre.post(AppNotifications::ErrorAlertNotification);
    centre.post(AppNotifications::ErrorAlertNotification, nullptr, {{u"error"_s, QStringLiteral("not an error")}});
    m_shell->clock->queue.runDue();
    QCOMPARE(alerts.requests.size(), 0);

    const AppErrorObject error = AppError::error(QStringLiteral("Could not connect"),
                                                 QStringLiteral("The peer <i>left</i>"), AppErrorCode::serviceError);
    centre.post(AppNotifications::ErrorAlertNotification, nullptr, {{u"error"_s, QVariant::fromValue(error)}});
    QCOMPARE(alerts.requests.size(), 0);
    m_shell->clock->queue.runDue();
    QCOMPARE(alerts.requests.size(), 1);
    QCOMPARE(alerts.requests.first().messageText, QStringLiteral("Could not connect"));
    QCOMPARE(alerts.requests.first().informativeText, QStringLiteral("The peer <i>left</i>"));
    QCOMPARE(alerts.requests.first().buttonTitles.size(), 1);
}

// The header is written before the file is revealed, which also makes sure there is a file to
// show.
void TestAppDelegate::showLogFileWritesHeaderAndRevealsTheLog()
{
    QStringList revealed;
    m_shell->delegate->revealFile = [&revealed](const QString &path) { revealed.append(path); };
    // The header stands between two lines of 21 equals signs, hence the count of two more.
    const QString rule(21, QLatin1Char('='));
    const int before = logFileCount(rule);
    m_shell->delegate->showLogFile();
    QCOMPARE(logFileCount(rule), before + 2);
    QCOMPARE(revealed, QStringList{AppDelegate::logFile()});
    QVERIFY(QFile::exists(revealed.first()));
}

// Checks that each action sends its own command, in the order called, and that the toggle picks
// its direction from the model.
void TestAppDelegate::menuCommandsGoThroughTheLink()
{
    launchConnected();
    const int togglesLogged = logFileCount(QStringLiteral("App:: toggle Peer"));
    m_shell->delegate->getModel();
    m_shell->delegate->refresh();
    m_shell->delegate->togglePeer(); // power is not on: switch it on
    // The toggle reads the model's power, so it is set to on here to make the next call ask for
    // off.
    m_shell->delegate->dataManager()->clientModelChange(jsonObject("{'global': {'status': 'on'}}"));
    m_shell->delegate->togglePeer();
    // All four must have arrived before the list is copied, or the fixed positions below would not
    // hold.
    QVERIFY(m_shell->agent.waitForCommands(4));
    const QList<QJsonObject> commands = m_shell->agent.commands();
    QStringList names;
    for (const QJsonObject &command : commands)
        names << command.value(QStringLiteral("name")).toString();
    QCOMPARE(names, (QStringList{u"get-model"_s, u"refresh"_s, u"set-power"_s, u"set-power"_s}));
    QCOMPARE(commands.at(2).value(QStringLiteral("details")).toObject(), jsonObject("{'power': 'on'}"));
    QCOMPARE(commands.at(3).value(QStringLiteral("details")).toObject(), jsonObject("{'power': 'off'}"));
    QCOMPARE(logFileCount(QStringLiteral("App:: toggle Peer")), togglesLogged + 2);

    // A new capture counts from zero, leaving out the connect made at launch.
    LogCapture log;
    m_shell->delegate->tryConnect();
    QCOMPARE(log.systemLogCount(connectLine), 1);
    QVERIFY(m_shell->agent.waitForConnection());
}

// Closing the main window only hides it and makes the program an accessory; a click on the tray
// item undoes both. The second window shows that nothing else is closed along the way.
void TestAppDelegate::windowCloseAndActivation()
{
    m_shell->delegate->applicationDidFinishLaunching();
    MainWindowController window(m_shell->delegate->scenes());
    window.show();
    QVERIFY(QTest::qWaitForWindowExposed(&window));
    QWidget services;
    services.setWindowTitle(QStringLiteral("services"));
    services.show();
    QVERIFY(QTest::qWaitForWindowExposed(&services));

    NotificationRecorder closing({AppNotifications::MainWindowWillClose});
    QVERIFY(window.close());
    QCOMPARE(closing.posted().size(), 1);
    QCOMPARE(closing.posted().first().sender, static_cast<QObject *>(&window));
    QCOMPARE(m_shell->delegate->activationPolicy(), AppDelegate::ActivationPolicy::Accessory);
    QVERIFY(!window.isVisible());
    // Only the main window goes; every other window stays open.
    QVERIFY(services.isVisible());
    QVERIFY(m_terminations == 0);

    // Started after the close, so the first captured lines are those of the click.
    LogCapture log;
    // A click on the tray item.
    emit m_shell->delegate->statusItem()->clicked();
    // The click is handled during the emit, so the policy and the windows can be checked without
    // running the queue.
    QCOMPARE(m_shell->delegate->activationPolicy(), AppDelegate::ActivationPolicy::Regular);
    QVERIFY(window.isVisible());
    QVERIFY(services.isVisible());
    QCOMPARE(log.systemLog.mid(0, 2), (QStringList{u"status item click"_s, u"windows"_s}));
    QVERIFY(log.systemLog.value(2).contains(QStringLiteral("MainWindowController")));
    // The first window of the list ends in front.
    QTRY_COMPARE(QApplication::activeWindow(), &window);
}

// Asks for a reopen with no window visible, after a close that has only hidden the window.
void TestAppDelegate::reopenBringsTheFirstWindowBack()
{
    m_shell->delegate->applicationDidFinishLaunching();
    const QString reopenLine = QStringLiteral("App:: reopen, visible windows: false");
    const int reopensLogged = logFileCount(reopenLine);
    MainWindowController window(m_shell->delegate->scenes());
    window.show();
    QVERIFY(QTest::qWaitForWindowExposed(&window));
    window.close();
    QVERIFY(!window.isVisible());

    // The argument says whether windows are visible. False brings the hidden window back, and the
    // returned false is checked along with it.
    QCOMPARE(m_shell->delegate->applicationShouldHandleReopen(false), false);
    QVERIFY(window.isVisible());
    QCOMPARE(m_shell->delegate->activationPolicy(), AppDelegate::ActivationPolicy::Regular);
    QCOMPARE(logFileCount(reopenLine), reopensLogged + 1);
}

// These tests show real windows, so they need a QApplication and a display, or a virtual one.
QTEST_MAIN(TestAppDelegate)
#include "test_app_delegate.moc"

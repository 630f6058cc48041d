// The application delegate in process: its flags and tray image across the
// link's, the power's and the errors' notifications, the reconnect and the
// version request (on a virtual clock), the quit check with its alert
// answered both ways, the menu actions, the alerts and the windows.

#include "FakeAgent.h"

#include "app/AppDelegate.h"
#include "app/MainWindowController.h"
#include "app/StatusItem.h"
#include "core/AppError.h"
#include "core/AppNotifications.h"
#include "core/Logger.h"
#include "core/PeerDataManager.h"
#include "core/UpdateChecker.h"
#include "core/texts/LocalisedStrings.h"
#include "link/PeerClient.h"
#include "platform/MainQueue.h"
#include "platform/NotificationCenter.h"
#include "platform/SystemLog.h"
#include "widgets/Alert.h"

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

QJsonObject object(const char *json)
{
    QString text = QString::fromUtf8(json);
    text.replace(QLatin1Char('\''), QLatin1Char('"'));
    return QJsonDocument::fromJson(text.toUtf8()).object();
}

// A delegate whose link goes to a port of the test's choosing.
class TestDelegate : public AppDelegate
{
public:
    explicit TestDelegate(quint16 port)
        : m_port(port)
    {
    }

protected:
    PeerClient *createPeerClient() override
    {
        return new PeerClient(QStringLiteral("127.0.0.1"), m_port, logger(), this);
    }

private:
    quint16 m_port;
};

// Records the posts of one notification name.
class Observed : public QObject
{
public:
    explicit Observed(const QString &name)
    {
        NotificationCenter::defaultCenter().addObserver(name, this, [this](const Notification &n) { posts.append(n); });
    }
    QList<Notification> posts;
};

// Captures the system log for the lifetime of the guard.
class SystemLogCapture
{
public:
    SystemLogCapture()
    {
        SystemLog::setSink([this](const QString &line) { lines.append(line); });
    }
    ~SystemLogCapture() { SystemLog::setSink(nullptr); }
    SystemLogCapture(const SystemLogCapture &) = delete;
    SystemLogCapture &operator=(const SystemLogCapture &) = delete;

    int count(const QString &line) const { return int(lines.count(line)); }
    QStringList lines;
};

// Answers alerts for the lifetime of the guard.
class AlertAnswers
{
public:
    explicit AlertAnswers(int answer)
    {
        Alert::setResponder([this, answer](const AlertRequest &request) {
            requests.append(request);
            return answer;
        });
    }
    ~AlertAnswers() { Alert::setResponder({}); }
    AlertAnswers(const AlertAnswers &) = delete;
    AlertAnswers &operator=(const AlertAnswers &) = delete;

    QList<AlertRequest> requests;
};

const QString connectLine = QStringLiteral("PeerClient:: connect");

int commandCount(const FakeAgent &agent, const QString &name)
{
    int count = 0;
    for (const QJsonObject &command : agent.commands())
        count += command.value(QStringLiteral("name")).toString() == name;
    return count;
}

QStringList logFileLines()
{
    QFile file(AppDelegate::logFile());
    if (!file.open(QIODevice::ReadOnly))
        return {};
    return QString::fromUtf8(file.readAll()).split(QLatin1Char('\n'));
}

int logFileCount(const QString &text)
{
    int count = 0;
    for (const QString &line : logFileLines())
        count += line.endsWith(QStringLiteral("] ") + text);
    return count;
}

} // namespace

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

    std::unique_ptr<FakeAgent> m_agent;
    std::unique_ptr<ScopedManualMainQueue> m_clock;
    std::unique_ptr<TestDelegate> m_delegate;
    int m_terminations = 0;
};

void TestAppDelegate::initTestCase()
{
    QCoreApplication::setApplicationName(QStringLiteral("ZAN Connect"));
    QCoreApplication::setOrganizationName(QStringLiteral("ZAN Connect"));
}

void TestAppDelegate::init()
{
    m_agent = std::make_unique<FakeAgent>();
    QVERIFY(m_agent->listen());
    m_clock = std::make_unique<ScopedManualMainQueue>();
    m_delegate = std::make_unique<TestDelegate>(m_agent->port());
    m_terminations = 0;
    m_delegate->terminate = [this] { ++m_terminations; };
    m_delegate->revealFile = [](const QString &) {};
}

void TestAppDelegate::cleanup()
{
    m_delegate.reset();
    m_clock.reset();
    m_agent.reset();
}

void TestAppDelegate::launchConnected()
{
    m_delegate->applicationDidFinishLaunching();
    QVERIFY(m_agent->waitForConnection());
    QTRY_VERIFY(m_delegate->peerClient()->isConnected());
}

void TestAppDelegate::launchReadsOrMakesTheAppID()
{
    QSettings().remove(QStringLiteral("appID"));
    m_delegate->applicationDidFinishLaunching();
    const QString made = m_delegate->appID();
    QCOMPARE(made.size(), 36);
    QCOMPARE(made, made.toUpper());
    QCOMPARE(QSettings().value(QStringLiteral("appID")).toString(), made);

    // A later launch uses what is stored, whatever its form.
    QSettings().setValue(QStringLiteral("appID"), QStringLiteral("kept-as-found"));
    m_delegate.reset();
    m_delegate = std::make_unique<TestDelegate>(m_agent->port());
    m_delegate->applicationDidFinishLaunching();
    QCOMPARE(m_delegate->appID(), QStringLiteral("kept-as-found"));
    QSettings().remove(QStringLiteral("appID"));
}

void TestAppDelegate::storedAppIDIsReadAsItsTextAndKept_data()
{
    QTest::addColumn<QByteArray>("line");
    QTest::addColumn<QString>("appID");
    QTest::newRow("holds commas") << QByteArray("appID=alpha, beta,gamma") << QStringLiteral("alpha, beta,gamma");
    QTest::newRow("empty") << QByteArray("appID=") << QString();
}

void TestAppDelegate::storedAppIDIsReadAsItsTextAndKept()
{
    QFETCH(QByteArray, line);
    QFETCH(QString, appID);
    const QString path = QSettings().fileName();
    QDir().mkpath(QFileInfo(path).absolutePath());
    const QByteArray stored = "[General]\n" + line + "\n";
    {
        QFile file(path);
        QVERIFY(file.open(QIODevice::WriteOnly | QIODevice::Truncate));
        file.write(stored);
    }
    m_delegate.reset();
    m_delegate = std::make_unique<TestDelegate>(m_agent->port());
    m_delegate->applicationDidFinishLaunching();
    QCOMPARE(m_delegate->appID(), appID);
    m_delegate.reset();
    QFile file(path);
    QVERIFY(file.open(QIODevice::ReadOnly));
    QVERIFY2(file.readAll().contains(line + "\n"), "the stored value was overwritten");
    file.close();
    QSettings().remove(QStringLiteral("appID"));
    m_delegate = std::make_unique<TestDelegate>(m_agent->port());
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
    QTest::newRow("launched") << QStringList{} << true << true << on;
    QTest::newRow("connected") << QStringList{u"connected"_s} << true << true << on;
    QTest::newRow("disconnected") << QStringList{u"disconnected"_s} << false << false << off;
    QTest::newRow("reconnected") << QStringList{u"disconnected"_s, u"connected"_s} << true << true << on;
    QTest::newRow("power off") << QStringList{u"connected"_s, u"modelOn"_s, u"modelOff"_s} << true << false << off;
    QTest::newRow("power back on") << QStringList{u"modelOff"_s, u"modelOn"_s} << true << true << on;
    QTest::newRow("power-off post while the model is on") << QStringList{u"modelOn"_s, u"postOff"_s} << true << true << on;
    QTest::newRow("error") << QStringList{u"connected"_s, u"error"_s} << true << false << on;
    QTest::newRow("error resolved") << QStringList{u"error"_s, u"resolved"_s} << true << true << on;
    QTest::newRow("disconnected, then resolved") << QStringList{u"disconnected"_s, u"resolved"_s} << false << true << off;
}

void TestAppDelegate::flagsFollowTheNotifications()
{
    QFETCH(QStringList, events);
    m_delegate->applicationDidFinishLaunching();
    NotificationCenter &centre = NotificationCenter::defaultCenter();
    PeerClient *link = m_delegate->peerClient();
    for (const QString &event : events) {
        if (event == u"connected")
            centre.post(AppNotifications::PeerClientConnected, link);
        else if (event == u"disconnected")
            centre.post(AppNotifications::PeerClientDisconnected, link);
        else if (event == u"modelOn")
            m_delegate->dataManager()->clientModelChange(object("{'global': {'status': 'on'}}"));
        else if (event == u"modelOff")
            m_delegate->dataManager()->clientModelChange(object("{'global': {'status': 'off'}}"));
        else if (event == u"postOff")
            centre.post(AppNotifications::PeerPowerStatusOff);
        else if (event == u"error")
            centre.post(AppNotifications::AppErrorNotification);
        else if (event == u"resolved")
            centre.post(AppNotifications::ErrorResolved);
        else
            QFAIL("unknown event");
        m_clock->queue.runDue();
    }
    QTEST(m_delegate->canPeerError(), "canPeerError");
    QTEST(m_delegate->newZANAllowed(), "newZANAllowed");
    QTEST(m_delegate->statusImageName(), "image");
}

void TestAppDelegate::peerDownIsReportedOncePerOutage()
{
    Observed errors(AppNotifications::AppErrorNotification);
    m_delegate->applicationDidFinishLaunching();
    NotificationCenter &centre = NotificationCenter::defaultCenter();
    PeerClient *link = m_delegate->peerClient();

    for (int attempt = 0; attempt < 3; ++attempt) {
        centre.post(AppNotifications::PeerClientDisconnected, link);
        m_clock->queue.advance(AppDelegate::reconnectDelayMs);
    }
    QCOMPARE(errors.posts.size(), 1);
    const auto error = errors.posts.first().userInfo.value(QStringLiteral("error")).value<AppErrorObject>();
    QCOMPARE(error.code, int(AppErrorCode::peerDown));
    QCOMPARE(error.domain, ZANConnectErrorDomain);

    // A connection re-arms the report: the next outage is reported again.
    centre.post(AppNotifications::PeerClientConnected, link);
    centre.post(AppNotifications::PeerClientDisconnected, link);
    QCOMPARE(errors.posts.size(), 2);
}

void TestAppDelegate::foreignLinkIsIgnored()
{
    SystemLogCapture log;
    Observed errors(AppNotifications::AppErrorNotification);
    m_delegate->applicationDidFinishLaunching();
    QSignalSpy versionRequests(m_delegate->updateCheck(), &UpdateChecker::versionRequested);
    const int connectsAtLaunch = log.count(connectLine);

    // A developer screen's own link, say.
    PeerClient foreign(QStringLiteral("127.0.0.1"), m_agent->port(), nullptr);
    NotificationCenter &centre = NotificationCenter::defaultCenter();
    centre.post(AppNotifications::PeerClientDisconnected, &foreign);
    m_clock->queue.advance(AppDelegate::reconnectDelayMs * 3);
    QVERIFY(m_delegate->canPeerError());
    QVERIFY(m_delegate->newZANAllowed());
    QCOMPARE(m_delegate->statusImageName(), StatusItem::connectedImage);
    QCOMPARE(errors.posts.size(), 0);
    QCOMPARE(log.count(connectLine), connectsAtLaunch);

    // Nor does a foreign connect re-arm anything or ask for the version.
    centre.post(AppNotifications::PeerClientDisconnected, m_delegate->peerClient());
    m_clock->queue.runDue();
    centre.post(AppNotifications::PeerClientConnected, &foreign);
    m_clock->queue.advance(AppDelegate::versionCheckDelayMs * 2);
    QVERIFY(!m_delegate->canPeerError());
    QVERIFY(!m_delegate->newZANAllowed());
    QCOMPARE(m_delegate->statusImageName(), StatusItem::disconnectedImage);
    QCOMPARE(versionRequests.size(), 0);
    // The own link's reconnect went ahead meanwhile, once.
    QCOMPARE(log.count(connectLine), connectsAtLaunch + 1);

    // An anonymous post is no link's either.
    centre.post(AppNotifications::PeerClientConnected);
    m_clock->queue.advance(AppDelegate::versionCheckDelayMs * 2);
    QVERIFY(!m_delegate->newZANAllowed());
    QCOMPARE(versionRequests.size(), 0);
}

void TestAppDelegate::oneReconnectHoweverManyDisconnects_data()
{
    QTest::addColumn<int>("disconnects");
    QTest::addColumn<int>("spacingMs");
    QTest::newRow("one") << 1 << 0;
    QTest::newRow("five at once") << 5 << 0;
    QTest::newRow("five, 700 ms apart") << 5 << 700;
}

void TestAppDelegate::oneReconnectHoweverManyDisconnects()
{
    QFETCH(int, disconnects);
    QFETCH(int, spacingMs);
    SystemLogCapture log;
    m_delegate->applicationDidFinishLaunching();
    const int connectsAtLaunch = log.count(connectLine);
    const QString retryLine = QStringLiteral("App:: Peer Disconnected. Try connect in 2s");
    const int retriesLogged = logFileCount(retryLine);

    for (int i = 0; i < disconnects; ++i) {
        if (i > 0)
            m_clock->queue.advance(spacingMs);
        NotificationCenter::defaultCenter().post(AppNotifications::PeerClientDisconnected, m_delegate->peerClient());
    }
    m_clock->queue.advance(AppDelegate::reconnectDelayMs - 1);
    QCOMPARE(log.count(connectLine), connectsAtLaunch);
    m_clock->queue.advance(1);
    QCOMPARE(log.count(connectLine), connectsAtLaunch + 1);
    m_clock->queue.advance(AppDelegate::reconnectDelayMs * 10);
    QCOMPARE(log.count(connectLine), connectsAtLaunch + 1);
    QCOMPARE(logFileCount(retryLine), retriesLogged + disconnects);
}

void TestAppDelegate::versionRequestFollowsEachConnect()
{
    m_delegate->applicationDidFinishLaunching();
    QSignalSpy versionRequests(m_delegate->updateCheck(), &UpdateChecker::versionRequested);
    const int loggedBefore = logFileCount(QStringLiteral("App:: Peer connected"));
    NotificationCenter::defaultCenter().post(AppNotifications::PeerClientConnected, m_delegate->peerClient());
    m_clock->queue.advance(AppDelegate::versionCheckDelayMs - 1);
    QCOMPARE(versionRequests.size(), 0);
    m_clock->queue.advance(1);
    QCOMPARE(versionRequests.size(), 1);
    QCOMPARE(logFileCount(QStringLiteral("App:: Peer connected")), loggedBefore + 1);

    // A connect after a loss asks again, 3 s after it.
    NotificationCenter::defaultCenter().post(AppNotifications::PeerClientDisconnected, m_delegate->peerClient());
    NotificationCenter::defaultCenter().post(AppNotifications::PeerClientConnected, m_delegate->peerClient());
    m_clock->queue.advance(AppDelegate::versionCheckDelayMs);
    QCOMPARE(versionRequests.size(), 2);
}

void TestAppDelegate::quitCheck_data()
{
    QTest::addColumn<bool>("linkUp");
    QTest::addColumn<bool>("powerOn");
    QTest::addColumn<bool>("hasZAN");
    QTest::addColumn<int>("answer");
    QTest::addColumn<bool>("asks");
    QTest::addColumn<bool>("powersOff");
    QTest::addColumn<bool>("terminates");

    QTest::newRow("link down") << false << true << true << Alert::firstButton << false << false << true;
    QTest::newRow("power off") << true << false << true << Alert::firstButton << false << false << true;
    QTest::newRow("no ZAN, a join in progress") << true << true << false << Alert::firstButton << false << false << true;
    QTest::newRow("confirmed") << true << true << true << Alert::firstButton << true << true << true;
    QTest::newRow("cancelled") << true << true << true << Alert::secondButton << true << false << false;
    QTest::newRow("closed unanswered") << true << true << true << Alert::noAnswer << true << false << false;
}

void TestAppDelegate::quitCheck()
{
    QFETCH(bool, linkUp);
    QFETCH(bool, powerOn);
    QFETCH(bool, hasZAN);
    QFETCH(int, answer);

    launchConnected();
    PeerDataManager *data = m_delegate->dataManager();
    data->clientModelChange(object(powerOn ? "{'global': {'status': 'on'}}" : "{'global': {'status': 'off'}}"));
    if (hasZAN)
        data->clientModelChange(object("{'zans': {'z1': {'id': 'z1', 'status': 'connected', 'domain': 'a.zan'}}}"));
    else
        NotificationCenter::defaultCenter().post(AppNotifications::PeerClientJoinZANStarted);
    if (!linkUp) {
        m_delegate->peerClient()->disconnect();
        QVERIFY(m_agent->waitForDisconnect());
    }
    m_clock->queue.runDue();

    // The process ends the moment it is told to: the link goes with it, and
    // what it had not handed to the system is lost.
    m_delegate->terminate = [this] {
        ++m_terminations;
        PeerClient *link = m_delegate->peerClient();
        m_delegate->setPeerClient(nullptr);
        delete link;
    };
    Observed starts(AppNotifications::StartChangePeerPowerStatus);
    AlertAnswers alerts(answer);

    m_delegate->quitCheck();

    QTEST(!alerts.requests.isEmpty(), "asks");
    QTEST(m_terminations == 1, "terminates");
    QFETCH(bool, powersOff);
    QCOMPARE(starts.posts.size(), powersOff ? 1 : 0);
    if (powersOff)
        QCOMPARE(starts.posts.first().object, m_delegate.get());
    if (!alerts.requests.isEmpty()) {
        const AlertRequest &request = alerts.requests.first();
        QCOMPARE(request.messageText, LocalisedStrings::areYouSure());
        QCOMPARE(request.informativeText, LocalisedStrings::sureYouWantToQuitProgram() + QStringLiteral(" ")
                                              + LocalisedStrings::appName() + QStringLiteral("? ")
                                              + LocalisedStrings::quitProgramExtraInfo());
        QCOMPARE(request.buttonTitles, (QStringList{LocalisedStrings::quitConfirm(), LocalisedStrings::cancel()}));
    }

    if (PeerClient *link = m_delegate->peerClient(); link && link->isConnected()) {
        // Still running: a later command shows what went before it.
        link->getModel();
        QVERIFY(m_agent->waitForCommands(1));
    } else if (linkUp) {
        QVERIFY(m_agent->waitForDisconnect());
    }
    QTRY_COMPARE(commandCount(*m_agent, QStringLiteral("set-power")), powersOff ? 1 : 0);
    if (powersOff) {
        const QJsonObject command = m_agent->commands().last();
        QCOMPARE(command.value(QStringLiteral("details")).toObject(), object("{'power': 'off'}"));
    }
}

void TestAppDelegate::sideMenuEvent_data()
{
    QTest::addColumn<QVariantMap>("userInfo");
    QTest::addColumn<bool>("quits");
    QTest::newRow("close") << QVariantMap{{u"name"_s, u"CloseApp"_s}} << true;
    QTest::newRow("join") << QVariantMap{{u"name"_s, u"JoinZan"_s}} << false;
    QTest::newRow("no user info") << QVariantMap{} << false;
    QTest::newRow("name of another type") << QVariantMap{{u"name"_s, 7}} << false;
}

void TestAppDelegate::sideMenuEvent()
{
    QFETCH(QVariantMap, userInfo);
    SystemLogCapture log;
    m_delegate->applicationDidFinishLaunching(); // the link is not up yet
    NotificationCenter::defaultCenter().post(AppNotifications::SideMenuOptionClick, nullptr, userInfo);
    QCOMPARE(m_terminations, 0); // one main-queue turn later
    m_clock->queue.runDue();
    QTEST(m_terminations == 1, "quits");
    const bool logged = std::any_of(log.lines.cbegin(), log.lines.cend(), [](const QString &line) {
        return line.startsWith(QStringLiteral("Home:: got sidemenu click "));
    });
    QCOMPARE(logged, !userInfo.isEmpty());
}

void TestAppDelegate::joinZANOnlyWhileAllowed()
{
    Observed menu(AppNotifications::SideMenuOptionClick);
    m_delegate->applicationDidFinishLaunching();
    m_delegate->joinZAN();
    QCOMPARE(menu.posts.size(), 1);
    QCOMPARE(menu.posts.first().object, m_delegate.get());
    QCOMPARE(menu.posts.first().userInfo, (QVariantMap{{u"name"_s, u"JoinZan"_s}}));

    NotificationCenter::defaultCenter().post(AppNotifications::PeerClientDisconnected, m_delegate->peerClient());
    m_delegate->joinZAN();
    NotificationCenter::defaultCenter().post(AppNotifications::PeerClientConnected, m_delegate->peerClient());
    NotificationCenter::defaultCenter().post(AppNotifications::AppErrorNotification);
    m_delegate->joinZAN();
    QCOMPARE(menu.posts.size(), 1);
}

void TestAppDelegate::secretDebugTogglesAndRedraws()
{
    SystemLogCapture log;
    Observed redraws(AppNotifications::ModelChanged);
    m_delegate->secretDebug();
    QVERIFY(m_delegate->debugSwitch());
    m_delegate->secretDebug();
    QVERIFY(!m_delegate->debugSwitch());
    QCOMPARE(redraws.posts.size(), 2);
    QCOMPARE(redraws.posts.last().object, m_delegate.get());
    QCOMPARE(log.count(QStringLiteral(" Sshh secret debug")), 2);
}

void TestAppDelegate::showAlert_data()
{
    QTest::addColumn<bool>("withAlternate");
    QTest::addColumn<int>("answer");
    QTest::addColumn<bool>("actionGets");
    QTest::newRow("one button") << false << Alert::firstButton << true;
    QTest::newRow("first of two") << true << Alert::firstButton << true;
    QTest::newRow("second of two") << true << Alert::secondButton << false;
    QTest::newRow("unanswered") << true << Alert::noAnswer << false;
}

void TestAppDelegate::showAlert()
{
    QFETCH(bool, withAlternate);
    QFETCH(int, answer);
    AlertAnswers alerts(answer);
    QList<bool> results;
    m_delegate->showAlert(QStringLiteral("<b>Title</b>"), QStringLiteral("Info"), QStringLiteral("Join"),
                          withAlternate ? std::optional<QString>(QStringLiteral("Cancel")) : std::nullopt,
                          [&results](bool first) { results.append(first); });
    QVERIFY(alerts.requests.isEmpty()); // after the caller has returned
    m_clock->queue.runDue();
    QCOMPARE(alerts.requests.size(), 1);
    const AlertRequest &request = alerts.requests.first();
    QCOMPARE(request.messageText, QStringLiteral("<b>Title</b>"));
    QCOMPARE(request.informativeText, QStringLiteral("Info"));
    QCOMPARE(request.buttonTitles,
             withAlternate ? (QStringList{u"Join"_s, u"Cancel"_s}) : QStringList{u"Join"_s});
    QCOMPARE(results.size(), 1);
    QTEST(results.first(), "actionGets");
}

void TestAppDelegate::serviceErrorAlert()
{
    AlertAnswers alerts(Alert::firstButton);
    m_delegate->applicationDidFinishLaunching();
    NotificationCenter &centre = NotificationCenter::defaultCenter();

    centre.post(AppNotifications::ErrorAlertNotification);
    centre.post(AppNotifications::ErrorAlertNotification, nullptr, {{u"error"_s, QStringLiteral("not an error")}});
    m_clock->queue.runDue();
    QCOMPARE(alerts.requests.size(), 0);

    const AppErrorObject error =
        AppError::error(QStringLiteral("Could not connect"), QStringLiteral("The peer <i>left</i>"), AppErrorCode::serviceError);
    centre.post(AppNotifications::ErrorAlertNotification, nullptr, {{u"error"_s, QVariant::fromValue(error)}});
    QCOMPARE(alerts.requests.size(), 0);
    m_clock->queue.runDue();
    QCOMPARE(alerts.requests.size(), 1);
    QCOMPARE(alerts.requests.first().messageText, QStringLiteral("Could not connect"));
    QCOMPARE(alerts.requests.first().informativeText, QStringLiteral("The peer <i>left</i>"));
    QCOMPARE(alerts.requests.first().buttonTitles.size(), 1);
}

void TestAppDelegate::showLogFileWritesHeaderAndRevealsTheLog()
{
    QStringList revealed;
    m_delegate->revealFile = [&revealed](const QString &path) { revealed.append(path); };
    const QString rule(21, QLatin1Char('='));
    const int before = logFileCount(rule);
    m_delegate->showLogFile();
    QCOMPARE(logFileCount(rule), before + 2);
    QCOMPARE(revealed, QStringList{AppDelegate::logFile()});
    QVERIFY(QFile::exists(revealed.first()));
}

void TestAppDelegate::menuCommandsGoThroughTheLink()
{
    launchConnected();
    const int togglesLogged = logFileCount(QStringLiteral("App:: toggle Peer"));
    m_delegate->getModel();
    m_delegate->refresh();
    m_delegate->togglePeer(); // power is not on: switch it on
    m_delegate->dataManager()->clientModelChange(object("{'global': {'status': 'on'}}"));
    m_delegate->togglePeer();
    QVERIFY(m_agent->waitForCommands(4));
    const QList<QJsonObject> commands = m_agent->commands();
    QStringList names;
    for (const QJsonObject &command : commands)
        names << command.value(QStringLiteral("name")).toString();
    QCOMPARE(names, (QStringList{u"get-model"_s, u"refresh"_s, u"set-power"_s, u"set-power"_s}));
    QCOMPARE(commands.at(2).value(QStringLiteral("details")).toObject(), object("{'power': 'on'}"));
    QCOMPARE(commands.at(3).value(QStringLiteral("details")).toObject(), object("{'power': 'off'}"));
    QCOMPARE(logFileCount(QStringLiteral("App:: toggle Peer")), togglesLogged + 2);

    SystemLogCapture log;
    m_delegate->tryConnect();
    QCOMPARE(log.count(connectLine), 1);
    QVERIFY(m_agent->waitForConnection());
}

void TestAppDelegate::windowCloseAndActivation()
{
    m_delegate->applicationDidFinishLaunching();
    MainWindowController window;
    window.show();
    QVERIFY(QTest::qWaitForWindowExposed(&window));
    QWidget services;
    services.setWindowTitle(QStringLiteral("services"));
    services.show();
    QVERIFY(QTest::qWaitForWindowExposed(&services));

    Observed closing(AppNotifications::MainWindowWillClose);
    QVERIFY(window.close());
    QCOMPARE(closing.posts.size(), 1);
    QCOMPARE(closing.posts.first().object, &window);
    QCOMPARE(m_delegate->activationPolicy(), AppDelegate::ActivationPolicy::Accessory);
    QVERIFY(!window.isVisible());
    // Only the main window goes; every other window stays open.
    QVERIFY(services.isVisible());
    QVERIFY(m_terminations == 0);

    SystemLogCapture log;
    // A click on the tray item.
    emit m_delegate->statusItem()->clicked();
    QCOMPARE(m_delegate->activationPolicy(), AppDelegate::ActivationPolicy::Regular);
    QVERIFY(window.isVisible());
    QVERIFY(services.isVisible());
    QCOMPARE(log.lines.mid(0, 2), (QStringList{u"status item click"_s, u"windows"_s}));
    QVERIFY(log.lines.value(2).contains(QStringLiteral("MainWindowController")));
    // The first window of the list ends in front.
    QTRY_COMPARE(QApplication::activeWindow(), &window);
}

void TestAppDelegate::reopenBringsTheFirstWindowBack()
{
    m_delegate->applicationDidFinishLaunching();
    const QString reopenLine = QStringLiteral("App:: reopen, visible windows: false");
    const int reopensLogged = logFileCount(reopenLine);
    MainWindowController window;
    window.show();
    QVERIFY(QTest::qWaitForWindowExposed(&window));
    window.close();
    QVERIFY(!window.isVisible());

    QCOMPARE(m_delegate->applicationShouldHandleReopen(false), false);
    QVERIFY(window.isVisible());
    QCOMPARE(m_delegate->activationPolicy(), AppDelegate::ActivationPolicy::Regular);
    QCOMPARE(logFileCount(reopenLine), reopensLogged + 1);
}

QTEST_MAIN(TestAppDelegate)
#include "test_app_delegate.moc"

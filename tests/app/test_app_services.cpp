// The delegate's side of the peer services, in process against a fake
// agent: offered files accepted into Downloads or refused through the
// prompt, a click on a delivered transfer notification, and an incoming
// call answered, each from the agent's own messages.

#include "AlertAnswers.h"
#include "FakeAgent.h"
#include "LogCapture.h"
#include "ShellFixture.h"
#include "TestJson.h"

#include "platform/MainQueue.h"
#include "platform/SystemInfo.h"
#include "platform/UserNotificationCenter.h"
#include "model/TransferRecords.h"
#include "link/PeerClient.h"
#include "core/Logger.h"
#include "core/PeerDataManager.h"
#include "core/texts/LocalisedStrings.h"
#include "services/ServicesManager.h"
#include "services/ServicesUi.h"
#include "widgets/Alert.h"
#include "app/AppDelegate.h"
#include "app/AppWindows.h"

#include <QApplication>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QJsonDocument>
#include <QTest>

namespace {

// Runs a real delegate against an in-process fake agent and checks both ends: the commands the
// agent receives, and what appears as prompts, windows, files and log lines. A fresh fixture is
// set up before each test, connected, and given a network of one peer, p-a at 10.0.0.1. A test
// then sends an agent event, clicks a notification or opens a services window, and polls the
// agent's recorded commands through one shared helper. The tests that end the application also use
// a shared ending check, which destroys the fixture itself so that the log covers the whole
// teardown.
const char *networkModel =
    "{'zans':{'z1':{'id':'z1','status':'connected','peers':['p-a']}},"
    "'peers':{'p-a':{'id':'p-a','name':'Ann <i>iMac</i>','ip':'10.0.0.1','status':'connected'}}}";

// Only the file name varies; the id f1, the peer and the size stay fixed, and the tests compare
// against them. The result is the bare JSON text, so callers append the blank line that ends a
// message before passing it to send().
QByteArray offerMessage(const char *filename)
{
    QJsonObject transfer{{QStringLiteral("file_id"), QStringLiteral("f1")},
                         {QStringLiteral("status"), QStringLiteral("0")},
                         {QStringLiteral("sending"), false},
                         {QStringLiteral("filename"), QString::fromUtf8(filename)},
                         {QStringLiteral("size_total"), 1500000}};
    // The transfer sits four levels down: status, then the peer id, then services under the key
    // "5", then a transfers array. The keys are strings even where they look like numbers.
    const QJsonObject details{
        {QStringLiteral("peers"), QJsonArray{QStringLiteral("p-a")}},
        {QStringLiteral("status"),
         QJsonObject{{QStringLiteral("p-a"),
                      QJsonObject{{QStringLiteral("ip"), QStringLiteral("10.0.0.1")},
                                  {QStringLiteral("peer_id"), QStringLiteral("p-a")},
                                  {QStringLiteral("services"),
                                   QJsonObject{{QStringLiteral("5"), QJsonObject{{QStringLiteral("transfers"),
                                                                                  QJsonArray{transfer}}}}}}}}}}};
    return QJsonDocument(FakeAgent::event(QStringLiteral("service-model-change"), details))
        .toJson(QJsonDocument::Compact);
}

} // namespace

// Qt Test calls init() and cleanup() around every test slot, so the tests share no window, prompt
// or command and can run in any order or alone.
class TestAppServices : public QObject
{
    Q_OBJECT
private slots:
    void initTestCase();
    void init();
    void cleanup();
    void offerAcceptedLandsUnderAFreeName();
    void offerRefusedSendsOnlyTheRefusal();
    void notificationClickAcceptsWithoutPromptOrWindow();
    void incomingCallAnsweredOpensTheChat();
    void quitSaysServicesInactiveBeforeTheLinkCloses();
    void quitAfterTheWindowsClosedSendsNothingOnceTheLinkCloses();
    void windowClosedAfterTheAgentWentSendsNothing();

private:
    // The commands of one name the agent got, waiting for at least count.
    QList<QJsonObject> commandsNamed(const QString &name, int count);
    // After one window's "service-active" true: false on its close and on
    // its release, as on any close; then the rest of the run's end (the
    // delegate, its hub and the windows go), with nothing sent after the
    // link has closed.
    void endsWithTwoFalsesWhileTheLinkStands(const LogCapture &logs);

    // Declared before m_shell, so that implicit destruction also releases the shell first, the
    // same order cleanup() uses.
    std::unique_ptr<AlertAnswers> m_answers;
    std::unique_ptr<ShellFixture> m_shell;
    QString m_downloads;
};

void TestAppServices::initTestCase()
{
    // Qt builds settings and data paths from these two names, so they are set once, before any
    // fixture exists.
    QCoreApplication::setApplicationName(QStringLiteral("ZAN Connect"));
    QCoreApplication::setOrganizationName(QStringLiteral("ZAN Connect"));
}

void TestAppServices::init()
{
    m_downloads = SystemInfo::downloadsDirectory();
    // Deletes the directory that SystemInfo reports with everything in it, then makes it again
    // empty. The tests depend on this: "(1) notes.txt" is the expected name only if no earlier run
    // left one, and the refusal test expects no entries at all.
    QVERIFY(QDir(m_downloads).removeRecursively());
    QVERIFY(QDir().mkpath(m_downloads));
    // Built before the shell and released after it, so prompts have an answer for the whole of the
    // delegate's life.
    m_answers = std::make_unique<AlertAnswers>();
    m_shell = std::make_unique<ShellFixture>(ShellFixture::Clock::Real);
    QVERIFY(m_shell->listening());
    // An empty function stands in for ending the application, so a delegate that calls it leaves
    // the test process running.
    m_shell->delegate->terminate = [] {};
    QVERIFY(m_shell->launchConnected());
    // The model goes straight into the data manager, not through the agent, so p-a is known as
    // soon as init() returns and no test has to wait for it.
    m_shell->delegate->dataManager()->clientModelChange(jsonObject(networkModel));
}

void TestAppServices::cleanup()
{
    m_shell.reset();
    m_answers.reset();
}

void TestAppServices::endsWithTwoFalsesWhileTheLinkStands(const LogCapture &logs)
{
    // Index 0 is the true sent when the window opened, 1 the false from its close and 2 the false
    // from its release. Callers must therefore have opened exactly one window. A failed check here
    // returns only from this helper, which is why callers make it their last step.
    const QList<QJsonObject> active = commandsNamed(QStringLiteral("service-active"), 3);
    QCOMPARE(active.size(), 3);
    for (const qsizetype closing : {1, 2})
        QCOMPARE(active[closing].value(QStringLiteral("details")).toObject(),
                 jsonObject("{'address':'10.0.0.1','active':false}"));
    // Destroys the delegate while the caller's log capture is still listening. m_shell is null
    // afterwards, so nothing may use it again in that test; the reset in cleanup() then does
    // nothing.
    m_shell.reset();
    // One disconnect line shows that the link did close during the captured span; without it, the
    // zero on the next line would prove little.
    QCOMPARE(logs.systemLogCount(QStringLiteral("PeerClient:: Disconnect")), 1);
    QCOMPARE(logs.systemLogCount(QStringLiteral("Cannot send message. Not Connected")), 0);
}

// Waiting runs the event loop, which lets the fake agent and the delegate make progress in this
// one process. The wait stops at the first poll that finds enough commands, so the list can hold
// more than count, and a command arriving later is not seen.
QList<QJsonObject> TestAppServices::commandsNamed(const QString &name, int count)
{
    // The caller checks what was found: a wait that runs out gives fewer.
    QList<QJsonObject> found;
    (void)QTest::qWaitFor(
        [&] {
            // Each poll reads the agent's full command list again, so the previous poll's finds
            // are dropped or they would be counted twice.
            found.clear();
            for (const QJsonObject &command : m_shell->agent.commands()) {
                if (command.value(QStringLiteral("name")) == name)
                    found << command;
            }
            return found.size() >= count;
        },
        5000);
    return found;
}

void TestAppServices::offerAcceptedLandsUnderAFreeName()
{
    // An empty notes.txt already in Downloads makes the plain name unavailable, which forces the
    // numbered one.
    QFile taken(m_downloads + QStringLiteral("/notes.txt"));
    QVERIFY(taken.open(QIODevice::WriteOnly));
    taken.close();
    // The offered name climbs two directories. Only its last part may survive: "../../notes.txt"
    // becomes "notes.txt", and as that is taken, "(1) notes.txt" inside Downloads.
    m_shell->agent.send(offerMessage("../../notes.txt") + "\n\n");

    const QList<QJsonObject> receives = commandsNamed(QStringLiteral("service-command"), 1);
    QCOMPARE(receives.size(), 1);
    const QJsonObject params =
        receives[0].value(QStringLiteral("details")).toObject().value(QStringLiteral("params")).toObject();
    const QString target = m_downloads + QStringLiteral("/(1) notes.txt");
    QCOMPARE(params.value(QStringLiteral("file")).toString(), target);
    QCOMPARE(params.value(QStringLiteral("accept")).toString(), QStringLiteral("true"));
    QCOMPARE(params.value(QStringLiteral("file-id")).toString(), QStringLiteral("f1"));
    QVERIFY(params.contains(QStringLiteral("user")));
    // The target must already exist as a file when the command has been seen, though this test
    // sends no file data.
    QVERIFY(QFileInfo(target).isFile());

    // The window opened first, on its file-transfer tab.
    const QList<QJsonObject> actives = commandsNamed(QStringLiteral("service-active"), 1);
    // value(0) yields an empty object if the wait found nothing, so the comparison fails instead
    // of indexing past the end.
    QCOMPARE(actives.value(0).value(QStringLiteral("details")).toObject().value(QStringLiteral("address")).toString(),
             QStringLiteral("10.0.0.1"));
    QVERIFY(m_shell->delegate->servicesManager()->windowForPeer(QStringLiteral("p-a")));

    QCOMPARE(m_answers->requests.size(), 1);
    QCOMPARE(m_answers->requests[0].iconName, QStringLiteral("ft-alert-receive-icon"));
    QCOMPARE(m_answers->requests[0].messageText, LocalisedStrings::fileTransferAcceptAlertTitle());
    // The peer's name keeps its markup as literal text, and the file shows without its path. The
    // size is in decimal units: 1500000 bytes reads as 1.50 MB, with a no-break space before the
    // unit.
    QCOMPARE(m_answers->requests[0].informativeText, QStringLiteral("Ann <i>iMac</i> ")
                                                         + LocalisedStrings::fileTransferWouldLikeToSendYou()
                                                         + QStringLiteral(" notes.txt (1.50\u00A0MB)?"));
    // Button order carries meaning: reject is at index 1, the value the refusal test sets as its
    // standing answer.
    QCOMPARE(m_answers->requests[0].buttonTitles,
             (QStringList{LocalisedStrings::fileTransferAccept(), LocalisedStrings::fileTransferReject()}));
}

void TestAppServices::offerRefusedSendsOnlyTheRefusal()
{
    // Set before the offer goes out, because the prompt is answered as soon as it is raised.
    m_answers->standing = 1;
    m_shell->agent.send(offerMessage("plans.pdf") + "\n\n");
    const QList<QJsonObject> commands = commandsNamed(QStringLiteral("service-command"), 1);
    QCOMPARE(commands.size(), 1);
    const QJsonObject params =
        commands[0].value(QStringLiteral("details")).toObject().value(QStringLiteral("params")).toObject();
    // Compares the whole object, so an extra "file" or "user" parameter would fail. The answer is
    // the string 'false', not a JSON boolean.
    QCOMPARE(params, jsonObject("{'file-id':'f1','accept':'false'}"));
    // Hidden entries are listed too, so a leftover placeholder under a dotted name would also be
    // caught.
    QVERIFY(QDir(m_downloads).entryList(QDir::AllEntries | QDir::NoDotAndDotDot | QDir::Hidden).isEmpty());
    QVERIFY(!m_shell->delegate->servicesManager()->windowForPeer(QStringLiteral("p-a")));
}

void TestAppServices::notificationClickAcceptsWithoutPromptOrWindow()
{
    // An absolute path this time: "/etc/cron.d/job" must end up as "job" in Downloads.
    auto info = MappedObject::make<FileTransferStatusInfo>(jsonObject("{'file_id':'f9','filename':'/etc/cron.d/job'}"));
    const auto record = TransferDetails::with(info, QStringLiteral("10.0.0.1"), QStringLiteral("p-a"),
                                              QStringLiteral("Ann"));
    UserNotification notification;
    notification.identifier = QStringLiteral("n1");
    // The record travels as compact JSON text in a string, and the click has to rebuild the
    // transfer from that text alone.
    notification.userInfo.insert(QStringLiteral("details"),
                                 QString::fromUtf8(QJsonDocument(record->toJson()).toJson(QJsonDocument::Compact)));
    UserNotificationCenter &centre = UserNotificationCenter::defaultCenter();
    centre.deliver(notification);
    // Carries no user info, so its click must be logged but must lead to no command.
    UserNotification plain;
    plain.identifier = QStringLiteral("n2");
    centre.deliver(plain);

    LogCapture systemLog;
    centre.activate(QStringLiteral("n1"));
    centre.activate(QStringLiteral("n2"));
    // The click's line names the user info it carries, or its absence.
    const QString detailsText = notification.userInfo.value(QStringLiteral("details")).toString();
    // The log shows the user info with each inner quote escaped by a backslash, so {"a":1} would
    // appear as {\"a\":1} between the outer quotes.
    QString quoted = detailsText;
    quoted.replace(QLatin1Char('"'), QStringLiteral("\\\""));
    QCOMPARE(systemLog.systemLog.filter(QStringLiteral("UserNotification did activate:: ")),
             (QStringList{QStringLiteral("UserNotification did activate:: ") + notification.description()
                              + QStringLiteral(" \n{details = \"") + quoted + QStringLiteral("\";}"),
                          QStringLiteral("UserNotification did activate:: ") + plain.description()
                              + QStringLiteral(" \n(null)")}));
    const QList<QJsonObject> commands = commandsNamed(QStringLiteral("service-command"), 1);
    QCOMPARE(commands.size(), 1);
    const QJsonObject params =
        commands[0].value(QStringLiteral("details")).toObject().value(QStringLiteral("params")).toObject();
    QCOMPARE(params.value(QStringLiteral("file")).toString(), m_downloads + QStringLiteral("/job"));
    // Both clicked notifications are gone from the centre, including the one without details.
    QVERIFY(centre.deliveredNotifications().isEmpty());
    QVERIFY(m_answers->requests.isEmpty());
    QVERIFY(!m_shell->delegate->servicesManager()->windowForPeer(QStringLiteral("p-a")));
}

void TestAppServices::incomingCallAnsweredOpensTheChat()
{
    m_shell->agent.sendMessage(FakeAgent::event(QStringLiteral("service"),
                                                jsonObject("{'address':'10.0.0.1','service':'2','command':'call'}")));
    const QList<QJsonObject> commands = commandsNamed(QStringLiteral("service-command"), 1);
    QCOMPARE(commands.size(), 1);
    const QJsonObject details = commands[0].value(QStringLiteral("details")).toObject();
    QCOMPARE(details.value(QStringLiteral("command")).toString(), QStringLiteral("answer"));
    QCOMPARE(details.value(QStringLiteral("params")).toObject().value(QStringLiteral("user")).toString(),
             SystemInfo::loginUserName());
    QCOMPARE(m_answers->requests.value(0).informativeText,
             QStringLiteral("Ann <i>iMac</i> wants to start a chat call."));
    // Polled, because the answer command may reach the agent before the window is registered with
    // the hub.
    QTRY_VERIFY(m_shell->delegate->servicesManager()->windowForPeer(QStringLiteral("p-a")));
}

// The application's end: each open services window tells the agent its
// services are no longer active while the link still stands, and nothing is
// sent after the link has closed.
void TestAppServices::quitSaysServicesInactiveBeforeTheLinkCloses()
{
    ServicesManager *hub = m_shell->delegate->servicesManager();
    hub->openServicesForPeer(m_shell->delegate->dataManager()->getPeerWithID(QStringLiteral("p-a")));
    QVERIFY(hub->windowForPeer(QStringLiteral("p-a")));
    // Waiting for the opening message makes it the first of the three the ending check counts, and
    // keeps it out of the log captured below.
    QCOMPARE(commandsNamed(QStringLiteral("service-active"), 1).size(), 1);

    LogCapture logs;
    // What the application's aboutToQuit sets off.
    m_shell->delegate->peerClient()->applicationWillTerminate();
    endsWithTwoFalsesWhileTheLinkStands(logs);
}

// The application's quit asks every window to close before it ends; the
// closed window's release still tells the agent while the link stands, and
// nothing is sent after the link has closed.
void TestAppServices::quitAfterTheWindowsClosedSendsNothingOnceTheLinkCloses()
{
    ServicesManager *hub = m_shell->delegate->servicesManager();
    hub->openServicesForPeer(m_shell->delegate->dataManager()->getPeerWithID(QStringLiteral("p-a")));
    QCOMPARE(commandsNamed(QStringLiteral("service-active"), 1).size(), 1);

    LogCapture logs;
    // What QCoreApplication::quit() does first, then what aboutToQuit sets off.
    QApplication::closeAllWindows();
    // The hub forgets the window at its close, before the link is told to end, so the message for
    // its release cannot depend on the hub still listing it.
    QVERIFY(!hub->windowForPeer(QStringLiteral("p-a")));
    m_shell->delegate->peerClient()->applicationWillTerminate();
    endsWithTwoFalsesWhileTheLinkStands(logs);
}

// A window closed while the link is down neither sends nor tries to.
void TestAppServices::windowClosedAfterTheAgentWentSendsNothing()
{
    ServicesManager *hub = m_shell->delegate->servicesManager();
    hub->openServicesForPeer(m_shell->delegate->dataManager()->getPeerWithID(QStringLiteral("p-a")));
    QCOMPARE(commandsNamed(QStringLiteral("service-active"), 1).size(), 1);
    m_shell->agent.dropClient();
    // The client learns of the drop only through the event loop. Closing the window sooner would
    // test a link that still counts as connected.
    QTRY_VERIFY(!m_shell->delegate->peerClient()->isConnected());

    LogCapture logs;
    // QPointer turns null when the window is destroyed, which lets the test observe the release
    // without owning the window.
    QPointer<ServicesWindow> window = hub->windowForPeer(QStringLiteral("p-a"));
    QVERIFY(window);
    QApplication::closeAllWindows();
    QTRY_VERIFY(!window); // released too
    QCOMPARE(logs.systemLogCount(QStringLiteral("Cannot send message. Not Connected")), 0);
}

// Creates the QApplication that the windows need and runs the slots. The moc include after it is
// required because the Q_OBJECT class is defined in a source file.
QTEST_MAIN(TestAppServices)
#include "test_app_services.moc"

// The agent link against a scripted fake agent: handshake, ids, every
// command's exact details, framing, dispatch, the connection's life, and what
// the log may and may not contain.

#include "FakeAgent.h"
#include "LogCapture.h"
#include "TestJson.h"

#include "platform/NotificationCenter.h"
#include "platform/SystemInfo.h"
#include "platform/SystemLog.h"
#include "protocol/AgentText.h"
#include "protocol/Enumerations.h"
#include "model/NetworkModel.h"
#include "model/NetworkRecords.h"
#include "model/ServiceEvent.h"
#include "model/TransferIds.h"
#include "link/PeerClient.h"
#include "link/PeerMessage.h"
#include "core/AppNotifications.h"
#include "core/Logger.h"

#include <QDir>
#include <QElapsedTimer>
#include <QEventLoop>
#include <QFile>
#include <QJsonArray>
#include <QJsonDocument>
#include <QRegularExpression>
#include <QTemporaryDir>
#include <QTest>
#include <QTimer>
#include <QUrl>

#include <atomic>
#include <chrono>
#include <functional>
#include <map>
#include <thread>
#include <type_traits>
#include <vector>

#include <arpa/inet.h>
#include <netinet/in.h>
#include <sys/socket.h>
#include <unistd.h>

using namespace Qt::StringLiterals;

namespace {

// Builds the peer argument for the commands. A null ip leaves the new Peer's ip untouched, while
// "" assigns an empty text, so a test can produce both kinds of peer without a usable address.
std::shared_ptr<Peer> peerAt(const char *ip)
{
    auto peer = std::make_shared<Peer>();
    peer->id = QStringLiteral("peer-1");
    if (ip)
        peer->ip = QString::fromLatin1(ip);
    return peer;
}

// Counts the link's notifications.
struct LinkEvents
{
    // The notification centre is shared by the whole process and some tests run a second client of
    // their own, so each observer compares the notification's object with its own client before it
    // counts. The observers capture this, so the object has to stay where it was built; init()
    // therefore keeps it behind a unique_ptr.
    explicit LinkEvents(PeerClient *client)
    {
        auto &centre = NotificationCenter::defaultCenter();
        centre.addObserver(AppNotifications::PeerClientConnected, &receiver, [this, client](const Notification &n) {
            if (n.object == client)
                ++connected;
        });
        centre.addObserver(AppNotifications::PeerClientDisconnected, &receiver, [this, client](const Notification &n) {
            if (n.object == client)
                ++disconnected;
        });
        centre.addObserver(AppNotifications::PeerClientJoinZANStarted, &receiver,
                           [this, client](const Notification &n) {
                               if (n.object == client)
                                   ++joining;
                           });
    }
    QObject receiver;
    int connected = 0;
    int disconnected = 0;
    int joining = 0;
};

// What a test records of the inbound handlers.
struct Inbound
{
    QList<std::shared_ptr<NetworkModel>> modelChanges;
    QStringList powers;
    QList<QJsonObject> versions;
    QList<QJsonObject> serviceModels;
    QList<std::shared_ptr<ServiceEvent>> serviceEvents;
    // Kept besides the typed lists because those cannot show how calls of different kinds followed
    // each other.
    QStringList order; // handler names in call order

    // The handlers are connected without a context object: they run directly in the emitting call
    // and stay connected as long as the client lives. They capture this, so the Inbound must
    // outlive the client it is installed on. Here the fixture owns both, and cleanup() destroys
    // the client first.
    void install(PeerClient &client)
    {
        QObject::connect(&client, &PeerClient::modelChangeReceived, [this](const std::shared_ptr<NetworkModel> &m) {
            modelChanges << m;
            order << QStringLiteral("model-change");
        });
        QObject::connect(&client, &PeerClient::powerStatusReceived, [this](const QString &s) {
            powers << s;
            order << QStringLiteral("set-power");
        });
        QObject::connect(&client, &PeerClient::versionReceived, [this](const QJsonObject &o) {
            versions << o;
            order << QStringLiteral("version");
        });
        QObject::connect(&client, &PeerClient::serviceModelChangeReceived, [this](const QJsonObject &o) {
            serviceModels << o;
            order << QStringLiteral("service-model-change");
        });
        QObject::connect(&client, &PeerClient::serviceEventReceived, [this](const std::shared_ptr<ServiceEvent> &e) {
            serviceEvents << e;
            order << QStringLiteral("service");
        });
    }
};

using Operation = std::function<void(PeerClient &)>;

// One command as a test sees it: the call to make, and the name and details the agent must then
// receive. Details are written with single quotes, and the placeholder @USER@ stands for the login
// name, which is known only at run time and filled in by commands().
struct CommandCase
{
    Operation operation;
    const char *name;
    const char *details;
};

// The keys double as the row names of commands(), so they must be unique: a repeated key in the
// initializer list would be ignored and its case never run. As std::map sorts by key, the rows run
// in key order and not in the order written here. The table is built once, on first use.
const std::map<QString, CommandCase> &commandCases()
{
    static const std::map<QString, CommandCase> cases{
        {QStringLiteral("get-model"), {[](PeerClient &c) { c.getModel(); }, "get-model", "{}"}},
        {QStringLiteral("refresh"), {[](PeerClient &c) { c.refreshModel(); }, "refresh", "{}"}},
        {QStringLiteral("clear-invite"), {[](PeerClient &c) { c.clearInvite(); }, "clear-invite", "{}"}},
        {QStringLiteral("set-logging"),
         {[](PeerClient &c) { c.toggleLogging(); }, "set-logging", "{'level':5,'streaming':true}"}},
        {QStringLiteral("power on"), {[](PeerClient &c) { c.powerOn(); }, "set-power", "{'power':'on'}"}},
        {QStringLiteral("power off"), {[](PeerClient &c) { c.powerOff(); }, "set-power", "{'power':'off'}"}},
        {QStringLiteral("clear-broker"),
         {[](PeerClient &c) { c.clearBroker(QStringLiteral("b-1")); }, "clear-broker", "{'broker-id':'b-1'}"}},
        {QStringLiteral("service-connect"),
         {[](PeerClient &c) { c.serviceConnect(*peerAt("10.0.0.7")); }, "service-connect", "{'address':'10.0.0.7'}"}},
        {QStringLiteral("service-disconnect"),
         {[](PeerClient &c) { c.serviceDisconnect(*peerAt("10.0.0.7")); }, "service-disconnect",
          "{'address':'10.0.0.7'}"}},
        {QStringLiteral("service-active true"),
         {[](PeerClient &c) { c.serviceActive(true, QStringLiteral("10.0.0.7")); }, "service-active",
          "{'address':'10.0.0.7','active':true}"}},
        {QStringLiteral("service-active false"),
         {[](PeerClient &c) { c.serviceActive(false, QStringLiteral("10.0.0.7")); }, "service-active",
          "{'address':'10.0.0.7','active':false}"}},
        {QStringLiteral("file-send"),
         {[](PeerClient &c) {
              // The path holds a space on purpose: the agent must get the plain local path "/tmp/a
              // b.txt", neither a file URL nor a percent-encoded text.
              c.transferFile(QUrl::fromLocalFile(QStringLiteral("/tmp/a b.txt")), *peerAt("10.0.0.7"));
          },
          "service-command",
          "{'service':'5','address':'10.0.0.7','command':'file-send','params':{'user':'@USER@','file':'/tmp/a b.txt'}}"}},
        {QStringLiteral("file-receive accept"),
         {[](PeerClient &c) {
              // The address comes before the file id here, while reject, clear and cancel take the
              // id first. On the wire accept is the text 'true', unlike the real boolean that
              // "talk" sends.
              c.acceptFileTransfer(PeerAddress(u"10.0.0.7"_s), TransferFileID(u"f1"_s), QStringLiteral("/d/x.bin"));
          },
          "service-command",
          "{'service':'5','address':'10.0.0.7','command':'file-receive','params':{'file-id':'f1','user':'@USER@','file':'/d/x.bin','accept':'true'}}"}},
        {QStringLiteral("file-receive reject"),
         {[](PeerClient &c) { c.rejectFileTransfer(TransferFileID(u"f1"_s), PeerAddress(u"10.0.0.7"_s)); },
          "service-command",
          "{'service':'5','address':'10.0.0.7','command':'file-receive','params':{'file-id':'f1','accept':'false'}}"}},
        {QStringLiteral("clear"),
         {[](PeerClient &c) { c.clearFileTransfer(TransferFileID(u"f1"_s), PeerAddress(u"10.0.0.7"_s)); },
          "service-command", "{'service':'5','address':'10.0.0.7','command':'clear','params':{'file-id':'f1'}}"}},
        {QStringLiteral("cancel"),
         {[](PeerClient &c) { c.cancelFileTransfer(TransferFileID(u"f1"_s), PeerAddress(u"10.0.0.7"_s)); },
          "service-command", "{'service':'5','address':'10.0.0.7','command':'cancel','params':{'file-id':'f1'}}"}},
        {QStringLiteral("call"),
         {[](PeerClient &c) { c.startChat(*peerAt("10.0.0.7")); }, "service-command",
          "{'service':'2','address':'10.0.0.7','command':'call','params':{'user':'@USER@'}}"}},
        {QStringLiteral("answer"),
         {[](PeerClient &c) { c.answerChatCall(QStringLiteral("10.0.0.7")); }, "service-command",
          "{'service':'2','address':'10.0.0.7','command':'answer','params':{'user':'@USER@'}}"}},
        {QStringLiteral("text"),
         {[](PeerClient &c) { c.sendChatMessage(QStringLiteral("10.0.0.7"), QStringLiteral("hi\u2028there")); },
          "service-command",
          "{'service':'2','address':'10.0.0.7','command':'text','params':{'message':'hi\u2028there'}}"}},
        {QStringLiteral("hangup nobody listening"),
         {[](PeerClient &c) { c.hangupChatCall(QStringLiteral("10.0.0.7"), ChatHangupReason::NobodyListening); },
          "service-command", "{'service':'2','address':'10.0.0.7','command':'hangup','params':{'reason':'1'}}"}},
        {QStringLiteral("hangup call ended"),
         {[](PeerClient &c) { c.hangupChatCall(QStringLiteral("10.0.0.7"), ChatHangupReason::CallEnded); },
          "service-command", "{'service':'2','address':'10.0.0.7','command':'hangup','params':{'reason':'2'}}"}},
        {QStringLiteral("talk"),
         {[](PeerClient &c) { c.sendTalking(QStringLiteral("10.0.0.7"), true); }, "service-command",
          "{'service':'2','address':'10.0.0.7','command':'talk','params':{'talking':true}}"}},
    };
    // Callers keep references into the map, which holds because it is static and const.
    return cases;
}

// The transfer commands take the file id, the peer's address and the target
// path as texts of distinct types, in the order of their names: the right
// order compiles, a swapped pair or a plain text does not.
template <auto command, typename... Args>
constexpr bool takes = std::is_invocable_v<decltype(command), PeerClient &, Args...>;

// Checked while compiling, so a change of parameter order or a new implicit conversion stops the
// build and not just a test run. Accepting is the one call of the four that takes the address
// first.
static_assert(takes<&PeerClient::acceptFileTransfer, PeerAddress, TransferFileID, QString>);
static_assert(!takes<&PeerClient::acceptFileTransfer, TransferFileID, PeerAddress, QString>);
// Plain texts in every position must be refused as well, or a caller could pass unwrapped values
// and get round the check on their order.
static_assert(!takes<&PeerClient::acceptFileTransfer, QString, QString, QString>);
static_assert(takes<&PeerClient::rejectFileTransfer, TransferFileID, PeerAddress>);
static_assert(!takes<&PeerClient::rejectFileTransfer, PeerAddress, TransferFileID>);
static_assert(!takes<&PeerClient::rejectFileTransfer, QString, QString>);
static_assert(takes<&PeerClient::clearFileTransfer, TransferFileID, PeerAddress>);
static_assert(!takes<&PeerClient::clearFileTransfer, PeerAddress, TransferFileID>);
static_assert(!takes<&PeerClient::clearFileTransfer, QString, QString>);
// A peer's id is also no substitute for its address, even when it stands in the address's
// position.
static_assert(!takes<&PeerClient::clearFileTransfer, TransferFileID, PeerID>);
static_assert(takes<&PeerClient::cancelFileTransfer, TransferFileID, PeerAddress>);
static_assert(!takes<&PeerClient::cancelFileTransfer, PeerAddress, TransferFileID>);
static_assert(!takes<&PeerClient::cancelFileTransfer, QString, QString>);

} // namespace

// Each test function, and each row of its data table, runs between init() and cleanup(), so it
// starts with a new agent, client, log file and counters. Some tests go through a real loopback
// socket by way of connectClient(); others hand bytes straight to processIncomingForTesting(),
// which needs no connection and finishes its work before it returns. A slot named with the suffix
// _data fills the table for the slot of the same name.
class TestLink : public QObject
{
    Q_OBJECT
private slots:
    void init();
    void cleanup();

    void handshakeComesFirstThenConnected();
    void commands_data();
    void commands();
    void idsCountFromHundredAndSkipVersion();
    void joinPostsJoiningAndSendsLater();
    void toggleLoggingAlternates();
    void commandWhileDownIsDroppedButUsesItsId();
    void peerWithoutAddressSendsNothing();
    void unwritableMessageIsNotSent();

    void framing_data();
    void framing();
    void framingOverTheSocketInPieces();
    void oversizedMessageIsDroppedAndTheLinkGoesOn();
    void dispatch_data();
    void dispatch();
    void unreadableMessagesKeepTheirValuesOutOfEveryOutput_data();
    void unreadableMessagesKeepTheirValuesOutOfEveryOutput();
    void modelChangeWithoutDetailsIsReported();
    void agentTextInDiagnosticsIsCutShort_data();
    void agentTextInDiagnosticsIsCutShort();
    void modelChangeTextSetsBecomeEmptyObjects();
    void serviceEventIsStamped();
    void noHandlersInstalled();
    void badInputNeverStopsTheLink();
    void floodOfTinyMessagesWaitsInBoundedMemory();
    void floodKeepsTheSystemLogAndStandardOutputBounded();
    void flushWaitsNoLongerThanItsTime();
    void reentrantHandlerSeesEveryMessageOnce();
    void floodIsHandledASliceATurnWhileWritesGoOn();
    void versionWaitingToBeWrittenIsNotQueuedAgain();
    void versionLeftByAnEndedConnectionIsAskedAgain();
    void agentThatStopsReadingMeetsABoundedQueue();

    void noAgentGivesOneDisconnectPerAttempt();
    void agentGoingAwayGivesOneDisconnect();
    void disconnectThenNothingMore();
    void connectOnOpenConnectionReplacesItQuietly();
    void reconnectsDoNotLeakSockets();

    void secretsStayOutOfTheLogs();
    void maskedLink_data();
    void maskedLink();

private:
    void connectClient();
    QString logText() const;

    // Holds the log file of the running test. It is replaced by the next init(), and by then
    // cleanup() has already destroyed the logger that wrote into it.
    std::unique_ptr<QTemporaryDir> m_dir;
    // Handed to the client as its application ID. A "version" command carries it as its id in
    // place of a running number.
    const QString m_appID = QStringLiteral("0F6C3A2E-1111-2222-3333-444455556666");
    // The client gets this as a raw pointer, so the logger must be destroyed after the client.
    std::unique_ptr<Logger> m_logger;
    std::unique_ptr<FakeAgent> m_agent;
    std::unique_ptr<PeerClient> m_client;
    std::unique_ptr<LinkEvents> m_events;
    // Held by value, so its address stays the same for the handlers that point to it. init()
    // empties it, since otherwise it would carry calls over from the test before.
    Inbound m_inbound;
    // Collects system log and standard output as lists with one entry per line. Calling contains()
    // on such a list compares whole lines, so an expected text must match exactly, leading spaces
    // included; to look for a part of a line, the tests join the list first.
    std::unique_ptr<LogCapture> m_logs;
};

// Builds the fixture in the order its parts need each other: the logger needs the directory, and
// the client needs the agent's port and the logger. The counters and handlers are attached before
// any test can connect, so the first notification and the first message are not missed.
void TestLink::init()
{
    m_dir = std::make_unique<QTemporaryDir>();
    m_logger = std::make_unique<Logger>(m_dir->filePath(QStringLiteral("log/test.log")));
    m_agent = std::make_unique<FakeAgent>();
    // The agent must be listening before the client is built, because the client takes the port in
    // its constructor.
    QVERIFY(m_agent->listen());
    m_client = std::make_unique<PeerClient>(QStringLiteral("127.0.0.1"), m_agent->port(), m_logger.get());
    m_client->setAppID(m_appID);
    m_events = std::make_unique<LinkEvents>(m_client.get());
    // Emptied first, then installed on the new client; the client of the previous test is already
    // gone.
    m_inbound = Inbound();
    m_inbound.install(*m_client);
    m_logs = std::make_unique<LogCapture>();
}

// The client goes first because it points to the logger, and its handlers point into m_inbound.
// Counters, agent, logger and log capture are still alive while it shuts down, so whatever it
// posts or writes at that moment has somewhere to go.
void TestLink::cleanup()
{
    m_client.reset();
    m_events.reset();
    m_agent.reset();
    m_logger.reset();
    m_logs.reset();
}

// Brings the fixture's client to the connected state. It waits for exactly one "connected"
// notification, so it works once per test; a test that connects again has to wait for a count of 2
// itself.
void TestLink::connectClient()
{
    m_client->connect();
    QVERIFY(m_agent->waitForConnection());
    QTRY_COMPARE(m_events->connected, 1);
    QVERIFY(m_client->isConnected());
}

// Reads the file anew on each call, so it shows what has reached the file by then. If the file
// cannot be opened the result is an empty text.
QString TestLink::logText() const
{
    QFile file(m_logger->filePath());
    if (!file.open(QIODevice::ReadOnly))
        return {};
    return QString::fromUtf8(file.readAll());
}

// Checks the order at the start of a connection: the handshake line leaves at once, the
// notification follows later, and commands come after both.
void TestLink::handshakeComesFirstThenConnected()
{
    m_client->connect();
    QVERIFY(m_agent->waitForConnection());
    QVERIFY(m_agent->waitForLines(1));
    QCOMPARE(m_agent->received(), QByteArray("v1:JSON\n"));
    // "clientconnected" waits 100 ms after the handshake.
    QCOMPARE(m_events->connected, 0);
    QTRY_COMPARE(m_events->connected, 1);
    // The wait is longer than the 100 ms delay, so a notification posted twice would have arrived
    // by the check that follows.
    QTest::qWait(150);
    QCOMPARE(m_events->connected, 1);
    m_client->getModel();
    QVERIFY(m_agent->waitForCommands(1));
    // The first command must follow the handshake's line feed directly, with no empty line or
    // other byte between them.
    QVERIFY(m_agent->received().startsWith("v1:JSON\n{"));
}

// Only the key travels through the table; commands() looks up the case, with its callable, under
// that key.
void TestLink::commands_data()
{
    QTest::addColumn<QString>("key");
    for (const auto &[key, c] : commandCases())
        QTest::newRow(qPrintable(key)) << key;
}

// Runs one case on a fresh connection and compares the complete message, so that an extra key
// fails just as a missing one does.
void TestLink::commands()
{
    QFETCH(QString, key);
    const CommandCase &c = commandCases().at(key);
    connectClient();
    c.operation(*m_client);
    QVERIFY(m_agent->waitForCommands(1));
    const QList<QJsonObject> sent = m_agent->commands();
    QCOMPARE(sent.size(), 1);
    const QJsonObject command = sent.first();
    QCOMPARE(command.value(QStringLiteral("type")).toString(), QStringLiteral("command"));
    QCOMPARE(command.value(QStringLiteral("name")).toString(), QString::fromLatin1(c.name));
    // A new client numbers its commands from 100 and connecting uses up no number, so the first
    // command of each row has this id. It is sent as text, not as a JSON number.
    QCOMPARE(command.value(QStringLiteral("id")).toString(), QStringLiteral("100"));
    QVERIFY(!command.contains(QStringLiteral("timestamp")));
    // Exactly type, name, id and details.
    QCOMPARE(command.size(), 4);
    // The login name depends on the account that runs the test, so the placeholder is replaced
    // before the text is parsed.
    const QString expected = J(c.details).replace(QStringLiteral("@USER@"), SystemInfo::loginUserName());
    QCOMPARE(command.value(QStringLiteral("details")).toObject(), parsedJsonObject(expected));
    // One line each, ended by one line feed.
    QVERIFY(m_agent->received().endsWith("}\n"));
    // The handshake and one command. The row "text" must pass this too, although its message
    // contains U+2028, which some readers take for a line separator.
    QCOMPARE(m_agent->lines().size(), 2);
}

// A version request between two numbered commands takes no number: the ids are 100, then the
// application ID, then 101.
void TestLink::idsCountFromHundredAndSkipVersion()
{
    connectClient();
    m_client->getModel();
    m_client->checkVersion();
    m_client->refreshModel();
    QVERIFY(m_agent->waitForCommands(3));
    const auto sent = m_agent->commands();
    QCOMPARE(sent.at(0).value(QStringLiteral("id")).toString(), QStringLiteral("100"));
    QCOMPARE(sent.at(1).value(QStringLiteral("name")).toString(), QStringLiteral("version"));
    QCOMPARE(sent.at(1).value(QStringLiteral("id")).toString(), m_appID);
    // This holds for empty details and also when the key is absent, since an undefined JSON value
    // converts to an empty object.
    QCOMPARE(sent.at(1).value(QStringLiteral("details")).toObject(), QJsonObject());
    QCOMPARE(sent.at(2).value(QStringLiteral("id")).toString(), QStringLiteral("101"));
}

// joinZan() notifies at once but sends its command later, so a clearInvite() called after it
// overtakes it. The ids show that a number is taken when a command is sent and not when it is
// asked for: "clear-invite" gets 100 and "invite" 101.
void TestLink::joinPostsJoiningAndSendsLater()
{
    connectClient();
    m_client->joinZan(QStringLiteral("https://join.example.net/i/SECRET-TOKEN"), false);
    QCOMPARE(m_events->joining, 1); // posted at once, before the command leaves
    m_client->clearInvite();
    QVERIFY(m_agent->waitForCommands(2));
    const auto sent = m_agent->commands();
    QCOMPARE(sent.at(0).value(QStringLiteral("name")).toString(), QStringLiteral("clear-invite"));
    QCOMPARE(sent.at(0).value(QStringLiteral("id")).toString(), QStringLiteral("100"));
    QCOMPARE(sent.at(1).value(QStringLiteral("name")).toString(), QStringLiteral("invite"));
    QCOMPARE(sent.at(1).value(QStringLiteral("id")).toString(), QStringLiteral("101"));
    QCOMPARE(sent.at(1).value(QStringLiteral("details")).toObject(),
             jsonObject("{'url':'https://join.example.net/i/SECRET-TOKEN','ignore-warning':'false'}"));

    // The second join covers the other value of the flag. It is the text "true", not a JSON
    // boolean, and the comparison with a QJsonValue made from a string tells the two apart.
    m_client->joinZan(QStringLiteral("https://join.example.net/i/OTHER"), true);
    QVERIFY(m_agent->waitForCommands(3));
    QCOMPARE(
        m_agent->commands().at(2).value(QStringLiteral("details")).toObject().value(QStringLiteral("ignore-warning")),
        QJsonValue(QStringLiteral("true")));
}

// The client keeps the logging state itself: the first call switches streaming on, the second off,
// and isLogging() follows. The level is sent as 5 both times.
void TestLink::toggleLoggingAlternates()
{
    connectClient();
    m_client->toggleLogging();
    m_client->toggleLogging();
    QVERIFY(m_agent->waitForCommands(2));
    const auto sent = m_agent->commands();
    QCOMPARE(sent.at(0).value(QStringLiteral("details")).toObject(), jsonObject("{'level':5,'streaming':true}"));
    QCOMPARE(sent.at(1).value(QStringLiteral("details")).toObject(), jsonObject("{'level':5,'streaming':false}"));
    QVERIFY(!m_client->isLogging());
}

// A command given while the link is down is not kept for later. It still consumes id 100, so the
// first command the agent sees carries 101.
void TestLink::commandWhileDownIsDroppedButUsesItsId()
{
    m_client->getModel(); // never connected
    // The failure has to be reported twice, as a whole line in the system log and somewhere in the
    // log file.
    QVERIFY(m_logs->systemLog.contains(QStringLiteral("Cannot send message. Not Connected")));
    QVERIFY(logText().contains(QStringLiteral("Cannot send message. Not Connected")));
    connectClient();
    m_client->getModel();
    QVERIFY(m_agent->waitForCommands(1));
    QCOMPARE(m_agent->commands().first().value(QStringLiteral("id")).toString(), QStringLiteral("101"));
}

// Covers an address that was never set and one that is empty. The "get-model" afterwards serves as
// a marker: had either call sent something, it would stand before the marker or raise the count.
void TestLink::peerWithoutAddressSendsNothing()
{
    connectClient();
    m_client->serviceConnect(*peerAt(nullptr));
    m_client->startChat(*peerAt(""));
    m_client->getModel();
    QVERIFY(m_agent->waitForCommands(1));
    // Gives a command that left late the time to arrive before the count is taken.
    QTest::qWait(50);
    QCOMPARE(m_agent->commands().size(), 1);
    QCOMPARE(m_agent->commands().first().value(QStringLiteral("name")).toString(), QStringLiteral("get-model"));
}

// The text that cannot be encoded must be given up as a whole and reported in the log file, while
// the connection stays usable for the next command.
void TestLink::unwritableMessageIsNotSent()
{
    connectClient();
    // A lone surrogate cannot be written as UTF-8 faithfully: nothing goes out, not even "{}".
    m_client->sendChatMessage(QStringLiteral("10.0.0.7"), QString(QChar(0xD800)) + QStringLiteral("x"));
    m_client->getModel();
    QVERIFY(m_agent->waitForCommands(1));
    QTest::qWait(50);
    // The handshake and "get-model" only. Counting lines and not just commands also catches a line
    // that is no command at all.
    QCOMPARE(m_agent->lines().size(), 2);
    QCOMPARE(m_agent->commands().first().value(QStringLiteral("name")).toString(), QStringLiteral("get-model"));
    QVERIFY(!m_agent->received().contains("{}\n"));
    QVERIFY(logText().contains(QStringLiteral("message not sent")));
}

// Each row lists the pieces as they are fed, one call per piece, and the handler calls they must
// lead to. The rule behind the rows is that an empty line ends a message, whatever the kind of
// line end and wherever the input is cut.
void TestLink::framing_data()
{
    QTest::addColumn<QList<QByteArray>>("pieces");
    QTest::addColumn<QStringList>("expected"); // handler calls, in order

    const QByteArray power = jsonBytes("{'type':'response','name':'set-power','details':{'power':'on'}}");
    const QByteArray version = jsonBytes("{'type':'event','name':'version','details':{'needs_upgrade':false}}");

    QTest::newRow("one message") << QList<QByteArray>{power + "\n\n"} << QStringList{QStringLiteral("on")};
    // Single line ends inside an object belong to the message, so JSON spread over several lines
    // still makes one message.
    QTest::newRow("object over three lines")
        << QList<QByteArray>{jsonBytes("{'type':'response',\n'name':'set-power',\n'details':{'power':'off'}}\n\n")}
        << QStringList{QStringLiteral("off")};
    QTest::newRow("two messages in one write") << QList<QByteArray>{power + "\n\n" + version + "\n\n"}
                                               << QStringList{QStringLiteral("on"), QStringLiteral("version")};
    // The first cut falls inside the JSON text and the second between the two line feeds, so both
    // a half message and a half message end must be remembered from one call to the next.
    QTest::newRow("message split across writes")
        << QList<QByteArray>{power.left(10), power.mid(10) + "\n", "\n"} << QStringList{QStringLiteral("on")};
    QTest::newRow("CRLF line ends") << QList<QByteArray>{power + "\r\n\r\n" + version + "\r\n\r\n"}
                                    << QStringList{QStringLiteral("on"), QStringLiteral("version")};
    // The three pieces join to two CRLF pairs. The second piece starts with the LF of the first
    // pair and ends with the CR of the second, so the framer has to remember a CR across calls.
    QTest::newRow("CRLF split between CR and LF")
        << QList<QByteArray>{power + "\r", "\n\r", "\n"} << QStringList{QStringLiteral("on")};
    QTest::newRow("CR line ends") << QList<QByteArray>{power + "\r\r"} << QStringList{QStringLiteral("on")};
    // One line end closes the line but not the message, so nothing may be handled yet.
    QTest::newRow("no empty line yet") << QList<QByteArray>{power + "\n"} << QStringList{};
    QTest::newRow("text without any line end") << QList<QByteArray>{power} << QStringList{};
    // The empty line after the garbage makes it a message of its own, so it is lost alone and does
    // not spoil the one behind it.
    QTest::newRow("garbage before a message")
        << QList<QByteArray>{"not json\n\n" + power + "\n\n"} << QStringList{QStringLiteral("on")};
    // Empty lines with nothing collected before them yield no message, neither in front nor
    // behind.
    QTest::newRow("extra empty lines") << QList<QByteArray>{"\n\n" + power + "\n\n\n"}
                                       << QStringList{QStringLiteral("on")};
}

// Feeds the pieces without a socket and compares right after the last one, so a message has to be
// handled within the call that completes it. The handlers are local because the expected list
// holds the power value itself and not the handler's name.
void TestLink::framing()
{
    QFETCH(QList<QByteArray>, pieces);
    QFETCH(QStringList, expected);
    QStringList calls;
    connect(m_client.get(), &PeerClient::powerStatusReceived, this, [&](const QString &p) { calls << p; });
    connect(m_client.get(), &PeerClient::versionReceived, this,
            [&](const QJsonObject &) { calls << QStringLiteral("version"); });
    for (const QByteArray &piece : pieces)
        m_client->processIncomingForTesting(piece);
    QCOMPARE(calls, expected);
}

void TestLink::framingOverTheSocketInPieces()
{
    connectClient();
    // A long message with multi-byte characters and raw U+0085, U+2028 and
    // U+2029 inside a string, cut into 7-byte pieces: UTF-8 sequences are cut
    // everywhere.
    QString machine = QStringLiteral("Zoë’s Mac\u0085\u2028\u2029 — 北京");
    // Each repeat takes 1 + 2 + 3 + 4 = 10 bytes in UTF-8. As 7 and 10 share no factor, cuts every
    // 7 bytes fall on each offset of this pattern in turn, and so on each place inside the two-,
    // three- and four-byte sequences.
    for (int i = 0; i < 200; ++i)
        machine += QStringLiteral(" ü€𝄞");
    QJsonObject details{{QStringLiteral("global"), QJsonObject{{QStringLiteral("machineName"), machine}}}};
    QByteArray bytes =
        QJsonDocument(FakeAgent::response(QStringLiteral("model-change"), details)).toJson(QJsonDocument::Compact);
    // JSON writers escape nothing above U+007F: the characters travel raw.
    QVERIFY(bytes.contains("\xE2\x80\xA8"));
    bytes += "\n\n";
    // With the empty line already appended, the end of the message is subject to the cutting as
    // well.
    m_agent->sendInPieces(bytes, 7, 0);
    QTRY_COMPARE(m_inbound.modelChanges.size(), 1);
    // Comparing the whole text shows that no sequence was replaced at a cut and that the raw
    // separators did not end the line.
    QCOMPARE(m_inbound.modelChanges.first()->global->machineName, machine);
}

// Sends one message that grows past the framer's limit. After the second call it holds a little
// over half the limit; the third adds a whole limit more, about one and a half in total. What
// follows up to the next empty line belongs to the dropped message, so its tail must not be taken
// for a new one, and the message after that is handled normally.
void TestLink::oversizedMessageIsDroppedAndTheLinkGoesOn()
{
    QByteArray huge(MessageFramer::defaultLimit / 2, 'x');
    m_client->processIncomingForTesting("{\"type\":\"response\",\"name\":\"set-power\",\"details\":{\"power\":\"");
    m_client->processIncomingForTesting(huge);
    m_client->processIncomingForTesting(huge + "\n" + huge); // past the limit now, still no empty line
    // Frees the large buffer, which is not needed any more.
    huge = QByteArray();
    m_client->processIncomingForTesting("\"}}\n\n");
    QVERIFY(m_inbound.powers.isEmpty());
    QVERIFY(logText().contains(QStringLiteral("dropped")));
    m_client->processIncomingForTesting(
        jsonBytes("{'type':'response','name':'set-power','details':{'power':'on'}}\n\n"));
    QCOMPARE(m_inbound.powers, QStringList{QStringLiteral("on")});
}

// Each row gives one message and the handlers it must reach. An empty list means that the message
// is consumed without calling a handler.
void TestLink::dispatch_data()
{
    QTest::addColumn<QString>("message");
    QTest::addColumn<QStringList>("order");
    QTest::newRow("model-change response") << J("{'type':'response','name':'model-change','details':{'zans':{}}}")
                                           << QStringList{QStringLiteral("model-change")};
    QTest::newRow("model-change event is the same")
        << J("{'type':'event','name':'model-change','details':{}}") << QStringList{QStringLiteral("model-change")};
    // A model change needs an object as its details: a missing one or a list is refused, while the
    // empty object in the row above is enough.
    QTest::newRow("model-change without details") << J("{'type':'response','name':'model-change'}") << QStringList{};
    QTest::newRow("model-change with list details")
        << J("{'type':'response','name':'model-change','details':[1]}") << QStringList{};
    QTest::newRow("set-power") << J("{'type':'response','name':'set-power','details':{'power':'on'}}")
                               << QStringList{QStringLiteral("set-power")};
    // The power state must be a text; a number is not converted.
    QTest::newRow("set-power with number")
        << J("{'type':'response','name':'set-power','details':{'power':1}}") << QStringList{};
    QTest::newRow("set-power without power")
        << J("{'type':'response','name':'set-power','details':{}}") << QStringList{};
    QTest::newRow("version event") << J("{'type':'event','name':'version','details':{}}")
                                   << QStringList{QStringLiteral("version")};
    QTest::newRow("service-model-change") << J("{'type':'event','name':'service-model-change','details':{'peers':[]}}")
                                          << QStringList{QStringLiteral("service-model-change")};
    QTest::newRow("service event") << J("{'type':'event','name':'service','details':{'address':'10.0.0.7'}}")
                                   << QStringList{QStringLiteral("service")};
    QTest::newRow("service event without details") << J("{'type':'event','name':'service'}") << QStringList{};
    // The name "service" counts only in an event. The same message as a response calls no handler,
    // although its details are complete.
    QTest::newRow("service response is ignored")
        << J("{'type':'response','name':'service','details':{'address':'a'}}") << QStringList{};
    QTest::newRow("service-command is only logged")
        << J("{'type':'response','name':'service-command','details':{}}") << QStringList{};
    QTest::newRow("unknown name") << J("{'type':'response','name':'nope','details':{}}") << QStringList{};
    QTest::newRow("name not text") << J("{'type':'event','name':5,'details':{}}") << QStringList{};
    // The type decides as well: without one, or with one that is neither "response" nor "event", a
    // valid name and valid details have no effect.
    QTest::newRow("no type") << J("{'name':'set-power','details':{'power':'on'}}") << QStringList{};
    QTest::newRow("other type") << J("{'type':'log','name':'set-power','details':{'power':'on'}}") << QStringList{};
    // The top level must be an object; a message wrapped in a list is not unpacked.
    QTest::newRow("array") << J("[{'type':'response','name':'set-power','details':{'power':'on'}}]") << QStringList{};
    QTest::newRow("bare string") << J("'model-change'") << QStringList{};
}

// No connection is needed. m_inbound was installed on the client in init() and records the handler
// names as they are called.
void TestLink::dispatch()
{
    QFETCH(QString, message);
    QFETCH(QStringList, order);
    m_client->processIncomingForTesting(message.toUtf8() + "\n\n");
    QCOMPARE(m_inbound.order, order);
}

// The messages carry "PIN 4711" as the marker that must not show up again, mostly as a value and
// once as a key. In the expected outlines a text appears as its length in angle brackets, and
// numbers, booleans and null by their kind.
void TestLink::unreadableMessagesKeepTheirValuesOutOfEveryOutput_data()
{
    QTest::addColumn<QByteArray>("message");
    QTest::addColumn<QString>("line");     // the diagnostic that names the message
    QTest::addColumn<QString>("expected"); // what it says of it
    const QString unparsed = u"PeerClient:: couldn't serialise: "_s;
    // The keys as an agent may sort them: the chat text comes early.
    const QByteArray sorted =
        "{\"details\":{\"address\":\"10.0.0.2\",\"command\":\"text\",\"params\":{\"message\":\"PIN 4711\xff\","
        "\"user\":\"alice\"},\"service\":\"2\"},\"name\":\"service\",\"type\":\"event\"}";
    // The stray byte 0xff makes the message unreadable as JSON, yet its type and name are still
    // found, though they come last. The marker's 8 characters and that byte give <9>.
    QTest::newRow("sorted keys, invalid UTF-8")
        << sorted << unparsed
        << u"145 bytes, type \"event\", name \"service\": {\"details\":{\"address\":<8>,\"command\":<4>,\"params\":"
           "{\"message\":<9>,\"user\":<5>},\"service\":<1>},\"name\":<7>,\"type\":<5>}"_s;
    // This text closes only two of its three braces, and the next two rows build on it: 128 bytes
    // long, it becomes 130 with ",}" added and 126 with both closing braces cut off.
    const QByteArray chat = "{\"type\":\"event\",\"name\":\"service\",\"details\":{\"address\":\"10.0.0.7\","
                            "\"service\":\"2\",\"command\":\"text\",\"params\":{\"message\":\"PIN 4711\"}}";
    // Its outline as far as the message goes.
    const QString chatOutline =
        u"{\"type\":<5>,\"name\":<7>,\"details\":{\"address\":<8>,\"service\":<1>,\"command\":<4>,\"params\":{\"message\":<8>"_s;
    QTest::newRow("trailing comma") << chat + ",}" << unparsed
                                    << u"130 bytes, type \"event\", name \"service\": %1}},}"_s.arg(chatOutline);
    QTest::newRow("no end") << chat.chopped(2) << unparsed
                            << u"126 bytes, type \"event\", name \"service\": %1"_s.arg(chatOutline);
    // With no JSON structure to follow, the outline describes the words: "PIN" becomes <3 other>,
    // "4711" becomes number, and the remaining words again show only their length.
    QTest::newRow("plain text") << "PIN 4711 is the code"_ba << unparsed
                                << u"20 bytes: <3 other>number<2 other><3 other><4 other>"_s;
    // A key can carry a secret too. "type" and "x" are shown, but the key "PIN 4711" is replaced
    // by its length, <8>.
    QTest::newRow("secret in a key and in numbers")
        << "{\"type\":\"event\",\"PIN 4711\":4711,\"x\":[true,null,-4711.5e1],}"_ba << unparsed
        << u"59 bytes, type \"event\": {\"type\":<5>,<8>:number,\"x\":[bool,null,number],}"_s;
    // The escaped quotes must not end the value, or the marker would be read as text outside it.
    // The length counts the raw characters, backslashes included: 4 for "say ", 2 for the first
    // escaped quote, 8 for the marker, 2 for the second and 1 for the last space make 17.
    QTest::newRow("escaped quote in a value")
        << "{\"name\":\"service\",\"details\":{\"params\":{\"message\":\"say \\\"PIN 4711\\\" \"}},}"_ba << unparsed
        << u"72 bytes, name \"service\": {\"name\":<7>,\"details\":{\"params\":{\"message\":<17>}},}"_s;
    // The outline goes six objects deep, from "a" to "f", and puts an ellipsis for the value of
    // "f". The marker lies one level further down.
    QTest::newRow("deep nesting") << "{\"a\":{\"b\":{\"c\":{\"d\":{\"e\":{\"f\":{\"g\":\"PIN 4711\"}}}}}},}"_ba
                                  << unparsed << u"53 bytes: {\"a\":{\"b\":{\"c\":{\"d\":{\"e\":{\"f\":…}}}}},}"_s;
    // This message is valid JSON and merely lacks its details. Its outline lists the keys in
    // sorted order, as QJsonObject keeps them, whereas the unreadable messages above keep the
    // order in which they were sent.
    QTest::newRow("model-change without details")
        << "{\"type\":\"response\",\"name\":\"model-change\",\"id\":\"3\",\"x\":\"PIN 4711\"}"_ba << u"response: "_s
        << u"65 bytes, type \"response\", name \"model-change\": {\"id\":<1>,\"name\":<12>,\"type\":<8>,\"x\":<8>}"_s;
    QTest::newRow("set-power without details")
        << "{\"type\":\"response\",\"name\":\"set-power\",\"x\":\"https://join.example.net/i/PIN 4711\"}"_ba
        << u"PeerClient:: Empty or No details in response\n "_s
        << u"80 bytes, type \"response\", name \"set-power\": {\"name\":<9>,\"type\":<8>,\"x\":<35>}"_s;
    // Here the details alone are described, not the whole message: the 50 bytes are those of the
    // inner object in compact form.
    QTest::newRow("service-command echoing a chat text")
        << "{\"type\":\"response\",\"name\":\"service-command\",\"details\":{\"command\":\"text\",\"params\":{\"message\":\"PIN 4711\"}}}"_ba
        << u"service-command response\n "_s << u"50 bytes: {\"command\":<4>,\"params\":{\"message\":<8>}}"_s;
}

// No value of a message that cannot be read, or that lacks what it needs,
// reaches the log file, the system log or standard output: the diagnostic
// names its length, type, name and keys, with each value's kind or length.
void TestLink::unreadableMessagesKeepTheirValuesOutOfEveryOutput()
{
    QFETCH(QByteArray, message);
    QFETCH(QString, line);
    QFETCH(QString, expected);
    m_client->processIncomingForTesting(message + "\n\n");
    const QString stdoutText = m_logs->standardOutput.join(QLatin1Char('\n'));
    const QString systemText = m_logs->systemLog.join(QLatin1Char('\n'));
    // The diagnostics do not all go to the same place, so the expected line is looked for in the
    // three outputs together.
    const QString all = stdoutText + QLatin1Char('\n') + systemText + QLatin1Char('\n') + logText();
    QVERIFY2(all.contains(line + expected), qPrintable(all));
    // The marker is looked for in each output separately, so that a failure prints the one it
    // turned up in.
    for (const QString &text : {stdoutText, systemText, logText()}) {
        QVERIFY2(!text.contains(u"4711"_s), qPrintable(text));
        QVERIFY2(!text.contains(u"alice"_s), qPrintable(text));
    }
}

// The same message gives two reports: a fixed line in the system log, and on standard output an
// outline with the length, type, name and keys.
void TestLink::modelChangeWithoutDetailsIsReported()
{
    m_client->processIncomingForTesting("{\"type\":\"response\",\"name\":\"model-change\",\"id\":\"3\"}\n\n");
    QVERIFY(m_inbound.order.isEmpty());
    QVERIFY(m_logs->systemLog.contains(QStringLiteral("PeerClient:: Empty or No details in get-model response")));
    QVERIFY2(
        m_logs->standardOutput.contains(
            u"response: 50 bytes, type \"response\", name \"model-change\": {\"id\":<1>,\"name\":<12>,\"type\":<8>}"_s),
        qPrintable(m_logs->standardOutput.join(QLatin1Char('\n'))));
}

// Each row puts a text of 8 Mi characters into a place that a diagnostic quotes, and names the
// start of the line where it would show up.
void TestLink::agentTextInDiagnosticsIsCutShort_data()
{
    QTest::addColumn<QString>("message");
    QTest::addColumn<QString>("lineStart");
    const QString huge(8 * 1024 * 1024, QLatin1Char('k'));
    QTest::newRow("name of a response") << QStringLiteral("{\"type\":\"response\",\"name\":\"%1\"}").arg(huge)
                                        << QStringLiteral("PeerClient:: processing response: ");
    QTest::newRow("version details")
        << QStringLiteral("{\"type\":\"response\",\"name\":\"version\",\"details\":{\"x\":\"%1\"}}").arg(huge)
        << QStringLiteral("version response\n ");
}

void TestLink::agentTextInDiagnosticsIsCutShort()
{
    QFETCH(QString, message);
    QFETCH(QString, lineStart);
    m_client->processIncomingForTesting(message.toUtf8() + "\n\n");
    // Finds the line by its start, because the rest depends on where the text was cut.
    const auto found = std::find_if(m_logs->systemLog.cbegin(), m_logs->systemLog.cend(),
                                    [&](const QString &line) { return line.startsWith(lineStart); });
    QVERIFY(found != m_logs->systemLog.cend());
    // The line may be as long as its fixed start and the limit for agent text together, with 40
    // characters to spare. The check after it makes sure that some of the agent's text is still
    // there, so that cutting it down to nothing does not pass.
    QVERIFY2(found->size() <= lineStart.size() + AgentText::diagnosticLimit + 40,
             qPrintable(QString::number(found->size())));
    QVERIFY(found->contains(QStringLiteral("kkkk")));
}

// An agent may send a text where a set of records belongs. The message must still be delivered:
// "peers" turns out empty, and the valid "zans" entry beside it is kept.
void TestLink::modelChangeTextSetsBecomeEmptyObjects()
{
    m_client->processIncomingForTesting(jsonBytes(
        "{'type':'response','name':'model-change','details':{'peers':'none','zans':{'z':{}},'brokers':'','global':'x'}}\n\n"));
    QCOMPARE(m_inbound.modelChanges.size(), 1);
    const NetworkModel &change = *m_inbound.modelChanges.first();
    QVERIFY(change.peers.isEmpty());
    // An empty broker set makes no broker dictionary.
    QVERIFY(!change.brokers.has_value());
    QCOMPARE(change.zans.keys(), QStringList{QStringLiteral("z")});
    // A text is no global record: it is reported and the record stays empty.
    QCOMPARE(change.global->toJson(), QJsonObject());
    QVERIFY(m_logs->systemLog.contains(
        QStringLiteral("Mapper:: NetworkModel skipped a value of the wrong type under \"global\"")));
}

// The time of an event is the moment it was received. The "eventDate" sent by the agent must not
// win: with 1999 the comparison with the time taken before would fail.
void TestLink::serviceEventIsStamped()
{
    const QDateTime before = QDateTime::currentDateTime();
    m_client->processIncomingForTesting(jsonBytes(
        "{'type':'event','name':'service','details':{'address':'10.0.0.7','service':'2','command':'text','params':{'message':'hello'},'eventDate':'1999'}}\n\n"));
    QCOMPARE(m_inbound.serviceEvents.size(), 1);
    const auto &event = m_inbound.serviceEvents.first();
    QCOMPARE(event->address, QStringLiteral("10.0.0.7"));
    QCOMPARE(event->service, ServiceType::Chat);
    QCOMPARE(event->command, QStringLiteral("text"));
    QCOMPARE(event->chatMessage(), QStringLiteral("hello"));
    QVERIFY(event->eventDate.has_value());
    // Lets the stamp lie up to one millisecond before the time taken above.
    QVERIFY(*event->eventDate >= before.addMSecs(-1));

    // An unknown service number becomes ServiceType::None. Such an event is still delivered, but
    // chatMessage() gives an empty text although the params hold a message.
    m_client->processIncomingForTesting(
        jsonBytes("{'type':'event','name':'service','details':{'service':'99','params':{'message':'x'}}}\n\n"));
    QCOMPARE(m_inbound.serviceEvents.at(1)->service, ServiceType::None);
    QCOMPARE(m_inbound.serviceEvents.at(1)->chatMessage(), QString());
}

// Uses a client of its own, since init() installs handlers on the fixture's. It also has no
// logger, so the null pointer is exercised by each kind of message.
void TestLink::noHandlersInstalled()
{
    PeerClient bare(QStringLiteral("127.0.0.1"), m_agent->port(), nullptr);
    for (const char *m : {"{'type':'response','name':'model-change','details':{}}",
                          "{'type':'response','name':'set-power','details':{'power':'on'}}",
                          "{'type':'event','name':'version','details':{}}",
                          "{'type':'event','name':'service-model-change','details':{}}",
                          "{'type':'event','name':'service','details':{}}"})
        bare.processIncomingForTesting(jsonBytes(m) + "\n\n");
    // Consumed without effect; the next message still reaches an installed handler.
    QStringList seen;
    connect(&bare, &PeerClient::powerStatusReceived, this, [&](const QString &p) { seen << p; });
    bare.processIncomingForTesting(jsonBytes("{'type':'response','name':'set-power','details':{'power':'off'}}\n\n"));
    QCOMPARE(seen, QStringList{QStringLiteral("off")});
}

// Sends a run of broken messages over the socket and one good message at the end. As messages are
// handled in order, the good one arriving shows that the link got past all the others.
void TestLink::badInputNeverStopsTheLink()
{
    connectClient();
    QByteArray deep(100000, '[');
    QByteArray bad;
    bad += "\xff\xfe\xfd garbage\n\n"; // invalid UTF-8
    bad += deep + "\n\n";              // nested far too deep
    // The outer shape is that of a proper model change; just the text value holds half of a UTF-8
    // sequence.
    bad += "{\"type\":\"response\",\"name\":\"model-change\",\"details\":{\"zans\":\"\xc3\"}}\n\n";
    bad += "null\n\n42\n\n\"text\"\n\ntrue\n\n[]\n\n{}\n\n";
    // The keys are right, but each holds a value of the wrong kind.
    bad += "{\"type\":[],\"name\":{},\"details\":7}\n\n";
    bad += "{\"type\":\"response\",\"name\":\"set-power\",\"details\":{\"power\":\"on\"}}\n\n";
    // Pieces of 1000 bytes spread the deeply nested message over about a hundred writes.
    m_agent->sendInPieces(bad, 1000);
    QTRY_COMPARE(m_inbound.powers, QStringList{QStringLiteral("on")});
    QVERIFY(m_client->isConnected());
    QVERIFY(
        m_logs->standardOutput.join(QLatin1Char('\n')).contains(QStringLiteral("PeerClient:: couldn't serialise: ")));
    // The link still writes.
    m_client->getModel();
    QVERIFY(m_agent->waitForCommands(1));
}

// Hands over 20 MiB of small messages in one call. They must not be split up and queued all at
// once: the bytes waiting have to stay near readyLimit while every message is still handled.
void TestLink::floodOfTinyMessagesWaitsInBoundedMemory()
{
    const QByteArray one = "{\"type\":\"response\",\"name\":\"set-power\",\"details\":{\"power\":\"on\"}}\n\n";
    QByteArray flood;
    while (flood.size() < 20 * 1024 * 1024)
        flood += one;
    qsizetype mostWaiting = 0;
    qsizetype handled = 0;
    connect(m_client.get(), &PeerClient::powerStatusReceived, this, [&] {
        ++handled;
        // Measured inside the handler, because that is when the rest of the input is still
        // waiting; once the call has returned the queue is empty.
        mostWaiting = std::max(mostWaiting, m_client->waitingMessageBytes());
    });
    m_client->processIncomingForTesting(flood);
    // The flood consists of whole copies, so the division gives their exact number. There is no
    // wait before it, as the call must have handled them all.
    QCOMPARE(handled, flood.size() / one.size());
    QVERIFY2(mostWaiting <= PeerClient::readyLimit + 256 * 1024, qPrintable(QString::number(mostWaiting)));
    QCOMPARE(m_client->waitingMessageBytes(), 0);
}

// However many messages the agent sends, what their handling writes to the
// system log and standard output stays within the link's budget; once the
// burst is over one line says how many were left out, and lines go out
// again as the budget refills.
void TestLink::floodKeepsTheSystemLogAndStandardOutputBounded()
{
    // With this queue in place its time moves only when the test advances it, so the budget does
    // not refill during the flood, however long the flood takes.
    ScopedManualMainQueue manual;
    // Four messages that each cause output: one that is not JSON, a model change without details,
    // an event and a command response.
    const QByteArray cycle = "PIN 4711\n\n"
                             "{\"type\":\"response\",\"name\":\"model-change\"}\n\n"
                             "{\"type\":\"event\",\"name\":\"set-power\",\"details\":{\"power\":\"on\"}}\n\n"
                             "{\"type\":\"response\",\"name\":\"service-command\",\"details\":{\"x\":\"y\"}}\n\n";
    // Counts each line in UTF-8 with one byte more for its line feed, as the budget is a number of
    // bytes and not of lines.
    const auto bytesWritten = [this] {
        qsizetype bytes = 0;
        for (const QStringList *lines : {&m_logs->systemLog, &m_logs->standardOutput}) {
            for (const QString &line : *lines)
                bytes += line.toUtf8().size() + 1;
        }
        return bytes;
    };
    const auto linesWritten = [this] { return m_logs->systemLog.size() + m_logs->standardOutput.size(); };

    // A single cycle, sent while the budget is still full, shows how many lines one cycle writes.
    // It counts as the first of the 50,000, which is why the flood below holds 49,999.
    m_client->processIncomingForTesting(cycle);
    const qsizetype linesPerCycle = linesWritten();
    QVERIFY(linesPerCycle >= 4);
    constexpr int cycles = 50'000;
    QByteArray flood;
    flood.reserve(cycle.size() * (cycles - 1));
    for (int i = 1; i < cycles; ++i)
        flood += cycle;
    m_client->processIncomingForTesting(flood);
    // Allows 1024 bytes beyond the burst budget.
    QVERIFY2(bytesWritten() <= OutputBudget::defaultBurstBytes + 1024, qPrintable(QString::number(bytesWritten())));

    const qsizetype written = linesWritten();
    // The report on omitted lines waits for this delay. Advancing by exactly that much must add
    // one line and no more.
    manual.queue.advance(OutputBudget::reportDelayMs);
    QCOMPARE(linesWritten(), written + 1);
    // What all cycles would have written, less what was written. With 4 lines a cycle that would
    // be 200,000 minus the lines written before the report, which is why "written" is taken before
    // the queue is advanced.
    const qsizetype leftOut = linesPerCycle * cycles - written;
    QVERIFY(leftOut > 0);
    QCOMPARE(m_logs->systemLog.last(),
             u"SystemLog:: %1 lines left out of the system log and standard output"_s.arg(leftOut));

    // A minute later the budget has room again.
    manual.queue.advance(60'000);
    m_client->processIncomingForTesting(cycle);
    // One cycle's lines in full and nothing else: no line is held back and no second report
    // appears.
    QCOMPARE(linesWritten(), written + 1 + linesPerCycle);
}

// Both flush() and disconnect() may wait for data to leave, but only for a limited time, even when
// the other side is still reading and some progress is made.
void TestLink::flushWaitsNoLongerThanItsTime()
{
    // An agent that takes the bytes only slowly, on a thread of its own.
    const int listener = ::socket(AF_INET, SOCK_STREAM, 0);
    QVERIFY(listener >= 0);
    sockaddr_in address{};
    address.sin_family = AF_INET;
    address.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
    QCOMPARE(::bind(listener, reinterpret_cast<sockaddr *>(&address), sizeof address), 0);
    QCOMPARE(::listen(listener, 1), 0);
    // The port in the address was left at 0, so the system picked a free one when binding;
    // getsockname() writes the chosen port back into the structure for the client to use.
    socklen_t length = sizeof address;
    QCOMPARE(::getsockname(listener, reinterpret_cast<sockaddr *>(&address), &length), 0);
    // Set by the test and read by the agent's thread, hence atomic.
    std::atomic<bool> stop = false;
    // Takes at most 64 KiB and then sleeps 5 ms, which allows roughly 3.75 MiB in the 300 ms given
    // to flush(). The read does not block, so the loop looks at the stop flag regularly; a result
    // of 0 means that the client has closed, while "nothing there yet" is negative and lets the
    // loop go on.
    std::thread agent([&] {
        const int connection = ::accept(listener, nullptr, nullptr);
        std::vector<char> buffer(64 * 1024);
        while (connection >= 0 && !stop) {
            if (::recv(connection, buffer.data(), buffer.size(), MSG_DONTWAIT) == 0)
                break;
            std::this_thread::sleep_for(std::chrono::milliseconds(5));
        }
        if (connection >= 0)
            ::close(connection);
    });

    PeerClient client(QStringLiteral("127.0.0.1"), ntohs(address.sin_port), m_logger.get());
    LinkEvents events(&client);
    client.connect();
    QTRY_VERIFY(client.isConnected());
    // Forty commands of about 1 MiB each are far more than the slow agent can take while flush()
    // waits.
    for (int i = 0; i < 40; ++i)
        client.serviceActive(true, QString(1024 * 1024, QLatin1Char('a')));
    QElapsedTimer timer;
    timer.start();
    // False says that the time ran out with data still waiting.
    QVERIFY(!client.flush(300));
    const qint64 flushMs = timer.elapsed();
    timer.restart();
    client.disconnect();
    const qint64 disconnectMs = timer.elapsed();
    // The flag must be set before join(), which otherwise waits for as long as the connection
    // stays open. A std::thread that is still joinable when it is destroyed ends the process.
    stop = true;
    agent.join();
    ::close(listener);
    // The bytes were still leaving, slowly; the waits ended all the same.
    QVERIFY2(flushMs < 2000, qPrintable(QString::number(flushMs)));
    QVERIFY2(disconnectMs < PeerClient::flushTimeoutMs + 2000, qPrintable(QString::number(disconnectMs)));
    // A disconnect whose flush runs out of time still posts its one notification.
    QCOMPARE(events.disconnected, 1);
}

// The handler for "1" runs an event loop of its own, so "2", already received with it, and "3",
// sent from inside the handler, are handled while "1" is still on the stack. None of them may be
// lost, repeated or reordered.
void TestLink::reentrantHandlerSeesEveryMessageOnce()
{
    connectClient();
    QStringList started;
    int depth = 0;
    int maxDepth = 0;
    connect(m_client.get(), &PeerClient::powerStatusReceived, this, [&](const QString &power) {
        started << power;
        ++depth;
        // Measures how deeply the handler is nested: 1 for a plain call, 2 while the inner loop
        // delivers another message.
        maxDepth = std::max(maxDepth, depth);
        if (power == QLatin1String("1")) {
            // A modal loop inside a handler: more messages arrive meanwhile.
            m_agent->sendMessage(FakeAgent::response(QStringLiteral("set-power"), jsonObject("{'power':'3'}")));
            QEventLoop loop;
            QTimer::singleShot(300, &loop, &QEventLoop::quit);
            loop.exec();
        }
        --depth;
    });
    const QByteArray one = jsonBytes("{'type':'response','name':'set-power','details':{'power':'1'}}\n\n");
    const QByteArray two = jsonBytes("{'type':'response','name':'set-power','details':{'power':'2'}}\n\n");
    m_agent->send(one + two);
    QTRY_COMPARE(started.size(), 3);
    // Leaves time for a message that would be delivered a second time once the outer handler has
    // returned.
    QTest::qWait(100);
    QCOMPARE(started, (QStringList{QStringLiteral("1"), QStringLiteral("2"), QStringLiteral("3")}));
    QCOMPARE(maxDepth, 2); // the link went on reading inside the modal loop
}

// A flood of messages in one read is handled a slice a turn, in order and
// whole; between the slices the event loop runs other blocks (input, timers)
// and writes, so a text sent early reaches the agent before the flood is
// handled, and the version asked for after every message goes out far fewer
// times than asked.
void TestLink::floodIsHandledASliceATurnWhileWritesGoOn()
{
    connectClient();
    // Removes the handshake and anything else from the connection's start, so the later searches
    // see only what the flood caused.
    m_agent->clearReceived();
    // Installed after connecting, so the connection was set up on the ordinary main queue. From
    // here on queued blocks run only when the test calls runDue().
    ScopedManualMainQueue manual;
    constexpr int total = 20 * PeerClient::dispatchSlice;
    QByteArray flood;
    for (int i = 0; i < total; ++i)
        flood += "{\"type\":\"response\",\"name\":\"set-power\",\"details\":{\"power\":\"" + QByteArray::number(i)
                 + "\"}}\n\n";
    QList<qsizetype> handledAtTurn; // messages handled when each other block ran
    bool probePending = false;
    // m_inbound was connected earlier, in init(), and Qt calls slots in the order of connection,
    // so its list already contains the current message here; a size of 1 therefore means the first
    // message.
    connect(m_client.get(), &PeerClient::powerStatusReceived, this, [&] {
        if (m_inbound.powers.size() == 1)
            m_client->sendChatMessage(QStringLiteral("10.0.0.1"), QStringLiteral("typed"));
        m_client->checkVersion();
        // At most one probe is queued at a time. Each records how many messages had been handled
        // when it got its turn, and the next handled message queues another.
        if (!probePending) {
            probePending = true;
            MainQueue::async([&] {
                probePending = false;
                handledAtTurn << m_inbound.powers.size();
            });
        }
    });
    m_agent->send(flood);
    // The socket's own turns, without the main queue's.
    QTRY_VERIFY(m_inbound.powers.size() >= PeerClient::dispatchSlice);
    // The chat text was sent while handling the first message. It must reach the agent although no
    // queued block has run yet and most of the flood is still waiting.
    QTRY_VERIFY(QByteArray(m_agent->received()).contains("\"command\":\"text\""));
    QCOMPARE_LT(m_inbound.powers.size(), total);
    // Handled and waiting messages must add up to the whole flood, so nothing has been lost
    // between reading and handling.
    QCOMPARE(m_client->waitingMessageCount(), total - m_inbound.powers.size());

    // Each round must handle at least one more message; the check inside ends the test if a round
    // makes no progress, where the loop would otherwise run forever.
    while (m_inbound.powers.size() < total) {
        const qsizetype before = m_inbound.powers.size();
        manual.queue.runDue();
        QCoreApplication::processEvents();
        QVERIFY(m_inbound.powers.size() > before);
    }
    // Runs the probe that the last messages may have left in the queue, as it belongs in the list
    // checked below.
    manual.queue.runDue();
    QStringList expected;
    for (int i = 0; i < total; ++i)
        expected << QString::number(i);
    QCOMPARE(m_inbound.powers, expected);
    QCOMPARE(m_client->waitingMessageBytes(), 0);
    // After the first, every other block waited no more than a slice.
    QVERIFY(handledAtTurn.size() >= 2);
    // The gap between two neighbouring probes is the number of messages one queued block had to
    // wait for.
    for (qsizetype turn = 1; turn < handledAtTurn.size(); ++turn)
        QCOMPARE_LE(handledAtTurn[turn] - handledAtTurn[turn - 1], qsizetype(PeerClient::dispatchSlice));
    QTest::qWait(50);
    const qsizetype versions = m_agent->received().count("\"name\":\"version\"");
    QCOMPARE_GE(versions, 1);
    // A version was asked for after each message, 20 slices in all, but the number sent must keep
    // to the number of turns, with two to spare.
    QCOMPARE_LE(versions, handledAtTurn.size() + 2);
}

// A "version" identical to one that still waits to be written is not
// queued again; every other command is, identical chat texts too, in order.
void TestLink::versionWaitingToBeWrittenIsNotQueuedAgain()
{
    connectClient();
    m_agent->clearReceived();
    // Nothing leaves before the event loop runs: the first line is the
    // socket's, the rest wait in the link.
    for (int i = 0; i < 1000; ++i)
        m_client->checkVersion();
    m_client->getModel();
    // A version still waits at this point, so this request adds nothing, even though another
    // command has been queued behind that version in the meantime.
    m_client->checkVersion();
    m_client->sendChatMessage(QStringLiteral("10.0.0.1"), QStringLiteral("ok"));
    m_client->sendChatMessage(QStringLiteral("10.0.0.1"), QStringLiteral("ok"));
    QVERIFY(m_agent->waitForCommands(5));
    QTest::qWait(100);
    const auto names = [this] {
        QStringList result;
        for (const QJsonObject &command : m_agent->commands())
            result << command.value(QStringLiteral("name")).toString();
        return result;
    };
    // Of the first 1000 requests one went to the socket, one waited and 998 were dropped. With
    // "get-model" and the two equal chat texts that makes five commands.
    QCOMPARE(names(),
             (QStringList{u"version"_s, u"version"_s, u"get-model"_s, u"service-command"_s, u"service-command"_s}));
    QCOMPARE(m_agent->commands().at(1).value(QStringLiteral("id")).toString(), m_appID);
    // Once written, a version is asked for again.
    m_client->checkVersion();
    QVERIFY(m_agent->waitForCommands(6));
    QCOMPARE(names().last(), u"version"_s);
}

// A "version" that waited when its connection was replaced went with it:
// on the new connection a version is queued again.
void TestLink::versionLeftByAnEndedConnectionIsAskedAgain()
{
    connectClient();
    m_client->checkVersion(); // handed to the socket
    m_client->checkVersion(); // waits in the link
    // Makes sure the second request really waits; without it the rest of the test would show
    // nothing.
    QCOMPARE_GT(m_client->waitingOutboundBytes(), 0);
    m_client->connect();
    // The queue is emptied by connect() itself, which is why there is no wait before this check.
    QCOMPARE(m_client->waitingOutboundBytes(), 0);
    QVERIFY(m_agent->waitForConnection());
    QTRY_COMPARE(m_events->connected, 2);
    m_agent->clearReceived();
    m_client->checkVersion(); // handed to the socket
    m_client->checkVersion(); // waits in the link
    // Two must arrive, as on any new connection. If the client still believed that a version was
    // waiting from before, the second would be dropped and this would time out.
    QVERIFY(m_agent->waitForCommands(2));
    QTest::qWait(100);
    QStringList names;
    for (const QJsonObject &command : m_agent->commands())
        names << command.value(QStringLiteral("name")).toString();
    QCOMPARE(names, (QStringList{u"version"_s, u"version"_s}));
}

// An agent that keeps its end open but reads nothing: what waits to be
// written stays within its bound, repeated versions add nothing, the log
// says what was not sent (never its content), and once the agent reads
// again what was kept arrives whole and in order, and new commands follow.
void TestLink::agentThatStopsReadingMeetsABoundedQueue()
{
    connectClient();
    m_agent->stopReading();
    const QString text(1024 * 1024, QLatin1Char('x'));
    // More than the system's buffers and the link's bound together hold.
    constexpr int texts = 32;
    for (int i = 0; i < texts; ++i) {
        m_client->sendChatMessage(QStringLiteral("10.0.0.1"), text);
        // Runs the event loop, so the link can write as much as the system's buffers accept before
        // the next text is added.
        QTest::qWait(20);
        QCOMPARE_LE(m_client->waitingOutboundBytes(), PeerClient::outboundLimit);
    }
    QCOMPARE_GT(m_client->waitingOutboundBytes(), 0);
    const QString log = logText();
    QVERIFY2(log.contains(u"PeerClient:: the agent is not reading, "_s), qPrintable(log.right(2000)));
    QVERIFY(log.contains(u"wait to be written: \"service-command\" not sent"_s));
    // Looks for a run of the text's own character, since the log may name the command but not
    // quote its message.
    QVERIFY(!log.contains(u"xxxxxxxx"_s));
    const qsizetype waiting = m_client->waitingOutboundBytes();
    for (int i = 0; i < 10'000; ++i)
        m_client->checkVersion();
    // Ten thousand requests may add at most 200 bytes, the room for a single waiting version.
    QCOMPARE_LE(m_client->waitingOutboundBytes(), waiting + 200);

    m_agent->goOnReading();
    QTRY_COMPARE_WITH_TIMEOUT(m_client->waitingOutboundBytes(), 0, 20000);
    // Sent after the queue has drained, so its arrival marks the end of everything that was kept.
    m_client->getModel();
    // How many commands arrive depends on the size of the system's buffers, so the test waits for
    // this name and not for a count.
    QVERIFY(QTest::qWaitFor([this] { return m_agent->received().contains("\"name\":\"get-model\""); }, 20000));
    QTest::qWait(100);
    int chatTexts = 0;
    int lastId = 0;
    for (const QJsonObject &command : m_agent->commands()) {
        const QString name = command.value(QStringLiteral("name")).toString();
        // Its id is the application ID and not a number, so it has no part in the check of the
        // order.
        if (name == u"version"_s)
            continue;
        const int id = command.value(QStringLiteral("id")).toString().toInt();
        // The ids must rise but may leave gaps, because a text that was refused has used its
        // number.
        QCOMPARE_GT(id, lastId);
        lastId = id;
        if (name == u"service-command"_s) {
            ++chatTexts;
            const QJsonObject params =
                command.value(QStringLiteral("details")).toObject().value(QStringLiteral("params")).toObject();
            // A text is delivered whole or not at all; a shorter one would mean that it was cut
            // when the queue was full.
            QCOMPARE(params.value(QStringLiteral("message")).toString().size(), text.size());
        }
    }
    QCOMPARE_GT(chatTexts, 0);
    // Every text the agent did not get is counted in the log.
    const QString summary = logText();
    const QRegularExpression counted(u"PeerClient:: (\\d+) commands not sent while the agent was not reading"_s);
    const QRegularExpressionMatch match = counted.match(summary);
    QVERIFY2(match.hasMatch(), qPrintable(summary.right(2000)));
    // Texts received and commands reported as not sent must give 32 together. If 20 arrived, the
    // log has to say 12.
    QCOMPARE(chatTexts + match.captured(1).toInt(), texts);
}

// A refused connection counts as one disconnect per connect() call, with no "connected" before it
// and no repeated attempt by the client itself.
void TestLink::noAgentGivesOneDisconnectPerAttempt()
{
    // Read before the agent is closed. The port then has no listener, which makes the connection
    // fail.
    const quint16 port = m_agent->port();
    m_agent->close();
    PeerClient client(QStringLiteral("127.0.0.1"), port, m_logger.get());
    LinkEvents events(&client);
    client.connect();
    QTRY_COMPARE(events.disconnected, 1);
    client.connect();
    QTRY_COMPARE(events.disconnected, 2);
    // Long enough to notice a second notification for the same attempt.
    QTest::qWait(200);
    QCOMPARE(events.disconnected, 2);
    QCOMPARE(events.connected, 0);
    QVERIFY(!client.isConnected());
}

void TestLink::agentGoingAwayGivesOneDisconnect()
{
    connectClient();
    // The agent ends the connection; the client did not ask for it and has to find out from the
    // socket.
    m_agent->dropClient();
    QTRY_COMPARE(m_events->disconnected, 1);
    // The agent closing its end is the end of the stream, not an error.
    QVERIFY2(m_logs->systemLog.contains(QStringLiteral("  Stream event: end encountered")),
             qPrintable(m_logs->systemLog.join(QLatin1Char('\n'))));
    QVERIFY(!m_logs->systemLog.join(QLatin1Char('\n')).contains(QStringLiteral("error occurred")));
    QVERIFY(!logText().contains(QStringLiteral("error occurred")));
    QTest::qWait(100);
    QCOMPARE(m_events->disconnected, 1);
    QVERIFY(!m_client->isConnected());
    // After the end a command is refused just as it is before the first connection.
    m_client->getModel();
    QVERIFY(m_logs->systemLog.contains(QStringLiteral("Cannot send message. Not Connected")));
    // After a reconnect the handshake comes first again.
    m_client->connect();
    QVERIFY(m_agent->waitForConnection());
    QVERIFY(m_agent->waitForLines(1));
    // An exact comparison: the new connection carries one handshake and nothing left over from the
    // old one.
    QCOMPARE(m_agent->received(), QByteArray("v1:JSON\n"));
    QTRY_COMPARE(m_events->connected, 2);
}

void TestLink::disconnectThenNothingMore()
{
    connectClient();
    m_client->disconnect();
    // There is no wait here: disconnect() posts its notification before it returns.
    QCOMPARE(m_events->disconnected, 1);
    QVERIFY(!m_client->isConnected());
    // Disconnecting a second time must be harmless and silent.
    m_client->disconnect();
    QTest::qWait(100);
    QCOMPARE(m_events->disconnected, 1);
    QVERIFY(m_agent->waitForDisconnect());

    // A connection that ended by itself has posted already: disconnect() adds nothing.
    m_client->connect();
    QVERIFY(m_agent->waitForConnection());
    QTRY_COMPARE(m_events->connected, 2);
    m_agent->dropClient();
    QTRY_COMPARE(m_events->disconnected, 2);
    m_client->disconnect();
    QCOMPARE(m_events->disconnected, 2);
}

// Calling connect() on an open link drops the old connection without a "disconnected"
// notification, since for observers the link goes on. They see just a second "connected", and the
// agent sees a second connection with its own handshake.
void TestLink::connectOnOpenConnectionReplacesItQuietly()
{
    connectClient();
    m_client->connect();
    QVERIFY(m_agent->waitForConnection());
    QTRY_COMPARE(m_events->connected, 2);
    QCOMPARE(m_events->disconnected, 0);
    QCOMPARE(m_agent->connectionCount(), 2);
    QVERIFY(m_agent->waitForLines(1));
    QCOMPARE(m_agent->received(), QByteArray("v1:JSON\n"));
    m_client->getModel();
    QVERIFY(m_agent->waitForCommands(1));
}

// Replaces the connection hundreds of times and compares the number of open descriptors before and
// after. It reads them from /proc, so it relies on Linux.
void TestLink::reconnectsDoNotLeakSockets()
{
    const auto openDescriptors = [] {
        return QDir(QStringLiteral("/proc/self/fd")).entryList(QDir::NoDotAndDotDot).size();
    };
    connectClient();
    const qsizetype before = openDescriptors();
    for (int i = 0; i < 300; ++i) {
        m_client->connect();
        QVERIFY(m_agent->waitForConnection());
        // In odd rounds the agent closes as well, so sockets that ended by themselves and sockets
        // that were replaced are both covered.
        if (i % 2)
            m_agent->dropClient();
    }
    m_client->connect();
    QVERIFY(m_agent->waitForConnection());
    // The count goes from 1 to 2 only, although there were 301 more connections: those in the loop
    // are replaced before the delay that precedes the notification has passed, so just the last
    // one is announced.
    QTRY_COMPARE(m_events->connected, 2);
    // Sockets given to deleteLater() still hold their descriptors until this event is delivered,
    // so it is sent explicitly. The second call, after the wait, takes those that were released in
    // the meantime.
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    QTest::qWait(50);
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    // Four descriptors to spare against 300 rounds: even a leak in a small share of the rounds
    // would exceed it.
    QVERIFY2(openDescriptors() <= before + 4,
             qPrintable(QStringLiteral("%1 -> %2").arg(before).arg(openDescriptors())));
    // Also checks the objects, not just the descriptors: apart from the current socket, none may
    // remain among the client's children.
    QVERIFY(m_client->findChildren<QTcpSocket *>().size() <= 1);
}

// Sends a link and a chat text that both contain private parts. They have to reach the agent
// unchanged, while the log file, the system log and standard output show only a shortened form.
void TestLink::secretsStayOutOfTheLogs()
{
    connectClient();
    m_client->joinZan(QStringLiteral("https://join.example.net:8443/i/SECRET-TOKEN?k=PRIVATE"), false);
    m_client->sendChatMessage(QStringLiteral("10.0.0.7"), QStringLiteral("my private words"));
    // The join command leaves with a delay, so both must have arrived before the outputs are
    // examined.
    QVERIFY(m_agent->waitForCommands(2));
    // The agent gets everything...
    QVERIFY(m_agent->received().contains("SECRET-TOKEN"));
    QVERIFY(m_agent->received().contains("my private words"));
    // ...the log file and the system log get neither.
    const QString logged = logText() + m_logs->systemLog.join(QLatin1Char('\n'))
                           + m_logs->standardOutput.join(QLatin1Char('\n'));
    QVERIFY(!logged.contains(QStringLiteral("SECRET")));
    QVERIFY(!logged.contains(QStringLiteral("PRIVATE")));
    QVERIFY(!logged.contains(QStringLiteral("private words")));
    // Scheme, host and port stay readable; the path and the query are replaced by the ellipsis.
    QVERIFY(logged.contains(QStringLiteral("PeerClient:: Join zan https://join.example.net:8443/…")));
    // Stands for the chat text: "my private words" has 16 characters.
    QVERIFY(logged.contains(QStringLiteral("<16 characters>")));
}

// The rows fix what may remain of a link: scheme, host and an explicit port. A name and password
// in front of the host must go too.
void TestLink::maskedLink_data()
{
    QTest::addColumn<QString>("link");
    QTest::addColumn<QString>("masked");
    QTest::newRow("https") << "https://zan.example.com/invite/abc"
                           << "https://zan.example.com/…";
    QTest::newRow("with port") << "http://10.1.2.3:8080/x?y=z"
                               << "http://10.1.2.3:8080/…";
    // Without a host nothing can be shown, so the whole text is replaced and not returned as it
    // was.
    QTest::newRow("no host") << "abcdef"
                             << "…";
    QTest::newRow("empty") << ""
                           << "…";
    QTest::newRow("user info dropped") << "https://user:pw@host.example/x"
                                       << "https://host.example/…";
}

void TestLink::maskedLink()
{
    QFETCH(QString, link);
    QFETCH(QString, masked);
    QCOMPARE(PeerMessage::maskedLink(link), masked);
}

// Starts the tests with a QCoreApplication, which gives the sockets and timers their event loop
// without needing a display. The include after it brings in the meta-object code of TestLink,
// needed here because the class is declared in a source file.
QTEST_GUILESS_MAIN(TestLink)
#include "test_link.moc"

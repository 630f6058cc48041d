// The services hub against a fake agent: the connect state machine, the
// windows and their teardown, chat events and the call rules, the
// service-connect error, the transfer pass and the offered-file prompts.

#include "HubFixture.h"
#include "LogCapture.h"

#include "core/AppError.h"
#include "core/AppNotifications.h"
#include "core/texts/LocalisedStrings.h"

#include <QDir>
#include <QFile>
#include <QJsonDocument>
#include <QUrl>

#include <type_traits>

using TestSupport::NotificationRecorder;
using namespace Qt::StringLiterals;

namespace {

// The returned pointer goes into a static buffer that the next call overwrites, so hand it on at
// once and don't keep two results side by side. Status '0' with 'sending' false is what makes the
// transfer a waiting, received one.
const char *offerFrom(const char *peer)
{
    // A peer's status with one waiting, received transfer "f1".
    static QByteArray text;
    text = QByteArray("{'peers':['p-a','p-b'],'status':{'") + peer + "':{'ip':'"
           + (QByteArray(peer) == "p-a" ? "10.0.0.1" : "10.0.0.2") + "','peer_id':'" + peer
           + "','services':{'5':{'transfers':[{'file_id':'f1','status':'0','sending':false,"
             "'filename':'notes.txt','size_total':1500}]}}}}}";
    return text.constData();
}

// The hub's transfer operations take the file id, the peer's id and the
// peer's address as texts of distinct types, in the order of their names:
// the right order compiles, a swapped pair or a plain text does not.
template <auto operation, typename... Args>
constexpr bool takes = std::is_invocable_v<decltype(operation), ServicesManager &, Args...>;

// Accept wants the peer's id before its address, while clear and cancel below want the address
// first. The checks run at compile time, so a changed parameter order stops the build.
static_assert(takes<&ServicesManager::acceptFileTransfer, TransferFileID, PeerID, PeerAddress, QString>);
static_assert(!takes<&ServicesManager::acceptFileTransfer, TransferFileID, PeerAddress, PeerID, QString>);
static_assert(!takes<&ServicesManager::acceptFileTransfer, PeerID, TransferFileID, PeerAddress, QString>);
// std::is_invocable counts implicit conversions, so this line also holds the three wrapper types
// to not being made silently from a QString.
static_assert(!takes<&ServicesManager::acceptFileTransfer, QString, QString, QString, QString>);
static_assert(takes<&ServicesManager::clearFileTransfer, TransferFileID, PeerAddress, PeerID>);
static_assert(!takes<&ServicesManager::clearFileTransfer, TransferFileID, PeerID, PeerAddress>);
static_assert(!takes<&ServicesManager::clearFileTransfer, QString, QString, QString>);
static_assert(takes<&ServicesManager::cancelFileTransfer, TransferFileID, PeerAddress, PeerID>);
static_assert(!takes<&ServicesManager::cancelFileTransfer, TransferFileID, PeerID, PeerAddress>);
static_assert(!takes<&ServicesManager::cancelFileTransfer, QString, QString, QString>);

} // namespace

// Each test builds its own HubFixture, so no hub state passes from one test to the next. change()
// and event() feed the hub what the agent would report, runQueue() runs the blocks the hub has put
// off, and sent() or sentSummary() hand over the commands sent since the last such call. The fake
// UI keeps windows, alerts and prompts for inspection. Prompts and windows come from put-off
// blocks, so a check made before runQueue() sees none of them yet.
class TestServicesHub : public QObject
{
    Q_OBJECT
private slots:
    void connectStateMachine();
    void connectsOpenInOrderAndOnlyKnownPeers();
    void changesWithoutPeerListLeavePendingAlone();
    void openAgainOnlyBringsForward();
    void teardownActsOnlyForItsOwnWindow();
    void teardownAfterAPlainCloseSendsFalseAgain();

    void chatEventsFillTheHistory();
    void localChatOperationsRecordAndSend();
    void callTypingAndFileSendOnlySend();
    void aPeersHistoryKeepsItsNewestEvents();
    void addressesNoPeerHasAreBounded();
    void callRingsFromAMainQueueBlockAndIsAnswered();
    void callDeclinedHangsUp();
    void callFromUnknownAddressIsNotRemembered();
    void callQueuedBehindAPromptRingsOnlyWhileItStands_data();
    void callQueuedBehindAPromptRingsOnlyWhileItStands();
    void serviceErrorForPendingPeer_data();
    void serviceErrorForPendingPeer();
    void serviceErrorForOtherPeersIsIgnored();

    void offerIsPromptedOnceAndNotForOutgoing();
    void sameFileIdFromTwoPeersIsPromptedTwice();
    void offerQuestionTextsAndAnswerLine_data();
    void offerQuestionTextsAndAnswerLine();
    void promptsRunOneAtATimeAndTrafficGoesOn();
    void answerActsOnTheOfferAsItStands_data();
    void answerActsOnTheOfferAsItStands();
    void offerWithoutAFileIdIsNeverAnswered_data();
    void offerWithoutAFileIdIsNeverAnswered();
    void completedTransfersAreClearedEveryChange();
    void clearedThenReportedAgainMakesANewRecord();
    void unsoundTransfersAreSkipped();
    void thousandsOfTransfers();
};

// Follows one peer from pending, through the agent's report that it is connected, to an open
// window. Each stage checks both the notifications posted and the commands sent.
void TestServicesHub::connectStateMachine()
{
    HubFixture f;
    // Made before the first connect, or the ServiceConnectionStarted post would be missed.
    NotificationRecorder posts({AppNotifications::ServiceConnectionStarted, AppNotifications::ServicesConnected,
                                AppNotifications::ServiceModelChanged});
    const auto ann = f.peer("p-a");
    QVERIFY(ann);

    f.hub->connectToPeer(ann);
    QCOMPARE(f.hub->pendingPeers(), QStringList{QStringLiteral("p-a")});
    QVERIFY(f.hub->isPendingConnectionToPeer(QStringLiteral("p-a")));
    f.hub->connectToPeer(ann); // pending: nothing more
    QCOMPARE(posts.names(), QStringList{AppNotifications::ServiceConnectionStarted});
    // Reading the commands also empties the list, so the later sentSummary() shows the
    // service-active command without this service-connect.
    const QList<QJsonObject> connects = f.sent();
    QCOMPARE(connects.size(), 1);
    QCOMPARE(connects[0].value(QStringLiteral("name")).toString(), QStringLiteral("service-connect"));
    const QJsonObject address{{QStringLiteral("address"), QStringLiteral("10.0.0.1")}};
    QCOMPARE(connects[0].value(QStringLiteral("details")).toObject(), address);

    posts.clear();
    f.change("{'peers':['p-a'],'active':true}");
    QVERIFY(f.hub->pendingPeers().isEmpty());
    // The order is part of the check: listeners hear which peers connected before they hear that
    // the model changed.
    QCOMPARE(posts.names(), (QStringList{AppNotifications::ServicesConnected, AppNotifications::ServiceModelChanged}));
    QCOMPARE(posts.posted()[0].userInfo.value(QStringLiteral("peers")).toStringList(),
             QStringList{QStringLiteral("p-a")});
    QVERIFY2(f.ui.windows.isEmpty(), "the window opens after the handler has returned");
    f.runQueue();
    QCOMPARE(f.ui.calls, (QStringList{QStringLiteral("p-a made"), QStringLiteral("p-a show")}));
    // Opening the window is what tells the agent the service is active; the connect itself sent
    // service-connect alone.
    QCOMPARE(f.sentSummary(), QStringList{QStringLiteral("service-active {\"active\":true,\"address\":\"10.0.0.1\"}")});
    QVERIFY(f.hub->isConnectedToPeer(*ann));
    QVERIFY(f.hub->servicesActive());

    // Connected: a connect only brings the window forward.
    f.ui.calls.clear();
    f.hub->connectToPeer(ann);
    QCOMPARE(f.ui.calls, QStringList{QStringLiteral("p-a forward")});
    QVERIFY(f.sent().isEmpty());
}

// A peer object that the model doesn't hold goes through the same connect call as the known ones,
// and the agent even lists it as connected, yet it gets no window.
void TestServicesHub::connectsOpenInOrderAndOnlyKnownPeers()
{
    HubFixture f;
    auto stranger = std::make_shared<Peer>();
    stranger->id = QStringLiteral("p-x");
    stranger->ip = QStringLiteral("10.0.0.9");
    f.hub->connectToPeer(f.peer("p-b"));
    f.hub->connectToPeer(stranger);
    f.hub->connectToPeer(f.peer("p-a"));
    // The agent's order is a, x, b, but the windows open in the order of the connect calls: b,
    // then a.
    f.change("{'peers':['p-a','p-x','p-b']}");
    f.runQueue();
    QCOMPARE(f.ui.calls, (QStringList{QStringLiteral("p-b made"), QStringLiteral("p-b show"),
                                      QStringLiteral("p-a made"), QStringLiteral("p-a show")}));
    // Nothing is left over for p-x either, though no window was opened for it.
    QVERIFY(f.hub->pendingPeers().isEmpty());
}

void TestServicesHub::changesWithoutPeerListLeavePendingAlone()
{
    HubFixture f;
    NotificationRecorder posts({AppNotifications::ServicesConnected});
    f.hub->connectToPeer(f.peer("p-a"));
    // Without a "peers" key the change says nothing about connections, so it must not be read as
    // an empty list of peers.
    f.change("{'active':true}");
    QCOMPARE(posts.count(AppNotifications::ServicesConnected), 0);
    QCOMPARE(f.hub->pendingPeers(), QStringList{QStringLiteral("p-a")});
    // Here there is a list, but p-a isn't in it. ServicesConnected is still posted, with an empty
    // list of newly connected peers, and p-a goes on waiting.
    f.change("{'peers':['p-b']}");
    QCOMPARE(posts.count(AppNotifications::ServicesConnected), 1);
    QCOMPARE(posts.posted()[0].userInfo.value(QStringLiteral("peers")).toStringList(), QStringList());
    QCOMPARE(f.hub->pendingPeers(), QStringList{QStringLiteral("p-a")});
}

void TestServicesHub::openAgainOnlyBringsForward()
{
    HubFixture f;
    // The first open sends one command; the list is emptied by reading it, so the check at the end
    // covers just the two later opens.
    f.hub->openServicesForPeer(f.peer("p-a"), ServiceType::FileTransfer);
    QCOMPARE(f.sent().size(), 1);
    f.ui.calls.clear();
    f.hub->openServicesForPeer(f.peer("p-a"));
    f.hub->openServicesForPeer(f.peer("p-a"), ServiceType::Chat);
    // The call without a service gives the first "forward". The call with Chat picks tab 2 and
    // then brings the window forward, in that order.
    QCOMPARE(f.ui.calls,
             (QStringList{QStringLiteral("p-a forward"), QStringLiteral("p-a tab 2"), QStringLiteral("p-a forward")}));
    QVERIFY(f.sent().isEmpty());
    QCOMPARE(f.ui.windows.size(), 1);
}

// A closed window object lives on until its deferred delete runs, and the same peer may have a new
// window by then. The late teardown of the old one must leave the new window, its history and the
// agent's active state alone.
void TestServicesHub::teardownActsOnlyForItsOwnWindow()
{
    HubFixture f;
    const auto ann = f.peer("p-a");
    f.hub->openServicesForPeer(ann);
    // A QPointer turns null when the window is destroyed, which lets the test tell closed from
    // gone.
    const QPointer<FakeWindow> first = f.ui.windows.value(0);
    f.event("{'address':'10.0.0.1','service':'2','command':'text','params':{'message':'hi'}}");
    // Throws away the service-active command of the first open, so the later list starts with the
    // close.
    f.sent();

    first->userCloses();
    // Closing takes effect at once in the hub: window and history are forgotten while the window
    // object still exists.
    QCOMPARE(f.hub->windowForPeer(QStringLiteral("p-a")), nullptr);
    QVERIFY(f.hub->peerMessageHistory().isEmpty());
    // Reopened before the old window is gone.
    f.hub->openServicesForPeer(ann);
    FakeWindow *second = f.ui.windows.value(1);
    QVERIFY(second && second != first);
    f.event("{'address':'10.0.0.1','service':'2','command':'text','params':{'message':'again'}}");
    // One false for the close, then one true for the reopening. If the order were reversed, the
    // agent would take the service as inactive while a window is open.
    QCOMPARE(f.sentSummary(),
             (QStringList{QStringLiteral("service-active {\"active\":false,\"address\":\"10.0.0.1\"}"),
                          QStringLiteral("service-active {\"active\":true,\"address\":\"10.0.0.1\"}")}));

    // Deferred deletes wait for an event loop, which this test doesn't run, so they are delivered
    // by hand.
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    QVERIFY(!first);
    QCOMPARE(f.hub->windowForPeer(QStringLiteral("p-a")), second);
    QCOMPARE(f.hub->getMessageHistoryForPeer(*ann).size(), 1);
    // The old window's end sends nothing, since a "false" now would switch off the address the
    // second window is using.
    QVERIFY(f.sent().isEmpty());
}

// The counterpart of the test above: no second window has taken the peer over, so the teardown is
// free to act.
void TestServicesHub::teardownAfterAPlainCloseSendsFalseAgain()
{
    HubFixture f;
    f.hub->openServicesForPeer(f.peer("p-b"));
    f.sent();
    f.ui.windows.value(0)->userCloses();
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    QVERIFY(!f.ui.windows.value(0));
    const QString inactive = QStringLiteral("service-active {\"active\":false,\"address\":\"10.0.0.2\"}");
    // The first false comes from the close, the second from the destruction of the window. The
    // repeat is expected here, so a change that sends it once has to change this list.
    QCOMPARE(f.sentSummary(), (QStringList{inactive, inactive}));
}

// Feeds a mix of service events and checks which ones are kept. Of the seven events sent, four
// stay: text, answer, hangup and the second text.
void TestServicesHub::chatEventsFillTheHistory()
{
    HubFixture f;
    NotificationRecorder posts({AppNotifications::ServiceReceivedChatTextEvent});
    const auto ann = f.peer("p-a");
    // "talk" is a chat event that is not kept. "call-not-chat" goes out with service 5 instead of
    // 2.
    for (const char *command : {"text", "answer", "hangup", "talk", "call-not-chat", "text"}) {
        const QByteArray json = QByteArray("{'address':'10.0.0.1','service':'")
                                + (QByteArray(command) == "call-not-chat" ? "5" : "2") + "','command':'" + command
                                + "'}";
        f.event(json.constData());
    }
    // The command is one that chat keeps, so the service number alone must rule this event out.
    f.event("{'address':'10.0.0.1','service':'10','command':'text'}");
    QStringList commands;
    for (const auto &e : f.hub->getMessageHistoryForPeer(*ann))
        commands << e->command;
    QCOMPARE(commands, (QStringList{QStringLiteral("text"), QStringLiteral("answer"), QStringLiteral("hangup"),
                                    QStringLiteral("text")}));
    // One post for each kept event and none for the others.
    QCOMPARE(posts.count(AppNotifications::ServiceReceivedChatTextEvent), 4);
    QCOMPARE(posts.posted()[0].userInfo.value(QStringLiteral("address")).toString(), QStringLiteral("10.0.0.1"));
    QCOMPARE(posts.posted()[0].sender, f.hub.get());

    // Kept without a window; forgotten when the window closes.
    f.hub->openServicesForPeer(ann);
    QCOMPARE(f.hub->getMessageHistoryForPeer(*ann).size(), 4);
    f.hub->closeServicesForPeer(ann);
    QVERIFY(f.hub->getMessageHistoryForPeer(*ann).isEmpty());
}

// What this side does itself goes into the history and to the agent, but is not announced as
// received.
void TestServicesHub::localChatOperationsRecordAndSend()
{
    HubFixture f;
    NotificationRecorder posts({AppNotifications::ServiceReceivedChatTextEvent});
    const auto ben = f.peer("p-b");
    // The markup must come back unchanged from the history, where the message is kept as it was
    // typed.
    f.hub->sendChatMessage(ben, QStringLiteral("<i>hello</i>"));
    f.hub->endChatCall(ben);
    f.hub->answerChatCall(QStringLiteral("10.0.0.2"));
    const auto history = f.hub->getMessageHistoryForPeer(*ben);
    QCOMPARE(history.size(), 3);
    QCOMPARE(history[0]->address, QStringLiteral("local"));
    QCOMPARE(history[0]->chatMessage(), QStringLiteral("<i>hello</i>"));
    QCOMPARE(history[1]->command, QStringLiteral("hangup"));
    // A text sent from here is filed under "local", while an answer carries the peer's address
    // even though this side gave it.
    QCOMPARE(history[2]->address, QStringLiteral("10.0.0.2"));
    QCOMPARE(history[2]->command, QStringLiteral("answer"));
    QVERIFY(history[2]->eventDate);
    QCOMPARE(posts.count(AppNotifications::ServiceReceivedChatTextEvent), 0);
    const QStringList sent = f.sentSummary();
    QCOMPARE(sent.size(), 3);
    QVERIFY(sent[0].contains(QStringLiteral("\"command\":\"text\"")));
    // Ending a call goes out as a hangup whose reason is the text "2", not a number.
    QVERIFY(sent[1].contains(QStringLiteral("\"params\":{\"reason\":\"2\"}")));
    QVERIFY(sent[2].contains(QStringLiteral("\"command\":\"answer\"")));

    f.change("{'status':{'p-b':{'services':{'2':{'status':'incoming_call','user_them':'ben'}}}}}");
    const auto chat = f.hub->getChatStatusInfo(*ben);
    QVERIFY(chat);
    QCOMPARE(chat->status, ChatStatus::IncomingCall);
    // This report lists p-b's services without "2". It replaces the earlier one instead of being
    // merged into it, so the incoming call's status is gone.
    f.change("{'status':{'p-b':{'services':{'5':{}}}}}");
    QVERIFY(!f.hub->getChatStatusInfo(*ben));
}

// What the services tabs send through the hub besides texts and answers: a
// call, typing notices and a file; none of them is kept in the history.
void TestServicesHub::callTypingAndFileSendOnlySend()
{
    HubFixture f;
    const auto ben = f.peer("p-b");
    f.hub->startChatCall(ben);
    f.hub->sendTalking(QStringLiteral("10.0.0.2"), true);
    f.hub->sendTalking(QStringLiteral("10.0.0.2"), false);
    f.hub->sendFile(QUrl::fromLocalFile(QStringLiteral("/tmp/plans.pdf")), ben);
    // Both calls with a null peer must send nothing; the list below would otherwise have more than
    // four entries.
    f.hub->startChatCall(nullptr);
    f.hub->sendFile(QUrl::fromLocalFile(QStringLiteral("/tmp/plans.pdf")), nullptr);
    QVERIFY(f.hub->getMessageHistoryForPeer(*ben).isEmpty());

    QStringList sent;
    for (const QJsonObject &command : f.sent()) {
        const QJsonObject details = command.value(QStringLiteral("details")).toObject();
        QJsonObject params = details.value(QStringLiteral("params")).toObject();
        // Taken out so that the comparison doesn't depend on what user name is sent along.
        params.remove(QStringLiteral("user"));
        sent << details.value(QStringLiteral("address")).toString() + QLatin1Char(' ')
                    + details.value(QStringLiteral("service")).toString() + QLatin1Char(' ')
                    + details.value(QStringLiteral("command")).toString() + QLatin1Char(' ')
                    + QString::fromUtf8(QJsonDocument(params).toJson(QJsonDocument::Compact));
    }
    // The file's URL has become a plain local path, and "talking" is a JSON boolean here, unlike
    // the "accept" of a file answer, which is text.
    QCOMPARE(sent,
             (QStringList{QStringLiteral("10.0.0.2 2 call {}"), QStringLiteral("10.0.0.2 2 talk {\"talking\":true}"),
                          QStringLiteral("10.0.0.2 2 talk {\"talking\":false}"),
                          QStringLiteral("10.0.0.2 5 file-send {\"file\":\"/tmp/plans.pdf\"}")}));
}

namespace {

// Makes a chat text from a JSON object directly, so the flood tests can call handleServiceEvent
// thousands of times without writing and parsing text.
std::shared_ptr<ServiceEvent> chatText(const QString &address, const QString &message)
{
    return MappedObject::make<ServiceEvent>(
        QJsonObject{{QStringLiteral("address"), address},
                    {QStringLiteral("service"), QStringLiteral("2")},
                    {QStringLiteral("command"), QStringLiteral("text")},
                    {QStringLiteral("params"), QJsonObject{{QStringLiteral("message"), message}}}});
}

} // namespace

// A flood from a peer leaves its newest events, numbered as they came; this
// side's own events count in the same bound.
void TestServicesHub::aPeersHistoryKeepsItsNewestEvents()
{
    HubFixture f;
    const auto ann = f.peer("p-a");
    const qsizetype bound = ChatHistory::maxEvents;
    QVERIFY(bound >= 2000);
    // Each text is its own running number, counted from 0 like the history's event numbers, so a
    // kept text shows which event it was.
    for (qsizetype i = 0; i < bound + 250; ++i)
        f.hub->handleServiceEvent(chatText(QStringLiteral("10.0.0.1"), QString::number(i)));
    f.hub->sendChatMessage(ann, QStringLiteral("mine"));
    const ChatHistory history = f.hub->messageHistoryForPeer(*ann);
    QCOMPARE(history.size(), bound);
    // bound + 250 texts and one own message make bound + 251 events, numbered 0 to bound + 250.
    // Keeping the newest bound of them drops 0 to 250, so the first left is 251.
    QCOMPARE(history.firstNumber(), qint64(251));
    // The end number is one past the last event, so endNumber() - firstNumber() equals size().
    QCOMPARE(history.endNumber(), qint64(bound + 251));
    QCOMPARE(history.events().first()->chatMessage(), QString::number(251));
    QCOMPARE(history.events().last()->chatMessage(), QStringLiteral("mine"));
    // Leaves the events numbered bound + 249 and bound + 250: the last text of the flood and
    // "mine".
    QCOMPARE(history.eventsFrom(bound + 249).size(), 2);
    // Asking from a number already dropped is allowed and gives what is left, from the oldest kept
    // event on.
    QCOMPARE(history.eventsFrom(0).size(), bound);
    QCOMPARE(f.hub->getMessageHistoryForPeer(*ann).size(), bound);
}

// Texts from addresses no peer has keep a little each, for the newest few
// addresses only; a peer that appears with such an address gets a peer's
// bound from then on.
void TestServicesHub::addressesNoPeerHasAreBounded()
{
    HubFixture f;
    const auto address = [](int i) { return QStringLiteral("10.9.%1.%2").arg(i / 256).arg(i % 256); };
    // Five more than the hub keeps, so addresses 0 to 4 are pushed out and 5 is the oldest left.
    const int addresses = int(ServicesManager::maxUnknownAddresses) + 5;
    for (int i = 0; i < addresses; ++i) {
        for (int j = 0; j < 3; ++j)
            f.hub->handleServiceEvent(chatText(address(i), QString(1000, QLatin1Char('x'))));
    }
    QCOMPARE(f.hub->peerMessageHistory().size(), qsizetype(ServicesManager::maxUnknownAddresses));
    QVERIFY(!f.hub->peerMessageHistory().contains(address(4)));
    QVERIFY(f.hub->peerMessageHistory().contains(address(5)));
    QVERIFY(f.hub->peerMessageHistory().contains(address(addresses - 1)));
    const QStringList dropped = f.context.entriesStartingWith(QStringLiteral("ServicesManager:: chat history of "));
    // Five histories were dropped but a single line is logged, for the first one, so a flood of
    // addresses doesn't flood the log.
    QCOMPARE(dropped.size(), 1);
    QCOMPARE(dropped[0],
             QStringLiteral("ServicesManager:: chat history of %1 dropped: no peer has the address (1 dropped)")
                 .arg(address(0)));
    // The messages consist of the letter x alone, so an x in this line would mean that chat text
    // had reached the log.
    QVERIFY(!dropped[0].contains(QLatin1Char('x')));

    // One such address floods: it keeps its newest few.
    const QString stranger = address(addresses - 1);
    for (int i = 0; i < 1000; ++i)
        f.hub->handleServiceEvent(chatText(stranger, QString::number(i)));
    const ChatHistory small = f.hub->peerMessageHistory().value(stranger);
    QCOMPARE(small.size(), ServicesManager::unknownAddressEvents);
    // 999 is the last number sent, so it is the oldest events that give way.
    QCOMPARE(small.events().last()->chatMessage(), QStringLiteral("999"));

    // A peer with that address appears: its history grows past the small bound.
    f.data.clientModelChange(
        TestSupport::json("{'zans':{'z1':{'id':'z1','status':'connected','peers':['p-a','p-b','p-c']}},"
                          "'peers':{'p-c':{'id':'p-c','name':'Cy','ip':'10.9.0.20','status':'connected'}}}"));
    // Ties the address written into the JSON above to the computed one. It holds while
    // maxUnknownAddresses is 16, as 16 + 5 - 1 = 20; with another bound, p-c's address has to
    // change too.
    QCOMPARE(stranger, QStringLiteral("10.9.0.20"));
    for (int i = 0; i < 1000; ++i)
        f.hub->handleServiceEvent(chatText(stranger, QString::number(i)));
    // What was kept while the address was unknown stays, and all 1000 new texts are added to it.
    QCOMPARE(f.hub->getMessageHistoryForPeer(*f.peer("p-c")).size(), ServicesManager::unknownAddressEvents + 1000);
    // The known peers' addresses are never dropped for strangers.
    f.hub->handleServiceEvent(chatText(QStringLiteral("10.0.0.2"), QStringLiteral("ben")));
    // A hundred new unknown addresses are far more than the bound, so they push each other out.
    // The histories of p-b and p-c don't count among them and stay whole.
    for (int i = 0; i < 100; ++i)
        f.hub->handleServiceEvent(chatText(address(1000 + i), QStringLiteral("x")));
    QCOMPARE(f.hub->getMessageHistoryForPeer(*f.peer("p-b")).size(), 1);
    QCOMPARE(f.hub->getMessageHistoryForPeer(*f.peer("p-c")).size(), ServicesManager::unknownAddressEvents + 1000);
}

// Sends the call as raw text through the link, so that the alert is shown to be put off until the
// receive path has returned. A second call and a chat text then arrive while the alert is up.
void TestServicesHub::callRingsFromAMainQueueBlockAndIsAnswered()
{
    HubFixture f;
    f.ui.answers = {ServicesUi::firstButton};
    // Traffic that arrives while the alert is up: another call from the
    // same address, and chat text.
    f.ui.duringAlert = [&f](const ServicesAlertRequest &) {
        // Two messages in one piece of input, each ended by a blank line.
        f.link->processIncomingForTesting(
            "{\"type\":\"event\",\"name\":\"service\",\"details\":{\"address\":\"10.0.0.1\",\"service\":\"2\","
            "\"command\":\"call\"}}\n\n"
            "{\"type\":\"event\",\"name\":\"service\",\"details\":{\"address\":\"10.0.0.1\",\"service\":\"2\","
            "\"command\":\"text\",\"params\":{\"message\":\"there?\"}}}\n\n");
        f.runQueue();
    };
    f.link->processIncomingForTesting("{\"type\":\"event\",\"name\":\"service\",\"details\":{\"address\":\"10.0.0.1\","
                                      "\"service\":\"2\",\"command\":\"call\",\"params\":{\"user\":\"ann\"}}}\n\n");
    QVERIFY2(f.ui.alerts.isEmpty(), "no alert inside the receive path");
    // The address is noted when the call arrives, before any alert. That is how the second call
    // during the alert is known for a repeat and rings no second time.
    QVERIFY(f.hub->notifiedChatCalls().contains(QStringLiteral("10.0.0.1")));
    f.runQueue();

    QCOMPARE(f.ui.alerts.size(), 1);
    QCOMPARE(f.ui.alerts[0].messageText, QStringLiteral("Incoming Chat Call"));
    // The name shown is "Ann", not the event's own "user", which says "ann".
    QCOMPARE(f.ui.alerts[0].informativeText, QStringLiteral("<b>Ann</b> wants to start a chat call."));
    QCOMPARE(f.ui.alerts[0].buttonTitles,
             (QStringList{LocalisedStrings::fileTransferAccept(), LocalisedStrings::fileTransferReject()}));
    // The application is activated before anything else, and the window is made with service 2,
    // chat, once the call is answered.
    QCOMPARE(f.ui.calls.value(0), QStringLiteral("activate"));
    QCOMPARE(f.ui.calls.mid(1), (QStringList{QStringLiteral("p-a made 2"), QStringLiteral("p-a show")}));
    QVERIFY(f.hub->notifiedChatCalls().isEmpty());
    QStringList commands;
    for (const auto &e : f.hub->getMessageHistoryForPeer(*f.peer("p-a")))
        commands << e->command;
    // The text came while the alert was still up, so it stands before the answer. The call events
    // themselves are not kept.
    QCOMPARE(commands, (QStringList{QStringLiteral("text"), QStringLiteral("answer")}));
    const QStringList sent = f.sentSummary();
    // The answer goes out before the window's service-active command.
    QCOMPARE(sent.size(), 2);
    QVERIFY(sent[0].contains(QStringLiteral("\"command\":\"answer\"")));
    QVERIFY(sent[0].contains(QStringLiteral("\"user\":")));
    QVERIFY(sent[1].startsWith(QStringLiteral("service-active {\"active\":true")));

    // Answered: a new call rings again.
    f.ui.duringAlert = nullptr;
    f.event("{'address':'10.0.0.1','service':'2','command':'call'}");
    f.runQueue();
    QCOMPARE(f.ui.alerts.size(), 2);
}

void TestServicesHub::callDeclinedHangsUp()
{
    HubFixture f;
    // The buttons are accept and reject in that order, so 1 stands for the second one.
    f.ui.answers = {1};
    f.event("{'address':'10.0.0.2','service':'2','command':'call'}");
    f.runQueue();
    QCOMPARE(f.ui.alerts.size(), 1);
    const QStringList sent = f.sentSummary();
    QCOMPARE(sent.size(), 1);
    QVERIFY(sent[0].contains(QStringLiteral("\"command\":\"hangup\",\"params\":{\"reason\":\"2\"}")));
    // The refusal is also kept in the peer's history, as a hangup by this side.
    QCOMPARE(f.hub->getMessageHistoryForPeer(*f.peer("p-b")).value(0)->command, QStringLiteral("hangup"));
    QVERIFY(f.ui.windows.isEmpty());
    // Forgetting the address is needed here as well, or the peer's next call would pass for a
    // repeat and stay silent.
    QVERIFY(f.hub->notifiedChatCalls().isEmpty());
}

void TestServicesHub::callFromUnknownAddressIsNotRemembered()
{
    HubFixture f;
    f.event("{'address':'10.0.0.7','service':'2','command':'call'}");
    f.runQueue();
    QVERIFY(f.ui.alerts.isEmpty());
    // If the address were noted although no alert came, nothing would clear it, and the call made
    // after the peer joins would not ring.
    QVERIFY(f.hub->notifiedChatCalls().isEmpty());
    QVERIFY(f.sent().isEmpty());

    // The peer joins the model; its next call rings.
    f.data.clientModelChange(TestSupport::json(
        "{'zans':{'z1':{'peers':['p-a','p-b','p-c']}},'peers':{'p-c':{'id':'p-c','name':'Cy','ip':'10.0.0.7'}}}"));
    f.ui.answers = {1};
    f.event("{'address':'10.0.0.7','service':'2','command':'call'}");
    f.runQueue();
    QCOMPARE(f.ui.alerts.size(), 1);
}

void TestServicesHub::callQueuedBehindAPromptRingsOnlyWhileItStands_data()
{
    // What comes after Ben's call while an offer prompt is up: "event:" a
    // service event, "change:" a service-model change.
    QTest::addColumn<QStringList>("meanwhile");
    QTest::addColumn<bool>("rings");

    // The text before the first colon tells the test which way to feed the rest in.
    const QString ringing = u"change:{'status':{'p-b':{'services':{'2':{'status':'incoming_call'}}}}}"_s;
    const QString idle = u"change:{'status':{'p-b':{'services':{'2':{'status':'idle'}}}}}"_s;
    const QString hangup = u"event:{'address':'10.0.0.2','service':'2','command':'hangup','params':{'reason':'1'}}"_s;
    const QString answer = u"event:{'address':'10.0.0.2','service':'2','command':'answer'}"_s;
    const QString call = u"event:{'address':'10.0.0.2','service':'2','command':'call'}"_s;
    QTest::newRow("still calling") << QStringList{ringing} << true;
    // With no report at all the call counts as standing; silence from the agent doesn't end it.
    QTest::newRow("nothing reported") << QStringList{} << true;
    QTest::newRow("hung up") << QStringList{ringing, hangup} << false;
    // The hangup event is enough by itself, without any chat status.
    QTest::newRow("hung up, no status") << QStringList{hangup} << false;
    QTest::newRow("answered elsewhere") << QStringList{answer} << false;
    // Idle ends the call here because a ringing status came before it. Compare "idle from before
    // the call" below, where idle comes alone and may be older than the call, so the call still
    // rings.
    QTest::newRow("back to idle") << QStringList{ringing, idle} << false;
    QTest::newRow("chat status gone") << QStringList{ringing, u"change:{'status':{'p-b':{'services':{'5':{}}}}}"_s}
                                      << false;
    QTest::newRow("idle from before the call") << QStringList{idle} << true;
    // The hangup ends the first call, and the idle belongs to it. The new call event starts
    // afresh, so it must ring despite both.
    QTest::newRow("hung up, then called again") << QStringList{ringing, hangup, idle, call, ringing} << true;
    // The hangup comes from Ann's address and must not end Ben's call.
    QTest::newRow("another caller hung up")
        << QStringList{ringing, u"event:{'address':'10.0.0.1','service':'2','command':'hangup'}"_s} << true;
}

void TestServicesHub::callQueuedBehindAPromptRingsOnlyWhileItStands()
{
    QFETCH(QStringList, meanwhile);
    QFETCH(bool, rings);
    HubFixture f;
    f.ui.answers = {ServicesUi::firstButton};
    // Runs while the prompt for Ann's file is up, so Ben's call has to wait behind it and the
    // steps of the row happen before its turn comes.
    f.ui.onPrompt = [&](const std::shared_ptr<const TransferDetails> &) {
        f.event("{'address':'10.0.0.2','service':'2','command':'call','params':{'user':'ben'}}");
        for (const QString &step : std::as_const(meanwhile)) {
            // Takes everything after the first colon; the colons inside the JSON stay in place.
            const QByteArray json = step.section(u':', 1).toUtf8();
            if (step.startsWith(u"event:"_s))
                f.event(json.constData());
            else
                f.change(json.constData());
        }
        // Declining keeps the file from opening a window, so the windows counted below come from
        // the call.
        return FileOfferAnswer::Decline;
    };
    f.change(offerFrom("p-a"));
    f.runQueue();
    // Another pass, for an alert that was held back until the prompt had closed.
    f.runQueue();
    QCOMPARE(f.ui.prompts.size(), 1);

    QStringList chatCommands;
    for (const QJsonObject &command : f.sent()) {
        const QJsonObject details = command.value(u"details"_s).toObject();
        // Leaves out the refusal of the file, which goes to another service.
        if (details.value(u"service"_s) == u"2"_s)
            chatCommands << details.value(u"command"_s).toString();
    }
    QCOMPARE(f.ui.alerts.size(), rings ? 1 : 0);
    QCOMPARE(chatCommands, rings ? QStringList{u"answer"_s} : QStringList());
    QCOMPARE(f.ui.windows.size(), rings ? 1 : 0);
    QVERIFY(f.hub->notifiedChatCalls().isEmpty());

    // Whatever became of it, Ben's next call rings.
    f.ui.answers = {1};
    f.event("{'address':'10.0.0.2','service':'2','command':'call'}");
    f.runQueue();
    // The new call adds exactly one alert: 1 + 1 where the queued call rang, 0 + 1 where it had
    // ended.
    QCOMPARE(f.ui.alerts.size(), rings ? 2 : 1);
}

void TestServicesHub::serviceErrorForPendingPeer_data()
{
    QTest::addColumn<QString>("params");
    QTest::addColumn<QString>("message");
    QTest::newRow("1") << "{'errorCode':'1'}" << LocalisedStrings::serviceErrorFailedToConnectBody();
    QTest::newRow("2") << "{'errorCode':'2'}" << LocalisedStrings::serviceErrorProtocolErrorBody();
    QTest::newRow("3") << "{'errorCode':'3'}" << LocalisedStrings::serviceErrorServicesNotActiveBody();
    QTest::newRow("other code") << "{'errorCode':'9'}" << LocalisedStrings::error();
    // A JSON number is not read as the text "3", so it gets the general message instead of the one
    // for code 3.
    QTest::newRow("code not text") << "{'errorCode':3}" << LocalisedStrings::error();
    QTest::newRow("no params") << "" << LocalisedStrings::error();
}

void TestServicesHub::serviceErrorForPendingPeer()
{
    QFETCH(QString, params);
    QFETCH(QString, message);
    HubFixture f;
    NotificationRecorder posts({AppNotifications::ErrorAlertNotification, AppNotifications::ServiceModelChanged});
    f.hub->connectToPeer(f.peer("p-b"));
    // The service is left empty, as the error is matched to the pending peer by its address.
    QString json = QStringLiteral("{'address':'10.0.0.2','service':'','command':'service-error'");
    if (!params.isEmpty())
        json += QStringLiteral(",'params':") + params;
    json += QLatin1Char('}');
    f.event(json.toUtf8().constData());

    QVERIFY(f.hub->pendingPeers().isEmpty());
    // The error is posted first, then the model change caused by the peer no longer pending.
    QCOMPARE(posts.names(),
             (QStringList{AppNotifications::ErrorAlertNotification, AppNotifications::ServiceModelChanged}));
    const auto error = posts.posted()[0].userInfo.value(QStringLiteral("error")).value<AppErrorObject>();
    // Code and title are the same in every row; only the failure reason depends on the error code.
    QCOMPARE(error.code, -40);
    QCOMPARE(error.localizedDescription, LocalisedStrings::serviceErrorConnectTitle());
    QCOMPARE(error.failureReason, message);
    // This post has no sender, unlike the chat events, which name the hub.
    QCOMPARE(posts.posted()[0].sender, nullptr);
}

// Three errors that must stay silent, each for its own reason, since an alert belongs only to a
// connect that is still pending.
void TestServicesHub::serviceErrorForOtherPeersIsIgnored()
{
    HubFixture f;
    NotificationRecorder posts({AppNotifications::ErrorAlertNotification});
    f.hub->connectToPeer(f.peer("p-a"));
    // p-b is a known peer, but the connect under way is p-a's.
    f.event("{'address':'10.0.0.2','service':'2','command':'service-error','params':{'errorCode':'1'}}");
    // No peer has this address.
    f.event("{'address':'10.9.9.9','service':'2','command':'service-error','params':{'errorCode':'1'}}");
    // Completes p-a's connect, so the error that follows comes too late to count as a failure to
    // connect.
    f.change("{'peers':['p-a']}");
    f.event("{'address':'10.0.0.1','service':'2','command':'service-error','params':{'errorCode':'1'}}");
    QCOMPARE(posts.count(AppNotifications::ErrorAlertNotification), 0);
}

void TestServicesHub::offerIsPromptedOnceAndNotForOutgoing()
{
    HubFixture f;
    NotificationRecorder posts({AppNotifications::ServiceModelChanged});
    f.change(offerFrom("p-a"));
    QVERIFY2(f.ui.prompts.isEmpty(), "the prompt comes from a main-queue block");
    // Listeners are told of the change at once, while the prompt waits for the queue.
    QCOMPARE(posts.count(AppNotifications::ServiceModelChanged), 1);
    // Reported twice before the queue has run even once, so the offer has to be noted when it is
    // put in the queue and not when the prompt is shown.
    f.change(offerFrom("p-a"));
    // A change that does not carry the peer still finds its waiting offer.
    f.change("{'peers':['p-a','p-b']}");
    f.runQueue();
    QCOMPARE(f.ui.prompts.size(), 1);
    const auto offer = f.ui.prompts[0];
    QCOMPARE(offer->peerName, std::optional<QString>(QStringLiteral("<b>Ann</b>")));
    QCOMPARE(offer->peerIP, std::optional<QString>(QStringLiteral("10.0.0.1")));
    QCOMPARE(offer->fileID, std::optional<QString>(QStringLiteral("f1")));
    QCOMPARE(offer->info->sizeString(true), QStringLiteral("1.50\u00A0KB"));
    QCOMPARE(f.hub->getFileTransferDetails(QStringLiteral("p-a")).size(), 1);

    // Outgoing offers are never prompted.
    f.change("{'status':{'p-b':{'ip':'10.0.0.2','peer_id':'p-b','services':{'5':{'transfers':["
             "{'file_id':'out','status':'0','sending':true,'filename':'mine.txt'}]}}}}}");
    f.runQueue();
    QCOMPARE(f.ui.prompts.size(), 1);

    // Cleared and reported waiting again: still not prompted a second time.
    f.hub->clearFileTransfer(TransferFileID(u"f1"_s), PeerAddress(u"10.0.0.1"_s), PeerID(u"p-a"_s));
    f.change(offerFrom("p-a"));
    f.runQueue();
    QCOMPARE(f.ui.prompts.size(), 1);
}

// Both offers carry the file id "f1", so what is remembered must include the peer. With the id
// alone, Ben's offer would pass for one already asked about.
void TestServicesHub::sameFileIdFromTwoPeersIsPromptedTwice()
{
    HubFixture f;
    f.change(offerFrom("p-a"));
    f.change(offerFrom("p-b"));
    f.runQueue();
    QCOMPARE(f.ui.prompts.size(), 2);
    QCOMPARE(f.ui.prompts[0]->peerID, std::optional<QString>(QStringLiteral("p-a")));
    QCOMPARE(f.ui.prompts[1]->peerID, std::optional<QString>(QStringLiteral("p-b")));
    // Both are remembered: reported again, neither is asked about twice.
    f.change(offerFrom("p-a"));
    f.change(offerFrom("p-b"));
    f.runQueue();
    QCOMPARE(f.ui.prompts.size(), 2);
}

void TestServicesHub::offerQuestionTextsAndAnswerLine_data()
{
    QTest::addColumn<bool>("debug");
    QTest::addColumn<bool>("accept");
    QTest::addColumn<QString>("line"); // the log line of the answer; "" = none
    // The log line is written only when debugging is on; the answer that is sent doesn't depend on
    // that.
    QTest::newRow("accepted") << false << true << QString();
    QTest::newRow("declined") << false << false << QString();
    QTest::newRow("accepted, debugging") << true << true << QStringLiteral("Accepted transer: notes.txt");
    QTest::newRow("declined, debugging") << true << false << QStringLiteral("Rejected transer: notes.txt");
}

// The question names the peer and the file as it will be saved, and the
// hub itself sends the answer.
void TestServicesHub::offerQuestionTextsAndAnswerLine()
{
    QFETCH(bool, debug);
    QFETCH(bool, accept);
    QFETCH(QString, line);
    HubFixture f;
    f.debug = debug;
    f.ui.onPrompt = [&](const std::shared_ptr<const TransferDetails> &) {
        return accept ? FileOfferAnswer::Accept : FileOfferAnswer::Decline;
    };
    // The offered name has a path in front. The question and the log line both give it as
    // notes.txt.
    f.change("{'peers':['p-a'],'status':{'p-a':{'ip':'10.0.0.1','peer_id':'p-a','services':{'5':{'transfers':["
             "{'file_id':'f1','status':'0','sending':false,'filename':'../notes.txt','size_total':1500}]}}}}}");
    f.runQueue();

    QCOMPARE(f.ui.questions.size(), 1);
    const FileOfferQuestion &question = f.ui.questions[0];
    QCOMPARE(question.messageText, LocalisedStrings::fileTransferAcceptAlertTitle());
    QCOMPARE(question.informativeText, QStringLiteral("<b>Ann</b> ")
                                           + LocalisedStrings::fileTransferWouldLikeToSendYou()
                                           + QStringLiteral(" notes.txt (1.50\u00A0KB)?"));
    QCOMPARE(question.acceptTitle, LocalisedStrings::fileTransferAccept());
    QCOMPARE(question.declineTitle, LocalisedStrings::fileTransferReject());
    QCOMPARE(question.offer->fileID, std::optional<QString>(QStringLiteral("f1")));

    QStringList receives;
    for (const QJsonObject &command : f.sent()) {
        const QJsonObject details = command.value(QStringLiteral("details")).toObject();
        // "accept" is sent as the text "true" or "false". A JSON boolean would come out of
        // toString() as an empty string and not match.
        if (details.value(QStringLiteral("command")) == QStringLiteral("file-receive"))
            receives << details.value(QStringLiteral("params")).toObject().value(QStringLiteral("accept")).toString();
    }
    QCOMPARE(receives, QStringList{accept ? QStringLiteral("true") : QStringLiteral("false")});
    const QStringList lines = f.context.entriesStartingWith(accept ? QStringLiteral("Accepted transer: ")
                                                                   : QStringLiteral("Rejected transer: "));
    QCOMPARE(lines, line.isEmpty() ? QStringList() : QStringList{line});
}

// Even when new offers arrive and the queue is run from inside a prompt, the next prompt must wait
// until the first has returned.
void TestServicesHub::promptsRunOneAtATimeAndTrafficGoesOn()
{
    HubFixture f;
    int changesDuringPrompt = 0;
    f.ui.onPrompt = [&](const std::shared_ptr<const TransferDetails> &) {
        // Acts on the first prompt only, or the second one would bring in the reports again.
        if (f.ui.prompts.size() == 1) {
            // While the first prompt is up, the second peer offers too and
            // the agent keeps reporting.
            f.change(offerFrom("p-b"));
            f.change(offerFrom("p-a"));
            changesDuringPrompt = 2;
            // This is the moment when a second prompt would open inside the first if the hub
            // didn't hold it back.
            f.runQueue();
        }
        return FileOfferAnswer::Decline;
    };
    f.change(offerFrom("p-a"));
    f.runQueue();
    f.runQueue();
    QCOMPARE(changesDuringPrompt, 2);
    // Two and not three: p-a's offer was reported again during its own prompt and is not asked
    // about twice.
    QCOMPARE(f.ui.prompts.size(), 2);
    QCOMPARE(f.ui.maxDepth, 1);
}

// Each row has a change arrive between question and answer. Only an f1 that is still waiting gets
// the answer; otherwise nothing is sent for it.
void TestServicesHub::answerActsOnTheOfferAsItStands_data()
{
    QTest::addColumn<QByteArray>("meanwhile"); // the change that comes while the prompt is up; "" = none
    QTest::addColumn<bool>("accept");
    QTest::addColumn<QString>("sent"); // the "file-receive" params sent; "" = nothing

    // Opens four objects, which the four braces of "after" close again; the state of service 5
    // goes in between.
    const QByteArray before = "{'status':{'p-a':{'ip':'10.0.0.1','peer_id':'p-a','services':{'5':";
    const QByteArray after = "}}}}";
    const auto with = [&](const char *state) { return before + state + after; };
    // Left without its closing brace, because the comparison checks the beginning and lets further
    // parameters follow. The refusal below is complete.
    const QString accepted = QStringLiteral("{\"accept\":\"true\",\"file\":\"%1\",\"file-id\":\"f1\"");
    const QString refused = QStringLiteral("{\"accept\":\"false\",\"file-id\":\"f1\"}");

    QTest::newRow("still waiting, accepted") << QByteArray() << true << accepted;
    QTest::newRow("still waiting, refused") << QByteArray() << false << refused;
    QTest::newRow("cancelled, accepted") << with(
        "{'transfers':[{'file_id':'f1','status':'6','sending':false,'filename':'notes.txt'}]}")
                                         << true << QString();
    QTest::newRow("cancelled, refused") << with(
        "{'transfers':[{'file_id':'f1','status':'6','sending':false,'filename':'notes.txt'}]}")
                                        << false << QString();
    QTest::newRow("gone from the list") << with("{'transfers':[]}") << true << QString();
    // Service 5 is reported but has no "transfers" key; this counts as gone, like the empty list
    // above.
    QTest::newRow("no transfers reported") << with("{}") << true << QString();
    QTest::newRow("taken up elsewhere") << with(
        "{'transfers':[{'file_id':'f1','status':'2','sending':false,'filename':'notes.txt'}]}")
                                        << true << QString();
    // The yes was given for f1 and must not be passed on to f2, which gets a question of its own.
    QTest::newRow("another offer waiting instead")
        << with("{'transfers':[{'file_id':'f2','status':'0','sending':false,'filename':'other.txt'}]}") << true
        << QString();
}

void TestServicesHub::answerActsOnTheOfferAsItStands()
{
    QFETCH(QByteArray, meanwhile);
    QFETCH(bool, accept);
    QFETCH(QString, sent);
    HubFixture f;
    f.change(offerFrom("p-a"));
    // A question about another file (one the change meanwhile offers) is
    // declined; its refusal is the only thing sent for it.
    QStringList declinedOthers;
    f.ui.onPrompt = [&](const std::shared_ptr<const TransferDetails> &offer) {
        // Without this, the row's yes would also be given to f2, and the change would be fed in
        // again.
        if (offer->fileID != QStringLiteral("f1")) {
            declinedOthers << QStringLiteral("{\"accept\":\"false\",\"file-id\":\"%1\"}").arg(*offer->fileID);
            return FileOfferAnswer::Decline;
        }
        // Comes before the return, so the hub gets its answer when the offer has already changed.
        if (!meanwhile.isEmpty())
            f.change(meanwhile.constData());
        return accept ? FileOfferAnswer::Accept : FileOfferAnswer::Decline;
    };
    f.runQueue();
    QVERIFY(!f.ui.prompts.isEmpty());

    QStringList receives; // about f1
    QStringList otherReceives;
    for (const QJsonObject &command : f.sent()) {
        const QJsonObject details = command.value(QStringLiteral("details")).toObject();
        if (details.value(QStringLiteral("command")) != QStringLiteral("file-receive"))
            continue;
        const QJsonObject params = details.value(QStringLiteral("params")).toObject();
        const QString text = QString::fromUtf8(QJsonDocument(params).toJson(QJsonDocument::Compact));
        (params.value(QStringLiteral("file-id")) == QStringLiteral("f1") ? receives : otherReceives) << text;
    }
    QCOMPARE(otherReceives, declinedOthers);
    // Hidden entries are listed too, so a file set aside under a dotted name would also be
    // noticed.
    const QStringList files = QDir(f.downloads).entryList(QDir::AllEntries | QDir::NoDotAndDotDot | QDir::Hidden);
    // An answer that comes too late leaves no trace but one log line: no command, no file in the
    // downloads folder and no window.
    if (sent.isEmpty()) {
        QVERIFY2(receives.isEmpty(), qPrintable(receives.join(QLatin1Char('\n'))));
        QVERIFY2(files.isEmpty(), qPrintable(files.join(QLatin1Char(' '))));
        QVERIFY(f.ui.windows.isEmpty());
        QCOMPARE(f.context
                     .entriesStartingWith(QStringLiteral("ServicesManager:: the offer of file f1 is no longer waiting"))
                     .size(),
                 1);
        return;
    }
    QCOMPARE(receives.size(), 1);
    // The accepted text gets the full path of the file in the downloads folder. The refusal has no
    // place for it, so arg() leaves that text as it is.
    QVERIFY2(receives[0].startsWith(sent.arg(f.downloads + QStringLiteral("/notes.txt"))), qPrintable(receives[0]));
    // Accepting has already made the file by the time the command is sent; refusing makes none.
    QCOMPARE(files, accept ? QStringList{QStringLiteral("notes.txt")} : QStringList());
}

void TestServicesHub::offerWithoutAFileIdIsNeverAnswered_data()
{
    QTest::addColumn<QByteArray>("transfer");
    QTest::addColumn<bool>("accept");
    QTest::newRow("no file id, accepted") << QByteArray("'status':'0','filename':'notes.txt'") << true;
    QTest::newRow("no file id, declined") << QByteArray("'status':'0','filename':'notes.txt'") << false;
    // The number 7 is not taken for the text "7", so this offer is treated like one without an id.
    QTest::newRow("a number for the file id") << QByteArray("'file_id':7,'status':'0','filename':'notes.txt'") << true;
}

// Prompted like any offer, but the agent could not tell which transfer an
// answer is about: no file is made and nothing is sent.
void TestServicesHub::offerWithoutAFileIdIsNeverAnswered()
{
    QFETCH(QByteArray, transfer);
    QFETCH(bool, accept);
    HubFixture f;
    const QByteArray change = "{'status':{'p-a':{'ip':'10.0.0.1','peer_id':'p-a','services':{'5':{'transfers':[{"
                              + transfer + "}]}}}}}";
    // No status is needed beyond '0': without a "sending" key the transfer counts as received and
    // is prompted.
    f.change(change.constData());
    f.ui.onPrompt = [accept](const std::shared_ptr<const TransferDetails> &) {
        return accept ? FileOfferAnswer::Accept : FileOfferAnswer::Decline;
    };
    f.runQueue();
    QCOMPARE(f.ui.prompts.size(), 1);
    QCOMPARE(f.sentSummary(), QStringList());
    QCOMPARE(QDir(f.downloads).entryList(QDir::AllEntries | QDir::NoDotAndDotDot | QDir::Hidden), QStringList());
    // The two spaces are intended: the empty id stands between them.
    QCOMPARE(f.context.entriesStartingWith(QStringLiteral("ServicesManager:: the offer of file  is no longer waiting"))
                 .size(),
             1);
}

void TestServicesHub::completedTransfersAreClearedEveryChange()
{
    HubFixture f;
    const char *complete = "{'status':{'p-a':{'ip':'10.0.0.1','peer_id':'p-a','services':{'5':{'transfers':["
                           "{'file_id':'f1','status':'3','sending':true,'filename':'a'},"
                           "{'file_id':'f2','status':'1','sending':true,'filename':'b'}]}}}}}";
    f.change(complete);
    // Says nothing about p-a, yet the finished transfer is cleared again, because the pass goes
    // over the records the hub holds and not just those in the change.
    f.change("{'active':true}");
    const QString clear = QStringLiteral(
        "service-command {\"address\":\"10.0.0.1\",\"command\":\"clear\",\"params\":{\"file-id\":\"f1\"},\"service\":\"5\"}");
    // f2 has status '1' and is not cleared; both commands are about f1.
    QCOMPARE(f.sentSummary(), (QStringList{clear, clear}));
    const auto records = f.hub->getFileTransferDetails(QStringLiteral("p-a"));
    QCOMPARE(records.size(), 2);
    // The completion time is set with status '3' and stays unset for the transfer still under way.
    QVERIFY(records[0]->completeDate);
    QVERIFY(!records[1]->completeDate);
    QVERIFY(f.ui.prompts.isEmpty());
}

void TestServicesHub::clearedThenReportedAgainMakesANewRecord()
{
    HubFixture f;
    // The second transfer has no file id, so the clear below has nothing to match it by.
    const char *complete = "{'status':{'p-a':{'ip':'10.0.0.1','peer_id':'p-a','services':{'5':{'transfers':["
                           "{'file_id':'f1','status':'3','filename':'a'},{'status':'3'}]}}}}}";
    f.change(complete);
    const auto first = f.hub->getFileTransferDetails(QStringLiteral("p-a")).value(0);
    QVERIFY(first && first->completeDate);
    f.hub->clearFileTransfer(TransferFileID(u"f1"_s), PeerAddress(u"10.0.0.1"_s), PeerID(u"p-a"_s));
    const auto left = f.hub->getFileTransferDetails(QStringLiteral("p-a"));
    QCOMPARE(left.size(), 1);
    // The missing id is held as an empty text, not as an unset optional.
    QCOMPARE(left[0]->fileID, std::optional<QString>(QString()));

    // Moves the fake clock on by one minute, so the completion times of the old and the new record
    // can be told apart.
    f.clock.queue.advance(60'000);
    f.change(complete);
    const auto again = f.hub->getFileTransferDetails(QStringLiteral("p-a"));
    QCOMPARE(again.size(), 2);
    // The new record is added behind the one that was left. "first" still holds the old record, so
    // the two can be compared.
    QVERIFY(again[1] != first);
    QCOMPARE(again[1]->completeDate, first->completeDate->addMSecs(60'000));
}

// Five entries, each malformed in its own way, arrive in one change; a bad one must not keep the
// hub from reading the rest.
void TestServicesHub::unsoundTransfersAreSkipped()
{
    HubFixture f;
    // Set up before the change, so that the lines logged while it is handled are caught.
    LogCapture logs;
    // p-a has no address, p-b's entry names p-a, p-c mixes three non-objects with one transfer,
    // p-d has an object where the list belongs, and p-e has a text in place of the service.
    f.change("{'status':{"
             "'p-a':{'peer_id':'p-a','services':{'5':{'transfers':[{'file_id':'x','status':'0'}]}}},"
             "'p-b':{'ip':'10.0.0.2','peer_id':'p-a','services':{'5':{'transfers':[{'file_id':'y','status':'0'}]}}},"
             "'p-c':{'ip':'10.0.0.3','services':{'5':{'transfers':[1,'two',null,{'file_id':'z','size_total':-5}]}}},"
             "'p-d':{'ip':'10.0.0.4','services':{'5':{'transfers':{'file_id':'w'}}}},"
             "'p-e':{'ip':'10.0.0.5','services':{'5':'none'}}}}");
    f.runQueue();
    QVERIFY(f.hub->getFileTransferDetails(QStringLiteral("p-a")).isEmpty());
    QVERIFY(f.hub->getFileTransferDetails(QStringLiteral("p-b")).isEmpty());
    const auto records = f.hub->getFileTransferDetails(QStringLiteral("p-c"));
    // Of p-c's four entries just the object becomes a record; the log line checked at the end
    // counts the other three.
    QCOMPARE(records.size(), 1);
    QCOMPARE(records[0]->peerName, std::optional<QString>(QStringLiteral("Peer")));
    // The record itself gives the negative size as it was reported; leaving it out is up to the
    // wording of the prompt.
    QCOMPARE(records[0]->info->sizeString(true), QStringLiteral("-5\u00A0bytes"));
    // The unknown peer's offer is still prompted, with the name "Peer".
    QCOMPARE(f.ui.prompts.size(), 1);
    QVERIFY(f.ui.windows.isEmpty());
    const QString skipped = QStringLiteral(" skipped: the entry has no address or names another peer");
    QCOMPARE(logs.systemLogCount(QStringLiteral("ServicesManager:: transfers of p-a") + skipped), 1);
    QCOMPARE(logs.systemLogCount(QStringLiteral("ServicesManager:: transfers of p-b") + skipped), 1);
    QCOMPARE(logs.systemLogCount(QStringLiteral("ServicesManager:: 3 transfers of p-c are not objects")), 1);
}

// Reports the same 3000 transfers twice. The second report has to find each record by its id; a
// search through the whole list for each one could take up to 9 million comparisons.
void TestServicesHub::thousandsOfTransfers()
{
    HubFixture f;
    QJsonArray transfers;
    for (int i = 0; i < 3000; ++i) {
        transfers.append(QJsonObject{{QStringLiteral("file_id"), QString::number(i)},
                                     {QStringLiteral("status"), QStringLiteral("1")},
                                     {QStringLiteral("sending"), true}});
    }
    const QJsonObject change{
        {QStringLiteral("status"),
         QJsonObject{{QStringLiteral("p-a"),
                      QJsonObject{{QStringLiteral("ip"), QStringLiteral("10.0.0.1")},
                                  {QStringLiteral("services"),
                                   QJsonObject{{QStringLiteral("5"),
                                                QJsonObject{{QStringLiteral("transfers"), transfers}}}}}}}}}};
    // Goes to the hub as an object, without a trip through JSON text.
    f.hub->handleServiceModelChange(change);
    f.hub->handleServiceModelChange(change);
    // Still 3000: the second report updated the records and added none.
    QCOMPARE(f.hub->getFileTransferDetails(QStringLiteral("p-a")).size(), 3000);
    // All of them are outgoing, so none is asked about.
    QVERIFY(f.ui.prompts.isEmpty());
}

// Creates a QCoreApplication and no GUI, which is enough here because the windows, alerts and
// prompts are all fakes.
QTEST_GUILESS_MAIN(TestServicesHub)
#include "test_services_hub.moc"

// The platform stand-ins: notification centre and main queue.

#include "platform/MainQueue.h"
#include "platform/NotificationCenter.h"

#include <QTest>

// Checks in which order and to whom NotificationCenter delivers, and when MainQueue runs its
// blocks. The notification tests each use a local centre, so no observer carries over from one to
// the next. Three of the queue tests hold a ScopedManualMainQueue and move its clock with
// advance(), while the last one goes without it and waits on the real event loop. Observers and
// blocks write into local counters and lists captured by reference, which are compared afterwards.
class TestPlatform : public QObject
{
    Q_OBJECT
private slots:
    void observersRunInRegistrationOrder();
    void observerGoesWithItsReceiver();
    void senderFilterAndUserInfo();
    void removalDuringPostSkipsTheRemoved();
    void observerAddedDuringPostWaitsForNextPost();
    void removeObserverByNameAndToken();
    void manualQueueRunsDueBlocksInOrder();
    void manualQueueDropsBlocksOfDeadContext();
    void manualQueueRunsBlocksScheduledByBlocks();
    void eventLoopQueueKeepsOrder();
};

void TestPlatform::observersRunInRegistrationOrder()
{
    NotificationCenter centre;
    QObject a, b, c;
    QStringList calls;
    // Registered as b, a, c while the objects are declared a, b, c, so an order taken from the
    // declarations would give another list.
    centre.addObserver(QStringLiteral("n"), &b, [&](const Notification &) { calls << QStringLiteral("b"); });
    centre.addObserver(QStringLiteral("n"), &a, [&](const Notification &) { calls << QStringLiteral("a"); });
    // This one listens to another name. If the post of "n" reached it, "c" would appear twice in
    // the list.
    centre.addObserver(QStringLiteral("other"), &c, [&](const Notification &) { calls << QStringLiteral("c"); });
    centre.addObserver(QStringLiteral("n"), &c, [&](const Notification &) { calls << QStringLiteral("c"); });
    centre.post(QStringLiteral("n"));
    QCOMPARE(calls, (QStringList{QStringLiteral("b"), QStringLiteral("a"), QStringLiteral("c")}));
}

void TestPlatform::observerGoesWithItsReceiver()
{
    NotificationCenter centre;
    int calls = 0;
    auto *receiver = new QObject;
    centre.addObserver(QStringLiteral("n"), receiver, [&](const Notification &) { ++calls; });
    centre.post(QStringLiteral("n"));
    // The receiver goes without a removeObserver() call, and the next post must neither call the
    // lambda nor touch the dead object.
    delete receiver;
    centre.post(QStringLiteral("n"));
    QCOMPARE(calls, 1);
    QCOMPARE(centre.observerCount(QStringLiteral("n")), 0);
}

void TestPlatform::senderFilterAndUserInfo()
{
    NotificationCenter centre;
    QObject receiver, mine, theirs;
    QList<QVariantMap> seen;
    // The last argument limits the observer to posts sent by mine. Of the three posts below, the
    // one from theirs (1) and the one without a sender (2) are dropped, and 3 arrives.
    centre.addObserver(
        QStringLiteral("n"), &receiver, [&](const Notification &n) { seen << n.userInfo; }, &mine);
    centre.post(QStringLiteral("n"), &theirs, {{QStringLiteral("k"), 1}});
    centre.post(QStringLiteral("n"), nullptr, {{QStringLiteral("k"), 2}});
    centre.post(QStringLiteral("n"), &mine, {{QStringLiteral("k"), 3}});
    QCOMPARE(seen.size(), 1);
    QCOMPARE(seen.first().value(QStringLiteral("k")).toInt(), 3);

    // Once the sender is gone, nothing matches it any more, not even a post without sender.
    auto *gone = new QObject;
    int calls = 0;
    centre.addObserver(
        QStringLiteral("m"), &receiver, [&](const Notification &) { ++calls; }, gone);
    // A filter that merely turned null along with its object would compare equal to the null
    // sender of the next post, and the observer would wrongly run.
    delete gone;
    centre.post(QStringLiteral("m"));
    QCOMPARE(calls, 0);
}

void TestPlatform::removalDuringPostSkipsTheRemoved()
{
    NotificationCenter centre;
    QObject first;
    auto *second = new QObject;
    int secondCalls = 0;
    // The first observer deletes the receiver of the second while the post is still going through
    // its observers. The test posts just once, because a second post would delete the same pointer
    // again.
    centre.addObserver(QStringLiteral("n"), &first, [&](const Notification &) { delete second; });
    centre.addObserver(QStringLiteral("n"), second, [&](const Notification &) { ++secondCalls; });
    centre.post(QStringLiteral("n"));
    QCOMPARE(secondCalls, 0);
}

void TestPlatform::observerAddedDuringPostWaitsForNextPost()
{
    NotificationCenter centre;
    QObject receiver;
    int late = 0;
    bool added = false;
    centre.addObserver(QStringLiteral("n"), &receiver, [&](const Notification &) {
        // Without the flag each post would register one more observer.
        if (!added) {
            added = true;
            centre.addObserver(QStringLiteral("n"), &receiver, [&](const Notification &) { ++late; });
        }
    });
    centre.post(QStringLiteral("n"));
    QCOMPARE(late, 0);
    centre.post(QStringLiteral("n"));
    QCOMPARE(late, 1);
}

void TestPlatform::removeObserverByNameAndToken()
{
    NotificationCenter centre;
    QObject receiver;
    int a = 0, b = 0, c = 0;
    centre.addObserver(QStringLiteral("a"), &receiver, [&](const Notification &) { ++a; });
    centre.addObserver(QStringLiteral("b"), &receiver, [&](const Notification &) { ++b; });
    // With no receiver there is no object to remove this observer by, so the returned token is
    // kept for it.
    const auto token = centre.addObserver(QStringLiteral("c"), nullptr, [&](const Notification &) { ++c; });
    // The observers of "a" and "b" share a receiver. Removal by name must take the first and leave
    // the second, which is why b ends at 1.
    centre.removeObserver(&receiver, QStringLiteral("a"));
    centre.removeObserver(token);
    for (const char *name : {"a", "b", "c"})
        centre.post(QString::fromLatin1(name));
    QCOMPARE(a, 0);
    QCOMPARE(b, 1);
    QCOMPARE(c, 0);
}

void TestPlatform::manualQueueRunsDueBlocksInOrder()
{
    // The scope comes first, so that the static MainQueue calls below use its manual clock.
    ScopedManualMainQueue scope;
    const qint64 start = MainQueue::nowMs();
    QStringList order;
    // Scheduled out of time order on purpose. The two blocks due at 100 must keep the order in
    // which they were scheduled.
    MainQueue::after(300, [&] { order << QStringLiteral("300"); });
    MainQueue::after(100, [&] { order << QStringLiteral("100a"); });
    MainQueue::async([&] { order << QStringLiteral("async"); });
    MainQueue::after(100, [&] { order << QStringLiteral("100b"); });
    // At 99 ms the async block is due and the blocks set for 100 are one millisecond short. The
    // next advance(1) reaches them exactly.
    scope.queue.advance(99);
    QCOMPARE(order, QStringList{QStringLiteral("async")});
    scope.queue.advance(1);
    QCOMPARE(order, (QStringList{QStringLiteral("async"), QStringLiteral("100a"), QStringLiteral("100b")}));
    // nowMs() follows the manual clock, so the difference is exactly 99 + 1 and does not depend on
    // how long the test takes.
    QCOMPARE(MainQueue::nowMs() - start, qint64(100));
    scope.queue.advance(1000);
    QCOMPARE(order.last(), QStringLiteral("300"));
    QCOMPARE(scope.queue.pendingCount(), 0);
}

void TestPlatform::manualQueueDropsBlocksOfDeadContext()
{
    ScopedManualMainQueue scope;
    int calls = 0;
    auto *context = new QObject;
    MainQueue::after(
        10, [&] { ++calls; }, context);
    MainQueue::after(10, [&] { ++calls; });
    delete context;
    scope.queue.advance(10);
    QCOMPARE(calls, 1);
}

void TestPlatform::manualQueueRunsBlocksScheduledByBlocks()
{
    ScopedManualMainQueue scope;
    QList<qint64> times;
    const qint64 start = MainQueue::nowMs();
    // The block schedules itself again, so it needs a named std::function that its own body can
    // capture by reference.
    std::function<void()> poll = [&] {
        times << MainQueue::nowMs() - start;
        // The size is checked after the append, so the fourth run adds 4000 and ends the chain.
        if (times.size() < 4)
            MainQueue::after(1000, poll);
    };
    MainQueue::after(1000, poll);
    // One advance covers the whole chain: blocks scheduled while it runs are run too if they fall
    // due within it. Each sees its own due time as the current time, not the final 10000.
    scope.queue.advance(10'000);
    QCOMPARE(times, (QList<qint64>{1000, 2000, 3000, 4000}));
}

void TestPlatform::eventLoopQueueKeepsOrder()
{
    QStringList order;
    // Scheduled first but due last, so running blocks purely in the order of the calls would fail.
    MainQueue::after(30, [&] { order << QStringLiteral("late"); });
    MainQueue::async([&] { order << QStringLiteral("first"); });
    MainQueue::async([&] { order << QStringLiteral("second"); });
    QVERIFY(order.isEmpty()); // nothing runs inside the call
    // QTRY_COMPARE keeps the event loop turning until the three blocks have run or its timeout
    // expires.
    QTRY_COMPARE(order.size(), 3);
    QCOMPARE(order, (QStringList{QStringLiteral("first"), QStringLiteral("second"), QStringLiteral("late")}));
}

QTEST_GUILESS_MAIN(TestPlatform)
#include "test_platform.moc"

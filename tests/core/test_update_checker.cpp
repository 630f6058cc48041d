// The version check: one request per call, a single repetition every 300 s
// from the latest call, the reply records and the release-notes address.

#include "FakeAgent.h"
#include "LogCapture.h"
#include "ModelTestSupport.h"

#include "platform/MainQueue.h"
#include "platform/SystemLog.h"
#include "model/VersionRecords.h"
#include "link/PeerClient.h"
#include "core/AppNotifications.h"
#include "core/UpdateChecker.h"

#include <QSignalSpy>
#include <QTest>
#include <QTimer>

using TestSupport::json;
using TestSupport::NotificationRecorder;
using TestSupport::ScopedLocale;

class TestUpdateChecker : public QObject
{
    Q_OBJECT
private slots:
    void init();
    void cleanup();

    void everyCallSendsOneRequestAndMovesTheRepetition();
    void manyCallersNeverMultiplyTheRepetition();
    void repeatedCallsKeepOneTimerArmed();
    void requestsGoToTheAgentWithTheInstallationId();
    void withoutLinkTheRepetitionGoesOn();

    void replyAskingForUpgradeIsKeptAndAnnounced_data();
    void replyAskingForUpgradeIsKeptAndAnnounced();
    void laterReplyWithoutUpgradeKeepsTheLastOffer();
    void releaseNotesAddress_data();
    void releaseNotesAddress();

private:
    std::unique_ptr<LogCapture> m_logs;
    std::unique_ptr<ScopedManualMainQueue> m_queue;
};

void TestUpdateChecker::init()
{
    // Has to be in place before a test makes its checker: the repetitions then run on a clock that
    // moves only when the test calls advance().
    m_queue = std::make_unique<ScopedManualMainQueue>();
    m_logs = std::make_unique<LogCapture>();
    // The handler is shared by the whole process. An empty one keeps mapping messages out of the
    // test output, and cleanup() takes it away again.
    MappedObject::setDiagnosticHandler([](const QString &) {});
}

void TestUpdateChecker::cleanup()
{
    m_queue.reset();
    m_logs.reset();
    MappedObject::setDiagnosticHandler(nullptr);
}

// On the test clock the calls come at 0 s and 100 s. The second call cancels the repetition due at
// 300 s and sets one for 400 s, and that one sets the next for 700 s.
void TestUpdateChecker::everyCallSendsOneRequestAndMovesTheRepetition()
{
    UpdateChecker checker;
    QSignalSpy requests(&checker, &UpdateChecker::versionRequested);
    checker.TQAVersionCheck();
    QCOMPARE(requests.size(), 1);
    m_queue->queue.advance(100'000);
    checker.TQAVersionCheck(); // at 100 s
    QCOMPARE(requests.size(), 2);
    m_queue->queue.advance(200'000); // 300 s after the first call: nothing
    QCOMPARE(requests.size(), 2);
    m_queue->queue.advance(100'000); // 300 s after the second
    QCOMPARE(requests.size(), 3);
    // Stops one millisecond short of 700 s, so the period is checked exactly: nothing yet here,
    // and the request with the next millisecond.
    m_queue->queue.advance(299'999);
    QCOMPARE(requests.size(), 3);
    m_queue->queue.advance(1);
    QCOMPARE(requests.size(), 4);
}

void TestUpdateChecker::manyCallersNeverMultiplyTheRepetition()
{
    UpdateChecker checker;
    QSignalSpy requests(&checker, &UpdateChecker::versionRequested);
    for (int i = 0; i < 50; ++i) {
        checker.TQAVersionCheck();
        m_queue->queue.advance(1000);
    }
    // The 50 calls span 50 s, less than one period, so no repetition has mixed with them yet.
    QCOMPARE(requests.size(), 50);
    m_queue->queue.advance(3000 * 1000); // ten periods
    // The last call was at 49 s, so repetitions fall at 349 s, 649 s and so on up to 3049 s, just
    // inside the 3050 s reached. That makes ten more; a repetition for each caller would give
    // hundreds.
    QCOMPARE(requests.size(), 60);
}

void TestUpdateChecker::repeatedCallsKeepOneTimerArmed()
{
    {
        UpdateChecker checker;
        for (int i = 0; i < 10'000; ++i)
            checker.TQAVersionCheck();
        // Counted while the checker is alive: each call has to replace the waiting repetition, not
        // add to it.
        QCOMPARE(m_queue->queue.pendingCount(), 1);
    }
    // A checker that goes takes its repetition with it.
    QCOMPARE(m_queue->queue.pendingCount(), 0);

    // The same with the application's own timers.
    MainQueue::setBackend(nullptr);
    UpdateChecker checker;
    for (int i = 0; i < 1000; ++i)
        checker.TQAVersionCheck();
    // An object given to deleteLater() remains a child until its deferred delete event is handled.
    // Handling those events here keeps timers already discarded out of the count below.
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    const auto timers = checker.findChildren<QTimer *>();
    QCOMPARE(timers.size(), 1);
    QVERIFY(timers.first()->isActive());
    // The last call must have started the full 300 s afresh; the margin of one second allows for
    // the time the loop itself takes.
    QCOMPARE(timers.first()->remainingTime() > 299'000, true);
    // Puts the manual queue back, so that cleanup() takes down the same backend that init()
    // installed.
    MainQueue::setBackend(&m_queue->queue);
}

void TestUpdateChecker::requestsGoToTheAgentWithTheInstallationId()
{
    FakeAgent agent;
    QVERIFY(agent.listen());
    const QString appID = QStringLiteral("8C3F2A8E-0000-4000-8000-00000000ABCD");
    PeerClient client(QStringLiteral("127.0.0.1"), agent.port(), nullptr);
    // Set before connecting, so the id is there for whatever the client sends from then on. The
    // commands checked below must carry it.
    client.setAppID(appID);
    client.connect();
    // Waits for the link to be up before the first check, because the test expects that very
    // request to arrive.
    QVERIFY(agent.waitForLines(1));
    QTRY_VERIFY(client.isConnected());

    UpdateChecker checker;
    checker.setPeerClient(&client);
    checker.TQAVersionCheck();
    QVERIFY(agent.waitForCommands(1));
    // Two clocks are at work: the repetition follows the manual queue, while the socket needs real
    // time, hence the wait after the jump.
    m_queue->queue.advance(300'000);
    QVERIFY(agent.waitForCommands(2));
    const auto commands = agent.commands();
    QCOMPARE(commands.size(), 2);
    for (const QJsonObject &command : commands) {
        QCOMPARE(command.value(QStringLiteral("name")).toString(), QStringLiteral("version"));
        QCOMPARE(command.value(QStringLiteral("id")).toString(), appID);
        QCOMPARE(command.value(QStringLiteral("details")).toObject(), QJsonObject());
    }
}

void TestUpdateChecker::withoutLinkTheRepetitionGoesOn()
{
    UpdateChecker checker; // no link yet
    QSignalSpy requests(&checker, &UpdateChecker::versionRequested);
    checker.TQAVersionCheck();
    // Three periods of 300 s, so one direct request and three repetitions. The signal is sent and
    // the next repetition set even with no client to carry the request.
    m_queue->queue.advance(900'000);
    QCOMPARE(requests.size(), 4);
}

// The flag may arrive as a JSON Boolean or as text, and both forms must be understood. A missing
// flag means no upgrade, even if a version is given.
void TestUpdateChecker::replyAskingForUpgradeIsKeptAndAnnounced_data()
{
    QTest::addColumn<QString>("reply");
    QTest::addColumn<bool>("announced");
    QTest::newRow("Boolean true") << R"({"needs_upgrade":true,"version":"2"})" << true;
    QTest::newRow("text true") << R"({"needs_upgrade":"true","version":"2"})" << true;
    QTest::newRow("Boolean false") << R"({"needs_upgrade":false})" << false;
    QTest::newRow("text false") << R"({"needs_upgrade":"false"})" << false;
    QTest::newRow("no flag") << R"({"version":"2"})" << false;
}

void TestUpdateChecker::replyAskingForUpgradeIsKeptAndAnnounced()
{
    QFETCH(QString, reply);
    QFETCH(bool, announced);
    UpdateChecker checker;
    // Must exist before the reply is handled, or the notification would go unrecorded.
    NotificationRecorder recorder({AppNotifications::NewVersionAvailable});
    checker.handleTQAVersionResponse(parsedJsonObject(reply));
    QCOMPARE(recorder.posted().size(), announced ? 1 : 0);
    QCOMPARE(bool(checker.latestDetails()), announced);
    if (announced) {
        QCOMPARE(recorder.posted().first().sender, static_cast<QObject *>(&checker));
        // The notification carries no data, so a listener has to fetch the offer from the sender
        // through latestDetails().
        QVERIFY(recorder.posted().first().userInfo.isEmpty());
        QCOMPARE(checker.latestDetails()->version, std::optional<QString>(QStringLiteral("2")));
    }
}

void TestUpdateChecker::laterReplyWithoutUpgradeKeepsTheLastOffer()
{
    UpdateChecker checker;
    checker.handleTQAVersionResponse(json("{'needs_upgrade':true,'upgrade':{'mac':'first'}}"));
    checker.handleTQAVersionResponse(json("{'needs_upgrade':true,'upgrade':{'mac':'second'}}"));
    checker.handleTQAVersionResponse(json("{'needs_upgrade':false,'upgrade':{'mac':'third'}}"));
    QVERIFY(checker.latestDetails() && checker.latestDetails()->upgrade);
    // The second offer replaces the first. The third reply asks for no upgrade, so it neither
    // replaces the kept offer nor clears it.
    QCOMPARE(checker.latestDetails()->upgrade->mac, std::optional<QString>(QStringLiteral("second")));
}

void TestUpdateChecker::releaseNotesAddress_data()
{
    QTest::addColumn<QString>("notes"); // the JSON of "notes"
    QTest::addColumn<QLocale>("locale");
    QTest::addColumn<QString>("url"); // "" for none

    // The backslash before a slash is a valid JSON escape. The raw string keeps it, and the parser
    // has to turn it into a plain slash.
    const QString both = QStringLiteral(R"({"default":"https:\/\/example.org/en","zh":"https:\/\/example.org/zh"})");
    const QLocale en(QLocale::English, QLocale::UnitedStates);
    const QLocale zh(QLocale::Chinese, QLocale::China);
    QTest::newRow("en") << both << en << "https://example.org/en";
    QTest::newRow("zh_CN") << both << zh << "https://example.org/zh";
    QTest::newRow("zh_TW") << both << QLocale(QLocale::Chinese, QLocale::Taiwan) << "https://example.org/zh";
    // The locale alone chooses the key. If its entry is missing there is no address at all: no
    // falling back from "zh" to "default", nor, in the next row, the other way.
    QTest::newRow("zh chosen but absent") << R"({"default":"https:\/\/example.org/en"})" << zh << "";
    QTest::newRow("default chosen but absent") << R"({"zh":"https:\/\/example.org/zh"})" << en << "";
    // Here "notes" is a plain text and not an object, so there is no entry to choose, even though
    // the text itself is an address.
    QTest::newRow("notes as text") << R"("https:\/\/example.org/en")" << en << "";
    QTest::newRow("notes null") << "null" << en << "";
    QTest::newRow("not a valid address") << R"({"default":"http:\/\/exa mple.org/%zz"})" << en << "";
    QTest::newRow("empty address") << R"({"default":""})" << en << "";
}

void TestUpdateChecker::releaseNotesAddress()
{
    QFETCH(QString, notes);
    QFETCH(QLocale, locale);
    QFETCH(QString, url);
    const ScopedLocale scoped(locale);
    UpdateChecker checker;
    // Before any reply there is no offer, and asking for the address must cope with that.
    QVERIFY(!checker.getReleaseNotesURL());
    // The notes are spliced in as raw JSON, which lets a row supply an object, a text or null.
    const QByteArray reply = QByteArray("{\"needs_upgrade\":true,\"upgrade\":{\"notes\":") + notes.toUtf8() + "}}";
    checker.handleTQAVersionResponse(parsedJsonObject(reply));
    // Unusable notes must not cost the offer: it is kept, and just the address is missing.
    QVERIFY(checker.latestDetails());
    const std::optional<QUrl> got = checker.getReleaseNotesURL();
    // No address and an expected "" compare as equal, which is how the table writes "none".
    QCOMPARE(got ? got->toString() : QString(), url);
}

QTEST_GUILESS_MAIN(TestUpdateChecker)
#include "test_update_checker.moc"

// The data manager: its change queue, the notifications after each merge,
// power answers, join tracking and the small answers about the model.

#include "ModelTestSupport.h"

#include "platform/MainQueue.h"
#include "platform/SystemLog.h"
#include "core/AppError.h"
#include "core/AppNotifications.h"
#include "core/PeerDataManager.h"
#include "core/UpdateChecker.h"

#include <QSignalSpy>
#include <QTest>

using TestSupport::DataManagerFixture;
using TestSupport::json;
using TestSupport::list;
using TestSupport::LoggedContext;
using TestSupport::NotificationRecorder;
using TestSupport::opt;

namespace {

// What the recorders of the merge and power tests listen for. They compare names in the order
// posted, so a notification left out of this list would go unnoticed.
const QStringList mergeNotifications = {AppNotifications::PeerPowerStatusOn,
                                        AppNotifications::PeerPowerStatusOff,
                                        AppNotifications::ModelChanged,
                                        AppNotifications::ErrorResolved,
                                        AppNotifications::AppErrorNotification,
                                        AppNotifications::StartChangePeerPowerStatus};


// The manager learns of a join through the default notification center and not by a call, so it
// has to exist before this is posted.
void postJoining()
{
    NotificationCenter::defaultCenter().post(AppNotifications::PeerClientJoinZANStarted);
}

} // namespace

// Each test, and each row of a table, gets a new manager from init, with an empty model and its
// revision at 0. The log and the main queue are replaced too: time passes only when a test
// advances the queue.
class TestDataManager : public QObject
{
    Q_OBJECT
private slots:
    void init();
    void cleanup();

    // Queue
    void changeArrivingDuringProcessingWaitsForTheDrain();
    void debugSwitchLogsTheChangeAndTheDumps();

    // After each merge
    void powerNotificationFollowsStatusChange_data();
    void powerNotificationFollowsStatusChange();
    void networkStatusDecidesErrorAndVersionChecks_data();
    void networkStatusDecidesErrorAndVersionChecks();

    // Power answers
    void powerAnswer_data();
    void powerAnswer();

    // Join tracking
    void pendingJoinEndsAtTheFirstPollPastFifteenSeconds();
    void failedInviteEndsTheJoinAndItsPolls();
    void successWithNewZanEndsTheJoin();
    void successWithoutNewZanEndsOnlyAtTimeout();
    void changesWithoutInvitesKeepTheLastJoinStatus();
    void newJoinRestartsTheTracking();

    // Answers
    void isPowerOn_data();
    void isPowerOn();
    void inviteAnswers();
    void brokersAndModelStatus();

    // What the lists follow
    void eachMergeIsARevisionWithItsChanges();
    void joinsAndEmptiedInvitesAreRevisionsWithoutChanges();
    void aMergeThatEndsAJoinHasNoChanges();
    void listedRecordsFollowTheDebugSwitch();

private:
    // Owns the log, the queue and the manager. The three pointers below are borrowed from it and
    // are valid from init to cleanup.
    std::unique_ptr<DataManagerFixture> m_fixture;
    LoggedContext *m_log = nullptr;
    ScopedManualMainQueue *m_queue = nullptr;
    PeerDataManager *m_manager = nullptr;
};

void TestDataManager::init()
{
    m_fixture = std::make_unique<DataManagerFixture>();
    m_log = &m_fixture->log;
    m_queue = &m_fixture->queue;
    m_manager = m_fixture->manager.get();
}

void TestDataManager::cleanup()
{
    // Destroying the fixture also ends the manager's part in the notification center, so a later
    // test's posts do not reach an old manager. The borrowed pointers are set again by the next
    // init.
    m_fixture.reset();
}

// --- Queue -----------------------------------------------------------------------

void TestDataManager::changeArrivingDuringProcessingWaitsForTheDrain()
{
    QStringList mergedNames;
    // Lets only the first notification feed more changes. Without it each merge would add three
    // and the queue would never empty.
    bool fedMore = false;
    QObject observer;
    NotificationCenter::defaultCenter().addObserver(
        AppNotifications::ModelChanged, &observer, [&](const Notification &) {
            // No ZAN has the id "none", yet the list still holds one entry, for this machine,
            // named after the global machineName. That makes the name a marker for which change
            // was merged last.
            mergedNames << m_manager->getZanPeers(QStringLiteral("none")).first()->name.value_or(QString());
            if (fedMore)
                return;
            fedMore = true;
            // Three more changes arrive while the first one is being processed.
            m_manager->clientModelChange(json("{'global':{'machineName':'B'}}"));
            m_manager->clientModelChange(json("{'global':{'machineName':'C'}}"));
            m_manager->clientModelChange(json("{'global':{'machineName':'D'}}"));
            // None of them is merged inside this observer.
            mergedNames << QStringLiteral("(after feeding: ")
                               + m_manager->getZanPeers(QStringLiteral("none")).first()->name.value_or(QString())
                               + QLatin1Char(')');
        });
    // Merging A notifies the observer, which queues B, C and D. They are then merged one by one
    // before this call returns.
    m_manager->clientModelChange(json("{'global':{'machineName':'A'}}"));

    // The second entry is the proof: after three more changes were handed in, the model still says
    // A.
    QCOMPARE(mergedNames, list({"A", "(after feeding: A)", "B", "C", "D"}));
    // The number logged after a merge is what still waits: 3 after A, then 2, 1 and 0.
    QCOMPARE(m_log->entriesStartingWith(QStringLiteral("change queue ")),
             list({"change queue 3", "change queue 2", "change queue 1", "change queue 0"}));

    // The queue is idle again: the next change is merged at once.
    m_manager->clientModelChange(json("{'global':{'machineName':'E'}}"));
    // A queue left marked as busy would only store this change, and the last name would still be
    // D.
    QCOMPARE(mergedNames.last(), QStringLiteral("E"));
}

void TestDataManager::debugSwitchLogsTheChangeAndTheDumps()
{
    m_log->debug = true;
    m_manager->clientModelChange(json("{'global':{'status':'on'}}"));
    const QStringList entries = m_log->entries();
    // Entries 0, 4 and 5 are the dumps: the change as received, the model after the merge, and the
    // status summary. The queue line comes last.
    QCOMPARE(entries.size(), 7);
    QVERIFY(entries[0].startsWith(QStringLiteral("\n~~~~~~~~ Change ----\nNetworkModel = {")));
    QVERIFY(entries[0].endsWith(QStringLiteral("}\n~~~~~~~~~~~")));
    QCOMPARE(entries[1], QStringLiteral("missing brokers []"));
    QVERIFY(entries[4].startsWith(QStringLiteral("DataManager;: after merge:\nNetworkModel = {")));
    QVERIFY(entries[4].contains(QStringLiteral("\"status\":\"on\"")));
    QVERIFY(entries[4].endsWith(QStringLiteral("}\n\n-----------------------")));
    QVERIFY(entries[5].startsWith(QStringLiteral("\n--- Status ----\n\n- BROKERS (0)\n")));
    QCOMPARE(entries[6], QStringLiteral("change queue 0"));

    // Cleared so that the next count covers the second change alone.
    m_log->clear();
    m_log->debug = false;
    m_manager->clientModelChange(json("{'global':{'status':'on'}}"));
    // Seven entries less the three dumps.
    QCOMPARE(m_log->entries().size(), 4);
}

// --- After each merge ------------------------------------------------------------

void TestDataManager::powerNotificationFollowsStatusChange_data()
{
    QTest::addColumn<QString>("before"); // the global record of a first change, or "" for none
    QTest::addColumn<QString>("change");
    QTest::addColumn<QStringList>("posted");

    const QString modelChanged = AppNotifications::ModelChanged;
    // Having had no status counts as not being on, so the first "connected" is already a switch to
    // on.
    QTest::newRow("first status connected")
        << ""
        << R"({"global":{"status":"connected"}})" << QStringList{AppNotifications::PeerPowerStatusOn, modelChanged};
    QTest::newRow("off to on") << R"({"status":"off"})"
                               << R"({"global":{"status":"on"}})"
                               << QStringList{AppNotifications::PeerPowerStatusOn, modelChanged};
    QTest::newRow("on to off") << R"({"status":"on"})"
                               << R"({"global":{"status":"off"}})"
                               << QStringList{AppNotifications::PeerPowerStatusOff, modelChanged};
    // Shutting down is neither on nor off, so the model change is announced with no power
    // notification in front of it.
    QTest::newRow("on to shutting down") << R"({"status":"on"})"
                                         << R"({"global":{"status":"shutting_down"}})" << QStringList{modelChanged};
    QTest::newRow("unchanged") << R"({"status":"on"})"
                               << R"({"global":{"status":"on"}})" << QStringList{modelChanged};
    // A change that does not mention the status leaves the merged one as it was, so there is no
    // transition to report.
    QTest::newRow("change without status") << R"({"status":"connected"})"
                                           << R"({"global":{"machineName":"m"}})" << QStringList{modelChanged};
    QTest::newRow("no status at all") << ""
                                      << "{}" << QStringList{modelChanged};
}

void TestDataManager::powerNotificationFollowsStatusChange()
{
    QFETCH(QString, before);
    QFETCH(QString, change);
    QFETCH(QStringList, posted);
    // Merged before the recorder exists, so the notifications of this preparing change are not
    // counted.
    if (!before.isEmpty())
        m_manager->clientModelChange(QJsonObject{{QStringLiteral("global"), parsedJsonObject(before)}});
    NotificationRecorder recorder(mergeNotifications);
    m_manager->clientModelChange(parsedJsonObject(change));
    QCOMPARE(recorder.names(), posted);
    // Observers can tell the manager's own posts by the sender. The cast gives both sides of the
    // comparison the same type.
    for (const auto &p : recorder.posted())
        QCOMPARE(p.sender, static_cast<QObject *>(m_manager));
}

void TestDataManager::networkStatusDecidesErrorAndVersionChecks_data()
{
    QTest::addColumn<QString>("change");
    QTest::addColumn<QStringList>("posted");
    QTest::addColumn<int>("versionChecks");

    // Only code "7" asks for a version check here, so b1 and b2 make 2. Code "0" and a broker
    // without any code add nothing.
    const QString brokers = QStringLiteral(R"("brokers":{"b1":{"errorCode":"7"},"b2":{"errorCode":"7"},
                                              "b3":{"errorCode":"0"},"b4":{}})");
    // Without a network the error takes the place of the version checks: the same brokers that
    // give 2 below give 0 here.
    QTest::newRow("no network") << QStringLiteral("{") + brokers
                                       + QStringLiteral(R"(,"global":{"network_status":"off"}})")
                                << QStringList{AppNotifications::ModelChanged, AppNotifications::AppErrorNotification}
                                << 0;
    QTest::newRow("network on") << QStringLiteral("{") + brokers
                                       + QStringLiteral(R"(,"global":{"network_status":"on"}})")
                                << QStringList{AppNotifications::ModelChanged, AppNotifications::ErrorResolved} << 2;
    // An absent network status is not treated as off. Neither error nor resolution is posted, but
    // the checks still run.
    QTest::newRow("network status absent")
        << QStringLiteral("{") + brokers + QStringLiteral("}") << QStringList{AppNotifications::ModelChanged} << 2;
    QTest::newRow("no broker below the minimum version")
        << R"({"global":{"network_status":"on"},"brokers":{"b1":{"errorCode":"6"}}})"
        << QStringList{AppNotifications::ModelChanged, AppNotifications::ErrorResolved} << 0;
}

void TestDataManager::networkStatusDecidesErrorAndVersionChecks()
{
    QFETCH(QString, change);
    QFETCH(QStringList, posted);
    QFETCH(int, versionChecks);
    UpdateChecker checker;
    // The manager only emits a signal, and the checker turns it into requests. Joining the two
    // real classes here tests the signal and the slot together.
    connect(m_manager, &PeerDataManager::versionCheckNeeded, &checker, &UpdateChecker::TQAVersionCheck);
    QSignalSpy requests(&checker, &UpdateChecker::versionRequested);
    NotificationRecorder recorder(mergeNotifications);

    m_manager->clientModelChange(parsedJsonObject(change));
    QCOMPARE(recorder.names(), posted);
    QCOMPARE(requests.size(), versionChecks);
    // Only the "no network" row posts an error. It is the last one recorded because the model
    // change is announced before it.
    if (recorder.count(AppNotifications::AppErrorNotification) == 1) {
        const auto error = recorder.posted().last().userInfo.value(QStringLiteral("error")).value<AppErrorObject>();
        QCOMPARE(error.code, int(AppErrorCode::noNetworkConnection));
        QCOMPARE(error.domain, ZANConnectErrorDomain);
    }

    // Every processed change checks again.
    m_manager->clientModelChange(json("{}"));
    // The empty change leaves brokers and network status as merged before, so the total doubles: 2
    // becomes 4, and 0 stays 0.
    QCOMPARE(requests.size(), 2 * versionChecks);
}

// --- Power answers ---------------------------------------------------------------

void TestDataManager::powerAnswer_data()
{
    QTest::addColumn<QString>("powerStatus"); // "" for absent
    QTest::addColumn<QString>("answer");
    QTest::addColumn<QString>("posted"); // "" for nothing
    QTest::addColumn<bool>("fromManager");

    QTest::newRow("off answered off") << "off"
                                      << "off" << AppNotifications::PeerPowerStatusOff << false;
    QTest::newRow("on answered on") << "on"
                                    << "on" << AppNotifications::PeerPowerStatusOn << false;
    // An answer equal to the known status means that nothing has to change. The word is not "on",
    // so it is reported as off.
    QTest::newRow("odd word answered alike") << "sleeping"
                                             << "sleeping" << AppNotifications::PeerPowerStatusOff << false;
    // An answer that differs from the known status starts a change. Unlike the two status
    // notifications above, this one names the manager as its sender.
    QTest::newRow("on asked while off") << "off"
                                        << "on" << AppNotifications::StartChangePeerPowerStatus << true;
    QTest::newRow("off asked while on") << "on"
                                        << "off" << AppNotifications::StartChangePeerPowerStatus << true;
    // With no known power status there is nothing to compare the answer with, so nothing is
    // posted, not even for "on".
    QTest::newRow("power status absent") << ""
                                         << "on"
                                         << "" << false;
}

void TestDataManager::powerAnswer()
{
    QFETCH(QString, powerStatus);
    QFETCH(QString, answer);
    QFETCH(QString, posted);
    QFETCH(bool, fromManager);
    // In the "absent" row no change is merged at all. In the others it happens before the recorder
    // starts, so its notifications are not counted.
    if (!powerStatus.isEmpty()) {
        m_manager->clientModelChange(
            QJsonObject{{QStringLiteral("global"), QJsonObject{{QStringLiteral("power_status"), powerStatus}}}});
    }
    NotificationRecorder recorder(mergeNotifications);
    m_manager->handlePowerResponse(answer);
    QCOMPARE(recorder.names(), posted.isEmpty() ? QStringList() : QStringList{posted});
    if (!posted.isEmpty())
        QCOMPARE(recorder.posted().first().sender, fromManager ? static_cast<QObject *>(m_manager) : nullptr);
}

// --- Join tracking ---------------------------------------------------------------

void TestDataManager::pendingJoinEndsAtTheFirstPollPastFifteenSeconds()
{
    postJoining();
    QVERIFY(m_manager->isJoining());
    QCOMPARE(m_log->entriesStartingWith(QStringLiteral("DataManager::")), list({"DataManager:: gotJoinZanStarted"}));
    // A pending invite neither completes nor fails the join, so from here on only the time limit
    // can end it.
    m_manager->clientModelChange(json("{'invites':[{'status':'pending'}]}"));

    NotificationRecorder recorder({AppNotifications::ModelChanged});
    // The limit is passed only by more than 15 s: the poll at 15 s still finds the join running,
    // and the one at 16 s ends it.
    m_queue->queue.advance(15000); // a poll at exactly 15 s goes on
    QVERIFY(m_manager->isJoining());
    QCOMPARE(recorder.count(AppNotifications::ModelChanged), 0);
    m_queue->queue.advance(1000);
    QVERIFY(!m_manager->isJoining());
    // Ending by time-out involves no merge, so the manager has to post the model change itself for
    // its observers to update.
    QCOMPARE(recorder.count(AppNotifications::ModelChanged), 1);
    QCOMPARE(recorder.posted().first().sender, static_cast<QObject *>(m_manager));
    // That poll was the last.
    QCOMPARE(m_queue->queue.pendingCount(), 0);
}

void TestDataManager::failedInviteEndsTheJoinAndItsPolls()
{
    postJoining();
    m_queue->queue.advance(3000);
    m_manager->clientModelChange(json("{'invites':[{'status':'fail','errorCode':'1'}]}"));
    QVERIFY(!m_manager->isJoining());
    NotificationRecorder recorder({AppNotifications::ModelChanged});
    // The poll that was already scheduled still comes. It finds the join over, schedules no other
    // and posts nothing.
    m_queue->queue.advance(1000);
    QCOMPARE(m_queue->queue.pendingCount(), 0);
    QCOMPARE(recorder.count(AppNotifications::ModelChanged), 0);
}

void TestDataManager::successWithNewZanEndsTheJoin()
{
    // Merged before the join starts, so z1 belongs to the ZANs already known and cannot count as
    // the one that was joined.
    m_manager->clientModelChange(json("{'zans':{'z1':{'status':'connected'}}}"));
    postJoining();
    m_manager->clientModelChange(json("{'invites':[{'status':'pending'}]}"));
    QVERIFY(m_manager->isJoining());
    // Two conditions meet in this change: the invite reports success, and z2 was not there when
    // the join began.
    m_manager->clientModelChange(json("{'invites':[{'status':'connected'}],'zans':{'z2':{'status':'connected'}}}"));
    QVERIFY(!m_manager->isJoining());

    NotificationRecorder recorder({AppNotifications::ModelChanged});
    // Goes well past the 15 s limit, to show that a join which has ended does not time out as
    // well.
    m_queue->queue.advance(20000);
    QCOMPARE(m_queue->queue.pendingCount(), 0);
    QCOMPARE(recorder.count(AppNotifications::ModelChanged), 0);
}

void TestDataManager::successWithoutNewZanEndsOnlyAtTimeout()
{
    m_manager->clientModelChange(json("{'zans':{'z1':{'status':'connected'}}}"));
    postJoining();
    // The invite succeeded, but z1 is the ZAN known from before. The join goes on until the new
    // one appears or the time runs out.
    m_manager->clientModelChange(json("{'invites':[{'status':'connected'}],'zans':{'z1':{'status':'connected'}}}"));
    QVERIFY(m_manager->isJoining());
    m_queue->queue.advance(15000);
    QVERIFY(m_manager->isJoining());
    m_queue->queue.advance(1000);
    QVERIFY(!m_manager->isJoining());
}

void TestDataManager::changesWithoutInvitesKeepTheLastJoinStatus()
{
    postJoining();
    m_manager->clientModelChange(json("{'invites':[{'status':'pending'}]}"));
    // A new ZAN, but no invite list: the status stays "pending".
    m_manager->clientModelChange(json("{'zans':{'z1':{'status':'connected'}}}"));
    QVERIFY(m_manager->isJoining());
    // The invite itself is gone after a change without an invite list. The join's progress
    // therefore has to be kept apart from it.
    QVERIFY(!m_manager->getInvite());

    // The tracking began with no ZANs, so z1 from the earlier change already counts as new. The
    // success alone is now enough to end the join.
    m_manager->clientModelChange(json("{'invites':[{'status':'connected'}]}"));
    QVERIFY(!m_manager->isJoining());
    // Once over, the join is not taken up again by another new ZAN.
    m_manager->clientModelChange(json("{'zans':{'z2':{'status':'connected'}}}"));
    QVERIFY(!m_manager->isJoining());
}

void TestDataManager::newJoinRestartsTheTracking()
{
    postJoining();
    m_queue->queue.advance(10000);
    postJoining(); // a second chain of polls, timed from now
    NotificationRecorder recorder({AppNotifications::ModelChanged});
    // The clock now stands at 25 s. That is past the limit for the first start but exactly 15 s
    // after the second, so the join must still be running.
    m_queue->queue.advance(15000);
    QVERIFY(m_manager->isJoining());
    // At 26 s the second start is 16 s old and the join ends.
    m_queue->queue.advance(1000);
    QVERIFY(!m_manager->isJoining());
    m_queue->queue.advance(5000);
    // One chain ended the join; the other saw it ended and stopped quietly.
    QCOMPARE(recorder.count(AppNotifications::ModelChanged), 1);
    QCOMPARE(m_queue->queue.pendingCount(), 0);
}

// --- Answers ---------------------------------------------------------------------

void TestDataManager::isPowerOn_data()
{
    QTest::addColumn<QString>("change");
    QTest::addColumn<bool>("on");
    QTest::addColumn<QString>("powerStatus"); // getPowerStatus(); "-" for absent

    QTest::newRow("absent") << "{}" << false << "-";
    QTest::newRow("on") << R"({"global":{"status":"on"}})" << true << "on";
    QTest::newRow("connected") << R"({"global":{"status":"connected"}})" << true << "connected";
    QTest::newRow("off") << R"({"global":{"status":"off"}})" << false << "off";
    QTest::newRow("shutting down") << R"({"global":{"status":"shutting_down"}})" << false << "shutting_down";
    // The two fields disagree here on purpose. The answer follows "status", while "power_status"
    // matters only to the power answers.
    QTest::newRow("power status is not read") << R"({"global":{"status":"off","power_status":"on"}})" << false << "off";
}

void TestDataManager::isPowerOn()
{
    QFETCH(QString, change);
    QFETCH(QString, powerStatus);
    m_manager->clientModelChange(parsedJsonObject(change));
    QTEST(m_manager->isPowerOn(), "on");
    // The "-" of the table becomes an empty optional, which keeps an absent status apart from one
    // that is an empty string.
    QCOMPARE(m_manager->getPowerStatus(),
             powerStatus == QLatin1String("-") ? std::nullopt : std::optional<QString>(powerStatus));
}

void TestDataManager::inviteAnswers()
{
    QVERIFY(!m_manager->getInvite());
    // Of several invites the first one is the answer, as the error code "6" checked below shows.
    m_manager->clientModelChange(json("{'invites':[{'status':'fail','errorCode':'6'},{'status':'pending'}]}"));
    QVERIFY(m_manager->getInvite());
    QCOMPARE(m_manager->getInvite()->errorCode, opt("6"));
    m_manager->clearInvites();
    QVERIFY(!m_manager->getInvite());
    QVERIFY(m_manager->getZANs(true).isEmpty());
    // A list that is present but empty must give no invite, just as a missing list does.
    m_manager->clientModelChange(json("{'invites':[]}"));
    QVERIFY(!m_manager->getInvite());
}

void TestDataManager::brokersAndModelStatus()
{
    QVERIFY(m_manager->getBrokers().isEmpty());
    m_manager->clientModelChange(json("{'global':{'status':'on','network_status':'on','power_status':'on',"
                                      "'brokers':['b1','b2']},'brokers':{'b1':{'name':'one'},'b2':{'name':'two'}},"
                                      "'zans':{'z1':{'peers':['p1','p2']}},'peers':{'p1':{},'p2':{}}}"));
    QStringList names;
    for (const auto &broker : m_manager->getBrokers())
        names << broker->name.value_or(QString());
    // Sorted because the order in which brokers are returned is not part of what is checked.
    names.sort();
    QCOMPARE(names, list({"one", "two"}));
    const ModelStatus status = m_manager->getModelStatus();
    QCOMPARE(status.peerStatus(), QStringLiteral("on"));
    QCOMPARE(status.numBrokers(), 2);
    QCOMPARE(status.numZANs(), 1);
    // Only p1 and p2 are counted. The entry for this machine, which the peer lists carry, is not
    // among them.
    QCOMPARE(status.numPeers(), 2);
}

// --- What the lists follow ---------------------------------------------------------

void TestDataManager::eachMergeIsARevisionWithItsChanges()
{
    QCOMPARE(m_manager->revision(), quint64(0));
    // Before the first merge there are no changes to describe, which differs from a merge that
    // changed nothing.
    QVERIFY(!m_manager->lastChanges());
    // Takes the revision as an observer sees it during the notification. Were it counted
    // afterwards, this would stay 0.
    quint64 seen = 0;
    QObject observer;
    NotificationCenter::defaultCenter().addObserver(AppNotifications::ModelChanged, &observer,
                                                    [&](const Notification &) { seen = m_manager->revision(); });

    m_manager->clientModelChange(json("{'zans':{'z1':{'peers':['p1']}},'peers':{'p1':{'name':'a'}}}"));
    QCOMPARE(m_manager->revision(), quint64(1));
    // "modelchanged" comes after the revision is counted.
    QCOMPARE(seen, quint64(1));
    QVERIFY(m_manager->lastChanges());
    QCOMPARE(m_manager->lastChanges()->zans.added, list({"z1"}));

    m_manager->clientModelChange(json("{'peers':{'p1':{'name':'b'}}}"));
    QCOMPARE(m_manager->revision(), quint64(2));
    QCOMPARE(m_manager->lastChanges()->peers.changed, list({"p1"}));
    // A new name alters a record but not the set of records, so a list could update its rows in
    // place.
    QVERIFY(!m_manager->lastChanges()->addsOrRemoves());

    // A change that changes nothing is a revision too, with empty changes.
    m_manager->clientModelChange(json("{'peers':{'p1':{'name':'b'}}}"));
    QCOMPARE(m_manager->revision(), quint64(3));
    // The changes exist but are empty: p1 already had the name "b".
    QVERIFY(m_manager->lastChanges()->peers.isEmpty());
}

void TestDataManager::joinsAndEmptiedInvitesAreRevisionsWithoutChanges()
{
    m_manager->clientModelChange(json("{'invites':[{'status':'pending'}]}"));
    QCOMPARE(m_manager->revision(), quint64(1));
    QVERIFY(m_manager->lastChanges() && m_manager->lastChanges()->invites);

    // Starting a join alters what the manager answers without a merge. So the revision moves, and
    // the earlier changes are dropped since they no longer describe the latest step.
    postJoining();
    QCOMPARE(m_manager->revision(), quint64(2));
    QVERIFY(!m_manager->lastChanges());

    // The polls before the time-out change nothing; the one after it ends
    // the join.
    m_queue->queue.advance(15000);
    QCOMPARE(m_manager->revision(), quint64(2));
    m_queue->queue.advance(1000);
    QVERIFY(!m_manager->isJoining());
    QCOMPARE(m_manager->revision(), quint64(3));
    QVERIFY(!m_manager->lastChanges());

    m_manager->clientModelChange(json("{'invites':[{'status':'pending'}]}"));
    QVERIFY(m_manager->lastChanges());
    m_manager->clearInvites();
    // The five steps are the invite, the join's start, its time-out, the second invite and the
    // clearing.
    QCOMPARE(m_manager->revision(), quint64(5));
    QVERIFY(!m_manager->lastChanges());
}

void TestDataManager::aMergeThatEndsAJoinHasNoChanges()
{
    postJoining();
    m_manager->clientModelChange(json("{'invites':[{'status':'pending'}]}"));
    QVERIFY(m_manager->isJoining());
    QVERIFY(m_manager->lastChanges());
    m_manager->clientModelChange(json("{'invites':[{'status':'fail','errorCode':'1'}]}"));
    QVERIFY(!m_manager->isJoining());
    // The join's start, the pending invite and the failed one make 3.
    QCOMPARE(m_manager->revision(), quint64(3));
    // The merge did alter the invites, but it also ended the join, which a set of record changes
    // does not tell. Without changes to go by, followers cannot mistake this for a plain update.
    QVERIFY(!m_manager->lastChanges());
}

void TestDataManager::listedRecordsFollowTheDebugSwitch()
{
    // Each record shows one case: z1 failed, z2 failed but waits for approval, p1 is connected and
    // p2 is off. With the debug switch off, just z2 and p1 are listed.
    m_manager->clientModelChange(json("{'zans':{'z1':{'status':'fail','peers':['p1','p2']},"
                                      "'z2':{'status':'fail','waitingApproval':'true'}},"
                                      "'peers':{'p1':{'status':'connected'},'p2':{'status':'off'}}}"));
    const auto z1 = m_manager->getZanWithID(QStringLiteral("z1"));
    const auto z2 = m_manager->getZanWithID(QStringLiteral("z2"));
    const auto p1 = m_manager->getPeerWithID(QStringLiteral("p1"));
    const auto p2 = m_manager->getPeerWithID(QStringLiteral("p2"));
    // Must come before the lines that dereference these four results, each of which is empty for
    // an unknown id.
    QVERIFY(z1 && z2 && p1 && p2);
    // ZANs and peers are looked up separately, so a peer's id finds no ZAN.
    QVERIFY(!m_manager->getZanWithID(QStringLiteral("p1")));
    QVERIFY(!m_manager->listsZan(*z1));
    QVERIFY(m_manager->listsZan(*z2));
    QVERIFY(m_manager->listsZanPeer(*p1));
    QVERIFY(!m_manager->listsZanPeer(*p2));
    QCOMPARE(m_manager->getZANs(false).size(), 1);
    // The connected p1 and the entry for this machine. With the debug switch on, p2 joins them and
    // makes 3.
    QCOMPARE(m_manager->getZanPeers(QStringLiteral("z1")).size(), 2);

    // No change is merged after this, so the new answers show that the switch is read at each call
    // and not stored with the records.
    m_log->debug = true;
    QVERIFY(m_manager->debugSwitchOn());
    QVERIFY(m_manager->listsZan(*z1));
    QVERIFY(m_manager->listsZanPeer(*p2));
    QCOMPARE(m_manager->getZANs(false).size(), 2);
    QCOMPARE(m_manager->getZanPeers(QStringLiteral("z1")).size(), 3);
}

// A QCoreApplication is enough, because the manager and its queue need no widgets.
QTEST_GUILESS_MAIN(TestDataManager)
#include "test_data_manager.moc"

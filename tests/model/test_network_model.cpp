// The network records, their merge, the model's filling from the agent's
// JSON and the model merge with its removal rules and log lines.

#include "LogCapture.h"
#include "ModelTestSupport.h"

#include "platform/SystemLog.h"
#include "model/ModelStatus.h"
#include "model/NetworkModel.h"

#include <QTest>

#include <algorithm>

using TestSupport::json;
using TestSupport::list;
using TestSupport::LoggedContext;
using TestSupport::opt;

namespace {

// Takes its list by value, so the sort works on a copy and the caller's list keeps its order.
QStringList sorted(QStringList list)
{
    std::sort(list.begin(), list.end());
    return list;
}

// Accepts a container of whatever type has keys() giving a QStringList, which lets one helper
// serve brokers, zans and peers. The keys are sorted so that a comparison does not depend on the
// order in which the container hands them out. An optional map has to be dereferenced by the
// caller first.
QStringList keysOf(const auto &map)
{
    return sorted(map.keys());
}

} // namespace

// Qt Test finds the private slots by name: a slot ending in _data fills a table, and the slot
// without the suffix then runs once per row, with init() and cleanup() around each run. The merge
// tests share one pattern: build a model, merge a first JSON object to get the kept state, merge a
// second one as the change, then compare records, log entries or the returned ModelChanges.
class TestNetworkModel : public QObject
{
    Q_OBJECT
private slots:
    void init();
    void cleanup();

    // Records
    void recordMergeTakesOnlyPresentFields_data();
    void recordMergeTakesOnlyPresentFields();
    void zanMergeAlwaysReplacesPeers_data();
    void zanMergeAlwaysReplacesPeers();
    void modelStatusSummarises_data();
    void modelStatusSummarises();

    // Filling a change
    void fillsRecordSetsByEntryKey();
    void emptyBrokersObjectLeavesBrokersAbsent();
    void unknownKeyIsWarnedAndDropped();
    void hugeUnknownKeyIsQuotedCutShort();
    void wrongKindsAreSkippedEntryByEntry_data();
    void wrongKindsAreSkippedEntryByEntry();
    void descriptionHoldsEveryRecordSet();

    // Merge
    void mergeRemovalRules_data();
    void mergeRemovalRules();
    void mergeLogsAddedRecords();
    void mergeReportsWhatChanged_data();
    void mergeReportsWhatChanged();
    void mergeChangesKeptRecordsInPlace();
    void mergeReplacesInviteList_data();
    void mergeReplacesInviteList();
    void mergeTellsWhetherTheInvitesChanged_data();
    void mergeTellsWhetherTheInvitesChanged();
    void malformedChangeStillMergesTheRest();
    void idListFormat_data();
    void idListFormat();

private:
    // Goes with texts written in single quotes; the tables written as strict JSON in raw strings
    // go through parsedJsonObject instead. The model receives a bare logger pointer, so it must
    // not outlive m_log. The tests keep their models in locals, which are gone before cleanup()
    // runs.
    std::shared_ptr<NetworkModel> modelFrom(const char *text) const
    {
        return NetworkModel::fromJson(json(text), m_log->logger.get());
    }

    // Holds the logger handed to the models. Its entries are what the tests read for "missing",
    // "Model adding" and "skipped" lines.
    std::unique_ptr<LoggedContext> m_log;
    // Captures standard output apart from the model's own log, since an unknown key is expected in
    // both places.
    std::unique_ptr<LogCapture> m_logs;
};

// Runs before each test and each table row, so log entries from one row cannot be counted in the
// next.
void TestNetworkModel::init()
{
    m_log = std::make_unique<LoggedContext>();
    m_logs = std::make_unique<LogCapture>();
    // Many rows feed wrong or partial JSON on purpose. The empty handler drops the diagnostics; a
    // test that wants to count them installs its own after this.
    MappedObject::setDiagnosticHandler([](const QString &) {});
}

// Runs after a failed test too. The handler has to be reset here because
// malformedChangeStillMergesTheRest installs one that refers to a list local to that test, which
// no longer exists at this point.
void TestNetworkModel::cleanup()
{
    m_logs.reset();
    MappedObject::setDiagnosticHandler(nullptr);
    m_log.reset();
}

// --- Records -------------------------------------------------------------------

void TestNetworkModel::recordMergeTakesOnlyPresentFields_data()
{
    // Selects the record class in the test body: "Global", "Peer", or anything else for Broker.
    QTest::addColumn<QString>("kind");
    QTest::addColumn<QString>("kept");
    QTest::addColumn<QString>("received");
    QTest::addColumn<QString>("expected");

    QTest::newRow("global: nothing received") << "Global"
                                              << R"({"status":"on","brokers":["b"]})"
                                              << "{}"
                                              << R"({"status":"on","brokers":["b"]})";
    // Present but empty differs from absent: the empty machineName replaces "m" and the empty list
    // replaces ["b"], whereas "{}" in the row before leaves both fields alone.
    QTest::newRow("global: empty text and list are values") << "Global"
                                                            << R"({"machineName":"m","brokers":["b"]})"
                                                            << R"({"machineName":"","brokers":[]})"
                                                            << R"({"machineName":"","brokers":[]})";
    QTest::newRow("peer: nothing received") << "Peer"
                                            << R"({"status":"connected","name":"a"})"
                                            << "{}"
                                            << R"({"status":"connected","name":"a"})";
    // A partial record must not wipe its neighbours: name goes from "a" to "b" while status, which
    // was not received, stays "connected".
    QTest::newRow("peer: name only") << "Peer"
                                     << R"({"status":"connected","name":"a"})"
                                     << R"({"name":"b"})"
                                     << R"({"status":"connected","name":"b"})";
    // Starts from an empty record, so a field that Peer's merge forgot to copy would be missing
    // from the result. A field added to Peer belongs in both texts of this row.
    QTest::newRow("peer: every field") << "Peer"
                                       << "{}"
                                       << R"({"id":"1","status":"s","name":"n","ip":"i","publicAddress":"pa",
                                             "macAddress":"m","peerStatus":"ps","lastSeen":"l",
                                             "connection_type":"Direct","errorCode":"e","errorMessage":"em",
                                             "snd_direct_request_status":"sd","rcv_direct_request_status":"rd",
                                             "lastSeenDirect":"ld","direct_status":"ds"})"
                                       << R"({"id":"1","status":"s","name":"n","ip":"i","publicAddress":"pa",
                                             "macAddress":"m","peerStatus":"ps","lastSeen":"l",
                                             "connection_type":"Direct","errorCode":"e","errorMessage":"em",
                                             "snd_direct_request_status":"sd","rcv_direct_request_status":"rd",
                                             "lastSeenDirect":"ld","direct_status":"ds"})";
    // A Broker without zans in the change keeps ["z1"]. This is the opposite of how a ZAN treats
    // its peers in zanMergeAlwaysReplacesPeers, and the removal rules further down depend on the
    // difference.
    QTest::newRow("broker: zans absent keeps the list") << "Broker"
                                                        << R"({"zans":["z1"],"errorCode":"7"})"
                                                        << R"({"errorCode":"0"})"
                                                        << R"({"zans":["z1"],"errorCode":"0"})";
    QTest::newRow("broker: nothing received") << "Broker"
                                              << R"({"name":"n","endpoint":"e"})"
                                              << "{}"
                                              << R"({"name":"n","endpoint":"e"})";
}

// The three branches repeat the same steps because make() and merge() need the concrete record
// type at compile time.
void TestNetworkModel::recordMergeTakesOnlyPresentFields()
{
    QFETCH(QString, kind);
    QFETCH(QString, kept);
    QFETCH(QString, received);
    QFETCH(QString, expected);
    const auto object = [](const QString &text) { return parsedJsonObject(text); };
    QJsonObject result;
    if (kind == QLatin1String("Global")) {
        auto a = MappedObject::make<Global>(object(kept));
        a->merge(*MappedObject::make<Global>(object(received)));
        result = a->toJson();
    } else if (kind == QLatin1String("Peer")) {
        auto a = MappedObject::make<Peer>(object(kept));
        a->merge(*MappedObject::make<Peer>(object(received)));
        result = a->toJson();
    } else {
        // Reached for whatever kind is neither "Global" nor "Peer", so a row for a further record
        // class needs a branch of its own before this one.
        auto a = MappedObject::make<Broker>(object(kept));
        a->merge(*MappedObject::make<Broker>(object(received)));
        result = a->toJson();
    }
    // Compares whole objects, so a field that appears without having been kept or received fails
    // the row just as a lost one does.
    QCOMPARE(result, object(expected));
}

void TestNetworkModel::zanMergeAlwaysReplacesPeers_data()
{
    QTest::addColumn<QString>("received");
    QTest::addColumn<QStringList>("peers");
    QTest::addColumn<QString>("status");

    // A ZAN received without peers ends with a present, empty list, not with an absent one and not
    // with the old p1 and p2.
    QTest::newRow("nothing received: empty list") << "{}" << QStringList() << "connected";
    QTest::newRow("empty list") << R"({"peers":[]})" << QStringList() << "connected";
    QTest::newRow("one id replaces all") << R"({"peers":["p9"]})" << list({"p9"}) << "connected";
    // Even a change meant for the status alone clears the peers, so a sender has to repeat the
    // peer list with each ZAN it sends.
    QTest::newRow("status changes, list goes") << R"({"status":"pending"})" << QStringList() << "pending";
}

// Each row starts from a ZAN that is connected, has domain "d" and lists p1 and p2. Only peers
// gets the replacing treatment; status and domain follow the rule of keeping what was not
// received.
void TestNetworkModel::zanMergeAlwaysReplacesPeers()
{
    QFETCH(QString, received);
    QFETCH(QStringList, peers);
    QFETCH(QString, status);
    auto kept = MappedObject::make<ZAN>(json("{'status':'connected','domain':'d','peers':['p1','p2']}"));
    kept->merge(*MappedObject::make<ZAN>(parsedJsonObject(received)));
    // Must come before the dereference below, and is a check of its own: after the merge the list
    // has to exist even where nothing was received.
    QVERIFY(kept->peers.has_value());
    QCOMPARE(*kept->peers, peers);
    QCOMPARE(kept->status, std::optional<QString>(status));
    // No row sends a domain, so the kept one has to survive.
    QCOMPARE(kept->domain, opt("d"));
}

void TestNetworkModel::modelStatusSummarises_data()
{
    QTest::addColumn<QString>("model");
    QTest::addColumn<QString>("peerStatus");
    QTest::addColumn<QString>("networkStatus");
    QTest::addColumn<QString>("powerStatus");
    QTest::addColumn<int>("brokers");
    QTest::addColumn<int>("zans");
    QTest::addColumn<int>("peers");

    // With no global status the peer status falls back to "fail", while the network and power
    // statuses fall back to empty text.
    QTest::newRow("empty") << "{}"
                           << "fail"
                           << ""
                           << "" << 0 << 0 << 0;
    // The broker count comes from the global record's id list: it is 2 here although the model
    // holds no broker records.
    QTest::newRow("global only") << R"({"global":{"status":"on","network_status":"on","power_status":"off",
                                    "brokers":["a","b"]}})"
                                 << "on"
                                 << "on"
                                 << "off" << 2 << 0 << 0;
    // Peers are counted by adding up the ZANs' lists: 2 for z1, 1 for z2 and 0 for z3, which has
    // no list, give 3. p1 is counted in both ZANs, and no peer records are needed.
    QTest::newRow("shared peer counts twice")
        << R"({"zans":{"z1":{"peers":["p1","p2"]},"z2":{"peers":["p1"]},"z3":{}}})"
        << "fail"
        << ""
        << "" << 0 << 3 << 3;
}

void TestNetworkModel::modelStatusSummarises()
{
    QFETCH(QString, model);
    const auto m = NetworkModel::fromJson(parsedJsonObject(model), m_log->logger.get());
    const ModelStatus status(*m);
    QTEST(status.peerStatus(), "peerStatus");
    QTEST(status.networkStatus(), "networkStatus");
    QTEST(status.powerStatus(), "powerStatus");
    // The casts match the int columns, because QTEST fetches the expected value with the type of
    // its first argument.
    QTEST(int(status.numBrokers()), "brokers");
    QTEST(int(status.numZANs()), "zans");
    QTEST(int(status.numPeers()), "peers");
}

// --- Filling -------------------------------------------------------------------

void TestNetworkModel::fillsRecordSetsByEntryKey()
{
    // b1 and z1 carry ids that differ from their entry keys, to show which of the two names the
    // record in its set.
    const auto m = modelFrom("{'global':{'status':'on'},"
                             "'brokers':{'b1':{'id':'other','name':'Broker'}},"
                             "'zans':{'z1':{'id':'zz','domain':'d'}},"
                             "'peers':{'p1':{'name':'n'},'p2':{}},"
                             "'invites':[{'status':'pending'},{'status':'fail'}]}");
    // brokers is optional, unlike the plain zans and peers maps, so it is checked before it is
    // dereferenced.
    QVERIFY(m->brokers.has_value());
    QCOMPARE(keysOf(*m->brokers), list({"b1"}));
    // The record is found under its entry key "b1" and still keeps its own id, "other", as a plain
    // field. Code that looks records up must use the key.
    QCOMPARE(m->brokers->value(QStringLiteral("b1"))->id, opt("other"));
    QCOMPARE(keysOf(m->zans), list({"z1"}));
    QCOMPARE(keysOf(m->peers), (list({"p1", "p2"})));
    QCOMPARE(m->global->status, opt("on"));
    QVERIFY(m->invites.has_value());
    QCOMPARE(m->invites->size(), 2);
    // Invites form a list without keys, so the agent's order is what tells them apart: the failed
    // one was sent second.
    QCOMPARE(m->invites->at(1)->status, opt("fail"));
    // Known keys must fill without the "Couldn't set value" warning.
    QVERIFY(m_logs->standardOutput.isEmpty());
}

// An empty brokers object is read as if it had not been sent. If it were present but empty, the
// merge below would give the kept model a broker set it never had.
void TestNetworkModel::emptyBrokersObjectLeavesBrokersAbsent()
{
    const auto change = modelFrom("{'brokers':{},'zans':{}}");
    QVERIFY(!change->brokers.has_value());
    NetworkModel kept(m_log->logger.get());
    kept.merge(*change);
    QVERIFY(!kept.brokers.has_value());
    // The global record is there even though neither the new model nor the change was given one,
    // so callers can read its fields without a null check.
    QVERIFY(kept.global);
}

// One key that the model does not know costs a warning, and the keys beside it are still read.
void TestNetworkModel::unknownKeyIsWarnedAndDropped()
{
    const auto m = modelFrom("{'surprise':{'a':1},'zans':{'z1':{}}}");
    // The line breaks at both ends belong to the message. The comparisons below are exact, so
    // changing the text in the model means changing it here too.
    const QString warning = QStringLiteral("\n⚠️ --> NetworkModel:: Couldn't set value for key \"surprise\"\n");
    QCOMPARE(m_logs->standardOutput, QStringList{warning});
    // The same text has to reach the model's logger, once, as well as standard output.
    QCOMPARE(m_log->entries(), QStringList{warning});
    QCOMPARE(keysOf(m->zans), list({"z1"}));
}

void TestNetworkModel::hugeUnknownKeyIsQuotedCutShort()
{
    // 8 * 1024 * 1024 is 8,388,608 characters. Quoting such a key whole would put all of it into
    // the log, so the model has to cut it.
    const QString key(8 * 1024 * 1024, QLatin1Char('k'));
    const auto m = NetworkModel::fromJson(QJsonObject{{key, 1}}, m_log->logger.get());
    QCOMPARE(m_log->entries().size(), 1);
    const QString line = m_log->entries().first();
    QVERIFY(line.startsWith(QStringLiteral("\n⚠️ --> NetworkModel:: Couldn't set value for key \"kkkk")));
    // Leaves 4096 characters for the quoted part and 100 for the words around it. On failure the
    // message gives the real length instead of printing the line.
    QVERIFY2(line.size() < 4096 + 100, qPrintable(QString::number(line.size())));
    // Standard output must get the same shortened line, not the full key.
    QCOMPARE(m_logs->standardOutput, QStringList{line});
}

// A wrong kind costs as little as possible: a bad entry loses just itself, and a bad record set
// loses that set while the other one is still read.
void TestNetworkModel::wrongKindsAreSkippedEntryByEntry_data()
{
    QTest::addColumn<QString>("details");
    QTest::addColumn<QStringList>("zans");
    QTest::addColumn<QStringList>("peers");
    // Number of log entries expected to begin with "NetworkModel:: skipped".
    QTest::addColumn<int>("skipLines");

    // The list is refused as a whole, with one line however many elements it has; the id inside
    // its element is not used as a key.
    QTest::newRow("zans is a list") << R"({"zans":[{"id":"z1"}],"peers":{"p1":{}}})" << QStringList() << list({"p1"})
                                    << 1;
    QTest::newRow("zans is a number") << R"({"zans":5,"peers":{"p1":{}}})" << QStringList() << list({"p1"}) << 1;
    QTest::newRow("peers is true") << R"({"zans":{"z1":{}},"peers":true})" << list({"z1"}) << QStringList() << 1;
    // z1 is a number, z3 a text, z4 a list and p1 null, which makes four lines. z2 and p2 are
    // empty objects, and those are valid records.
    QTest::newRow("entries that are not objects")
        << R"({"zans":{"z1":5,"z2":{},"z3":"x","z4":[]},"peers":{"p1":null,"p2":{}}})" << list({"z2"}) << list({"p2"})
        << 4;
    // A null in place of a whole set is silent, whereas the null entry p1 in the row above is
    // logged as skipped.
    QTest::newRow("null record sets are absent")
        << R"({"zans":null,"peers":null,"brokers":null})" << QStringList() << QStringList() << 0;
}

void TestNetworkModel::wrongKindsAreSkippedEntryByEntry()
{
    QFETCH(QString, details);
    QFETCH(QStringList, zans);
    QFETCH(QStringList, peers);
    QFETCH(int, skipLines);
    const auto m = NetworkModel::fromJson(parsedJsonObject(details), m_log->logger.get());
    QCOMPARE(keysOf(m->zans), zans);
    QCOMPARE(keysOf(m->peers), peers);
    QCOMPARE(m_log->entriesStartingWith(QStringLiteral("NetworkModel:: skipped")).size(), skipLines);
}

void TestNetworkModel::descriptionHoldsEveryRecordSet()
{
    const auto m = modelFrom("{'global':{'status':'on'},'brokers':{'b1':{'name':'B'}},"
                             "'zans':{'z1':{'domain':'d'}},'peers':{'p1':{'name':'n'}}}");
    const QString text = m->description();
    QVERIFY(text.startsWith(QStringLiteral("NetworkModel = {")));
    // The first brace opens the JSON after the "NetworkModel = " prefix. If the rest did not
    // parse, the result would be an empty object and the comparisons below would fail.
    const QJsonObject written = QJsonDocument::fromJson(text.mid(text.indexOf(QLatin1Char('{'))).toUtf8()).object();
    QCOMPARE(written.value(QStringLiteral("brokers")).toObject(), json("{'b1':{'name':'B'}}"));
    QCOMPARE(written.value(QStringLiteral("zans")).toObject(), json("{'z1':{'domain':'d'}}"));
    QCOMPARE(written.value(QStringLiteral("peers")).toObject(), json("{'p1':{'name':'n'}}"));
    QCOMPARE(written.value(QStringLiteral("global")).toObject(), json("{'status':'on'}"));
}

// --- Merge ---------------------------------------------------------------------

// The kept model is built by merging `kept` into an empty model; then
// `change` is merged and the result and the three "missing" lines compared.
void TestNetworkModel::mergeRemovalRules_data()
{
    QTest::addColumn<QString>("kept");
    QTest::addColumn<QString>("change");
    QTest::addColumn<QStringList>("brokers");
    QTest::addColumn<QStringList>("zans");
    QTest::addColumn<QStringList>("peers");
    // The lines in the order the merge logs them: brokers, zans, peers. A merge that removes
    // nothing still logs the three, with empty lists.
    QTest::addColumn<QStringList>("missing");

    // A chain with one link per level: global lists b1, b1 lists z1, z1 lists p1. Dropping a link
    // shows how far the removal runs down.
    const QString oneOfEach = QStringLiteral(
        R"({"global":{"status":"on","brokers":["b1"]},"brokers":{"b1":{"zans":["z1"]}},
            "zans":{"z1":{"peers":["p1"]}},"peers":{"p1":{}},"invites":[{"status":"pending"}]})");
    // p3 is listed by both ZANs, so it must outlive the loss of either one alone, while p1 hangs
    // on z1 and p2 on z2.
    const QString twoZans = QStringLiteral(
        R"({"global":{"brokers":["b1"]},"brokers":{"b1":{"zans":["z1","z2"]}},
            "zans":{"z1":{"peers":["p1","p3"]},"z2":{"peers":["p2","p3"]}},"peers":{"p1":{},"p2":{},"p3":{}}})");

    QTest::newRow("global status only changes nothing else")
        << oneOfEach << R"({"global":{"status":"off"}})" << list({"b1"}) << list({"z1"}) << list({"p1"})
        << list({"missing brokers []", "missing zans []", "missing peers []"});
    // An empty list is a statement that no broker is left. b1 goes, takes the z1 it lists along,
    // and z1 takes p1, though the change names neither of them.
    QTest::newRow("broker leaves the global list with its ZANs and peers")
        << oneOfEach << R"({"global":{"brokers":[]}})" << QStringList() << QStringList() << QStringList()
        << list({R"(missing brokers ["b1"])", R"(missing zans ["z1"])", R"(missing peers ["p1"])"});
    // The global record arrives, but without brokers, so its kept list still holds and there is
    // nothing to compare it with.
    QTest::newRow("a change without a broker list removes no broker")
        << oneOfEach << R"({"global":{"machineName":"m"}})" << list({"b1"}) << list({"z1"}) << list({"p1"})
        << list({"missing brokers []", "missing zans []", "missing peers []"});
    // z1 is dropped, which puts p1 and p3 up for removal. z2 still lists p3, so p1 is the only
    // peer to go.
    QTest::newRow("ZAN leaves its broker: its peers go too")
        << twoZans << R"({"brokers":{"b1":{"zans":["z2"]}}})" << list({"b1"}) << list({"z2"}) << list({"p2", "p3"})
        << list({"missing brokers []", R"(missing zans ["z1"])", R"(missing peers ["p1"])"});
    // b1 arrives with a name and no zans field. Its kept list stays, so z1, z2 and their peers
    // remain.
    QTest::newRow("ZAN leaves its broker without a new list")
        << twoZans << R"({"brokers":{"b1":{"name":"B"}}})" << list({"b1"}) << list({"z1", "z2"})
        << list({"p1", "p2", "p3"}) << list({"missing brokers []", "missing zans []", "missing peers []"});
    // The missing peers follow the order of collection: z1's p1 and p3, then z2's p2. p3 is named
    // once although both ZANs list it.
    QTest::newRow("broker's zans emptied")
        << twoZans << R"({"brokers":{"b1":{"zans":[]}}})" << list({"b1"}) << QStringList() << QStringList()
        << list({"missing brokers []", R"(missing zans ["z1", "z2"])", R"(missing peers ["p1", "p3", "p2"])"});
    // z1 is logged as missing because b1 drops it, yet it is in the result, since the change
    // carries its record and it is added again. p1 has no record in the change, so it must not be
    // removed at all; z1's new list saves it.
    QTest::newRow("ZAN moves to another broker in the same change")
        << R"({"global":{"brokers":["b1","b2"]},"brokers":{"b1":{"zans":["z1"]},"b2":{"zans":[]}},
              "zans":{"z1":{"peers":["p1"],"domain":"old"}},"peers":{"p1":{}}})"
        << R"({"brokers":{"b1":{"zans":[]},"b2":{"zans":["z1"]}},"zans":{"z1":{"peers":["p1"]}}})" << list({"b1", "b2"})
        << list({"z1"}) << list({"p1"}) << list({"missing brokers []", R"(missing zans ["z1"])", "missing peers []"});
    // Carrying a peer's record does not keep the peer. What counts is whether a ZAN lists it, and
    // after the merge none lists p1.
    QTest::newRow("peer leaves its ZAN, even when the change carries it")
        << R"({"zans":{"z1":{"peers":["p1","p2"]}},"peers":{"p1":{},"p2":{}}})"
        << R"({"zans":{"z1":{"peers":["p2"]}},"peers":{"p1":{"name":"still here?"}}})" << QStringList() << list({"z1"})
        << list({"p2"}) << list({"missing brokers []", "missing zans []", R"(missing peers ["p1"])"});
    // z1 drops p1, but z2, which the change does not mention, still lists it. The check therefore
    // has to look at the whole merged model and not at the changed ZANs alone.
    QTest::newRow("peer leaves one ZAN but another still lists it")
        << R"({"zans":{"z1":{"peers":["p1","p2"]},"z2":{"peers":["p1"]}},"peers":{"p1":{},"p2":{}}})"
        << R"({"zans":{"z1":{"peers":["p2"]}}})" << QStringList() << list({"z1", "z2"}) << list({"p1", "p2"})
        << list({"missing brokers []", "missing zans []", "missing peers []"});
    // Whether p1 stays can be judged only once both ZANs are merged. Judged right after z1, it
    // would be lost, and the change has no record to bring it back.
    QTest::newRow("peer moves to another ZAN in the same change")
        << R"({"zans":{"z1":{"peers":["p1"]},"z2":{"peers":[]}},"peers":{"p1":{}}})"
        << R"({"zans":{"z1":{"peers":[]},"z2":{"peers":["p1"]}}})" << QStringList() << list({"z1", "z2"})
        << list({"p1"}) << list({"missing brokers []", "missing zans []", "missing peers []"});
    // Follows from the ZAN merge replacing peers even when none were sent: a change to z1's status
    // empties its list, so p1 has no ZAN left.
    QTest::newRow("ZAN without a peer list loses every peer")
        << R"({"zans":{"z1":{"peers":["p1"]}},"peers":{"p1":{}}})"
        << R"({"zans":{"z1":{"status":"on"}}})" << QStringList() << list({"z1"}) << QStringList()
        << list({"missing brokers []", "missing zans []", R"(missing peers ["p1"])"});
    // b1 takes z1 along, and z1 lists p1 and p2. p2 is a device of z2 as well, which belongs to
    // the kept b2, so it stays.
    QTest::newRow("missing broker's ZAN shares a device with a kept ZAN")
        << R"({"global":{"brokers":["b1","b2"]},"brokers":{"b1":{"zans":["z1"]},"b2":{"zans":["z2"]}},
              "zans":{"z1":{"peers":["p1","p2"]},"z2":{"peers":["p2"]}},"peers":{"p1":{},"p2":{}}})"
        << R"({"global":{"brokers":["b2"]}})" << list({"b2"}) << list({"z2"}) << list({"p2"})
        << list({R"(missing brokers ["b1"])", R"(missing zans ["z1"])", R"(missing peers ["p1"])"});
    // z1 is collected once through b1, which leaves the global list, and once through b2, whose
    // own list is emptied. The second removal finds nothing and must do no harm.
    QTest::newRow("collected twice is listed twice, removed once")
        << R"({"global":{"brokers":["b1","b2"]},"brokers":{"b1":{"zans":["z1"]},"b2":{"zans":["z1"]}},
              "zans":{"z1":{"peers":["p1"]}},"peers":{"p1":{}}})"
        << R"({"global":{"brokers":["b2"]},"brokers":{"b2":{"zans":[]}}})" << list({"b2"}) << QStringList()
        << QStringList()
        << list({R"(missing brokers ["b1"])", R"(missing zans ["z1", "z1"])", R"(missing peers ["p1"])"});
    // The kept lists name ids that have no record. "ghost" and "zghost" are still logged as
    // missing, while "pghost" is not, so the peer line names just p1.
    QTest::newRow("ids to remove that the model lacks are ignored")
        << R"({"global":{"brokers":["b1","ghost"]},"brokers":{"b1":{"zans":["z1","zghost"]}},
              "zans":{"z1":{"peers":["p1","pghost"]}},"peers":{"p1":{}}})"
        << R"({"global":{"brokers":["b1"]},"brokers":{"b1":{"zans":["z1"]}},"zans":{"z1":{"peers":[]}}})"
        << list({"b1"}) << list({"z1"}) << QStringList()
        << list({R"(missing brokers ["ghost"])", R"(missing zans ["zghost"])", R"(missing peers ["p1"])"});
}

void TestNetworkModel::mergeRemovalRules()
{
    QFETCH(QString, kept);
    QFETCH(QString, change);
    QFETCH(QStringList, brokers);
    QFETCH(QStringList, zans);
    QFETCH(QStringList, peers);
    QFETCH(QStringList, missing);

    // The first merge into an empty model builds the kept state by the same path a running model
    // takes. Its log lines are cleared, so the comparison at the end sees the second merge alone.
    NetworkModel model(m_log->logger.get());
    model.merge(*NetworkModel::fromJson(parsedJsonObject(kept), m_log->logger.get()));
    m_log->clear();
    model.merge(*NetworkModel::fromJson(parsedJsonObject(change), m_log->logger.get()));

    // An absent broker set counts as an empty one here, which lets the rows without brokers state
    // an empty list.
    QCOMPARE(model.brokers ? keysOf(*model.brokers) : QStringList(), brokers);
    QCOMPARE(keysOf(model.zans), zans);
    QCOMPARE(keysOf(model.peers), peers);
    QCOMPARE(m_log->entriesStartingWith(QStringLiteral("missing ")), missing);
}

void TestNetworkModel::mergeLogsAddedRecords()
{
    NetworkModel model(m_log->logger.get());
    model.merge(*modelFrom("{'brokers':{'b1':{}},'zans':{'z1':{}},'peers':{'p1':{}}}"));
    // The order matters: missing brokers and ZANs are dealt with before the new ones are added,
    // missing peers after. That is why a ZAN can be dropped and come back in one change, while a
    // peer is judged last. p1 is in no ZAN's list and still is not missing, because removal covers
    // peers that a ZAN lost, not those that never had one.
    QCOMPARE(m_log->entries(), (list({"missing brokers []", "Model adding broker b1", "missing zans []",
                                      "Model adding ZAN z1", "Model adding peer p1", "missing peers []"})));
    m_log->clear();
    model.merge(*modelFrom("{'brokers':{'b1':{},'b2':{}},'zans':{'z1':{}},'peers':{'p1':{},'p2':{}}}"));
    // b1, z1 and p1 are already in the model, so they are merged without an "adding" line.
    QCOMPARE(m_log->entriesStartingWith(QStringLiteral("Model adding")),
             (list({"Model adding broker b2", "Model adding peer p2"})));
}

// "kind: added / changed / removed" lines of the non-empty parts of a report,
// each list in id order.
QStringList reportLines(const ModelChanges &changes)
{
    QStringList lines;
    // Empty parts are left out, so an unchanged model gives no lines. A lone added peer p3 reads
    // "peers: p3 /  / ", where the two spaces mark the empty "changed" part.
    const auto add = [&lines](const char *kind, const ModelChanges::Ids &ids) {
        if (!ids.isEmpty())
            lines << QStringLiteral("%1: %2 / %3 / %4")
                         .arg(QLatin1String(kind), sorted(ids.added).join(u','), sorted(ids.changed).join(u','),
                              sorted(ids.removed).join(u','));
    };
    add("brokers", changes.brokers);
    add("zans", changes.zans);
    add("peers", changes.peers);
    // The global record is a single one without an id, so it is reported as a bare flag after the
    // id lists.
    if (changes.global)
        lines << QStringLiteral("global");
    return lines;
}

void TestNetworkModel::mergeReportsWhatChanged_data()
{
    QTest::addColumn<QString>("change");
    QTest::addColumn<QStringList>("report");
    // True where a row gains or loses a record; a changed field in a kept record does not count.
    QTest::addColumn<bool>("addsOrRemoves");
    // Kept: broker b1 with z1 (peers p1, p2), global status on.
    QTest::newRow("the same values again") << "{'global':{'status':'on'},'brokers':{'b1':{'zans':['z1']}},"
                                              "'zans':{'z1':{'peers':['p1','p2']}},'peers':{'p1':{'name':'a'}}}"
                                           << QStringList{} << false;
    QTest::newRow("empty change") << "{}" << QStringList{} << false;
    // p1 stays in place with a new name, so it is listed as changed and addsOrRemoves stays false.
    QTest::newRow("one peer's name") << "{'peers':{'p1':{'name':'b'}}}" << list({"peers:  / p1 / "}) << false;
    // p3 is reported as added although no ZAN lists it.
    QTest::newRow("a new peer and the global status")
        << "{'global':{'status':'off'},'peers':{'p3':{}}}" << list({"peers: p3 /  / ", "global"}) << true;
    // Losing p2 from its list changes z1 itself, so the ZAN is reported next to the removed peer.
    QTest::newRow("a ZAN drops a peer") << "{'zans':{'z1':{'peers':['p1']}}}"
                                        << list({"zans:  / z1 / ", "peers:  /  / p2"}) << true;
    // b1 stays with a changed list, while z1 and its two peers, which the change does not name,
    // are reported as removed.
    QTest::newRow("the broker leaves the ZAN")
        << "{'brokers':{'b1':{'zans':[]}}}" << list({"brokers:  / b1 / ", "zans:  /  / z1", "peers:  /  / p1,p2"})
        << true;
    // b1 is listed as removed and not also as changed. The global record appears because its own
    // broker list went from ["b1"] to empty.
    QTest::newRow("the broker goes") << "{'global':{'brokers':[]}}"
                                     << list({"brokers:  /  / b1", "zans:  /  / z1", "peers:  /  / p1,p2", "global"})
                                     << true;
}

void TestNetworkModel::mergeReportsWhatChanged()
{
    QFETCH(QString, change);
    QFETCH(QStringList, report);
    QFETCH(bool, addsOrRemoves);
    NetworkModel model(m_log->logger.get());
    const ModelChanges first = model.merge(*modelFrom("{'global':{'status':'on','brokers':['b1']},"
                                                      "'brokers':{'b1':{'zans':['z1']}},"
                                                      "'zans':{'z1':{'peers':['p1','p2']}},"
                                                      "'peers':{'p1':{'name':'a'},'p2':{}}}"));
    // Filling an empty model counts as adding: p1 and p2 are both new, and no id may turn up as
    // changed as well.
    QCOMPARE(reportLines(first), list({"brokers: b1 /  / ", "zans: z1 /  / ", "peers: p1,p2 /  / ", "global"}));
    QVERIFY(first.addsOrRemoves());
    // The UTF-8 copy lives until the end of this statement, which is as long as modelFrom needs
    // the pointer.
    const ModelChanges changes = model.merge(*modelFrom(change.toUtf8().constData()));
    QCOMPARE(reportLines(changes), report);
    QCOMPARE(changes.addsOrRemoves(), addsOrRemoves);
}

// Other code may hold on to a record across merges. The merge has to write into the existing
// object, otherwise such a holder would go on showing old values.
void TestNetworkModel::mergeChangesKeptRecordsInPlace()
{
    NetworkModel model(m_log->logger.get());
    model.merge(*modelFrom("{'zans':{'z1':{'peers':['p1'],'domain':'a'}},'peers':{'p1':{'name':'old'}},"
                           "'global':{'status':'on'}}"));
    // Taken before the second merge; these shared pointers keep the records alive even if the
    // model let go of them.
    const std::shared_ptr<Peer> heldPeer = model.peers.value(QStringLiteral("p1"));
    const std::shared_ptr<ZAN> heldZan = model.zans.value(QStringLiteral("z1"));
    const std::shared_ptr<Global> heldGlobal = model.global;

    model.merge(*modelFrom("{'zans':{'z1':{'peers':['p1'],'domain':'b'}},'peers':{'p1':{'name':'new'}},"
                           "'global':{'status':'off'}}"));
    // Compares the pointers, not the contents: the model must still hold the very same object.
    QCOMPARE(model.peers.value(QStringLiteral("p1")), heldPeer);
    QCOMPARE(heldPeer->name, opt("new"));
    // Read through the held pointers, so a model that had swapped in new ZAN or global objects
    // would still show "a" and "on" here.
    QCOMPARE(heldZan->domain, opt("b"));
    QCOMPARE(heldGlobal->status, opt("off"));
}

void TestNetworkModel::mergeReplacesInviteList_data()
{
    QTest::addColumn<QString>("change");
    QTest::addColumn<int>("invites"); // -1: no list

    // A change without invites removes the list, unlike the zans and peers sets, which stay when
    // they are not sent.
    QTest::newRow("no invites drops the list") << "{}" << -1;
    QTest::newRow("empty list") << R"({"invites":[]})" << 0;
    QTest::newRow("one invite") << R"({"invites":[{"status":"fail"}]})" << 1;
    // Of the three elements, 1 and "x" are dropped and the object stays.
    QTest::newRow("elements that are not objects are skipped") << R"({"invites":[1,{"status":"fail"},"x"]})" << 1;
}

void TestNetworkModel::mergeReplacesInviteList()
{
    QFETCH(QString, change);
    QFETCH(int, invites);
    NetworkModel model(m_log->logger.get());
    // Two invites are kept beforehand, so a merge that appended would show 3 in the row that
    // expects 1.
    model.merge(*modelFrom("{'invites':[{'status':'pending'},{'status':'pending'}]}"));
    model.merge(*NetworkModel::fromJson(parsedJsonObject(change), m_log->logger.get()));
    // Uses -1 for an absent list, so that it cannot be mistaken for an empty one, which gives 0.
    QCOMPARE(model.invites ? int(model.invites->size()) : -1, invites);
}

void TestNetworkModel::mergeTellsWhetherTheInvitesChanged_data()
{
    QTest::addColumn<QString>("kept");
    QTest::addColumn<QString>("change");
    QTest::addColumn<bool>("changed");
    const QString two = QStringLiteral(R"({"invites":[{"status":"pending","id":"i1"},{"status":"fail"}]})");
    QTest::newRow("none before, none now") << "{}"
                                           << "{}" << false;
    QTest::newRow("the same list again") << two << two << false;
    QTest::newRow("the list goes") << two << "{}" << true;
    // Absent and empty are two states, and going from one to the other is reported although there
    // is no invite in either.
    QTest::newRow("an empty list in place of none") << "{}"
                                                    << R"({"invites":[]})" << true;
    QTest::newRow("one invite fewer") << two << R"({"invites":[{"status":"pending","id":"i1"}]})" << true;
    QTest::newRow("an invite's status") << two << R"({"invites":[{"status":"fail","id":"i1"},{"status":"fail"}]})"
                                        << true;
    // The comparison covers the invites' whole content: status and count are the same, and the
    // added errorCode alone makes a change.
    QTest::newRow("an invite gains a field")
        << two << R"({"invites":[{"status":"pending","id":"i1"},{"status":"fail","errorCode":"6"}]})" << true;
}

void TestNetworkModel::mergeTellsWhetherTheInvitesChanged()
{
    QFETCH(QString, kept);
    QFETCH(QString, change);
    QFETCH(bool, changed);
    NetworkModel model(m_log->logger.get());
    model.merge(*NetworkModel::fromJson(parsedJsonObject(kept), m_log->logger.get()));
    const ModelChanges changes = model.merge(*NetworkModel::fromJson(parsedJsonObject(change), m_log->logger.get()));
    QCOMPARE(changes.invites, changed);
    // Invites are reported through their own flag. Even losing both of them does not count as
    // adding or removing records.
    QVERIFY(!changes.addsOrRemoves());
}

// The second merge mixes sound and wrong values at three levels: fields inside a record, entries
// of a record set, and a top-level key. Each sound value has to arrive despite its neighbours.
void TestNetworkModel::malformedChangeStillMergesTheRest()
{
    QStringList diagnostics;
    // Takes the place of the silent handler from init(), so the lines can be counted; cleanup()
    // resets it.
    MappedObject::setDiagnosticHandler([&](const QString &line) { diagnostics << line; });
    NetworkModel model(m_log->logger.get());
    model.merge(*modelFrom("{'global':{'status':'on','machineName':'m'},'zans':{'z1':{'peers':['p1']}},"
                           "'peers':{'p1':{'name':'n'}}}"));
    model.merge(*modelFrom("{'global':{'status':7,'machineName':'m2','brokers':'b'},"
                           "'zans':{'z0':[],'z1':{'peers':['p1'],'domain':5,'name':'zn'}},"
                           "'peers':{'p1':{'name':['x'],'status':'connected'},'p2':17},"
                           "'invites':{'status':'fail'}}"));
    // The number 7 is no status text, so the field counts as not received and the kept "on" stays,
    // while machineName from the same object is taken.
    QCOMPARE(model.global->status, opt("on"));
    QCOMPARE(model.global->machineName, opt("m2"));
    QCOMPARE(keysOf(model.zans), list({"z1"}));
    QCOMPARE(model.zans.value(QStringLiteral("z1"))->name, opt("zn"));
    // z1 had no domain before, so refusing the number 5 leaves it absent, not empty.
    QVERIFY(!model.zans.value(QStringLiteral("z1"))->domain);
    QCOMPARE(keysOf(model.peers), list({"p1"}));
    QCOMPARE(model.peers.value(QStringLiteral("p1"))->name, opt("n"));
    QCOMPARE(model.peers.value(QStringLiteral("p1"))->status, opt("connected"));
    // An object where a list belongs gives no invites at all; its status is not read as a single
    // invite.
    QVERIFY(!model.invites);
    // Each value of the wrong kind is reported.
    QCOMPARE(m_log->entriesStartingWith(QStringLiteral("NetworkModel:: skipped")).size(), 2);
    // The change holds seven wrong values. The entries z0 and p2 make the two skipped lines above;
    // status, brokers, domain, name and invites make these five.
    QCOMPARE(diagnostics.size(), 5);
    // Of the seven, only invites is also announced on standard output, with the same words as an
    // unknown key.
    QCOMPARE(m_logs->standardOutput,
             QStringList{QStringLiteral("\n⚠️ --> NetworkModel:: Couldn't set value for key \"invites\"\n")});
}

void TestNetworkModel::idListFormat_data()
{
    QTest::addColumn<QStringList>("ids");
    QTest::addColumn<QString>("text");
    QTest::newRow("none") << QStringList() << "[]";
    QTest::newRow("one") << list({"a"}) << R"(["a"])";
    // The formatter neither sorts nor merges ids. The "missing" lines rely on that, for instance
    // ["z1", "z1"] for a ZAN collected twice.
    QTest::newRow("duplicates kept") << list({"a", "b", "a"}) << R"(["a", "b", "a"])";
}

void TestNetworkModel::idListFormat()
{
    QFETCH(QStringList, ids);
    QTEST(NetworkModel::formatIdList(ids), "text");
}

// Needs no display, since it creates a QCoreApplication. The moc include below is required because
// the class with Q_OBJECT is defined in a source file, not a header.
QTEST_GUILESS_MAIN(TestNetworkModel)
#include "test_network_model.moc"

// The data manager's queries: Home's ZAN list with its marker rows, a ZAN's
// peer rows, the look-ups, the text order (also under Chinese) and the two
// dumps.

#include "ModelTestSupport.h"

#include "platform/MainQueue.h"
#include "platform/SystemLocale.h"
#include "platform/SystemLog.h"
#include "core/PeerDataManager.h"
#include "core/texts/Locale.h"

#include <QJsonArray>
#include <QTest>

using TestSupport::DataManagerFixture;
using TestSupport::json;
using TestSupport::list;
using TestSupport::LoggedContext;
using TestSupport::opt;
using TestSupport::ScopedLocale;

namespace {

// A model change with one connected ZAN per domain ("-" for none), ids
// z0, z1, ... in the order given.
QJsonObject zansWithDomains(const QStringList &domains)
{
    QJsonObject zans;
    for (qsizetype i = 0; i < domains.size(); ++i) {
        QJsonObject zan{{QStringLiteral("status"), QStringLiteral("connected")}};
        // A "-" leaves the key out, so the domain is absent. An empty string is still inserted as
        // a real domain; the sort tests rely on that difference.
        if (domains[i] != QLatin1String("-"))
            zan.insert(QStringLiteral("domain"), domains[i]);
        zans.insert(QStringLiteral("z%1").arg(i), zan);
    }
    return QJsonObject{{QStringLiteral("zans"), zans}};
}

// A missing id shows as "?", so a record without one still takes its place in a compared list and
// cannot shorten it unnoticed.
QStringList idsOf(const QList<std::shared_ptr<ZAN>> &zans)
{
    QStringList ids;
    for (const auto &zan : zans)
        ids << zan->id.value_or(QStringLiteral("?"));
    return ids;
}

// Turns an absent domain back into "-", the mark zansWithDomains() accepts, so input and expected
// lists share one notation.
QStringList domainsOf(const QList<std::shared_ptr<ZAN>> &zans)
{
    QStringList domains;
    for (const auto &zan : zans)
        domains << zan->domain.value_or(QStringLiteral("-"));
    return domains;
}

// Callers that pass the result of getZanPeers() cut off the first entry with mid(1), because row 0
// there is the own device.
QStringList namesOf(const QList<std::shared_ptr<Peer>> &peers)
{
    QStringList names;
    for (const auto &peer : peers)
        names << peer->name.value_or(QStringLiteral("-"));
    return names;
}

} // namespace

class TestModelQueries : public QObject
{
    Q_OBJECT
private slots:
    void init();
    void cleanup();

    // ZAN list
    void markerRowsComeFirst();
    void emptyModelWithJoinGivesTheJoinRow();
    void zanSelection_data();
    void zanSelection();
    void zansAreTheKeptRecords();
    void brokerErrorOrder_data();
    void brokerErrorOrder();

    // Order
    void sortOrder_data();
    void sortOrder();
    void isChinaReadsTheLanguageCode_data();
    void isChinaReadsTheLanguageCode();
    void codePointOrder_data();
    void codePointOrder();

    // Peers of a ZAN and look-ups
    void zanPeers_data();
    void zanPeers();
    void unknownZanGivesOwnRowWithDottedId();
    void peerLookups();

    // Dumps
    void modelDumpIsTheDescription();
    void statusDumpText();

private:
    // Owns all that the raw pointers below refer to. They are borrowed from it and may be used
    // just between init() and cleanup().
    std::unique_ptr<DataManagerFixture> m_fixture;
    LoggedContext *m_log = nullptr;
    ScopedManualMainQueue *m_queue = nullptr;
    PeerDataManager *m_manager = nullptr;
    QStringList *m_systemLog = nullptr;
};

// Qt Test calls this before each test function and again before each data row, so no row sees the
// model, log or locale-independent state of the row before.
void TestModelQueries::init()
{
    m_fixture = std::make_unique<DataManagerFixture>();
    m_log = &m_fixture->log;
    m_queue = &m_fixture->queue;
    m_manager = m_fixture->manager.get();
    m_systemLog = &m_fixture->systemLog;
}

// Destroys the manager together with its log and queue. The borrowed pointers keep their old
// values until the next init() sets them again.
void TestModelQueries::cleanup()
{
    m_fixture.reset();
}

// --- ZAN list --------------------------------------------------------------------

void TestModelQueries::markerRowsComeFirst()
{
    // Four brokers, two error rows: b1 has code 4 and b4 code 7, while code "0" (b2) and a missing
    // code (b3) count as no error. The domains run against the ids, so z2 (domain a) must come
    // before z1 (domain b).
    m_manager->clientModelChange(json(
        "{'brokers':{'b1':{'id':'B1','name':'Broker One','errorCode':'4','errorMessage':'no answer'},"
        "'b2':{'errorCode':'0'},'b3':{},'b4':{'errorCode':'7'}},"
        "'zans':{'z1':{'id':'z1','status':'connected','domain':'b'},'z2':{'id':'z2','status':'pending','domain':'a'}},"
        "'invites':[{'status':'fail'}]}"));
    // The join row comes from this notification and not from the model change, so it has to be
    // posted before the list is asked for.
    NotificationCenter::defaultCenter().post(QStringLiteral("clientjoining"));

    const auto rows = m_manager->getZANs(true);
    // The sequence is broker errors, the join row, the failed invite, then the real ZANs in domain
    // order.
    QCOMPARE(idsOf(rows), list({"__ZANCONNECT_BROKER_ERROR__", "__ZANCONNECT_BROKER_ERROR__",
                                "__ZANCONNECT_DUMMYJOIN__", "__ZANCONNECT_DUMMYINVITE_ERROR__", "z2", "z1"}));
    QVERIFY(m_systemLog->contains(QStringLiteral("getAllZans:: Append join zan")));
    // Picks b1's row by its error code, so the checks below do not depend on which of the two
    // broker rows is first.
    const auto brokerRow = rows[0]->errorCode == QLatin1String("4") ? rows[0] : rows[1];
    // A broker row reuses the ZAN fields: the broker's name is stored as the domain and its id as
    // the name. brokerErrorOrder() reads the rows the same way.
    QCOMPARE(brokerRow->domain, opt("Broker One"));
    QCOMPARE(brokerRow->name, opt("B1"));
    QCOMPARE(brokerRow->errorMessage, opt("no answer"));
    QVERIFY(!brokerRow->status);
    QVERIFY(!brokerRow->peers);
    // The marker rows never enter the model.
    QVERIFY(!m_manager->doesZANexist(QStringLiteral("__ZANCONNECT_DUMMYJOIN__")));
    // With false the markers are left out, although the broker errors, the joining state and the
    // failed invite are all still in force.
    QCOMPARE(idsOf(m_manager->getZANs(false)), list({"z2", "z1"}));
}

void TestModelQueries::emptyModelWithJoinGivesTheJoinRow()
{
    // No model change has been sent here, so the join row must not depend on there being a ZAN.
    NotificationCenter::defaultCenter().post(QStringLiteral("clientjoining"));
    QCOMPARE(idsOf(m_manager->getZANs(true)), list({"__ZANCONNECT_DUMMYJOIN__"}));
    QVERIFY(m_manager->getZANs(false).isEmpty());
}

// A ZAN is listed if its status is connected or pending, or if waitingApproval is "true". The
// debug switch lists it whatever its status. "listed" is the number of rows expected for the
// single ZAN z1.
void TestModelQueries::zanSelection_data()
{
    QTest::addColumn<QString>("zan");
    QTest::addColumn<bool>("debug");
    QTest::addColumn<int>("listed");

    QTest::newRow("connected") << R"({"status":"connected"})" << false << 1;
    QTest::newRow("pending") << R"({"status":"pending"})" << false << 1;
    // This ZAN meets two of the conditions at once and must still give one row, not two.
    QTest::newRow("pending and waiting listed once")
        << R"({"status":"pending","waitingApproval":"true"})" << false << 1;
    QTest::newRow("failed but waiting") << R"({"status":"fail","waitingApproval":"true"})" << false << 1;
    QTest::newRow("failed") << R"({"status":"fail","waitingApproval":"false"})" << false << 0;
    QTest::newRow("no status") << "{}" << false << 0;
    QTest::newRow("failed, debug switch on") << R"({"status":"fail"})" << true << 1;
    QTest::newRow("no status, debug switch on") << "{}" << true << 1;
}

void TestModelQueries::zanSelection()
{
    QFETCH(QString, zan);
    QFETCH(bool, debug);
    m_manager->clientModelChange(
        QJsonObject{{QStringLiteral("zans"), QJsonObject{{QStringLiteral("z1"), parsedJsonObject(zan)}}}});
    // Set after the model change: the switch takes effect when the list is asked for, without a
    // new change from the agent.
    m_log->debug = debug;
    QTEST(int(m_manager->getZANs(false).size()), "listed");
    // The count is the same with marker rows allowed, because this model has no broker error, no
    // invite and no join under way.
    QTEST(int(m_manager->getZANs(true).size()), "listed");
}

void TestModelQueries::zansAreTheKeptRecords()
{
    m_manager->clientModelChange(json("{'zans':{'z1':{'status':'connected','name':'old'}}}"));
    // Kept across the next change on purpose. The update has to write into this same object and
    // not replace it, or code holding a ZAN would go on showing old values.
    const auto held = m_manager->getZANs(false).first();
    // A partial change: the status is not sent again, yet z1 stays connected and therefore listed,
    // as the last comparison needs.
    m_manager->clientModelChange(json("{'zans':{'z1':{'name':'new'}}}"));
    QCOMPARE(held->name, opt("new"));
    // Compares shared pointers, so this is a test of identity and not of equal contents.
    QCOMPARE(m_manager->getZANs(false).first(), held);
}

// --- Order -----------------------------------------------------------------------

void TestModelQueries::brokerErrorOrder_data()
{
    // Brokers in error as "key id name" ("-": no name); the rows as "name/id".
    QTest::addColumn<QStringList>("brokers");
    QTest::addColumn<QStringList>("expected");
    // The keys k1 to k8 follow neither the names nor the expected rows, so a list left in key
    // order fails: it would begin with Zurich.
    QTest::newRow("by name, not by key") << list({"k1 b1 Zurich", "k2 b2 Oslo", "k3 b3 Lima", "k4 b4 Frankfurt",
                                                  "k5 b5 Cairo", "k6 b6 Accra", "k7 b7 Madrid", "k8 b8 Bern"})
                                         << list({"Accra/b6", "Bern/b8", "Cairo/b5", "Frankfurt/b4", "Lima/b3",
                                                  "Madrid/b7", "Oslo/b2", "Zurich/b1"});
    // With equal names the id decides. In key order the first row would be id-f; the expected one
    // is id-a, from key c.
    QTest::newRow("one name, by id") << list(
        {"a id-f Main", "b id-c Main", "c id-a Main", "d id-e Main", "e id-b Main",
         "f id-d Main"}) << list({"Main/id-a", "Main/id-b", "Main/id-c", "Main/id-d", "Main/id-e", "Main/id-f"});
    // Named brokers come first, sorted by name (Edge, Relay). Those without a name follow, sorted
    // among themselves by id: x0, x1, x3, x5.
    QTest::newRow("without a name last, by id")
        << list({"a x3 -", "b x1 -", "c x2 Relay", "d x0 -", "e x4 Edge", "f x5 -"})
        << list({"Edge/x4", "Relay/x2", "-/x0", "-/x1", "-/x3", "-/x5"});
}

void TestModelQueries::brokerErrorOrder()
{
    QFETCH(QStringList, brokers);
    QFETCH(QStringList, expected);
    QJsonObject records;
    for (const QString &broker : brokers) {
        // The three parts are key, id and name, so none of them may contain a space.
        const QStringList parts = broker.split(u' ');
        QJsonObject record{{QStringLiteral("id"), parts[1]}, {QStringLiteral("errorCode"), QStringLiteral("9")}};
        if (parts[2] != QLatin1String("-"))
            record.insert(QStringLiteral("name"), parts[2]);
        records.insert(parts[0], record);
    }
    m_manager->clientModelChange(QJsonObject{{QStringLiteral("brokers"), records}});
    QStringList shown;
    // The model holds no ZANs, so these are broker rows alone. For "k6 b6 Accra" the domain is
    // Accra and the name b6, which gives "Accra/b6".
    for (const auto &row : m_manager->getZANs(true))
        shown << row->domain.value_or(QStringLiteral("-")) + u'/' + row->name.value_or(QStringLiteral("?"));
    QCOMPARE(shown, expected);
}

// sortOrder() uses each row twice, once as ZAN domains and once as peer names, so the expected
// list has to hold for both.
void TestModelQueries::sortOrder_data()
{
    QTest::addColumn<QStringList>("domains");
    QTest::addColumn<bool>("chinese");
    QTest::addColumn<QStringList>("expected");

    // Capitals have lower code points than small letters, so "Beta" comes before "alpha". An order
    // that ignores case would pair the two alphas.
    QTest::newRow("upper case first") << list({"beta", "Alpha", "alpha", "Beta"}) << false
                                      << list({"Alpha", "Beta", "alpha", "beta"});
    // The empty string is a value and sorts before everything else, unlike an absent domain, which
    // the next row puts last.
    QTest::newRow("prefix first") << list({"ab", "a", "abc", ""}) << false << list({"", "a", "ab", "abc"});
    QTest::newRow("without a domain last") << list({"-", "b", "-", "a"}) << false << list({"a", "b", "-", "-"});
    // UTF-16 stores a character above U+FFFF as two surrogates, from the range D800 to DFFF.
    // Compared unit by unit it would land before a U+FFxx character; compared by code point it
    // comes after.
    QTest::newRow("code points, not UTF-16 units")
        << list({"\xF0\x9F\x98\x80", "\xEF\xBC\xA1", "z"}) << false << list({"z", "\xEF\xBC\xA1", "\xF0\x9F\x98\x80"});
    // "A" + combining ring is canonically the letter U+00C5, after "B".
    QTest::newRow("canonical form") << list({"A\xCC\x8A", "B", "A"}) << false << list({"A", "B", "A\xCC\x8A"});
    // Under an English locale the Chinese names are compared by code point, which puts them behind
    // the Latin letters and 上 before 北.
    QTest::newRow("Chinese after Latin without the transform")
        << list({"zeta", "北京", "alpha", "上海"}) << false << list({"alpha", "zeta", "上海", "北京"});
    // Under a Chinese locale the names sort by their Latin reading: bei comes before shang, and
    // both fall between alpha and zeta.
    QTest::newRow("Chinese by its transliteration")
        << list({"zeta", "北京", "alpha", "上海"}) << true << list({"alpha", "北京", "上海", "zeta"});
    // The Chinese order must not bring in case folding: "B" still comes before "a".
    QTest::newRow("Latin still ordinal under Chinese") << list({"b", "B", "a"}) << true << list({"B", "a", "b"});
}

void TestModelQueries::sortOrder()
{
    QFETCH(QStringList, domains);
    QFETCH(bool, chinese);
    QFETCH(QStringList, expected);
    // Has to live to the end of the function, since the ZAN half and the peer half are both
    // expected in the order of this locale.
    const ScopedLocale locale(chinese ? QLocale(QLocale::Chinese, QLocale::China)
                                      : QLocale(QLocale::English, QLocale::UnitedStates));
    m_manager->clientModelChange(zansWithDomains(domains));
    QCOMPARE(domainsOf(m_manager->getZANs(false)), expected);

    // The same order for a ZAN's peers, by name.
    QJsonObject peers;
    QJsonArray ids;
    for (qsizetype i = 0; i < domains.size(); ++i) {
        // The peers must be connected, because getZanPeers() leaves the others out while the debug
        // switch is off.
        QJsonObject peer{{QStringLiteral("status"), QStringLiteral("connected")}};
        if (domains[i] != QLatin1String("-"))
            peer.insert(QStringLiteral("name"), domains[i]);
        peers.insert(QStringLiteral("p%1").arg(i), peer);
        ids.append(QStringLiteral("p%1").arg(i));
    }
    // Adds zp beside the ZANs of the first half. It has no status, which does not matter here: its
    // peers are asked for by id and not through the ZAN list.
    m_manager->clientModelChange(
        QJsonObject{{QStringLiteral("zans"),
                     QJsonObject{{QStringLiteral("zp"), QJsonObject{{QStringLiteral("peers"), ids}}}}},
                    {QStringLiteral("peers"), peers}});
    const QStringList names = namesOf(m_manager->getZanPeers(QStringLiteral("zp")));
    // Row 0 is the own device and takes no part in the sorting, so it is cut off before the
    // comparison.
    QCOMPARE(names.mid(1), expected);
}

// The language alone decides: Chinese counts with the region China, Taiwan or Hong Kong and with
// an explicit script, while Japanese, English and the C locale do not.
void TestModelQueries::isChinaReadsTheLanguageCode_data()
{
    QTest::addColumn<QLocale>("locale");
    QTest::addColumn<bool>("china");
    QTest::newRow("zh_CN") << QLocale(QLocale::Chinese, QLocale::China) << true;
    QTest::newRow("zh_TW") << QLocale(QLocale::Chinese, QLocale::Taiwan) << true;
    QTest::newRow("zh_Hant_HK") << QLocale(QStringLiteral("zh_Hant_HK")) << true;
    QTest::newRow("en") << QLocale(QLocale::English) << false;
    QTest::newRow("ja") << QLocale(QLocale::Japanese) << false;
    QTest::newRow("C") << QLocale::c() << false;
}

void TestModelQueries::isChinaReadsTheLanguageCode()
{
    QFETCH(QLocale, locale);
    // First the locale handed in as an argument, then, below, the call without one, which has to
    // pick up the locale that ScopedLocale has set.
    QTEST(isChina(locale), "china");
    const ScopedLocale scoped(locale);
    QTEST(isChina(), "china");
}

// "order" is the exact result, -1, 0 or 1, and not merely its sign.
void TestModelQueries::codePointOrder_data()
{
    QTest::addColumn<QString>("a");
    QTest::addColumn<QString>("b");
    QTest::addColumn<int>("order");
    QTest::newRow("equal") << "abc"
                           << "abc" << 0;
    QTest::newRow("case") << "B"
                          << "a" << -1;
    QTest::newRow("shorter first") << "ab"
                                   << "abc" << -1;
    QTest::newRow("supplementary after U+FFxx") << "\xF0\x9F\x98\x80"
                                                << "\xEF\xBC\xA1" << 1;
    // U+E000 is the first code point after the surrogate range, so this is the lowest character
    // that a comparison by UTF-16 units would put on the wrong side.
    QTest::newRow("supplementary after U+E000") << "\xF0\x90\x80\x80"
                                                << "\xEE\x80\x80" << 1;
    // The opposite border: a character below the surrogate range sorts first by units and by code
    // points alike, so the special treatment of surrogates must not move it.
    QTest::newRow("below surrogates") << "\xED\x9F\xBF"
                                      << "\xF0\x90\x80\x80" << -1;
}

void TestModelQueries::codePointOrder()
{
    QFETCH(QString, a);
    QFETCH(QString, b);
    QFETCH(int, order);
    QCOMPARE(compareCodePoints(a, b), order);
    // Swapping the arguments must flip the sign; for equal texts both calls give 0.
    QCOMPARE(compareCodePoints(b, a), -order);
}

// --- Peers of a ZAN and look-ups -------------------------------------------------

void TestModelQueries::zanPeers_data()
{
    QTest::addColumn<QString>("zanPeers"); // the ZAN's peer list as JSON, "" for none
    QTest::addColumn<bool>("debug");
    QTest::addColumn<QStringList>("names"); // after the own-device row

    // p2 (off) and p4 (pending) drop out. The rest is sorted by name: Ann is p3 and Cid is p1, so
    // the order of the id list does not survive.
    QTest::newRow("connected only, sorted") << R"(["p1","p2","p3","p4"])" << false << list({"Ann", "Cid"});
    QTest::newRow("ids without a peer are skipped") << R"(["p1","ghost","p3"])" << false << list({"Ann", "Cid"});
    QTest::newRow("no connected peer") << R"(["p2","ghost"])" << false << QStringList();
    QTest::newRow("no peer list") << "" << false << QStringList();
    // The switch lets in p2 and p4 whatever their status, with the nameless p4 last as "-". The id
    // "ghost" still gives no row, since there is no record to show.
    QTest::newRow("debug switch: every known peer")
        << R"(["p1","p2","p3","p4","ghost"])" << true << list({"Ann", "Bob", "Cid", "-"});
}

void TestModelQueries::zanPeers()
{
    QFETCH(QString, zanPeers);
    QFETCH(bool, debug);
    QFETCH(QStringList, names);
    QJsonObject zan{{QStringLiteral("ip"), QStringLiteral("10.1.0.2")}};
    // An empty text leaves the key out, which tests a ZAN without a peer list and not one with an
    // empty list.
    if (!zanPeers.isEmpty())
        zan.insert(QStringLiteral("peers"), QJsonDocument::fromJson(zanPeers.toUtf8()).array());
    QJsonObject change = json(
        "{'global':{'machineName':'my-mac'},"
        "'peers':{'p1':{'id':'p1','name':'Cid','status':'connected'},"
        "'p2':{'id':'p2','name':'Bob','status':'off'},"
        "'p3':{'id':'p3','name':'Ann','status':'connected'},'p4':{'id':'p4','status':'pending'}}}");
    change.insert(QStringLiteral("zans"), QJsonObject{{QStringLiteral("z1"), zan}});
    m_manager->clientModelChange(change);
    m_log->debug = debug;

    const auto rows = m_manager->getZanPeers(QStringLiteral("z1"));
    QVERIFY(!rows.isEmpty());
    // The own-device row is put together from two places: the name is the global machineName and
    // the address is the ZAN's own ip.
    QCOMPARE(rows[0]->name, opt("my-mac"));
    QCOMPARE(rows[0]->ip, opt("10.1.0.2"));
    // Without id and status the row cannot be taken for a peer of the model.
    QVERIFY(!rows[0]->id);
    QVERIFY(!rows[0]->status);
    QCOMPARE(namesOf(rows).mid(1), names);
    // The other rows are the model's own records, compared by pointer. The loop starts at 1
    // because row 0 has no id to look up.
    for (qsizetype i = 1; i < rows.size(); ++i)
        QCOMPARE(rows[i], m_manager->getPeerWithID(rows[i]->id.value_or(QString())));
}

void TestModelQueries::unknownZanGivesOwnRowWithDottedId()
{
    m_manager->clientModelChange(json("{'global':{'machineName':'my-mac'}}"));
    const auto rows = m_manager->getZanPeers(QStringLiteral("10-2-0-7"));
    QCOMPARE(rows.size(), 1);
    // For a ZAN the model does not know, the address is made from the id by turning dashes into
    // dots: 10-2-0-7 becomes 10.2.0.7.
    QCOMPARE(rows[0]->ip, opt("10.2.0.7"));
    QCOMPARE(rows[0]->name, opt("my-mac"));
    // Asking for the peers must not create the ZAN as a side effect.
    QVERIFY(!m_manager->doesZANexist(QStringLiteral("10-2-0-7")));
}

void TestModelQueries::peerLookups()
{
    m_manager->clientModelChange(json("{'zans':{'z1':{'peers':['p1','p2']}},"
                                      "'peers':{'p1':{'ip':'10.0.0.1'},'p2':{'name':'no address'}}}"));
    QVERIFY(m_manager->doesZANexist(QStringLiteral("z1")));
    QCOMPARE(m_manager->getPeerWithAddress(QStringLiteral("10.0.0.1")), m_manager->getPeerWithID(QStringLiteral("p1")));
    // Needed beside the comparison above, which would also hold if both look-ups returned null.
    QVERIFY(m_manager->getPeerWithID(QStringLiteral("p1")));
    QVERIFY(!m_manager->getPeerWithAddress(QStringLiteral("10.0.0.9")));
    // p2 has no address, and a null address must not match it.
    QVERIFY(!m_manager->getPeerWithAddress(QString()));
    QVERIFY(!m_manager->getPeerWithID(QStringLiteral("p9")));

    // A device that left its only ZAN is not found by its address any more.
    m_manager->clientModelChange(json("{'zans':{'z1':{'peers':['p2']}}}"));
    QVERIFY(!m_manager->getPeerWithAddress(QStringLiteral("10.0.0.1")));
    // The record itself is gone, though the change named no peers: dropping p1 from z1's list was
    // enough. p2 is still listed there.
    QVERIFY(!m_manager->getPeerWithID(QStringLiteral("p1")));
}

// --- Dumps -----------------------------------------------------------------------

void TestModelQueries::modelDumpIsTheDescription()
{
    m_manager->clientModelChange(json("{'global':{'status':'on'},'zans':{'z1':{'domain':'d'}}}"));
    // Removes what the model change may have logged, so that the dump is the one entry left to
    // count.
    m_log->clear();
    m_manager->logPrintModel();
    const QStringList entries = m_log->entries();
    QCOMPARE(entries.size(), 1);
    // The empty "peers" object is part of the dump although it was never sent. QJsonObject keeps
    // its keys sorted, so the order in which this literal names them has no effect on the text.
    const QString expected =
        QStringLiteral("\n--- Model ----\nNetworkModel = ")
        + QString::fromUtf8(QJsonDocument(json("{'global':{'status':'on'},'zans':{'z1':{'domain':'d'}},'peers':{}}"))
                                .toJson(QJsonDocument::Compact))
        + QStringLiteral("\n----------------");
    QCOMPARE(entries[0], expected);
}

void TestModelQueries::statusDumpText()
{
    // Each gap in this model shows up in the dump: z2 has no domain, gateway or peers, p2 lacks
    // status, name and addresses, and the id "gone" has no record. z3 has failed and must not
    // appear.
    m_manager->clientModelChange(
        json("{'brokers':{'b1':{'status':'up','endpoint':'broker.example:443','name':'Main','brokerStatus':'ok'}},"
             "'zans':{'z1':{'status':'connected','domain':'alpha','gateway':'10.0.0.1','peers':['p1','p2','gone']},"
             "'z2':{'status':'pending'},"
             "'z3':{'status':'fail','domain':'hidden'}},"
             "'peers':{'p1':{'status':'connected','connection_type':'Direct','name':'Ann','ip':'10.0.0.5',"
             "'publicAddress':'1.2.3.4'},'p2':{'connection_type':'Relay'}}}"));
    m_log->clear();
    m_manager->logPrintStatus();
    // "3 peers" counts the ids in the list, including "gone". Unlike getZanPeers(), the dump
    // prints p2 without a connected status and gives the missing record a line of its own. The
    // placeholder depends on the field: "null" for a name, "?.?.?" for an ip, "nil" for a public
    // address. The blank after "0 peers" belongs to the text.
    const QString expected = QStringLiteral("\n--- Status ----\n\n"
                                            "- BROKERS (1)\n"
                                            "  up : broker.example:443 Main : ok\n"
                                            "\n"
                                            "- ZANS (2)\n"
                                            "  connected : alpha 10.0.0.1 - 3 peers\n"
                                            "    > connected (D) : Ann (10.0.0.5) : Direct (1.2.3.4)\n"
                                            "    > null (?) : null (?.?.?) : Relay (nil)\n"
                                            "    > NO PEER with ID gone\n"
                                            "\n"
                                            "  pending : ? null - 0 peers \n"
                                            "\n"
                                            "\n----------------");
    // The whole dump is one log entry, line breaks included.
    QCOMPARE(m_log->entries(), QStringList{expected});

    // Absent broker texts.
    const auto fresh = m_log->makeDataManager();
    // A second manager with a model of its own, so the count is 1 and b1 from above does not
    // appear. It writes to the same log, which is why that is cleared again.
    fresh->clientModelChange(json("{'brokers':{'b':{}}}"));
    m_log->clear();
    fresh->logPrintStatus();
    QVERIFY(m_log->entries().first().contains(QStringLiteral("- BROKERS (1)\n  nil : nil null : nil\n\n- ZANS (0)\n")));
}

QTEST_GUILESS_MAIN(TestModelQueries)
#include "test_model_queries.moc"

// The service and transfer records: the service model's merge, the peer
// info's operating-system texts, the per-peer status hooks, the transfer
// sizes and remaining times, completion stamps and the transfer record's
// JSON text.

#include "LogCapture.h"
#include "TestJson.h"

#include "platform/MainQueue.h"
#include "platform/SystemLog.h"
#include "model/ServiceRecords.h"
#include "model/TransferRecords.h"

#include <QTest>

// Most tests map a JSON text onto a record and compare what its methods or fields give. Tables
// hold the boundary cases: Qt Test calls the _data slot first and then the plain one once per row,
// with init() and cleanup() around each. Text printed by the records is caught by m_logs, and the
// test of completion stamps replaces the clock as well.
class TestServiceRecords : public QObject
{
    Q_OBJECT
private slots:
    void init();
    void cleanup();

    void mergeTable_data();
    void mergeTable();
    void mergeLogsMissingPeers();
    void mergeKeepsFirstMyinfo();

    void readsTheWholeModel();
    void badlyShapedModelKeepsWhatIsSound();
    void servicesAsTextClearsThePeerState();
    void reportedTransfersTable_data();
    void reportedTransfersTable();

    void versionTable_data();
    void versionTable();

    void sizeStringBoundaries_data();
    void sizeStringBoundaries();
    void remainingBoundaries_data();
    void remainingBoundaries();
    void runningIsWaitingSendingOrReceiving();

    void completeDateIsStampedOnce_data();
    void completeDateIsStampedOnce();
    void transferFieldsKeep64BitsAndIgnoreUnknownCodes();
    void transferDetailsReadBackFromTheirJson();

private:
    // Created anew for each row. It offers the captured system log and standard output as two
    // separate lists.
    std::unique_ptr<LogCapture> m_logs;
};

namespace {

// Builds a model the way a message from the agent would. The result is shared, so merge() callers
// dereference it.
std::shared_ptr<ServicesModel> model(const char *json)
{
    return MappedObject::make<ServicesModel>(jsonObject(json));
}

// "id:os" for each info entry and "id:ip" for each status entry, sorted, so
// a table row can say what a model holds in one text.
QString contents(const ServicesModel &m)
{
    QStringList items;
    for (auto it = m.info.cbegin(); it != m.info.cend(); ++it)
        items << QStringLiteral("i.") + it.key() + QLatin1Char(':') + it.value()->os.value_or(QStringLiteral("-"));
    for (auto it = m.status.cbegin(); it != m.status.cend(); ++it)
        items << QStringLiteral("s.") + it.key() + QLatin1Char(':') + it.value()->ip.value_or(QStringLiteral("-"));
    // The containers' own order must not show in the text. Sorting also puts the "i." items before
    // the "s." ones.
    items.sort();
    // "none" stands for an absent peer list; a list that is present but empty would give "peers="
    // with nothing after it.
    const QString peers = m.peers ? m.peers->join(QLatin1Char(',')) : QStringLiteral("none");
    return QStringLiteral("peers=") + peers + QLatin1Char(' ') + items.join(QLatin1Char(' '));
}

// The words that remainingString() puts together. "Minute" is used as given in "Less than 1
// Minute" but appears in lower case in "About 1 minute".
const RemainingTimeWords words{QStringLiteral("Less than"), QStringLiteral("About"), QStringLiteral("Seconds"),
                               QStringLiteral("Minute"), QStringLiteral("Minutes")};

} // namespace

// The silent handler suits the tests that feed badly shaped JSON and judge the resulting record,
// not the diagnostics.
void TestServiceRecords::init()
{
    m_logs = std::make_unique<LogCapture>();
    MappedObject::setDiagnosticHandler([](const QString &) {});
}

// The handler is global to the process, so it is put back even when the test before has failed.
void TestServiceRecords::cleanup()
{
    m_logs.reset();
    MappedObject::setDiagnosticHandler(nullptr);
}

void TestServiceRecords::mergeTable_data()
{
    QTest::addColumn<QString>("kept");
    QTest::addColumn<QString>("change");
    QTest::addColumn<QString>("after");
    QTest::addColumn<bool>("active");

    // Both peers have an info and a status entry with different values, so a row's expected text
    // shows which peer's records stayed.
    const char *two = "{'peers':['a','b'],'active':true,"
                      "'info':{'a':{'os':'1'},'b':{'os':'2'}},"
                      "'status':{'a':{'ip':'1.1'},'b':{'ip':'2.2'}}}";
    // An absent list in the change counts as no peers: a and b lose info and status, and active,
    // also absent, becomes false. c comes in because the change has an entry for it.
    QTest::newRow("no peer list in the change: every listed peer goes, the change's own entries come")
        << two << "{'status':{'c':{'ip':'3.3'}}}"
        << "peers=none s.c:3.3" << false;
    // b leaves the list and loses its info and status together. a keeps both although the change
    // carries neither.
    QTest::newRow("a dropped id loses its records, the other keeps them") << two << "{'peers':['a'],'active':true}"
                                                                          << "peers=a i.a:1 s.a:1.1" << true;
    // The new status for a is an empty object and replaces the old one, so the ip 1.1 is gone and
    // shows as "-". Fields are not merged one by one here, and a's info, which was not sent,
    // stays.
    QTest::newRow("a carried peer is replaced whole")
        << two << "{'peers':['a','b'],'status':{'a':{}},'info':{'b':{'os':'0'}}}"
        << "peers=a,b i.a:1 i.b:0 s.a:- s.b:2.2" << false;
    // With no kept list there is nothing to compare against, so no peer counts as dropped and x
    // keeps its info.
    QTest::newRow("kept model without a list takes the change's") << "{'info':{'x':{'os':'3'}}}"
                                                                  << "{'peers':['x','y'],'info':{'y':{'os':'4'}}}"
                                                                  << "peers=x,y i.x:3 i.y:4" << false;
    // The peer list decides what is removed, not what is copied: z is on neither list and its
    // status is still taken.
    QTest::newRow("an entry for an id not listed is still copied") << "{'peers':['a']}"
                                                                   << "{'peers':['a'],'status':{'z':{'ip':'9.9'}}}"
                                                                   << "peers=a s.z:9.9" << false;
}

// Checks the contents and the active flag; the flag follows the change in each row and is false
// where the change leaves it out.
void TestServiceRecords::mergeTable()
{
    QFETCH(QString, kept);
    QFETCH(QString, change);
    QFETCH(QString, after);
    QFETCH(bool, active);

    const auto m = model(kept.toUtf8().constData());
    m->merge(*model(change.toUtf8().constData()));
    QCOMPARE(contents(*m), after);
    QCOMPARE(m->active, active);
}

void TestServiceRecords::mergeLogsMissingPeers()
{
    const auto m = model("{'peers':['a','b','c']}");
    m->merge(*model("{'peers':['b']}"));
    // value(0) gives an empty text when no line was logged, so the check below fails instead of
    // reading past the end.
    const QString line = m_logs->systemLog.filter(QStringLiteral("missing peers: ")).value(0);
    // Both orders are accepted because the order of the dropped ids is not part of the contract.
    QVERIFY(line == QStringLiteral("missing peers: [\"a\", \"c\"]")
            || line == QStringLiteral("missing peers: [\"c\", \"a\"]"));
    QVERIFY(m_logs->standardOutput.value(0).startsWith(QStringLiteral("serviceModel merge change\nServicesModel = {")));

    // Without clearing, the line of the first merge would still be found by the filter.
    m_logs->systemLog.clear();
    // Merging the same list again drops nobody, and the line is still written, with an empty list.
    m->merge(*model("{'peers':['b']}"));
    QCOMPARE(m_logs->systemLog.filter(QStringLiteral("missing peers: ")),
             QStringList{QStringLiteral("missing peers: []")});
}

// Own information is set once: the first os, "1", stays although the change carries "2". Peer
// entries behave the other way and are replaced by the newer ones.
void TestServiceRecords::mergeKeepsFirstMyinfo()
{
    const auto m = model("{'myinfo':{'os':'1'}}");
    m->merge(*model("{'myinfo':{'os':'2'}}"));
    QVERIFY(m->myinfo);
    QCOMPARE(m->myinfo->os, std::optional<QString>(QStringLiteral("1")));
}

void TestServiceRecords::readsTheWholeModel()
{
    // The services of p repeat type "2" and include the unknown "42", and one has details. The
    // per-peer services hold a chat state under "2" and a transfer state under "5".
    const auto m = model("{'peers':['p'],'active':true,'myinfo':{'os':'2','s':[]},"
                         "'info':{'p':{'os':'1','osv':'10.14.2','s':[{'st':'2'},{'st':'10','sd':{'cameras':[]}},"
                         "{'st':'2'},{'st':'42'}]}},"
                         "'status':{'p':{'status':'active','ip':'10.0.0.2','peer_id':'p',"
                         "'services':{'2':{'status':'on_call','user_them':'ann','talking_them':true},"
                         "'5':{'transfers':[]}}}}}");
    QVERIFY(m->active);
    const auto info = m->info.value(QStringLiteral("p"));
    QVERIFY(info);
    // One entry per object sent: the repeated chat service is not folded into one and the unknown
    // type is not dropped.
    QCOMPARE(info->services.size(), 4);
    QCOMPARE(info->services[0]->type, std::optional(ServiceType::Chat));
    QCOMPARE(info->services[1]->type, std::optional(ServiceType::IoTCamera));
    // The pointer-like check comes first, since details are absent for services sent without "sd".
    QVERIFY(info->services[1]->details && info->services[1]->details->contains(QStringLiteral("cameras")));
    QCOMPARE(info->services[2]->type, std::optional(ServiceType::Chat));
    // An unknown code leaves the type empty, so code that switches on the type has to expect no
    // value.
    QCOMPARE(info->services[3]->type, std::nullopt);
    // Reading details also logs them, as compact JSON.
    QVERIFY(m_logs->systemLog.contains(QStringLiteral("sd: {\"cameras\":[]}")));

    const auto status = m->status.value(QStringLiteral("p"));
    QVERIFY(status && status->services);
    QCOMPARE(status->ip, std::optional<QString>(QStringLiteral("10.0.0.2")));
    // The status keeps its services as raw JSON under their type code. The chat record is made
    // from that on demand, so a wrong chat state does not spoil the status.
    const auto chat = MappedObject::make<ChatStatusInfo>(status->services->value(QStringLiteral("2")).toObject());
    QCOMPARE(chat->status, ChatStatus::OnCall);
    QCOMPARE(chat->user_them, QStringLiteral("ann"));
    QVERIFY(chat->talking_them);
    // The flag was not sent, so it takes false.
    QVERIFY(!chat->talking_me);

    // What a model writes, it reads back the same.
    const auto again = MappedObject::make<ServicesModel>(m->toJson());
    // Compares the JSON of the second reading with that of the first, which covers nested records
    // without naming their fields.
    QCOMPARE(again->toJson(), m->toJson());
}

// Reading must not give up at the first wrong value. Each list or object keeps its usable parts,
// and a refused field is left at its default.
void TestServiceRecords::badlyShapedModelKeepsWhatIsSound()
{
    const auto m = model(
        "{'peers':['a',7,null,'b'],'active':'yes',"
        "'info':{'a':{'os':1,'osv':'6.1','s':{'st':'2'}},'b':7,'c':{'s':[1,'x',{'st':5},{'st':'5','sd':'x'}]}},"
        "'status':[1,2]}");
    // The number 7 and the null are left out, and the two texts keep their order.
    QCOMPARE(m->peers, std::optional<QStringList>(QStringList{QStringLiteral("a"), QStringLiteral("b")}));
    // The text 'yes' is not taken for a boolean.
    QVERIFY(!m->active);
    QVERIFY(m->status.isEmpty());
    // b is a number and gets no entry; a and c are objects and stay, whatever is wrong inside
    // them.
    QCOMPARE(m->info.size(), 2);
    // The os code has to be a text. The number 1 is not turned into "1", which would mean a known
    // system.
    QCOMPARE(m->info.value(QStringLiteral("a"))->os, std::nullopt);
    // The services came as a single object instead of a list, so none is read.
    QVERIFY(m->info.value(QStringLiteral("a"))->services.isEmpty());
    const auto c = m->info.value(QStringLiteral("c"));
    // Of four elements, 1 and 'x' are no objects and are dropped. The two objects stay even though
    // one has an unusable type.
    QCOMPARE(c->services.size(), 2);
    // The number 5 gives no type while the text '5' in the next entry gives FileTransfer.
    QCOMPARE(c->services[0]->type, std::nullopt);
    QCOMPARE(c->services[1]->type, std::optional(ServiceType::FileTransfer));
    // Details have to be an object, so the text 'x' leaves them absent without costing the service
    // its type.
    QCOMPARE(c->services[1]->details, std::nullopt);

    const auto chat = MappedObject::make<ChatStatusInfo>(jsonObject("{'status':'dancing','user_me':3}"));
    // An unknown state word maps to None, and a number in place of a name leaves the name empty.
    QCOMPARE(chat->status, ChatStatus::None);
    QCOMPARE(chat->user_me, QString());
}

// The kind of the "services" value carries meaning: an object replaces the state, a text clears
// it, and any other kind, here a number, leaves it untouched. The same record is filled repeatedly
// to see each step act on what the one before left.
void TestServiceRecords::servicesAsTextClearsThePeerState()
{
    auto status = MappedObject::make<PeerServiceStatus>(jsonObject("{'services':{'2':{}}}"));
    QVERIFY(status->services);
    QVERIFY(m_logs->systemLog.contains(QStringLiteral("vs as dictionary {\"2\":{}}")));
    // The word itself does not matter for the state; that a text came is what clears it.
    status->fill(jsonObject("{'services':'gone'}"));
    QVERIFY(!status->services);
    QVERIFY(m_logs->systemLog.contains(QStringLiteral("vs as String gone")));
    status->fill(jsonObject("{'services':{'5':{}}}"));
    status->fill(jsonObject("{'services':12}"));
    // The state under "5" comes from the fill two statements earlier and has to survive the number
    // 12.
    QVERIFY(status->services && status->services->contains(QStringLiteral("5")));
}

void TestServiceRecords::reportedTransfersTable_data()
{
    QTest::addColumn<QString>("entry");
    QTest::addColumn<QString>("read"); // "none", or each report's "file id:file name", and the count left out

    // The rows separate "nothing reported" from "an empty report": without a transfers list the
    // result is "none", while an empty list gives "[] 0 left out". In the mixed row three of eight
    // elements are objects. They keep their order, the repeated id a stays twice, and the missing
    // file id reads as empty text; 1, 'two', null, the list and true make the 5 left out.
    const struct
    {
        const char *name;
        const char *entry;
        const char *read;
    } rows[] = {
        {"no services", "{'ip':'1.1','peer_id':'a'}", "none"},
        {"services as text", "{'services':'off'}", "none"},
        {"no file-transfer state", "{'services':{'2':{'transfers':[{'file_id':'c'}]}}}", "none"},
        {"state a text", "{'services':{'5':'none'}}", "none"},
        {"state a list", "{'services':{'5':[{'file_id':'a'}]}}", "none"},
        {"state without transfers", "{'services':{'5':{}}}", "none"},
        {"transfers an object", "{'services':{'5':{'transfers':{'file_id':'w'}}}}", "none"},
        {"transfers null", "{'services':{'5':{'transfers':null}}}", "none"},
        {"empty list", "{'services':{'5':{'transfers':[]}}}", "[] 0 left out"},
        {"mixed elements, in the agent's order",
         "{'services':{'5':{'transfers':[1,{'file_id':'a','filename':'one'},'two',null,[],"
         "{'filename':'nameless'},{'file_id':'a','filename':'again'},true]}}}",
         "[a:one, :nameless, a:again] 5 left out"},
    };
    // fromUtf8 turns the literals into QStrings, the type declared for both columns and fetched by
    // the test.
    for (const auto &row : rows)
        QTest::newRow(row.name) << QString::fromUtf8(row.entry) << QString::fromUtf8(row.read);
}

void TestServiceRecords::reportedTransfersTable()
{
    QFETCH(QString, entry);
    QFETCH(QString, read);
    const auto status = MappedObject::make<PeerServiceStatus>(jsonObject(entry.toUtf8().constData()));
    const auto transfers = status->reportedTransfers();
    // Stays as it is when reportedTransfers() gives no value, which callers must tell apart from
    // an empty list.
    QString got = QStringLiteral("none");
    if (transfers) {
        QStringList reports;
        for (const auto &report : transfers->reports) {
            // A null pointer ends the row here, before the next line would follow it.
            QVERIFY(report);
            reports << report->file_id + QLatin1Char(':') + report->filename;
        }
        got = QLatin1Char('[') + reports.join(QStringLiteral(", ")) + QStringLiteral("] ")
              + QString::number(transfers->notObjects) + QStringLiteral(" left out");
    }
    QCOMPARE(got, read);
}

void TestServiceRecords::versionTable_data()
{
    QTest::addColumn<QString>("info");
    QTest::addColumn<QString>("number");
    QTest::addColumn<QString>("name");
    QTest::addColumn<QString>("osName");
    QTest::addColumn<QString>("image");

    // The name depends on the first two parts of the version: 6.3 gives "8", and the build number
    // after it plays no part.
    QTest::newRow("Windows 8.1") << "{'os':'0','osv':'6.3.9600'}"
                                 << "6.3.9600"
                                 << "8"
                                 << "Windows"
                                 << "device-icon-windows";
    QTest::newRow("Windows 10") << "{'os':'0','osv':'10.0.17763'}"
                                << "10.0.17763"
                                << "10"
                                << "Windows"
                                << "device-icon-windows";
    QTest::newRow("Windows XP 64") << "{'os':'0','osv':'5.2.3790'}"
                                   << "5.2.3790"
                                   << "XP"
                                   << "Windows"
                                   << "device-icon-windows";
    // Letters are removed and the ends trimmed, but the spaces on both sides of "Build" stay,
    // hence the two in "6.1  7601". The name is still found from 6.1.
    QTest::newRow("Windows 7 with words") << "{'os':'0','osv':'Version 6.1 Build 7601'}"
                                          << "6.1  7601"
                                          << "7"
                                          << "Windows"
                                          << "device-icon-windows";
    // A version outside the known ones gives an empty name, while the system's name and image are
    // still available.
    QTest::newRow("Windows unknown") << "{'os':'0','osv':'4.0'}"
                                     << "4.0"
                                     << ""
                                     << "Windows"
                                     << "device-icon-windows";
    QTest::newRow("Mojave") << "{'os':'1','osv':'10.14.2'}"
                            << "10.14.2"
                            << "Mojave"
                            << "macOS"
                            << "device-icon-mac";
    // The leading v is stripped before the lookup, so 10.13 is recognised.
    QTest::newRow("High Sierra with v") << "{'os':'1','osv':'v10.13.6'}"
                                        << "10.13.6"
                                        << "High Sierra"
                                        << "macOS"
                                        << "device-icon-mac";
    // The system is known and 10.15 has no name in the lookup, so whoever shows the name has to
    // cope with empty text.
    QTest::newRow("Catalina has no name") << "{'os':'1','osv':'10.15.1'}"
                                          << "10.15.1"
                                          << ""
                                          << "macOS"
                                          << "device-icon-mac";
    QTest::newRow("El Capitan with slashes and marks") << "{'os':'1','osv':' 10.11/\u0301 '}"
                                                       << "10.11"
                                                       << "El Capitan"
                                                       << "macOS"
                                                       << "device-icon-mac";
    // Linux versions are not cleaned: letters and the slash stay, and the name is simply "Linux".
    QTest::newRow("Linux as it is") << "{'os':'2','osv':'Debian 12 / 6.1'}"
                                    << "Debian 12 / 6.1"
                                    << "Linux"
                                    << "Linux"
                                    << "device-icon-linux";
    // Systems "3" and "4" have a name but neither a version name nor an image.
    QTest::newRow("iOS") << "{'os':'3','osv':'17.1'}"
                         << "17.1"
                         << ""
                         << "iOS"
                         << "";
    QTest::newRow("Android") << "{'os':'4','osv':'14'}"
                             << "14"
                             << ""
                             << "Android"
                             << "";
    QTest::newRow("unknown system") << "{'os':'9','osv':'10'}"
                                    << "10"
                                    << ""
                                    << ""
                                    << "";
    // Without a version even Linux gets no version name, although its system name and image do not
    // need one.
    QTest::newRow("no version") << "{'os':'2'}"
                                << ""
                                << ""
                                << "Linux"
                                << "device-icon-linux";
    // 10.14 would be "Mojave" under system "1". With no system the number alone is not enough to
    // name it.
    QTest::newRow("no system") << "{'osv':'10.14'}"
                               << "10.14"
                               << ""
                               << ""
                               << "";
}

void TestServiceRecords::versionTable()
{
    QFETCH(QString, info);
    QFETCH(QString, number);
    QFETCH(QString, name);
    QFETCH(QString, osName);
    QFETCH(QString, image);

    const auto record = MappedObject::make<PeerServiceInfo>(jsonObject(info.toUtf8().constData()));
    QCOMPARE(record->versionNumber(), number);
    QCOMPARE(record->versionName(), name);
    QCOMPARE(record->OSName(), osName);
    // The image is optional; an empty text in the table stands for no image.
    QCOMPARE(record->imageForOS().value_or(QString()), image);
}

void TestServiceRecords::sizeStringBoundaries_data()
{
    QTest::addColumn<qint64>("bytes");
    QTest::addColumn<QString>("text");
    // Tells whether hasRealSize() accepts the value. The text is built in either case, so the two
    // are checked side by side.
    QTest::addColumn<bool>("real"); // a size worth showing

    QTest::newRow("0") << qint64(0) << "0\u00A0bytes" << true;
    QTest::newRow("999") << qint64(999) << "999\u00A0bytes" << true;
    // Negative values stay in bytes however large they are: -5000 does not become KB.
    QTest::newRow("negative") << qint64(-5000) << "-5000\u00A0bytes" << false;
    QTest::newRow("-1") << qint64(-1) << "-1\u00A0bytes" << false;
    // The lowest 64-bit value has no positive counterpart, so flipping its sign would overflow.
    // The text has to come out without doing that.
    QTest::newRow("64-bit bottom") << std::numeric_limits<qint64>::min() << "-9223372036854775808\u00A0bytes" << false;
    // Units step by 1000, not 1024, and two decimals appear from KB upwards.
    QTest::newRow("1000") << qint64(1000) << "1.00\u00A0KB" << true;
    // The unit is chosen before rounding: 999,999 is below a million, so it stays in KB, and
    // 999.999 then rounds to 1000.00.
    QTest::newRow("999,999 before rounding") << qint64(999'999) << "1000.00\u00A0KB" << true;
    QTest::newRow("1,000,000") << qint64(1'000'000) << "1.00\u00A0MB" << true;
    QTest::newRow("1,500,000") << qint64(1'500'000) << "1.50\u00A0MB" << true;
    QTest::newRow("999,999,999") << qint64(999'999'999) << "1000.00\u00A0MB" << true;
    QTest::newRow("1e9") << qint64(1'000'000'000) << "1.00\u00A0GB" << true;
    QTest::newRow("2e12") << qint64(2'000'000'000'000) << "2.00\u00A0TB" << true;
    // There is no unit above TB. 10^15 bytes is the largest size that counts as real, the limit
    // included.
    QTest::newRow("1 PB") << qint64(1'000'000'000'000'000) << "1000.00\u00A0TB" << true;
    // One byte more gives the same rounded text but is no longer real, so the text cannot be used
    // to judge a size.
    QTest::newRow("past 1 PB") << qint64(1'000'000'000'000'001) << "1000.00\u00A0TB" << false;
    QTest::newRow("64-bit top") << std::numeric_limits<qint64>::max() << "9223372.04\u00A0TB" << false;
}

void TestServiceRecords::sizeStringBoundaries()
{
    QFETCH(qint64, bytes);
    QFETCH(QString, text);
    QFETCH(bool, real);
    FileTransferStatusInfo info;
    // The argument true selects the total and false the completed size. Their values differ so
    // that a mix-up shows.
    info.size_total = bytes;
    info.size_complete = 1;
    QCOMPARE(info.sizeString(true), text);
    // The unit stays in the plural even for a single byte.
    QCOMPARE(info.sizeString(false), QStringLiteral("1\u00A0bytes"));
    QCOMPARE(info.hasRealSize(true), real);
    QVERIFY(info.hasRealSize(false));
}

// Only the states before a transfer's end count as running, however the
// agent names the end.
void TestServiceRecords::runningIsWaitingSendingOrReceiving()
{
    const QList<FileTransferStatus> running{FileTransferStatus::waiting, FileTransferStatus::sending,
                                            FileTransferStatus::receiving};
    int ended = 0;
    // Walks the table that maps codes to states, so a state added there is checked here without
    // further work and has to be either not running or listed above.
    for (const auto &entry : FileTransferStatusText.cases) {
        const FileTransferStatus status = entry.first;
        FileTransferStatusInfo info;
        info.status = status;
        QCOMPARE(info.isRunning(), running.contains(status));
        // The static form takes a bare status and has to agree with the member one.
        QCOMPARE(FileTransferStatusInfo::isRunning(status), running.contains(status));
        ended += running.contains(status) ? 0 : 1;
    }
    // Guards the loop itself: with an empty or shortened table the comparisons above would pass
    // without having tested the end states.
    QVERIFY(ended >= 4); // complete, rejected, failed, cancelled
}

void TestServiceRecords::remainingBoundaries_data()
{
    QTest::addColumn<qint64>("seconds");
    QTest::addColumn<QString>("text");

    // Values up to and including 5 share one text, and a negative estimate falls in with them
    // instead of showing a minus sign.
    QTest::newRow("negative") << qint64(-3) << "Less than 5 Seconds";
    QTest::newRow("0") << qint64(0) << "Less than 5 Seconds";
    QTest::newRow("5") << qint64(5) << "Less than 5 Seconds";
    // From 6 to 60 seconds the text is the same; at 61 it changes to counted minutes.
    QTest::newRow("6") << qint64(6) << "Less than 1 Minute";
    QTest::newRow("60") << qint64(60) << "Less than 1 Minute";
    // Minutes are rounded to the nearest whole: 61 / 60 is about 1.02 and gives 1, with the
    // singular word.
    QTest::newRow("61") << qint64(61) << "About 1 minute";
    QTest::newRow("89") << qint64(89) << "About 1 minute";
    // A half rounds up: 90 / 60 is 1.5 and gives 2, 149 / 60 is about 2.48 and still gives 2, and
    // 150 / 60 is 2.5 and gives 3.
    QTest::newRow("90 rounds up") << qint64(90) << "About 2 minutes";
    QTest::newRow("149") << qint64(149) << "About 2 minutes";
    QTest::newRow("150") << qint64(150) << "About 3 minutes";
    // There is no step to hours or days: 86,400 / 60 is shown as 1440 minutes.
    QTest::newRow("a day") << qint64(86'400) << "About 1440 minutes";
}

void TestServiceRecords::remainingBoundaries()
{
    QFETCH(qint64, seconds);
    QFETCH(QString, text);
    auto info = std::make_shared<FileTransferStatusInfo>();
    info->remaining = seconds;
    // Only the info matters to the text; the other three arguments just complete the record.
    const auto record = TransferDetails::with(info, QStringLiteral("ip"), QStringLiteral("id"), QStringLiteral("n"));
    QCOMPARE(record->remainingString(words), text);
}

void TestServiceRecords::completeDateIsStampedOnce_data()
{
    QTest::addColumn<QString>("first");
    QTest::addColumn<QString>("second");
    QTest::addColumn<int>("stampedAt"); // 0: never, 1: first check, 2: second

    // The stamp is set at the first check and must not move or vanish when a later report says
    // something else.
    QTest::newRow("complete at once, then cancelled") << "3"
                                                      << "6" << 1;
    // The same end is reported twice, five seconds apart, and the first time has to stay.
    QTest::newRow("error") << "5"
                           << "5" << 1;
    // A report of waiting after the rejection does not take the stamp away.
    QTest::newRow("rejected") << "4"
                              << "0" << 1;
    // The first check finds the transfer still running and must leave the date empty, so that the
    // second can set it.
    QTest::newRow("receiving, then complete") << "2"
                                              << "3" << 2;
    // Cancelling ends a transfer too, but it gets no completion date, unlike an error or a
    // rejection.
    QTest::newRow("cancelled never") << "6"
                                     << "6" << 0;
    QTest::newRow("waiting, sending") << "0"
                                      << "1" << 0;
}

void TestServiceRecords::completeDateIsStampedOnce()
{
    QFETCH(QString, first);
    QFETCH(QString, second);
    QFETCH(int, stampedAt);

    // Puts a hand-driven clock behind MainQueue::now(), so it has to exist before the first time
    // is read. Time then moves only through advance(), which makes exact comparison possible.
    ScopedManualMainQueue clock;
    const auto report = [](const QString &status) {
        return MappedObject::make<FileTransferStatusInfo>(QJsonObject{{QStringLiteral("status"), status}});
    };
    const QDateTime firstTime = MainQueue::now();
    const auto record = TransferDetails::with(report(first), QStringLiteral("ip"), QStringLiteral("id"),
                                              QStringLiteral("n"));
    record->checkComplete();
    clock.queue.advance(5000);
    // A new report replaces the whole info object. The stamp lives in the record around it and is
    // not lost with the old info.
    record->info = report(second);
    record->checkComplete();

    // For stampedAt 2 the expected date is the start plus the 5000 ms the clock was advanced by;
    // for 0 it is no date at all.
    const std::optional<QDateTime> expected =
        stampedAt == 0 ? std::nullopt : std::optional(stampedAt == 1 ? firstTime : firstTime.addMSecs(5000));
    QCOMPARE(record->completeDate, expected);
}

void TestServiceRecords::transferFieldsKeep64BitsAndIgnoreUnknownCodes()
{
    // Uses 'file-id' with a hyphen, while other tests here send 'file_id'; both have to reach the
    // same field.
    const auto info = MappedObject::make<FileTransferStatusInfo>(
        jsonObject("{'file-id':'f1','status':'9','errorCode':'77','sending':true,'filename':'a.bin',"
                   "'size_complete':9007199254740993,'size_total':1e300,'remaining':2.5,'bps':-1}"));
    QCOMPARE(info->file_id, QStringLiteral("f1"));
    // The code '9' is not known, so the status is waiting, the same as for a transfer that has not
    // started.
    QCOMPARE(info->status, FileTransferStatus::waiting);
    QCOMPARE(info->errorCode, FileTransferError::none);
    QVERIFY(info->sending);
    // 9007199254740993 is 2^53 + 1, the first whole number a double cannot hold. Reading it
    // through a double would give a value one too small.
    QCOMPARE(info->size_complete, Q_INT64_C(9007199254740993));
    // 1e300 does not fit into 64 bits, so the size becomes the marker for unknown and not a
    // cut-off number.
    QCOMPARE(info->size_total, FileTransferStatusInfo::unknownSize);
    // 2.5 is not a whole number and is refused, not rounded to 2 or 3.
    QCOMPARE(info->remaining, 0);
    QCOMPARE(info->bps, -1);

    // A second fill of the same record with known codes shows that the earlier unknown ones did
    // not block the fields.
    info->fill(jsonObject("{'status':'3','errorCode':'7'}"));
    QCOMPARE(info->status, FileTransferStatus::complete);
    QCOMPARE(info->errorCode, FileTransferError::fileNotWritable);
}

void TestServiceRecords::transferDetailsReadBackFromTheirJson()
{
    const auto info = MappedObject::make<FileTransferStatusInfo>(
        jsonObject("{'file_id':'f9','status':'3','filename':'notes.txt','size_total':1234}"));
    const auto record = TransferDetails::with(info, QStringLiteral("10.0.0.5"), QStringLiteral("p-1"),
                                              QStringLiteral("Ann"));
    record->downloadFile = QStringLiteral("/home/u/Downloads/notes.txt");
    // The status is '3', complete, so this sets completeDate and gives the JSON a date to carry.
    record->checkComplete();

    const auto back = MappedObject::make<TransferDetails>(record->toJson());
    // Comparing the two JSON objects catches a field that is written but not read back; the checks
    // after it name the important ones.
    QCOMPARE(back->toJson(), record->toJson());
    QCOMPARE(back->peerIP, record->peerIP);
    // No file id was passed to with(), so the record has taken it from the info.
    QCOMPARE(back->fileID, std::optional<QString>(QStringLiteral("f9")));
    QVERIFY(back->info);
    QCOMPARE(back->info->filename, QStringLiteral("notes.txt"));
    QCOMPARE(back->info->size_total, 1234);
    // The date has to come back equal, so its text form may not drop a part that the comparison
    // sees.
    QCOMPARE(back->completeDate, record->completeDate);
}

// Runs under a QCoreApplication, without a display. The moc include after it is needed for the
// Q_OBJECT class defined in this source file.
QTEST_GUILESS_MAIN(TestServiceRecords)
#include "test_service_records.moc"

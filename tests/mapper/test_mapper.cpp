// The JSON mapper: key matching, value rules and the description.

#include "TestJson.h"

#include "protocol/Enumerations.h"
#include "model/MappedObject.h"
#include "model/NetworkRecords.h"

#include <QJsonDocument>
#include <QTest>

namespace {

// The nested record for Sample. It does not override the hook for undefined keys, so it keeps no
// list of them.
class Inner : public MappedObject
{
    ZAN_MAPPED_OBJECT(Inner)
public:
    QString text;
};

const MappedFields &Inner::mappedFields() const
{
    // The table is built on the first call and shared by all objects of the class; it holds member
    // pointers, not values, so one serves them all.
    static const MappedFields table({MappedFields::field("text", &Inner::text)});
    return table;
}

// Has one field for each kind of value the mapper handles here: optional and plain ones, lists, a
// raw object, nested records and an enumeration. The names of the optional texts are picked for
// the key rules, such as a leading underscore or a run of capitals.
class Sample : public MappedObject
{
    ZAN_MAPPED_OBJECT(Sample)
public:
    std::optional<QString> machineName;
    std::optional<QString> file_id;
    std::optional<QString> _default;
    std::optional<QString> macAddress;
    std::optional<QString> URLText;
    std::optional<QStringList> ids;
    // Plain fields have no absent state, so their initial values are what a refused value must
    // leave behind, and mergeFields passes them over.
    bool flag = false;
    qint64 size = 0;
    double rate = 0;
    std::optional<QJsonObject> params;
    std::shared_ptr<Inner> inner;
    QList<std::shared_ptr<Inner>> inners;
    ServiceType service = ServiceType::None;

    // Not listed in the table, so it is a record of what the hook received and no part of the
    // mapped data.
    QStringList undefinedKeys;

protected:
    // Only the key is noted. The hook gets keys that match no field, keys that lost to a better
    // match, and keys whose value had the wrong type.
    void setValueForUndefinedKey(const QJsonValue &, const QString &key) override { undefinedKeys << key; }
};

const MappedFields &Sample::mappedFields() const
{
    // Each entry ties a JSON name to a member. A new member has to be entered here as well, or the
    // mapper will not know of it; an enumeration also needs its text table.
    static const MappedFields table({
        MappedFields::field("machineName", &Sample::machineName),
        MappedFields::field("file_id", &Sample::file_id),
        MappedFields::field("_default", &Sample::_default),
        MappedFields::field("macAddress", &Sample::macAddress),
        MappedFields::field("URLText", &Sample::URLText),
        MappedFields::field("ids", &Sample::ids),
        MappedFields::field("flag", &Sample::flag),
        MappedFields::field("size", &Sample::size),
        MappedFields::field("rate", &Sample::rate),
        MappedFields::field("params", &Sample::params),
        MappedFields::field("inner", &Sample::inner),
        MappedFields::field("inners", &Sample::inners),
        MappedFields::enumField("service", &Sample::service, ServiceTypeText),
    });
    return table;
}

// As a default argument the source location is that of the caller, and it is handed on so that the
// parsing helper knows the place of the call.
QJsonObject parse(const QString &json, const std::source_location where = std::source_location::current())
{
    return parsedJsonObject(json, where);
}

std::shared_ptr<Sample> sample(const QString &json)
{
    return MappedObject::make<Sample>(parse(json));
}

} // namespace

// The tests fill records from short JSON texts and look at three results: the fields, the keys
// that reached the hook and the diagnostic lines. Which of the last two a key causes is part of
// the mapper's rules, so many tests check that they are empty as well.
class TestMapper : public QObject
{
    Q_OBJECT
private slots:
    void init();
    void cleanup();
    void keyRules_data();
    void keyRules();
    void snakeCaseOfAFinalRunOfCapitals();
    void repeatedWordsAreKeptOnce();
    void firstRuleWins();
    void unknownKeysGoToTheHook();
    void nullReadsAsAbsent();
    void wrongTypeIsNotStored_data();
    void wrongTypeIsNotStored();
    void wholeNumbersKeep64Bits();
    void listsSkipWrongElements();
    void nestedRecords();
    void enumFields();
    void descriptionAndRoundTrip();
    void networkRecordsMerge();
    void tableMergeTakesPresentOptionalFields();

private:
    // Filled by the handler that init installs, and emptied before each test function and each
    // data row.
    QStringList m_diagnostics;
};

void TestMapper::init()
{
    m_diagnostics.clear();
    // The handler is static and so serves every mapped object, not just those of one test. It
    // captures this, which is why cleanup has to take it away again.
    MappedObject::setDiagnosticHandler([this](const QString &line) { m_diagnostics << line; });
}

void TestMapper::cleanup()
{
    MappedObject::setDiagnosticHandler(nullptr);
}

void TestMapper::keyRules_data()
{
    // Each row gives the text x under some spelling of a key and names the field that must receive
    // it.
    QTest::addColumn<QString>("json");
    QTest::addColumn<QString>("field");
    QTest::newRow("own name") << J("{'machineName':'x'}") << "machineName";
    QTest::newRow("reserved word") << J("{'default':'x'}") << "_default";
    QTest::newRow("dash to underscore") << J("{'file-id':'x'}") << "file_id";
    QTest::newRow("space and dot to underscore") << J("{'file id':'x'}") << "file_id";
    QTest::newRow("upper-cased first letter") << J("{'MachineName':'x'}") << "machineName";
    QTest::newRow("lower-cased first letter") << J("{'uRLText':'x'}") << "URLText";
    QTest::newRow("snake case") << J("{'mac_address':'x'}") << "macAddress";
    // URLText splits into URL and Text, hence url_text; a split at each capital would give
    // u_r_l_text.
    QTest::newRow("snake case, a leading run of capitals is one word") << J("{'url_text':'x'}") << "URLText";
}

void TestMapper::keyRules()
{
    QFETCH(QString, json);
    QFETCH(QString, field);
    auto record = MappedObject::make<Sample>(parsedJsonObject(json));
    // Writing the record out again lets a single test reach whichever field the row names, and
    // shows that the output uses the field's own name and not the key that came in.
    const QJsonObject written = record->toJson();
    QCOMPARE(written.value(field).toString(), QStringLiteral("x"));
    QVERIFY(record->undefinedKeys.isEmpty());
}

void TestMapper::snakeCaseOfAFinalRunOfCapitals()
{
    const auto invite = MappedObject::make<Invite>(jsonObject("{'error_url':'https://join.example/x'}"));
    // The fallback to an empty text turns an unmatched key into a failed comparison, where reading
    // the absent optional would be undefined.
    QCOMPARE(invite->errorURL.value_or(QString()), QStringLiteral("https://join.example/x"));
    const auto peer = MappedObject::make<Peer>(jsonObject("{'last_seen_direct':'now'}"));
    QCOMPARE(peer->lastSeenDirect.value_or(QString()), QStringLiteral("now"));
}

void TestMapper::repeatedWordsAreKeptOnce()
{
    // The two records come from separate parses, so equal addresses below can only mean that the
    // mapper shares the text.
    const auto a = MappedObject::make<Peer>(
        jsonObject("{'status':'connected','connection_type':'Direct','errorCode':'0','ip':'10.0.0.1'}"));
    const auto b = MappedObject::make<Peer>(
        jsonObject("{'status':'connected','connection_type':'Direct','errorCode':'0','ip':'10.0.0.1'}"));
    // The protocol's words are one text in memory, whichever record holds them.
    QCOMPARE(a->status->constData(), b->status->constData());
    QCOMPARE(a->connection_type->constData(), b->connection_type->constData());
    QCOMPARE(a->errorCode->constData(), b->errorCode->constData());
    // Other texts are each record's own.
    QCOMPARE(*a->ip, *b->ip);
    // Both records are still alive, so different addresses mean two separate buffers for equal
    // texts.
    QVERIFY(a->ip->constData() != b->ip->constData());
}

void TestMapper::firstRuleWins()
{
    // The own name beats the snake-case key, whatever the order in the object.
    auto record = sample(J("{'mac_address':'snake','macAddress':'own'}"));
    QCOMPARE(record->macAddress.value(), QStringLiteral("own"));
    // The key that lost fills nothing and goes to the hook.
    QCOMPARE(record->undefinedKeys, QStringList{QStringLiteral("mac_address")});
}

void TestMapper::unknownKeysGoToTheHook()
{
    auto record = sample(J("{'zeta':1,'alpha':'a','machineName':'m'}"));
    QCOMPARE(record->machineName.value(), QStringLiteral("m"));
    // The keys arrive sorted, alpha before zeta, because QJsonObject keeps its keys in order
    // whatever the order in the text.
    QCOMPARE(record->undefinedKeys, (QStringList{QStringLiteral("alpha"), QStringLiteral("zeta")}));
    // An unknown key is no error and gives no diagnostic, unlike a known key whose value has the
    // wrong type.
    QVERIFY(m_diagnostics.isEmpty());
}

void TestMapper::nullReadsAsAbsent()
{
    auto record = sample(J("{'machineName':'m','size':7}"));
    // The second fill works on the same record: null neither clears a value, so size remains 7,
    // nor creates a nested record, nor reports the key.
    record->fill(parse(J("{'machineName':null,'size':null,'inner':null}")));
    QCOMPARE(record->machineName.value(), QStringLiteral("m"));
    QCOMPARE(record->size, qint64(7));
    QVERIFY(!record->inner);
    QVERIFY(record->undefinedKeys.isEmpty());
    QVERIFY(m_diagnostics.isEmpty());
}

void TestMapper::wrongTypeIsNotStored_data()
{
    QTest::addColumn<QString>("json");
    QTest::addColumn<QString>("key");
    QTest::newRow("number for text") << J("{'machineName':5}") << "machineName";
    QTest::newRow("object for text") << J("{'machineName':{}}") << "machineName";
    // Values are not converted between types: the text true is no Boolean, the text 12 no number.
    QTest::newRow("text for bool") << J("{'flag':'true'}") << "flag";
    QTest::newRow("text for number") << J("{'size':'12'}") << "size";
    QTest::newRow("fraction for integer") << J("{'size':1.5}") << "size";
    // 1e30 is a whole number but far above the largest qint64, about 9.2e18.
    QTest::newRow("too large for integer") << J("{'size':1e30}") << "size";
    QTest::newRow("text for list") << J("{'ids':'a'}") << "ids";
    QTest::newRow("list for object") << J("{'params':[]}") << "params";
    QTest::newRow("number for record") << J("{'inner':3}") << "inner";
    QTest::newRow("object for record list") << J("{'inners':{}}") << "inners";
    // Enumerations travel as texts: the number 2 is refused, while the text 2 stands for Chat in
    // the enumeration test.
    QTest::newRow("number for enum") << J("{'service':2}") << "service";
}

void TestMapper::wrongTypeIsNotStored()
{
    QFETCH(QString, json);
    QFETCH(QString, key);
    Sample fresh;
    // An untouched record serves as the measure, so the comparison covers all the mapped fields
    // and not only the one the row aims at.
    const QJsonObject before = fresh.toJson();
    auto record = MappedObject::make<Sample>(parsedJsonObject(json));
    QJsonObject after = record->toJson();
    QCOMPARE(after, before);
    QCOMPARE(record->undefinedKeys, QStringList{key});
    // One refused value gives exactly one line, and that line has to name the key.
    QCOMPARE(m_diagnostics.size(), 1);
    QVERIFY(m_diagnostics.first().contains(key));
}

void TestMapper::wholeNumbersKeep64Bits()
{
    // This is 2^53 + 1, the first whole number a double cannot hold; a detour through double would
    // give ...992.
    QCOMPARE(sample(J("{'size':9007199254740993}"))->size, qint64(9007199254740993LL));
    QCOMPARE(sample(J("{'size':-9223372036854775808}"))->size, std::numeric_limits<qint64>::min());
    // Written with a point but whole in value, so it is accepted where 1.5 is refused.
    QCOMPARE(sample(J("{'size':3.0}"))->size, qint64(3));
    QCOMPARE(sample(J("{'rate':2.5}"))->rate, 2.5);
}

void TestMapper::listsSkipWrongElements()
{
    auto record = sample(J("{'ids':['a',1,'b',null,{}],'inners':[{'text':'x'},5,{'text':'y'}]}"));
    QCOMPARE(record->ids.value(), (QStringList{QStringLiteral("a"), QStringLiteral("b")}));
    // The elements left over close up, so y moves from index 2 to index 1.
    QCOMPARE(record->inners.size(), 2);
    QCOMPARE(record->inners.at(1)->text, QStringLiteral("y"));
    // Three elements of ids and one of inners are skipped, yet two lines are expected: the reports
    // do not come one per element.
    QCOMPARE(m_diagnostics.size(), 2);
}

void TestMapper::nestedRecords()
{
    // The unknown key inside the nested record does not stop its text from being stored, and
    // params keeps its JSON as it came, without a table.
    auto record = sample(J("{'inner':{'text':'deep','extra':1},'params':{'a':[1,2]}}"));
    QVERIFY(record->inner);
    QCOMPARE(record->inner->text, QStringLiteral("deep"));
    QCOMPARE(record->params->value(QStringLiteral("a")).toArray().size(), 2);
}

void TestMapper::enumFields()
{
    QCOMPARE(sample(J("{'service':'5'}"))->service, ServiceType::FileTransfer);
    QCOMPARE(sample(J("{'service':'11'}"))->service, ServiceType::None);
    auto record = sample(J("{'service':'2'}"));
    // The record already holds Chat, so this shows that an unknown word leaves the old value; on a
    // new record that could not be told from a reset to None.
    record->fill(parse(J("{'service':'nope'}")));
    QCOMPARE(record->service, ServiceType::Chat);
}

void TestMapper::descriptionAndRoundTrip()
{
    Inner inner;
    inner.text = QStringLiteral("a\"b");
    // The description is the class name and the compact JSON, in which the quote inside the text
    // is escaped.
    QCOMPARE(inner.description(), QStringLiteral("Inner = {\"text\":\"a\\\"b\"}"));
    auto record = sample(J("{'machineName':'m','size':9007199254740993,'inner':{'text':'t'},'service':'10'}"));
    auto again = MappedObject::make<Sample>(record->toJson());
    // Comparing the two JSON forms covers all the mapped fields; the two lines after it pin the
    // values most easily lost, the 64-bit number and the enumeration.
    QCOMPARE(again->toJson(), record->toJson());
    QCOMPARE(again->size, qint64(9007199254740993LL));
    QCOMPARE(again->service, ServiceType::IoTCamera);
}

void TestMapper::networkRecordsMerge()
{
    auto kept = MappedObject::make<Peer>(parse(J("{'id':'p','status':'connected','name':'old'}")));
    kept->merge(*MappedObject::make<Peer>(parse(J("{'name':'new','ip':''}"))));
    QCOMPARE(kept->status.value(), QStringLiteral("connected"));
    QCOMPARE(kept->name.value(), QStringLiteral("new"));
    QCOMPARE(kept->ip.value(), QString()); // a present empty text is a value
    QVERIFY(kept->ip.has_value());

    auto zan = MappedObject::make<ZAN>(parse(J("{'id':'z','peers':['p1','p2']}")));
    // The newer record has neither an id nor a peers list, but they fare differently: the id stays
    // z, while the kept list of p1 and p2 becomes present and empty.
    zan->merge(*MappedObject::make<ZAN>(parse(J("{'name':'n'}"))));
    QVERIFY(zan->peers.has_value());
    QVERIFY(zan->peers->isEmpty());
    QCOMPARE(zan->id.value(), QStringLiteral("z"));

    auto broker = MappedObject::make<Broker>(parse(J("{'id':'b','zans':['z']}")));
    // A broker keeps its zans when the newer record has none, in contrast to the peers of a ZAN
    // above.
    broker->merge(Broker());
    QCOMPARE(broker->zans.value(), QStringList{QStringLiteral("z")});
}

void TestMapper::tableMergeTakesPresentOptionalFields()
{
    auto kept = sample(J("{'machineName':'m','ids':['a'],'flag':true,'size':5,'service':'2'}"));
    // Optional fields that are present replace; absent ones and fields that
    // are not optional (the record's own business) stay.
    QVERIFY(kept->mergeFields(*sample(J("{'file_id':'f','ids':[],'flag':false,'size':9,'service':'3'}"))));
    QCOMPARE(kept->machineName, std::optional(QStringLiteral("m")));
    QCOMPARE(kept->file_id, std::optional(QStringLiteral("f")));
    // A list that is present but empty counts as a value and replaces the old one.
    QCOMPARE(kept->ids, std::optional(QStringList()));
    QVERIFY(kept->flag);
    QCOMPARE(kept->size, 5);
    QCOMPARE(kept->service, ServiceType::Chat);
    // The same values again, or nothing present: no change.
    QVERIFY(!kept->mergeFields(*sample(J("{'machineName':'m','file_id':'f'}"))));
    // A new Sample differs from kept in flag, size and service, but these are not optional, so the
    // result still says that nothing changed.
    QVERIFY(!kept->mergeFields(Sample()));
    QCOMPARE(kept->file_id, std::optional(QStringLiteral("f")));
}

// The mapper needs no window system, so the main function creates a QCoreApplication only.
QTEST_GUILESS_MAIN(TestMapper)
#include "test_mapper.moc"

// The direct reading of "model-change" against the general one
// (QJsonDocument and the mapper): on every message the link hands on the
// same changes, in the same order, and writes the same lines, whichever road
// the message takes; and the plain messages do take the direct road.

#include "LinkTranscript.h"

#include "model/ModelChangeReader.h"
#include "model/NetworkModel.h"

#include <QTest>

using namespace Qt::StringLiterals;

namespace {

// The details are spliced in verbatim, so broken JSON passed here makes a broken message. The rows
// with a trailing comma or a repeated key depend on that.
QByteArray change(const QByteArray &details)
{
    return R"({"type":"response","name":"model-change","details":)" + details + "}";
}

// Brokers, zans and peers each pair a record that fills many fields with a sparse one, so present
// and absent fields are read side by side. In the peers set p2 stands before p1, so the ids do not
// arrive sorted.
const QByteArray fullDetails = R"({
 "global": {"machineName": "host", "brokers": ["b1", "b2"], "status": "connected",
            "network_status": "on", "power_status": "on"},
 "brokers": {"b1": {"id": "b1", "name": "One", "status": "connected", "endpoint": "one:443",
                    "brokerStatus": "ok", "brokerCertificateValidity": "valid", "zans": ["z1", "z2"],
                    "errorCode": "0", "errorMessage": ""},
             "b2": {"id": "b2", "zans": []}},
 "zans": {"z1": {"id": "z1", "ip": "10.0.0.2", "status": "connected", "name": "Home", "domain": "home.example",
                 "mtu": "1400", "macAddress": "02:00", "gateway": "10.0.0.1", "domainStatus": "ok",
                 "errorCode": "0", "errorMessage": "", "peers": ["p1", "p2"], "waitingApproval": "false"},
          "z2": {"id": "z2", "peers": ["p2"]}},
 "peers": {"p2": {"id": "p2", "status": "offline", "name": "Two"},
           "p1": {"id": "p1", "status": "connected", "name": "One", "ip": "10.0.0.3", "publicAddress": "1.2.3.4:5",
                  "macAddress": "02:01", "peerStatus": "up", "lastSeen": "2026-01-01", "connection_type": "Direct",
                  "errorCode": "0", "errorMessage": "", "snd_direct_request_status": "a",
                  "rcv_direct_request_status": "b", "lastSeenDirect": "c", "direct_status": "d"}},
 "invites": [{"id": "i1", "invite": "zan://host/secret", "status": "fail", "errorCode": "3",
              "errorMessage": "no", "errorURL": "https://x", "brokerCertificateValidity": "expired"}]
})";

// The name is a raw JSON token, quotes included, and not a text to be quoted here. That lets the
// rows put a number, a list, an object or ill-formed bytes where the name belongs.
QByteArray peerNamed(const QByteArray &name)
{
    return change(R"({"peers": {"p1": {"id": "p1", "name": )" + name + "}}}");
}

// Many ids, out of order, so that the change's sets are filled in an order
// of their own and their buckets collide.
QByteArray manyPeers(int count)
{
    QByteArray peers;
    for (int i = 0; i < count; ++i) {
        // 7919 is prime, so for a count that it does not divide the products modulo the count
        // visit each number once, in scattered order. With 3000 the ids begin p0X, p1919, p838,
        // p2757X. They must stay distinct, because a repeated id takes the message off the direct
        // road.
        const QByteArray id = "p" + QByteArray::number((i * 7919) % count) + (i % 3 ? "" : "X");
        // The right-hand parentheses build a QByteArray first. Without them the comma, a plain
        // character pointer, would meet a string literal, and two pointers cannot be added.
        peers += (i ? "," : "") + ("\"" + id + "\": {\"id\": \"" + id + "\", \"status\": \"connected\"}");
    }
    return change("{\"peers\": {" + peers + "}}");
}

// Ids that sort one way by code points and another by UTF-16 code units:
// some in U+E000..U+FFFF, some above U+FFFF, written raw or escaped. Many, so
// that the order in which a set is filled shows in how it iterates.
QByteArray idsAcrossPlanes(int count, bool escaped)
{
    QByteArray peers;
    for (int i = 0; i < count; ++i) {
        // The same scattering as in manyPeers keeps the ids distinct: the first is U+E000 followed
        // by 0, the second U+1F600 followed by 1919.
        const QByteArray number = QByteArray::number((i * 7919) % count);
        QByteArray lead;
        // Odd steps take U+1F600, even ones U+E000. By code points U+E000 sorts first; in UTF-16
        // the other starts with the unit D83D, which is below E000, so the order turns round. The
        // escaped form has doubled backslashes, so that the JSON escape itself stands in the
        // message.
        if (i % 2)
            lead = escaped ? "\\ud83d\\ude00" : "\xF0\x9F\x98\x80";
        else
            lead = escaped ? "\\ue000" : "\xEE\x80\x80";
        peers += (i ? "," : "") + ("\"" + lead + number + "\": {\"name\": \"n\"}");
    }
    return change("{\"peers\": {" + peers + "}}");
}

// Opens all the lists and then closes them: a depth of 3 gives [[[]]], which is well-formed JSON
// at whatever depth.
QByteArray nested(int depth)
{
    return QByteArray(depth, '[') + QByteArray(depth, ']');
}

} // namespace

// Qt Test runs each private slot as a test and feeds bothRoadsAgree the rows of its _data slot.
// That table compares the roads on whole transcripts; the other three tests look at the values
// themselves, which a mere comparison would miss if both roads were wrong in the same way.
class TestModelReading : public QObject
{
    Q_OBJECT

private slots:
    void bothRoadsAgree_data();
    void bothRoadsAgree();
    void directChangeHoldsTheTextsOfTheMessage();
    void messageWithoutSpareRoomIsReadAlike();
    void leadingByteOrderMarkIsKeptOnlyWhenEscaped();
};

// A row marked false is not a failure: it says that the direct reader must decline the message,
// and the link must still behave the same with either setting. A change to what the reader accepts
// therefore has to be matched by the flag here.
void TestModelReading::bothRoadsAgree_data()
{
    QTest::addColumn<QByteArray>("message");
    QTest::addColumn<bool>("direct"); // the message takes the direct road

    QTest::newRow("every record and field") << change(fullDetails) << true;
    // The _ba suffix matters: Qt Test stores a plain character literal as a QString, which would
    // not fit the QByteArray column.
    QTest::newRow("event") << R"({"type":"event","name":"model-change","details":{"peers":{}}})"_ba << true;
    // The number under "big" is 2^64 - 1, more than a signed 64-bit integer holds. Members beside
    // the envelope may have such values without forcing the general road; a fraction there does
    // force it.
    QTest::newRow("whole numbers and texts beside the envelope")
        << R"({"id":"7","timestamp":1700000000,"big":18446744073709551615,"flag":true,"none":null,"type":"response","name":"model-change","details":{}})"_ba
        << true;
    QTest::newRow("extra whitespace")
        << " \t{ \"type\" :\t\"response\" ,\r\"name\":\"model-change\",\n\"details\" : { \"peers\" : { \"p1\" :\n{ \"name\" : \"x\" } } } }\t "_ba
        << true;
    QTest::newRow("escapes") << peerNamed(R"("\"\\\/\b\f\n\r\t\u00e9\u4EAC")") << true;
    // One character comes twice, first as a pair of escapes and then as four raw bytes, followed
    // by a raw U+2028, which JSON allows unescaped inside a text.
    QTest::newRow("surrogate pair escape and raw")
        << peerNamed("\"\\ud83d\\ude00 \xF0\x9F\x98\x80 \xE2\x80\xA8\"") << true;
    QTest::newRow("NUL escape") << peerNamed(R"("a\u0000b")") << true;
    QTest::newRow("noncharacter") << peerNamed("\"\xEF\xBF\xBF\"") << true;
    QTest::newRow("empty sets, lists and records")
        << change(R"({"global": {}, "brokers": {}, "zans": {"z": {"peers": []}}, "peers": {}, "invites": []})") << true;
    QTest::newRow("empty details") << change("{}") << true;
    // A text where a set belongs stays on the direct road, while a list in the same place, or a
    // text for the global record, is declined further down.
    QTest::newRow("texts in place of sets") << change(R"({"brokers": "", "zans": "none", "peers": "x"})") << true;
    // Null is taken directly for a record, a set, a field and the invite list. As an element of a
    // list of texts it is declined, as a later row shows.
    QTest::newRow("nulls") << change(
        R"({"global": null, "brokers": null, "zans": {"z": {"id": null}}, "invites": null})")
                           << true;
    // Global and Invites are accepted with a capital, but the sets are not: the row with "Peers"
    // expects the general road.
    QTest::newRow("other forms of field names") << change(
        R"({"Global": {"MachineName": "h"}, "Invites": [], "peers": {"p": {"mac_address": "m", "last_seen": "l"}}})")
                                                << true;
    QTest::newRow("ids differing in case and beyond the BMP") << change(
        "{\"peers\": {\"a\": {}, \"B\": {}, \"A\": {}, \"b\": {}, \"\xF0\x9F\x98\x80\": {}, \"\xEF\xBF\xBF\": {}, \"\\u00e9\": {}}}")
                                                              << true;
    QTest::newRow("many ids out of order") << manyPeers(3000) << true;
    QTest::newRow("many ids below and above U+FFFF, raw") << idsAcrossPlanes(3000, false) << true;
    QTest::newRow("many ids below and above U+FFFF, escaped") << idsAcrossPlanes(3000, true) << true;
    // A mark at the start of a text or an id is declined in both spellings, since the general road
    // keeps one and drops the other. Further inside a text it is an ordinary character and stays
    // direct.
    QTest::newRow("escaped byte order mark at the start of a text") << peerNamed(R"("\ufeffx")") << false;
    QTest::newRow("raw byte order mark at the start of a text") << peerNamed("\"\xEF\xBB\xBFx\"") << false;
    QTest::newRow("byte order mark alone") << peerNamed("\"\xEF\xBB\xBF\"") << false;
    QTest::newRow("two byte order marks") << peerNamed("\"\\ufeff\xEF\xBB\xBFx\"") << false;
    QTest::newRow("byte order mark inside a text") << peerNamed("\"x\xEF\xBB\xBF\\ufeff\"") << true;
    QTest::newRow("byte order mark in a list of texts")
        << change(R"({"zans": {"z": {"peers": ["\ufeffp1"]}}})") << false;
    // The two ids differ by the mark alone, so they remain two peers only if the escaped mark is
    // kept.
    QTest::newRow("escaped byte order mark at the start of an id")
        << change(R"({"peers": {"\ufeffp1": {"name": "a"}, "p1": {"name": "b"}}})") << false;
    QTest::newRow("raw byte order mark at the start of an id")
        << change("{\"peers\": {\"\xEF\xBB\xBFp1\": {\"name\": \"a\"}}}") << false;
    // The literal is split after the last byte because a C++ hex escape takes in every hex digit
    // that follows: "\x80" run together with "0" would be read as a single, too large value.
    QTest::newRow("ids below and above U+FFFF, raw") << change("{\"peers\": {\"\xEE\x80\x80"
                                                               "0\": {\"name\": \"a\"}, \"\xF0\x9F\x98\x80"
                                                               "30\": {\"name\": \"b\"}}}")
                                                     << true;
    QTest::newRow("ids below and above U+FFFF, escaped")
        << change(R"({"peers": {"\ue0000": {"name": "a"}, "\ud83d\ude0030": {"name": "b"}}})") << true;
    // Raw and escaped ids stand in one set, so their order has to come from the decoded texts and
    // not from the bytes of the message.
    QTest::newRow("ids below and above U+FFFF, mixed")
        << change("{\"peers\": {\"\\ue0000\": {\"name\": \"a\"}, \"\xF0\x9F\x98\x80"
                  "30\": {\"name\": \"b\"},"
                  " \"\xEF\xBF\xBD\": {}, \"\\ud83d\\ude01\": {}, \"\xEE\x80\x81\": {}, \"z\": {}}}")
        << true;

    // From here on the texts are ill-formed: surrogates without a partner, then bytes that are not
    // valid UTF-8, then characters that JSON forbids in a text. The reader has to leave each of
    // them to the general road.
    QTest::newRow("lone high surrogate") << peerNamed(R"("\ud800")") << false;
    QTest::newRow("lone low surrogate") << peerNamed(R"("\udc00x")") << false;
    QTest::newRow("surrogates reversed") << peerNamed(R"("\udc00\ud800")") << false;
    QTest::newRow("invalid UTF-8") << peerNamed("\"\xC3\"") << false;
    // C0 AF is a two-byte spelling of the slash, which UTF-8 permits only as the single byte 2F.
    QTest::newRow("overlong UTF-8") << peerNamed("\"\xC0\xAF\"") << false;
    QTest::newRow("UTF-8 of a surrogate") << peerNamed("\"\xED\xA0\x80\"") << false;
    QTest::newRow("raw control character") << peerNamed("\"a\tb\"") << false;
    // The explicit size of 5 counts both quotes, a, the NUL and b. Without it the array would end
    // at the NUL and the message would hold an unclosed text instead.
    QTest::newRow("raw NUL") << peerNamed(QByteArray("\"a\0b\"", 5)) << false;
    QTest::newRow("unknown escape") << peerNamed(R"("\x")") << false;
    QTest::newRow("byte order mark") << "\xEF\xBB\xBF" + change("{}") << false;
    QTest::newRow("trailing garbage") << change("{}") + " x" << false;
    QTest::newRow("trailing comma") << change(R"({"peers": {},})") << false;
    QTest::newRow("not JSON") << "model-change"_ba << false;

    QTest::newRow("repeated id") << change(R"({"peers": {"p1": {"name": "a"}, "p1": {"name": "b"}}})") << false;
    QTest::newRow("repeated id through an escape")
        << change(R"({"peers": {"p1": {"name": "a"}, "p\u0031": {}}})") << false;
    QTest::newRow("repeated field") << change(R"({"peers": {"p1": {"name": "a", "name": "b"}}})") << false;
    QTest::newRow("repeated set") << change(R"({"peers": {"p1": {}}, "peers": {"p2": {}}})") << false;
    QTest::newRow("repeated details")
        << R"({"type":"response","name":"model-change","details":{},"details":{"peers":{"p":{}}}})"_ba << false;
    // Both spellings lead to the field macAddress, so the repetition shows only once the keys have
    // been matched to fields.
    QTest::newRow("two keys for one field")
        << change(R"({"peers": {"p1": {"macAddress": "a", "mac_address": "b"}}})") << false;
    QTest::newRow("field names differing in case")
        << change(R"({"peers": {"p1": {"name": "a", "Name": "b"}}})") << false;
    QTest::newRow("key with a replaced character") << change(R"({"peers": {"p1": {"mac-address": "a"}}})") << false;
    QTest::newRow("unknown key of a record") << change(R"({"peers": {"p1": {"os": "linux"}}})") << false;
    QTest::newRow("unknown key of the change") << change(R"({"junk": [1, 2]})") << false;
    QTest::newRow("set name in capitals") << change(R"({"Peers": {}})") << false;

    QTest::newRow("big number for a text") << peerNamed("123456789012345678901234567890") << false;
    QTest::newRow("negative number for a text") << peerNamed("-5") << false;
    QTest::newRow("fraction for a text") << peerNamed("1.5") << false;
    QTest::newRow("Boolean for a text") << peerNamed("true") << false;
    // 1e-400 lies below the smallest positive double, about 4.9e-324, so it cannot be held as
    // anything but zero.
    QTest::newRow("underflow beside the envelope")
        << R"({"t":1e-400,"type":"response","name":"model-change","details":{}})"_ba << false;
    QTest::newRow("fraction beside the envelope")
        << R"({"t":0.5,"type":"response","name":"model-change","details":{}})"_ba << false;
    QTest::newRow("number in a list of texts") << change(R"({"global": {"brokers": ["b1", 2]}})") << false;
    QTest::newRow("null in a list of texts") << change(R"({"zans": {"z": {"peers": [null]}}})") << false;
    QTest::newRow("text in place of a list") << change(R"({"global": {"brokers": "b1"}})") << false;
    QTest::newRow("list in place of a set") << change(R"({"zans": []})") << false;
    QTest::newRow("text in place of a record") << change(R"({"peers": {"p1": "x"}})") << false;
    QTest::newRow("text in place of the global record") << change(R"({"global": "x"})") << false;
    QTest::newRow("object in place of the invite list") << change(R"({"invites": {}})") << false;
    QTest::newRow("number in the invite list") << change(R"({"invites": [{}, 1]})") << false;
    QTest::newRow("record in place of a text") << peerNamed(R"({"first": "a"})") << false;
    QTest::newRow("deep nesting in a record") << peerNamed(nested(40)) << false;
    // 900 levels fit within the 1024 that QJsonDocument allows, so the general road can still
    // parse this message. The 3000 of the next row go beyond it.
    QTest::newRow("deep nesting beside the envelope")
        << R"({"x":)" + nested(900) + R"(,"type":"response","name":"model-change","details":{}})" << false;
    QTest::newRow("too deep for either") << R"({"x":)" + nested(3000)
                                                + R"(,"type":"response","name":"model-change","details":{}})"
                                         << false;

    // These messages are not a model change with an object for its details, so the reader must
    // decline them even where the JSON is well-formed.
    QTest::newRow("no details") << R"({"type":"response","name":"model-change"})"_ba << false;
    QTest::newRow("details not an object") << R"({"type":"response","name":"model-change","details":[]})"_ba << false;
    QTest::newRow("another message") << R"({"type":"response","name":"set-power","details":{"power":"on"}})"_ba
                                     << false;
    QTest::newRow("type not a text") << R"({"type":1,"name":"model-change","details":{}})"_ba << false;
    QTest::newRow("a command") << R"({"type":"command","name":"model-change","details":{}})"_ba << false;
    QTest::newRow("a list") << "[1]"_ba << false;
}

void TestModelReading::bothRoadsAgree()
{
    QFETCH(QByteArray, message);
    QFETCH(bool, direct);
    // A null result is how the reader declines a message. This check pins the road itself, which
    // the transcripts below cannot show because they are meant to be equal.
    QCOMPARE(ModelChangeReader::read(message) != nullptr, direct);

    // Both runs get identical bytes. No row contains two line feeds in succession itself, so the
    // pair added here is the only one.
    const QByteArray bytes = message + "\n\n";
    const LinkTranscript general = transcribe(bytes, false);
    const LinkTranscript directly = transcribe(bytes, true);
    QCOMPARE(directly.lines, general.lines);
    QCOMPARE(directly.received, general.received);
    // Equal transcripts could both be empty, so a direct row must also prove that one change
    // arrived. A declined row may rightly deliver nothing. The size is compared first because
    // first() needs an element, and a failed QCOMPARE leaves the function.
    if (direct) {
        QCOMPARE(general.received.size(), 1);
        QVERIFY(general.received.first().contains(QStringLiteral("model-change")));
    }
}

void TestModelReading::directChangeHoldsTheTextsOfTheMessage()
{
    // The message is a temporary that is gone after this statement, while the change is examined
    // below. The texts in the change must therefore not point into the message's buffer.
    const auto read = ModelChangeReader::read(change(
        "{\"peers\": {\"p\\u00e9\": {\"name\": \"a\\\"\\u0000\\ud83d\\ude00\xE4\xBA\xAC\", \"status\": \"connected\"}},"
        " \"zans\": {\"z\": {\"peers\": [\"p\\u00e9\", \"q\"]}}, \"invites\": [{\"id\": \"i\"}]}"));
    QVERIFY(read);
    const QString id = QStringLiteral("p\u00e9");
    QCOMPARE(read->peers.keys(), QStringList{id});
    const Peer &peer = *read->peers.value(id);
    // The name goes on past the NUL: a, a quote, NUL, U+1F600 as two units and U+4EAC, six UTF-16
    // units in all. A reader that stopped at the NUL would return two.
    QCOMPARE(peer.name, QString(QStringLiteral("a\"") + QChar(0) + QStringLiteral("\U0001F600\u4EAC")));
    QCOMPARE(peer.status, QStringLiteral("connected"));
    QVERIFY(!peer.ip.has_value());
    QCOMPARE(read->zans.value(QStringLiteral("z"))->peers, (QStringList{id, QStringLiteral("q")}));
    // A set that the message leaves out stays absent and does not become an empty one; invites,
    // which it names, is present.
    QVERIFY(!read->brokers.has_value());
    QVERIFY(read->invites.has_value());
    QCOMPARE(read->invites->size(), 1);
    QCOMPARE(read->invites->first()->id, QStringLiteral("i"));
}

// The reader takes the message where it lies when its buffer has room past
// the end, and copies it first when it has none: either way alike.
void TestModelReading::messageWithoutSpareRoomIsReadAlike()
{
    const QByteArray text = change(fullDetails);
    QByteArray roomy = text;
    // Reserving detaches the copy from the text it shares, so roomy owns a buffer with at least
    // 4096 bytes to spare.
    roomy.reserve(text.size() + 4096);
    // The raw array borrows the bytes of text without copying them, so text has to outlive it and
    // stay unchanged.
    const QByteArray tight = QByteArray::fromRawData(text.constData(), text.size());
    const auto fromRoomy = ModelChangeReader::read(roomy);
    const auto fromTight = ModelChangeReader::read(tight);
    QVERIFY(fromRoomy && fromTight);
    QCOMPARE(fromTight->toJson(), fromRoomy->toJson());
    // Two changes that were both empty would also compare equal; the count of p1 and p2 rules that
    // out.
    QCOMPARE(fromRoomy->peers.size(), 2);
}

// QJsonDocument keeps an escaped U+FEFF that starts a text and drops a raw
// one; so does the link, on either road, for ids and for values.
void TestModelReading::leadingByteOrderMarkIsKeptOnlyWhenEscaped()
{
    const QByteArray escaped = change(
        R"({"zans": {"z": {"peers": ["\ufeffp1"]}}, "peers": {"\ufeffp1": {"name": "\ufeffx"}}})");
    const QByteArray raw = change("{\"zans\": {\"z\": {\"peers\": [\"\xEF\xBB\xBFp1\"]}},"
                                  " \"peers\": {\"\xEF\xBB\xBFp1\": {\"name\": \"\xEF\xBB\xBFx\"}}}");
    const QString bom(QChar(0xFEFF));
    // The table expects the reader to decline texts that start with the mark, so the run with true
    // checks that the link still gives the right texts when the direct reading is asked for and
    // refused.
    for (const bool direct : {true, false}) {
        const LinkTranscript kept = transcribe(escaped + "\n\n", direct);
        QCOMPARE(kept.received.size(), 1);
        const QJsonObject keptChange = kept.received.first().value(u"model-change"_s).toObject();
        const QJsonObject keptPeer = keptChange.value(u"peers"_s).toObject().value(bom + u"p1"_s).toObject();
        QCOMPARE(keptPeer.value(u"name"_s).toString(), bom + u"x"_s);
        // Indexing a missing key of a QJsonValue yields an undefined value whose text is empty, so
        // a lost list fails the comparison and does not crash.
        QCOMPARE(keptChange.value(u"zans"_s)[u"z"_s][u"peers"_s][0].toString(), bom + u"p1"_s);

        const LinkTranscript dropped = transcribe(raw + "\n\n", direct);
        QCOMPARE(dropped.received.size(), 1);
        const QJsonObject droppedChange = dropped.received.first().value(u"model-change"_s).toObject();
        // Finding the record under the plain id p1 shows that the mark was dropped from the key as
        // well as from the name.
        QCOMPARE(droppedChange.value(u"peers"_s).toObject().value(u"p1"_s)[u"name"_s].toString(), u"x"_s);
        QCOMPARE(droppedChange.value(u"zans"_s)[u"z"_s][u"peers"_s][0].toString(), u"p1"_s);
    }
}

// The tests need no window system, so the main function sets up only a QCoreApplication. The moc
// include after it is required because the class with Q_OBJECT is declared in a source file.
QTEST_GUILESS_MAIN(TestModelReading)
#include "test_model_reading.moc"

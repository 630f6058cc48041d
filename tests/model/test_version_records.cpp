// The records of the agent's "version" reply.

#include "LogCapture.h"
#include "ModelTestSupport.h"

#include "platform/SystemLog.h"
#include "model/VersionRecords.h"

#include <QTest>

using TestSupport::json;
using TestSupport::opt;

// Builds VersionResponse and UpgradeDetails records from JSON replies with MappedObject::make and
// compares their fields with expected values. The two table-driven tests take their rows from the
// _data function of the same name and build a new record for each row. Qt Test calls init() before
// and cleanup() after each row, so a row starts with an empty log capture and a silent diagnostic
// handler. The capture lets the notes test count the system log lines that building a record
// leaves behind.
class TestVersionRecords : public QObject
{
    Q_OBJECT
private slots:
    void init();
    void cleanup();
    void needsUpgradeFromBooleanOrText_data();
    void needsUpgradeFromBooleanOrText();
    void fullReplyFillsEveryField();
    void notesOnlyFromAnObject_data();
    void notesOnlyFromAnObject();

private:
    std::unique_ptr<LogCapture> m_logs;
};

void TestVersionRecords::init()
{
    m_logs = std::make_unique<LogCapture>();
    // The handler is set through a static call and not on a record, so it stays in force until
    // cleanup() passes nullptr.
    MappedObject::setDiagnosticHandler([](const QString &) {});
}

void TestVersionRecords::cleanup()
{
    m_logs.reset();
    MappedObject::setDiagnosticHandler(nullptr);
}

void TestVersionRecords::needsUpgradeFromBooleanOrText_data()
{
    QTest::addColumn<QString>("reply");
    QTest::addColumn<bool>("needsUpgrade");

    QTest::newRow("absent") << "{}" << false;
    QTest::newRow("true") << R"({"needs_upgrade":true})" << true;
    QTest::newRow("false") << R"({"needs_upgrade":false})" << false;
    QTest::newRow("text true") << R"({"needs_upgrade":"true"})" << true;
    QTest::newRow("text false") << R"({"needs_upgrade":"false"})" << false;
    // Text counts as true just when it is exactly "true": "yes" and "True" give false, and so does
    // the number 1.
    QTest::newRow("other text") << R"({"needs_upgrade":"yes"})" << false;
    QTest::newRow("capitalised text") << R"({"needs_upgrade":"True"})" << false;
    QTest::newRow("number") << R"({"needs_upgrade":1})" << false;
    QTest::newRow("null") << R"({"needs_upgrade":null})" << false;
    QTest::newRow("key spelled with a hyphen") << R"({"needs-upgrade":"true"})" << true;
}

void TestVersionRecords::needsUpgradeFromBooleanOrText()
{
    QFETCH(QString, reply);
    const auto response = MappedObject::make<VersionResponse>(parsedJsonObject(reply));
    QTEST(response->needs_upgrade, "needsUpgrade");
}

void TestVersionRecords::fullReplyFillsEveryField()
{
    // The outer and the nested record share the keys version and build, so their values differ:
    // 2.0 and 200 outside, 2.1 and 201 inside. A value read from the wrong level fails a
    // comparison.
    const auto response = MappedObject::make<VersionResponse>(
        json("{'version':'2.0','build':'200','needs_upgrade':true,"
             "'upgrade':{'build':'201','win':'w','mac':'https://example.org/mac.dmg','win_size':'1',"
             "'mac_size':'2','version':'2.1','current_version':'2.0','current_build':'200',"
             "'notes':{'default':'https://example.org/notes','zh':'https://example.org/zh'}}}"));
    QCOMPARE(response->version, opt("2.0"));
    QCOMPARE(response->build, opt("200"));
    QVERIFY(response->needs_upgrade);
    // QVERIFY returns from the function on failure, so the dereference below is not reached with a
    // null upgrade.
    QVERIFY(response->upgrade);
    const UpgradeDetails &upgrade = *response->upgrade;
    QCOMPARE(upgrade.build, opt("201"));
    QCOMPARE(upgrade.win, opt("w"));
    QCOMPARE(upgrade.mac, opt("https://example.org/mac.dmg"));
    QCOMPARE(upgrade.win_size, opt("1"));
    QCOMPARE(upgrade.mac_size, opt("2"));
    QCOMPARE(upgrade.version, opt("2.1"));
    QCOMPARE(upgrade.current_version, opt("2.0"));
    QCOMPARE(upgrade.current_build, opt("200"));
    QVERIFY(upgrade.notes);
    // The JSON key is "default", a C++ keyword that cannot name a member.
    QCOMPARE(upgrade.notes->_default, opt("https://example.org/notes"));
    QCOMPARE(upgrade.notes->zh, opt("https://example.org/zh"));
}

void TestVersionRecords::notesOnlyFromAnObject_data()
{
    QTest::addColumn<QString>("notes");
    QTest::addColumn<bool>("filled");
    QTest::addColumn<int>("typeLines");

    QTest::newRow("object") << R"({"default":"d"})" << true << 1;
    QTest::newRow("text") << R"("https:\/\/example.org/notes")" << false << 1;
    QTest::newRow("list") << R"(["d"])" << false << 1;
    // A null leaves notes empty like the text and the list do, but without a "type " line.
    QTest::newRow("null") << "null" << false << 0;
}

void TestVersionRecords::notesOnlyFromAnObject()
{
    QFETCH(QString, notes);
    QFETCH(bool, filled);
    QFETCH(int, typeLines);
    // The row's text is spliced in as raw JSON, so a text value brings its own quotes. The null
    // row gives {"mac":"m","notes":null}.
    const QByteArray reply = QByteArrayLiteral(R"({"mac":"m","notes":)") + notes.toUtf8() + '}';
    const auto upgrade = MappedObject::make<UpgradeDetails>(parsedJsonObject(reply));
    QCOMPARE(bool(upgrade->notes), filled);
    // A notes value of the wrong type must not cost the record its other fields.
    QCOMPARE(upgrade->mac, opt("m"));
    int lines = 0;
    for (const QString &line : std::as_const(m_logs->systemLog))
        lines += line.startsWith(QLatin1String("type ")) ? 1 : 0;
    QCOMPARE(lines, typeLines);
}

QTEST_GUILESS_MAIN(TestVersionRecords)
#include "test_version_records.moc"

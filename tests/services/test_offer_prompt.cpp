// The words of the offered-file prompt: the file's name as it will be
// saved, with nothing invisible left in it, and its size only when the size
// can be true.

#include "model/TransferRecords.h"
#include "core/texts/LocalisedStrings.h"
#include "services/OfferPrompt.h"

#include <QJsonDocument>
#include <QJsonObject>
#include <QTest>

#include <limits>

// Two data-driven tests check the sentence that OfferPrompt::informativeText builds for an offered
// file. One fills a FileTransferStatusInfo by hand, so a row can set any filename and hit exact
// qint64 edges; the other has the record read from JSON, so the size goes through the parsing as
// well. Both wrap the record with TransferDetails::with under the peer name "Ann" and compare the
// text that comes back. Qt Test pairs each test with its _data function by name and runs it once
// per row, so column names and types must match the QFETCH lines.
class TestOfferPrompt : public QObject
{
    Q_OBJECT
private slots:
    void wordsOfThePrompt_data();
    void wordsOfThePrompt();
    void sizesAsTheAgentWritesThem_data();
    void sizesAsTheAgentWritesThem();
};

void TestOfferPrompt::wordsOfThePrompt_data()
{
    QTest::addColumn<QString>("filename");
    QTest::addColumn<qint64>("size");
    QTest::addColumn<QString>("shown"); // what follows "Ann <sends> "

    // Units step by 1000: 1500 bytes read as 1.50 KB. The no-break space keeps the number and its
    // unit on one line.
    QTest::newRow("ordinary") << "notes.txt" << qint64(1500) << "notes.txt (1.50\u00A0KB)?";
    QTest::newRow("empty file") << "empty.txt" << qint64(0) << "empty.txt (0\u00A0bytes)?";
    // The largest size still shown: 10^15 bytes stay in TB as 1000.00. One byte more, in "past a
    // petabyte", and the brackets go too.
    QTest::newRow("a petabyte") << "big.img" << qint64(1'000'000'000'000'000) << "big.img (1000.00\u00A0TB)?";
    QTest::newRow("negative size") << "notes.txt" << qint64(-1) << "notes.txt?";
    QTest::newRow("64-bit bottom") << "notes.txt" << std::numeric_limits<qint64>::min() << "notes.txt?";
    QTest::newRow("64-bit top") << "notes.txt" << std::numeric_limits<qint64>::max() << "notes.txt?";
    QTest::newRow("past a petabyte") << "notes.txt" << qint64(1'000'000'000'000'001) << "notes.txt?";
    QTest::newRow("zero-width space") << "x\u200By.txt" << qint64(5) << "xy.txt (5\u00A0bytes)?";
    QTest::newRow("separators") << "x\u2028y\u2029z.txt" << qint64(5) << "xyz.txt (5\u00A0bytes)?";
    QTest::newRow("Arabic letter mark") << "x\u061Cy.txt" << qint64(5) << "xy.txt (5\u00A0bytes)?";
    QTest::newRow("byte-order mark") << "\uFEFFxy.txt" << qint64(5) << "xy.txt (5\u00A0bytes)?";
    // U+202E makes what follows it display right to left, so gnp.exe would read as exe.png if the
    // mark stayed in.
    QTest::newRow("direction override") << "\u202Egnp.exe" << qint64(5) << "gnp.exe (5\u00A0bytes)?";
    QTest::newRow("path and letters") << "../Ünïcødé 报告.pdf" << qint64(5) << "Ünïcødé 报告.pdf (5\u00A0bytes)?";
}

void TestOfferPrompt::wordsOfThePrompt()
{
    QFETCH(QString, filename);
    QFETCH(qint64, size);
    QFETCH(QString, shown);
    auto info = std::make_shared<FileTransferStatusInfo>();
    info->file_id = QStringLiteral("f1");
    info->filename = filename;
    info->size_total = size;
    const auto offer = TransferDetails::with(info, QStringLiteral("10.0.0.1"), QStringLiteral("p-a"),
                                             QStringLiteral("Ann"));
    QCOMPARE(OfferPrompt::informativeText(*offer),
             QStringLiteral("Ann ") + LocalisedStrings::fileTransferWouldLikeToSendYou() + QLatin1Char(' ') + shown);
}

void TestOfferPrompt::sizesAsTheAgentWritesThem_data()
{
    QTest::addColumn<QByteArray>("size"); // the report's "size_total" as JSON; "" = none
    QTest::addColumn<QString>("shown");   // what follows the file's name

    QTest::newRow("whole number") << QByteArray("90000000") << " (90.00\u00A0MB)?";
    QTest::newRow("zero") << QByteArray("0") << " (0\u00A0bytes)?";
    QTest::newRow("whole number written as a fraction") << QByteArray("12.0") << " (12\u00A0bytes)?";
    // Too big for a qint64, while 2^63 - 1 below fits one but is far above the 10^15 limit; both
    // lose the size.
    QTest::newRow("2^64 - 1") << QByteArray("18446744073709551615") << "?";
    QTest::newRow("2^63 - 1") << QByteArray("9223372036854775807") << "?";
    QTest::newRow("a fraction") << QByteArray("1.5") << "?";
    // The test turns single quotes into double ones, so this is the JSON text "12", not a number.
    QTest::newRow("a text") << QByteArray("'12'") << "?";
    QTest::newRow("null") << QByteArray("null") << "?";
    QTest::newRow("none") << QByteArray() << "?";
    QTest::newRow("negative") << QByteArray("-3") << "?";
    QTest::newRow("1e300") << QByteArray("1e300") << "?";
    QTest::newRow("true") << QByteArray("true") << "?";
}

// The size as the record reads it from the agent's report: only a whole,
// possible number of bytes is shown; "(0 bytes)" means an empty file.
void TestOfferPrompt::sizesAsTheAgentWritesThem()
{
    QFETCH(QByteArray, size);
    QFETCH(QString, shown);
    QByteArray json = "{\"file_id\":\"f1\",\"status\":\"0\",\"filename\":\"notes.txt\"";
    if (!size.isEmpty())
        json += ",\"size_total\":" + size.replace('\'', '"');
    json += '}';
    const QJsonDocument document = QJsonDocument::fromJson(json);
    // A malformed row would parse to a null document with an empty object; stop here and show the
    // JSON instead.
    QVERIFY2(document.isObject(), json.constData());
    const auto info = MappedObject::make<FileTransferStatusInfo>(document.object());
    const auto offer = TransferDetails::with(info, QStringLiteral("10.0.0.1"), QStringLiteral("p-a"),
                                             QStringLiteral("Ann"));
    const QString text = OfferPrompt::informativeText(*offer);
    // 9 is the length of "notes.txt", so the comparison starts right behind the name.
    QCOMPARE(text.mid(text.indexOf(QStringLiteral("notes.txt")) + 9), shown);
}

// The class with Q_OBJECT lives in this .cpp, so its moc output has to be included after it.
QTEST_GUILESS_MAIN(TestOfferPrompt)
#include "test_offer_prompt.moc"

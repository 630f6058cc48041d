// The words of the offered-file prompt: the file's name as it will be
// saved, with nothing invisible left in it, and its size only when the size
// can be true.

#include "core/texts/LocalisedStrings.h"
#include "model/TransferRecords.h"
#include "services/OfferPrompt.h"

#include <QTest>

#include <limits>

class TestOfferPrompt : public QObject
{
    Q_OBJECT
private slots:
    void wordsOfThePrompt_data();
    void wordsOfThePrompt();
};

void TestOfferPrompt::wordsOfThePrompt_data()
{
    QTest::addColumn<QString>("filename");
    QTest::addColumn<qint64>("size");
    QTest::addColumn<QString>("shown"); // what follows "Ann <sends> "

    QTest::newRow("ordinary") << "notes.txt" << qint64(1500) << "notes.txt (1.50 KB)?";
    QTest::newRow("empty file") << "empty.txt" << qint64(0) << "empty.txt (0 bytes)?";
    QTest::newRow("a petabyte") << "big.img" << qint64(1'000'000'000'000'000) << "big.img (1000.00 TB)?";
    QTest::newRow("negative size") << "notes.txt" << qint64(-1) << "notes.txt?";
    QTest::newRow("64-bit bottom") << "notes.txt" << std::numeric_limits<qint64>::min() << "notes.txt?";
    QTest::newRow("64-bit top") << "notes.txt" << std::numeric_limits<qint64>::max() << "notes.txt?";
    QTest::newRow("past a petabyte") << "notes.txt" << qint64(1'000'000'000'000'001) << "notes.txt?";
    QTest::newRow("zero-width space") << "x\u200By.txt" << qint64(5) << "xy.txt (5 bytes)?";
    QTest::newRow("separators") << "x\u2028y\u2029z.txt" << qint64(5) << "xyz.txt (5 bytes)?";
    QTest::newRow("Arabic letter mark") << "x\u061Cy.txt" << qint64(5) << "xy.txt (5 bytes)?";
    QTest::newRow("byte-order mark") << "\uFEFFxy.txt" << qint64(5) << "xy.txt (5 bytes)?";
    QTest::newRow("direction override") << "\u202Egnp.exe" << qint64(5) << "gnp.exe (5 bytes)?";
    QTest::newRow("path and letters") << "../Ünïcødé 报告.pdf" << qint64(5) << "Ünïcødé 报告.pdf (5 bytes)?";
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

QTEST_GUILESS_MAIN(TestOfferPrompt)
#include "test_offer_prompt.moc"

// The texts with the catalogue of a locale installed. Built once per locale:
// ZAN_TEST_LOCALE is the user's locale, ZAN_TEST_LANGUAGE the catalogue it
// should get.

#include "EntryTable.h"
#include "TsCatalogue.h"

#include "core/texts/LocalisedStrings.h"
#include "core/texts/Translations.h"

#include <QCoreApplication>
#include <QTest>
#include <QTranslator>

namespace {

const QString &language()
{
    static const QString name = QStringLiteral(ZAN_TEST_LANGUAGE);
    return name;
}

bool isChinese()
{
    return language() == QLatin1String("zh_CN");
}

// Counts just the translators whose parent is the application itself. Installing a translator does
// not set its parent, so one without that parent would go unnoticed here.
qsizetype installedTranslators()
{
    return QCoreApplication::instance()->findChildren<QTranslator *>(QString(), Qt::FindDirectChildrenOnly).size();
}

} // namespace

// The slots run in the order of their declaration, after initTestCase. That one sets the locale,
// installs the translators and fills m_catalogue, which the later tests only read as the expected
// texts.
class TestTextsInstalled : public QObject
{
    Q_OBJECT
private slots:
    void initTestCase();
    void installingAgainReplacesTheTranslators();
    void everyEntryReadsItsTranslation_data();
    void everyEntryReadsItsTranslation();
    void aliasReadsItsTargetTranslation_data();
    void aliasReadsItsTargetTranslation();
    void knownTexts_data();
    void knownTexts();
    void unknownIdReadsAsItself();
    void standardButtonsSpeakTheSameLanguage();

private:
    TsCatalogue m_catalogue;
};

void TestTextsInstalled::initTestCase()
{
    // Must come before the calls below, which name no locale; it also keeps the user's real locale
    // out of the result.
    QLocale::setDefault(QLocale(QStringLiteral(ZAN_TEST_LOCALE)));
    QCOMPARE(LocalisedStrings::catalogueLanguage(), language());
    // Has to happen before any entry is read, because an entry keeps the text of its first lookup.
    // A failure in this function makes QtTest skip all the other tests.
    QVERIFY(LocalisedStrings::installTranslator(*QCoreApplication::instance()));
    m_catalogue = TsCatalogue::read(tsPath(language()));
    QVERIFY2(m_catalogue.error.isEmpty(), qPrintable(m_catalogue.error));
}

// Ours, and for Chinese also Qt's own.
void TestTextsInstalled::installingAgainReplacesTheTranslators()
{
    const qsizetype expected = isChinese() ? 2 : 1;
    // The first installation was done by initTestCase. If the second call below left the old
    // translators in place, the count would grow from 2 to 4 for Chinese, or from 1 to 2 for
    // English.
    QCOMPARE(installedTranslators(), expected);
    QVERIFY(LocalisedStrings::installTranslator(*QCoreApplication::instance()));
    QCOMPARE(installedTranslators(), expected);
}

void TestTextsInstalled::everyEntryReadsItsTranslation_data()
{
    QTest::addColumn<EntryTable::Reader>("read");
    QTest::addColumn<QString>("id");
    for (const auto &entry : EntryTable::keyed)
        QTest::newRow(entry.name) << entry.read << QString::fromLatin1(entry.id);
}

void TestTextsInstalled::everyEntryReadsItsTranslation()
{
    QFETCH(EntryTable::Reader, read);
    QFETCH(QString, id);
    // value() gives an empty message for an unknown id, so without this check a missing id would
    // show up merely as an empty expected text.
    QVERIFY(m_catalogue.messages.contains(id));
    QCOMPARE(read(), m_catalogue.messages.value(id).translation);
}

void TestTextsInstalled::aliasReadsItsTargetTranslation_data()
{
    QTest::addColumn<EntryTable::Reader>("read");
    QTest::addColumn<EntryTable::Reader>("readTarget");
    QTest::addColumn<QString>("targetId");
    for (const auto &alias : EntryTable::aliases)
        QTest::newRow(alias.name) << alias.read << alias.readTarget << QString::fromLatin1(alias.targetId);
}

void TestTextsInstalled::aliasReadsItsTargetTranslation()
{
    QFETCH(EntryTable::Reader, read);
    QFETCH(EntryTable::Reader, readTarget);
    QFETCH(QString, targetId);
    QCOMPARE(read(), m_catalogue.messages.value(targetId).translation);
    // Compares addresses, not texts: the alias must hand out the very same QString object as its
    // target, where a second lookup with an equal result would fail.
    QCOMPARE(&read(), &readTarget());
}

// Spells the texts out instead of taking them from m_catalogue, so these rows do not depend on the
// .ts reader being right.
void TestTextsInstalled::knownTexts_data()
{
    QTest::addColumn<EntryTable::Reader>("read");
    QTest::addColumn<QString>("text");
    if (isChinese()) {
        // The accessor's address is stored, not its text, so the entry is read only when the row
        // runs.
        QTest::newRow("cancel") << &LocalisedStrings::cancel << QStringLiteral("取消");
        QTest::newRow("error") << &LocalisedStrings::error << QStringLiteral("错误");
        QTest::newRow("joinZanButton") << &LocalisedStrings::joinZanButton << QStringLiteral("加入");
        QTest::newRow("chatConnectInfoText") << &LocalisedStrings::chatConnectInfoText
                                             << QStringLiteral("您正在与 {name} 聊天。");
    } else {
        QTest::newRow("cancel") << &LocalisedStrings::cancel << QStringLiteral("Cancel");
        QTest::newRow("quitConfirm") << &LocalisedStrings::quitConfirm << QStringLiteral("Quit");
        QTest::newRow("networks") << &LocalisedStrings::networks << QStringLiteral("networks");
        QTest::newRow("chatConnectInfoText") << &LocalisedStrings::chatConnectInfoText
                                             << QStringLiteral("You are chatting with {name}.");
    }
}

void TestTextsInstalled::knownTexts()
{
    QFETCH(EntryTable::Reader, read);
    QFETCH(QString, text);
    QCOMPARE(read(), text);
}

void TestTextsInstalled::unknownIdReadsAsItself()
{
    // qtTrId returns the id itself when no installed translator knows it.
    QCOMPARE(qtTrId("NoSuchTextAnywhere"), QStringLiteral("NoSuchTextAnywhere"));
}

// The texts of standard buttons (file dialogs, message boxes) come from Qt's
// catalogue, in the language of ours.
void TestTextsInstalled::standardButtonsSpeakTheSameLanguage()
{
    // Context and text are those of Qt's own catalogue. For English just our translator is
    // installed, so translate finds nothing and returns the source text "Cancel".
    const QString cancel = QCoreApplication::translate("QPlatformTheme", "Cancel");
    QCOMPARE(cancel, isChinese() ? QStringLiteral("取消") : QStringLiteral("Cancel"));
}

QTEST_GUILESS_MAIN(TestTextsInstalled)
#include "test_texts_installed.moc"

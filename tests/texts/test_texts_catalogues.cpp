// The shipped catalogues: the .ts files hold exactly the ids that
// LocalisedStrings looks up, every translation is done, and the compiled
// catalogues are embedded where the translator installer looks for them.

#include "TsCatalogue.h"

#include "core/texts/LocalisedStrings.h"
#include "core/texts/Translations.h"

#include <QCoreApplication>
#include <QFile>
#include <QRegularExpression>
#include <QSet>
#include <QTest>
#include <QTranslator>

namespace {

// Drops order and duplicates, so that two id lists can be compared by set difference and a
// shrunken size gives repeated ids away.
QSet<QString> setOf(const QStringList &list)
{
    return QSet<QString>(list.cbegin(), list.cend());
}

// "{name}" and the like: texts that the screens fill in.
QSet<QString> placeholdersOf(const QString &text)
{
    // Only letters may stand between the braces: "{name}" matches, "{0}" and "{first_name}" do
    // not.
    static const QRegularExpression placeholder(QStringLiteral("\\{[A-Za-z]+\\}"));
    QSet<QString> found;
    for (auto it = placeholder.globalMatch(text); it.hasNext();)
        found.insert(it.next().captured());
    return found;
}

// Rows for the tests that run once per shipped catalogue. The value serves both as the suffix of
// the file name and as the language attribute expected inside the file.
void addLanguageRows()
{
    QTest::addColumn<QString>("language");
    QTest::newRow("en") << QStringLiteral("en");
    QTest::newRow("zh_CN") << QStringLiteral("zh_CN");
}

} // namespace

// QtTest calls a function's _data slot first and then the function once per row. The tests share
// no state: each one that needs a .ts file reads it afresh.
class TestTextsCatalogues : public QObject
{
    Q_OBJECT
private slots:
    void catalogueHoldsExactlyTheIds_data();
    void catalogueHoldsExactlyTheIds();
    void everyTranslationIsDone_data();
    void everyTranslationIsDone();
    void englishCatalogueMatchesTheSourceTexts();
    void placeholdersSurviveTranslation_data();
    void placeholdersSurviveTranslation();
    void compiledCatalogueIsEmbedded_data();
    void compiledCatalogueIsEmbedded();
    void catalogueLanguageFollowsTheLocale_data();
    void catalogueLanguageFollowsTheLocale();
};

void TestTextsCatalogues::catalogueHoldsExactlyTheIds_data()
{
    addLanguageRows();
}

// Compares both ways, since either difference alone misses half of the mistakes: with keys {a, b}
// and ids {b, c}, the first gives {a} and the second {c}.
void TestTextsCatalogues::catalogueHoldsExactlyTheIds()
{
    QFETCH(QString, language);
    const TsCatalogue catalogue = TsCatalogue::read(tsPath(language));
    QVERIFY2(catalogue.error.isEmpty(), qPrintable(catalogue.error));
    QCOMPARE(catalogue.language, language);
    const QSet<QString> ids = setOf(catalogue.ids);
    QCOMPARE(ids.size(), catalogue.ids.size()); // no id twice
    const QSet<QString> keys = setOf(LocalisedStrings::allKeys());
    QCOMPARE(QStringList((keys - ids).values()), QStringList()); // looked up, not translated
    QCOMPARE(QStringList((ids - keys).values()), QStringList()); // translated, never looked up
}

void TestTextsCatalogues::everyTranslationIsDone_data()
{
    addLanguageRows();
}

void TestTextsCatalogues::everyTranslationIsDone()
{
    QFETCH(QString, language);
    const TsCatalogue catalogue = TsCatalogue::read(tsPath(language));
    // A file that cannot be read yields no ids, and the loop below would then pass without
    // checking anything.
    QVERIFY(!catalogue.ids.isEmpty());
    for (const QString &id : catalogue.ids) {
        // On a const catalogue [] returns a copy and inserts nothing; the reference keeps that
        // copy alive for this pass of the loop.
        const TsMessage &message = catalogue.messages[id];
        // Any type at all fails, even when a text is present: an "unfinished" entry may already
        // hold a draft.
        QVERIFY2(message.translationType.isEmpty(), qPrintable(id + QStringLiteral(": ") + message.translationType));
        QVERIFY2(!message.translation.trimmed().isEmpty(), qPrintable(id));
    }
}

// The English texts next to the ids in the source are what the English
// catalogue ships.
void TestTextsCatalogues::englishCatalogueMatchesTheSourceTexts()
{
    const TsCatalogue catalogue = TsCatalogue::read(tsPath(QStringLiteral("en")));
    QVERIFY(!catalogue.ids.isEmpty());
    for (const QString &id : catalogue.ids) {
        const TsMessage &message = catalogue.messages[id];
        QVERIFY2(message.translation == message.source, qPrintable(id));
    }
}

void TestTextsCatalogues::placeholdersSurviveTranslation_data()
{
    addLanguageRows();
}

// Compares sets, so a translation may move or repeat a placeholder, but losing, adding or
// misspelling one fails: "{name}" against "{nmae}" gives two different sets.
void TestTextsCatalogues::placeholdersSurviveTranslation()
{
    QFETCH(QString, language);
    const TsCatalogue catalogue = TsCatalogue::read(tsPath(language));
    // Counts the messages that have a placeholder in their source. Without it the test would also
    // pass for an empty catalogue or a pattern that matches nothing.
    int withPlaceholders = 0;
    for (const QString &id : catalogue.ids) {
        const TsMessage &message = catalogue.messages[id];
        const QSet<QString> expected = placeholdersOf(message.source);
        withPlaceholders += expected.isEmpty() ? 0 : 1;
        QVERIFY2(placeholdersOf(message.translation) == expected, qPrintable(id));
    }
    QVERIFY(withPlaceholders > 0); // the chat's "{name}"
}

void TestTextsCatalogues::compiledCatalogueIsEmbedded_data()
{
    addLanguageRows();
}

void TestTextsCatalogues::compiledCatalogueIsEmbedded()
{
    QFETCH(QString, language);
    const QString fileName = QStringLiteral("zan-connect_") + language;
    // Asks for the exact file first, because QTranslator::load falls back to shorter names: for
    // zh_CN it would also accept a file ending in "_zh".
    QVERIFY(QFile::exists(QStringLiteral(":/i18n/") + fileName + QStringLiteral(".qm")));
    QTranslator translator;
    QVERIFY(translator.load(fileName, QStringLiteral(":/i18n")));
    const TsCatalogue catalogue = TsCatalogue::read(tsPath(language));
    for (const QString &id : catalogue.ids) {
        // Messages in an id-based catalogue have no context, hence the nullptr. An id absent from
        // the compiled file gives a null string, which differs from a non-empty translation.
        const QString compiled = translator.translate(nullptr, id.toLatin1().constData());
        QVERIFY2(compiled == catalogue.messages[id].translation, qPrintable(id));
    }
}

// Each Chinese locale here, the Traditional ones zh_TW and zh_Hant_HK included, expects zh_CN; the
// other rows, "C" among them, expect en.
void TestTextsCatalogues::catalogueLanguageFollowsTheLocale_data()
{
    QTest::addColumn<QString>("locale");
    QTest::addColumn<QString>("language");
    QTest::newRow("zh") << QStringLiteral("zh") << QStringLiteral("zh_CN");
    QTest::newRow("zh_CN") << QStringLiteral("zh_CN") << QStringLiteral("zh_CN");
    QTest::newRow("zh_TW") << QStringLiteral("zh_TW") << QStringLiteral("zh_CN");
    QTest::newRow("zh_Hant_HK") << QStringLiteral("zh_Hant_HK") << QStringLiteral("zh_CN");
    QTest::newRow("en_US") << QStringLiteral("en_US") << QStringLiteral("en");
    QTest::newRow("fr_FR") << QStringLiteral("fr_FR") << QStringLiteral("en");
    QTest::newRow("C") << QStringLiteral("C") << QStringLiteral("en");
}

void TestTextsCatalogues::catalogueLanguageFollowsTheLocale()
{
    QFETCH(QString, locale);
    QFETCH(QString, language);
    // The locale is passed in, so the machine's own setting plays no part.
    QCOMPARE(LocalisedStrings::catalogueLanguage(QLocale(locale)), language);
}

QTEST_GUILESS_MAIN(TestTextsCatalogues)
#include "test_texts_catalogues.moc"

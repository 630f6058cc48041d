// The lookup rule with no catalogue installed: every entry reads as its id,
// aliases give their target's text, and each entry is looked up only once.

#include "EntryTable.h"

#include "core/texts/LocalisedStrings.h"
#include "core/texts/Translations.h"

#include <QCoreApplication>
#include <QSet>
#include <QTest>

class TestTextsLookup : public QObject
{
    Q_OBJECT
private slots:
    void keyedEntryReadsItsId_data();
    void keyedEntryReadsItsId();
    void aliasReadsItsTarget_data();
    void aliasReadsItsTarget();
    void allKeysListsEveryIdOnce();
    void installingLaterLeavesReadTextsAlone();
};

void TestTextsLookup::keyedEntryReadsItsId_data()
{
    QTest::addColumn<EntryTable::Reader>("read");
    QTest::addColumn<QString>("id");
    for (const auto &entry : EntryTable::keyed)
        QTest::newRow(entry.name) << entry.read << QString::fromLatin1(entry.id);
}

void TestTextsLookup::keyedEntryReadsItsId()
{
    QFETCH(EntryTable::Reader, read);
    QFETCH(QString, id);
    QCOMPARE(read(), id);
}

// The entries above were read already; these aliases reach entries that were
// read before (targets) and ones read here first, in both orders.
void TestTextsLookup::aliasReadsItsTarget_data()
{
    QTest::addColumn<EntryTable::Reader>("read");
    QTest::addColumn<EntryTable::Reader>("readTarget");
    QTest::addColumn<QString>("targetId");
    QTest::addColumn<bool>("aliasFirst");
    bool aliasFirst = true;
    for (const auto &alias : EntryTable::aliases) {
        QTest::newRow(alias.name) << alias.read << alias.readTarget << QString::fromLatin1(alias.targetId)
                                  << aliasFirst;
        aliasFirst = !aliasFirst;
    }
}

void TestTextsLookup::aliasReadsItsTarget()
{
    QFETCH(EntryTable::Reader, read);
    QFETCH(EntryTable::Reader, readTarget);
    QFETCH(QString, targetId);
    QFETCH(bool, aliasFirst);
    const QString *first = aliasFirst ? &read() : &readTarget();
    const QString *second = aliasFirst ? &readTarget() : &read();
    QCOMPARE(*first, targetId);
    QCOMPARE(*second, targetId);
    QCOMPARE(first, second);
}

void TestTextsLookup::allKeysListsEveryIdOnce()
{
    const QStringList &keys = LocalisedStrings::allKeys();
    // With no catalogue an entry reads as the id it actually looks up.
    QStringList lookedUp;
    for (const auto &entry : EntryTable::keyed)
        lookedUp.append(entry.read());
    QCOMPARE(keys, lookedUp);
    QCOMPARE(QSet<QString>(keys.cbegin(), keys.cend()).size(), keys.size());
}

// The texts above were read with no catalogue. Installing one now changes
// what a fresh lookup gives, but not the texts already read: each entry was
// looked up once, on its first read.
void TestTextsLookup::installingLaterLeavesReadTextsAlone()
{
    QVERIFY(LocalisedStrings::installTranslator(*QCoreApplication::instance(), QLocale(QStringLiteral("en_GB"))));
    QVERIFY(qtTrId("WelcomeHeading") != QLatin1String("WelcomeHeading"));
    QCOMPARE(LocalisedStrings::welcomeHeadingString(), QStringLiteral("WelcomeHeading"));
    QCOMPARE(LocalisedStrings::brokerErrorRowTitle(), QStringLiteral("ErrorTitleBroker"));
}

QTEST_GUILESS_MAIN(TestTextsLookup)
#include "test_texts_lookup.moc"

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

// Counts the translators the application object owns directly. Qt has no public call that lists
// installed translators, so the count relies on installTranslator() making the application their
// parent; one with another parent would not be counted.
qsizetype installedTranslators()
{
    return QCoreApplication::instance()->findChildren<QTranslator *>(QString(), Qt::FindDirectChildrenOnly).size();
}

} // namespace

// Qt Test runs the slots in the order they are declared, after initTestCase(), and calls each
// _data slot before the test it feeds. All tests share one process and so one set of texts, which
// are looked up only on first read. No test may therefore read a text before the catalogue is
// installed.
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
    // Filled once in initTestCase() and only read after that, as the source of the expected
    // translations.
    TsCatalogue m_catalogue;
};

// If a check in here fails, Qt Test runs none of the tests, so they can take an installed
// catalogue and a readable .ts file for granted.
void TestTextsInstalled::initTestCase()
{
    // Has to come first: the two calls below name no locale, so the default is what they have to
    // go by.
    QLocale::setDefault(QLocale(QStringLiteral(ZAN_TEST_LOCALE)));
    QCOMPARE(LocalisedStrings::catalogueLanguage(), language());
    QVERIFY(LocalisedStrings::installTranslator(*QCoreApplication::instance()));
    m_catalogue = TsCatalogue::read(tsPath(language()));
    QVERIFY2(m_catalogue.error.isEmpty(), qPrintable(m_catalogue.error));
}

// Ours, and for Chinese also Qt's own.
void TestTextsInstalled::installingAgainReplacesTheTranslators()
{
    const qsizetype expected = isChinese() ? 2 : 1;
    QCOMPARE(installedTranslators(), expected);
    QVERIFY(LocalisedStrings::installTranslator(*QCoreApplication::instance()));
    // Nothing runs the event loop between the install and this count, so the old translators must
    // be gone at once. Had they been kept, Chinese would count 4 and English 2.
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
    // Checked on its own because value() returns an empty message for an unknown id, and the
    // comparison below would then blame the text instead of the missing id.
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
    // Compares addresses, not texts: alias and target have to return the same string object.
    QCOMPARE(&read(), &readTarget());
}

// The expected texts are written out here and not taken from the .ts file, so a changed wording in
// the catalogue fails this test, while the comparison with the parsed file would follow the change
// and pass.
void TestTextsInstalled::knownTexts_data()
{
    QTest::addColumn<EntryTable::Reader>("read");
    QTest::addColumn<QString>("text");
    if (isChinese()) {
        QTest::newRow("cancel") << &LocalisedStrings::cancel << QStringLiteral("取消");
        QTest::newRow("error") << &LocalisedStrings::error << QStringLiteral("错误");
        QTest::newRow("joinZanButton") << &LocalisedStrings::joinZanButton << QStringLiteral("加入");
        QTest::newRow("chatConnectInfoText")
            << &LocalisedStrings::chatConnectInfoText << QStringLiteral("您正在与 {name} 聊天。");
        // "ZAN Connect" in a long text is one unbreakable name.
        QTest::newRow("copying") << &LocalisedStrings::copying << QStringLiteral("发送");
        QTest::newRow("quitProgramExtraInfo")
            << &LocalisedStrings::quitProgramExtraInfo
            << QStringLiteral("退出后，此电脑将与您的所有 ZAN 断开连接，直到您重新开启 ZAN\u00A0Connect。");
        QTest::newRow("errorInfoNoNetwork")
            << &LocalisedStrings::errorInfoNoNetwork
            << QStringLiteral(
                   "此电脑未连接到网络。请检查您的网络或互联网连接；连接恢复后，ZAN\u00A0Connect 会自动重新连接。");
        QTest::newRow("errorInfoBroker")
            << &LocalisedStrings::errorInfoBroker
            << QStringLiteral("协调服务器目前没有响应。协调服务器恢复可用后，ZAN\u00A0Connect 会自动重新连接。");
        QTest::newRow("brokerErrorAlertBody")
            << &LocalisedStrings::brokerErrorAlertBody
            << QStringLiteral(
                   "ZAN\u00A0Connect 将停止使用此协调服务器，此电脑将无法再使用其管理的 ZAN。您以后可以通过新的邀请重新加入。");
        QTest::newRow("fileTransferCancelAlertBody")
            << &LocalisedStrings::fileTransferCancelAlertBody << QStringLiteral("该文件将不会送达。");
        QTest::newRow("updateNotificationInfo")
            << &LocalisedStrings::updateNotificationInfo << QStringLiteral("查看更新内容");
        QTest::newRow("brokerErrorCertificateSelfSignedHelpBody")
            << &LocalisedStrings::brokerErrorCertificateSelfSignedHelpBody
            << QStringLiteral(
                   "此协调服务器使用自签名证书，无法验证其身份。请联系该协调服务器的管理员，改用受信任机构签发的证书。"
                   "如果您不认识此协调服务器，请将其移除。");
        QTest::newRow("serviceErrorFailedToConnectBody")
            << &LocalisedStrings::serviceErrorFailedToConnectBody
            << QStringLiteral("无法连接到该设备。请确认该设备在线后重试。");
        QTest::newRow("alertInfoTextInviteJoinAnyway")
            << &LocalisedStrings::alertInfoTextInviteJoinAnyway << QStringLiteral("仍要加入吗？");
        QTest::newRow("alertInfoTextInviteCertificateExpired")
            << &LocalisedStrings::alertInfoTextInviteCertificateExpired
            << QStringLiteral("签发此邀请的服务器的安全证书已过期，连接可能不安全。");
    } else {
        // Used for every language other than zh_CN, so a further catalogue needs a branch of its
        // own.
        QTest::newRow("cancel") << &LocalisedStrings::cancel << QStringLiteral("Cancel");
        QTest::newRow("quitConfirm") << &LocalisedStrings::quitConfirm << QStringLiteral("Quit");
        QTest::newRow("networks") << &LocalisedStrings::networks << QStringLiteral("networks");
        // The accessor returns the text with {name} still in it; filling it in is left to the
        // caller.
        QTest::newRow("chatConnectInfoText")
            << &LocalisedStrings::chatConnectInfoText << QStringLiteral("You are chatting with {name}.");
        QTest::newRow("quitProgramExtraInfo")
            << &LocalisedStrings::quitProgramExtraInfo
            << QStringLiteral(
                   "Quitting disconnects this computer from all your ZANs until you switch ZAN Connect on again.");
        QTest::newRow("errorInfoNoNetwork")
            << &LocalisedStrings::errorInfoNoNetwork
            << QStringLiteral("This computer is not connected to a network. Check your network or internet connection; "
                              "ZAN Connect reconnects by itself when the connection is back.");
        QTest::newRow("errorInfoBrokerBadConnection")
            << &LocalisedStrings::errorInfoBrokerBadConnection
            << QStringLiteral(
                   "The broker cannot be reached, probably because this computer has no internet or network "
                   "connection. Check your connection; ZAN Connect reconnects by itself when the connection is back.");
        QTest::newRow("errorInfoBroker")
            << &LocalisedStrings::errorInfoBroker
            << QStringLiteral("The broker is not responding at the moment. ZAN Connect reconnects by itself as soon as "
                              "the broker is available again.");
        QTest::newRow("brokerErrorAlertBody")
            << &LocalisedStrings::brokerErrorAlertBody
            << QStringLiteral(
                   "ZAN Connect will stop using this broker, and the ZANs it serves will no longer be available "
                   "on this computer. You can join them again later with a new invite.");
        QTest::newRow("fileTransferCancelAlertBody")
            << &LocalisedStrings::fileTransferCancelAlertBody << QStringLiteral("The file will not arrive.");
        QTest::newRow("alertInfoTextInviteJoinAnyway")
            << &LocalisedStrings::alertInfoTextInviteJoinAnyway << QStringLiteral("Do you want to join anyway?");
        QTest::newRow("alertInfoTextInviteCertificateSelfSigned")
            << &LocalisedStrings::alertInfoTextInviteCertificateSelfSigned
            << QStringLiteral(
                   "The server that issued this invite uses a self-signed certificate, so its identity cannot "
                   "be verified. Join only if you trust the person who sent you the invite.");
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
    // qtTrId() returns the id itself when no installed translator knows it, so a missing text
    // shows up as its id and not as an empty string.
    QCOMPARE(qtTrId("NoSuchTextAnywhere"), QStringLiteral("NoSuchTextAnywhere"));
}

// The texts of standard buttons (file dialogs, message boxes) come from Qt's
// catalogue, in the language of ours.
void TestTextsInstalled::standardButtonsSpeakTheSameLanguage()
{
    const QString cancel = QCoreApplication::translate("QPlatformTheme", "Cancel");
    // English needs no catalogue from Qt, since translate() falls back to the source text
    // "Cancel". Chinese depends on the second translator, the one that makes the expected count 2.
    QCOMPARE(cancel, isChinese() ? QStringLiteral("取消") : QStringLiteral("Cancel"));
}

// Creates a QCoreApplication before the tests run, which the install and the translator count
// need, and works without a display.
QTEST_GUILESS_MAIN(TestTextsInstalled)
#include "test_texts_installed.moc"

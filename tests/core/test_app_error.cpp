// The application's error objects and the agent's error-code sets.

#include "ModelTestSupport.h"

#include "core/AppError.h"
#include "core/AppNotifications.h"
#include "core/texts/LocalisedStrings.h"

#include <QTest>

using TestSupport::NotificationRecorder;

// Lets the enum travel in a QVariant, which is how the table columns and QFETCH carry it. It has
// to stand at namespace scope and before its first use.
Q_DECLARE_METATYPE(AppErrorCode)

class TestAppError : public QObject
{
    Q_OBJECT
private slots:
    void notifyPostsTheErrorObject_data();
    void notifyPostsTheErrorObject();
    void errorPostsNothing();
    void errorObjectShowsAsText();
    void codeFromValue_data();
    void codeFromValue();
    void textCodeSets();
};

void TestAppError::notifyPostsTheErrorObject_data()
{
    QTest::addColumn<AppErrorCode>("code");
    QTest::addColumn<int>("value");
    QTest::addColumn<QString>("title");
    QTest::addColumn<QString>("message");

    // The numbers are written out and not cast from the enum, so a renumbered enum value fails
    // here.
    QTest::newRow("no network") << AppErrorCode::noNetworkConnection << -10 << LocalisedStrings::errorNoNetwork()
                                << LocalisedStrings::errorInfoNoNetwork();
    QTest::newRow("broker down") << AppErrorCode::brokerDown << -20 << LocalisedStrings::errorBroker()
                                 << LocalisedStrings::errorInfoBroker();
    QTest::newRow("broker down, bad connection")
        << AppErrorCode::brokerDownBadConnection << -21 << LocalisedStrings::errorBrokerBadConnection()
        << LocalisedStrings::errorInfoBrokerBadConnection();
    QTest::newRow("agent down") << AppErrorCode::peerDown << -30 << LocalisedStrings::errorPeerService()
                                << LocalisedStrings::errorInfoPeerService();
    // This code has no text pair of its own: the title is the general one for errors and the
    // message a fixed string.
    QTest::newRow("service error") << AppErrorCode::serviceError << -40 << LocalisedStrings::error() << "Unknown Error";
}

void TestAppError::notifyPostsTheErrorObject()
{
    QFETCH(AppErrorCode, code);
    QFETCH(int, value);
    QFETCH(QString, title);
    QFETCH(QString, message);
    // Must exist before notifyError is called, since it records only what is posted during its
    // lifetime.
    NotificationRecorder recorder({AppNotifications::AppErrorNotification});
    AppError::notifyError(code);
    QCOMPARE(recorder.posted().size(), 1);
    const auto &posted = recorder.posted().first();
    // The literal pins the string behind the constant, which observers see as the notification's
    // name.
    QCOMPARE(posted.name, QStringLiteral("AppErrNotify"));
    QCOMPARE(posted.sender, nullptr);
    QCOMPARE(posted.userInfo.keys(), QStringList{QStringLiteral("error")});
    const QVariant error = posted.userInfo.value(QStringLiteral("error"));
    // Checked before the conversion, because value() on a mismatch gives a default-made object
    // instead of an error.
    QVERIFY(error.canConvert<AppErrorObject>());
    const auto object = error.value<AppErrorObject>();
    QCOMPARE(object.domain, QStringLiteral("ZANConnectErrorDomain"));
    QCOMPARE(object.code, value);
    QCOMPARE(object.localizedDescription, title);
    QCOMPARE(object.failureReason, message);
    // Two empty texts would have passed the comparison of titles above, so a text that is missing
    // altogether is caught here.
    QVERIFY(!object.localizedDescription.isEmpty());
}

void TestAppError::errorPostsNothing()
{
    // Listens for both error notifications, so building an error object is shown to announce
    // neither of them.
    NotificationRecorder recorder({AppNotifications::AppErrorNotification, AppNotifications::ErrorAlertNotification});
    const AppErrorObject object = AppError::error(QStringLiteral("T"), QStringLiteral("M"), AppErrorCode::serviceError);
    QVERIFY(recorder.posted().isEmpty());
    QCOMPARE(object,
             (AppErrorObject{QStringLiteral("ZANConnectErrorDomain"), -40, QStringLiteral("T"), QStringLiteral("M")}));
}

void TestAppError::errorObjectShowsAsText()
{
    const AppErrorObject object = AppError::error(QStringLiteral("Title"), QStringLiteral("Why"),
                                                  AppErrorCode::peerDown);
    // The object sits inside a QVariant in the user info, so its text form has to reach the
    // description through the variant: domain, code, title, then the reason in brackets.
    const Notification notification{QStringLiteral("AppErrNotify"),
                                    nullptr,
                                    {{QStringLiteral("error"), QVariant::fromValue(object)}}};
    QVERIFY(notification.description().contains(QStringLiteral("ZANConnectErrorDomain -30: Title (Why)")));
}

void TestAppError::codeFromValue_data()
{
    QTest::addColumn<int>("value");
    // No error code in this table is 0, so 0 is free to stand for "no such code".
    QTest::addColumn<int>("code"); // 0: nothing
    QTest::newRow("-10") << -10 << -10;
    QTest::newRow("-21") << -21 << -21;
    // Lies between the valid -21 and -30, so a mere range check would wrongly accept it.
    QTest::newRow("-25") << -25 << 0;
    QTest::newRow("-40") << -40 << -40;
    QTest::newRow("0") << 0 << 0;
    QTest::newRow("10") << 10 << 0;
}

void TestAppError::codeFromValue()
{
    QFETCH(int, value);
    QFETCH(int, code);
    const std::optional<AppErrorCode> made = appErrorCodeFromValue(value);
    // An empty optional becomes 0 for the comparison: -25 gives 0, while -21 comes back as -21.
    QCOMPARE(made ? static_cast<int>(*made) : 0, code);
}

void TestAppError::textCodeSets()
{
    QCOMPARE(FileTransferErrorText.fromText(u"9"), std::nullopt);
    QCOMPARE(FileTransferErrorText.fromText(u"7"), std::optional(FileTransferError::fileNotWritable));
    // "0" is a member of this set, meaning no error, while the service set below has no "0" and
    // gives nothing for it. The two results must not be mixed up.
    QCOMPARE(FileTransferErrorText.fromText(u"0"), std::optional(FileTransferError::none));
    QCOMPARE(FileTransferErrorText.text(FileTransferError::fileDoesNoteExist), QStringLiteral("1"));
    QCOMPARE(ServiceConnectErrorText.fromText(u"0"), std::nullopt);
    QCOMPARE(ServiceConnectErrorText.fromText(u"3"), std::optional(ServiceConnectError::servicesNotActive));
}

// Creates a QCoreApplication only, so these tests run without a display.
QTEST_GUILESS_MAIN(TestAppError)
#include "test_app_error.moc"

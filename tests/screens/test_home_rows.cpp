// What the Home list shows, away from any widget: the row kind chosen by
// id, each row kind's content as a table, the failed invite's code table,
// the broker-error titles and help texts, the join link's trimming, and the
// list model's diffing against the data manager's list.

#include "ModelSignals.h"
#include "ModelTestSupport.h"

#include "platform/NotificationCenter.h"
#include "core/PeerDataManager.h"
#include "core/texts/LocalisedStrings.h"
#include "screens/models/HomeRow.h"
#include "screens/models/ZanListModel.h"

#include <QAbstractItemModelTester>
#include <QSignalSpy>
#include <QTest>

namespace LS = LocalisedStrings;
using TestSupport::DataManagerFixture;
using TestSupport::json;
using TestSupport::opt;

using namespace Qt::StringLiterals;

// QTest::addColumn refuses a type that Qt's meta-type system does not know, and the id and code
// columns below hold OptText. The macro has to stand at global scope, so it comes before the
// unnamed namespace.
Q_DECLARE_METATYPE(OptText)

namespace {

// Goes through fill() and does not set members, so a test can leave a field out altogether. "{}"
// gives a record with no id, status or domain, which is a different case from empty strings.
ZAN zanFrom(const char *fields)
{
    ZAN zan;
    zan.fill(json(fields));
    return zan;
}

// Reads through index() and data(), as a view would, and keeps the row order, so comparing the
// result checks the sorting as well as the set of keys.
QStringList keysOf(const ZanListModel &model)
{
    QStringList keys;
    for (int i = 0; i < model.rowCount(); ++i)
        keys << model.data(model.index(i), ZanListModel::KeyRole).toString();
    return keys;
}

// Each row as the screen shows it: key, lines, status image, spinner.
QStringList shownRows(const ZanListModel &model)
{
    // These five roles are all that shownRows() compares. A difference in height, disclosure or
    // broker id goes unseen here and needs its own check. The spinner is in the list so that a
    // spinner left in the wrong row shows up.
    return rowTexts(model, {ZanListModel::KeyRole, ZanListModel::FirstLineRole, ZanListModel::SecondLineRole,
                            ZanListModel::StatusImageRole, ZanListModel::SpinnerRole});
}

// What a list made afresh from the data manager shows.
QStringList freshRows(const PeerDataManager &manager, bool debugSwitch)
{
    // The model is new on each call, so it has nothing from an earlier refresh to build on and
    // must read the whole list. That makes it the yardstick for a model that was updated step by
    // step.
    ZanListModel fresh;
    fresh.refresh(manager, debugSwitch);
    return shownRows(fresh);
}

// Three listed ZANs (a, b, c with two peers each) and one that is not (x).
const char *const threeZans = "{'zans':{'a':{'id':'a','status':'connected','domain':'a','peers':['p1','p2']},"
                              "'b':{'id':'b','status':'connected','domain':'b','peers':['p3','p4']},"
                              "'c':{'id':'c','status':'connected','domain':'c','peers':['p5','p6']},"
                              "'x':{'id':'x','status':'fail','domain':'x','peers':['p7']}},"
                              "'peers':{'p1':{'status':'connected'},'p2':{'status':'connected'},"
                              "'p3':{'status':'connected'},'p4':{'status':'connected'},"
                              "'p5':{'status':'connected'},'p6':{'status':'connected'},"
                              "'p7':{'status':'connected'}}}";

// A Home list read from the three ZANs, and each change merged into the
// data manager and refreshed: the signals the list gave, and with step() a
// note when it does not show what a list read afresh shows.
struct RefreshSteps
{
    // The members are already built when this body runs, so the recorder hears the first fill. Its
    // words are thrown away, and the tests start from a filled list with an empty record.
    RefreshSteps()
    {
        fixture.manager->clientModelChange(json(threeZans));
        model.refresh(*fixture.manager, false);
        seen.words.clear();
    }

    // The signals alone, with no list read afresh.
    QStringList signalsOf(const char *change)
    {
        // The words returned cover one merge and one refresh. Keep that pairing: a second merge
        // before the refresh would make the model read the whole list, which is a different path
        // from the one most callers want to see.
        seen.words.clear();
        fixture.manager->clientModelChange(json(change));
        model.refresh(*fixture.manager, false);
        return seen.words;
    }

    // The note is added to the signals, so one QCOMPARE checks both. If a row's text is stale, the
    // result is {"change 1 1", "not as read afresh"} and no longer equals {"change 1 1"}. The
    // fresh list also reads the data manager once more, so use signalsOf() where that reading
    // would disturb the test.
    QStringList step(const char *change)
    {
        QStringList words = signalsOf(change);
        if (shownRows(model) != freshRows(*fixture.manager, false))
            words << u"not as read afresh"_s;
        return words;
    }

    // The order of these four members matters twice. The tester and the recorder are given the
    // model, so they must be built after it and destroyed before it. The tests also unpack the
    // struct as [fixture, model, tester, seen], so a member added or moved breaks those bindings
    // or gives them the wrong names.
    DataManagerFixture fixture;
    ZanListModel model;
    QAbstractItemModelTester tester{&model, QAbstractItemModelTester::FailureReportingMode::QtTest};
    ModelSignals seen{model, {ZanListModel::SpinnerRole}};
};

} // namespace

// Qt Test finds the private slots by name and runs them in the order declared. A slot ending in
// _data is not a test: it fills the table for the slot of the same name, which then runs once per
// row and reads its columns by name. Tests share no state here, since each one makes its own
// models and fixtures.
class TestHomeRows : public QObject
{
    Q_OBJECT
private slots:
    void rowKindById_data();
    void rowKindById();
    void zanRows_data();
    void zanRows();
    void debugSwitchShowsRawValues();
    void inviteCodes_data();
    void inviteCodes();
    void inviteRowWithoutInviteOrInDebug();
    void brokerRows_data();
    void brokerRows();
    void brokerHelp_data();
    void brokerHelp();
    void trimming_data();
    void trimming();
    void linkHost_data();
    void linkHost();

    void modelFollowsTheList();
    void deviceCountsComeFromThePeerList();
    void spinnerSitsInTheLastJoiningRow();
    void brokerRowsAreKeyedByBrokerId();
    void repeatedOrMissingIdsDoNotBreakTheModel();
    void aChangeRefreshesTheRowsOfWhatItChanged();
    void aChangeOfTheRowSetReadsTheWholeList();
    void aRecordFiledUnderAnotherKeyReadsTheWholeList_data();
    void aRecordFiledUnderAnotherKeyReadsTheWholeList();
    void givenRowsAndSwitchesMakeTheNextRefreshWhole();
};

// --- Row kinds and contents ---------------------------------------------------

void TestHomeRows::rowKindById_data()
{
    // Column names are matched as text with the names in QFETCH and QTEST, and the values of a row
    // must come in column order with exactly these types. The kind travels as an int, so the enum
    // needs no registration.
    QTest::addColumn<OptText>("id");
    QTest::addColumn<int>("kind");
    QTest::addColumn<bool>("marker");
    QTest::newRow("join") << opt("__ZANCONNECT_DUMMYJOIN__") << int(HomeRowKind::Join) << true;
    QTest::newRow("invite") << opt("__ZANCONNECT_DUMMYINVITE_ERROR__") << int(HomeRowKind::InviteError) << true;
    QTest::newRow("broker") << opt("__ZANCONNECT_BROKER_ERROR__") << int(HomeRowKind::BrokerError) << true;
    // The two answers are independent: an id with the marker prefix and an unknown rest is a
    // marker, yet its row is drawn as an ordinary ZAN.
    QTest::newRow("other marker") << opt("__ZANCONNECT_SOMETHING") << int(HomeRowKind::Zan) << true;
    QTest::newRow("zan") << opt("10-1-0-0") << int(HomeRowKind::Zan) << false;
    // One leading underscore is missing. The id must match from its first character, so neither
    // the kind nor the marker test may accept it.
    QTest::newRow("almost") << opt("_ZANCONNECT_DUMMYJOIN__") << int(HomeRowKind::Zan) << false;
    QTest::newRow("absent") << OptText() << int(HomeRowKind::Zan) << false;
}

void TestHomeRows::rowKindById()
{
    QFETCH(OptText, id);
    QFETCH(int, kind);
    QFETCH(bool, marker);
    QCOMPARE(int(homeRowKind(id)), kind);
    QCOMPARE(isMarkerId(id), marker);
}

void TestHomeRows::zanRows_data()
{
    // "fields" is the record as JSON, and "devices" is the count handed to makeHomeRow() beside
    // it. The rows vary one condition at a time, then combine two to show which one wins.
    QTest::addColumn<QString>("fields");
    QTest::addColumn<int>("devices");
    QTest::addColumn<QString>("image");
    QTest::addColumn<bool>("disclosure");
    QTest::addColumn<bool>("inError");
    QTest::addColumn<QString>("firstLine");
    QTest::addColumn<QString>("secondLine");
    QTest::addColumn<bool>("openable");

    const QString two = QStringLiteral("2 ") + LS::devices();
    const QString errorLine = LS::error() + QStringLiteral(": ") + LS::errorZANStatus();
    QTest::newRow("connected, two peers")
        << u"{'id':'z','status':'connected','domain':'a.zan','errorCode':'0','peers':['p','q']}"_s << 2
        << u"zan-connected"_s << true << false << u"a.zan"_s << two << true;
    QTest::newRow("one peer") << u"{'id':'z','status':'connected','domain':'a','errorCode':'0','peers':['p']}"_s << 1
                              << u"zan-connected"_s << true << false << u"a"_s << u"1 "_s + LS::device() << true;
    // An empty peer list and an absent one read differently at the same count of 0: "0 " with the
    // plural word here, "0 " with the singular word in the next row. The second line therefore
    // depends on whether the list exists, not just on the number.
    QTest::newRow("alone") << u"{'id':'z','status':'connected','domain':'a','errorCode':'0','peers':[]}"_s << 0
                           << u"zan-connected"_s << true << false << u"a"_s << u"0 "_s + LS::devices() << true;
    QTest::newRow("no peer list") << u"{'id':'z','status':'connected','domain':'a','errorCode':'0'}"_s << 0
                                  << u"zan-connected"_s << true << false << u"a"_s << u"0 "_s + LS::device() << true;
    // While the ZAN is pending, the connecting text takes the place of the device count.
    QTest::newRow("pending") << u"{'id':'z','status':'pending','domain':'a','errorCode':'0'}"_s << 0 << u"zan-pending"_s
                             << true << false << u"a"_s << LS::zanConnecting() << true;
    // The approval flag is the text 'true' and outranks the status: a connected ZAN gets the
    // pending image, loses its disclosure and cannot be opened.
    QTest::newRow("waiting approval") << u"{'id':'z','status':'connected','domain':'a','waitingApproval':'true'}"_s << 0
                                      << u"zan-pending"_s << false << false << u"a"_s << LS::waitingApproval() << false;
    // An error code other than "0" outranks the connected status. The error text replaces the
    // count although one device was given, and the row cannot be opened.
    QTest::newRow("in error") << u"{'id':'z','status':'connected','domain':'a','errorCode':'101','peers':['p']}"_s << 1
                              << u"zan-error"_s << false << true << u"a"_s << errorLine << false;
    // All three conditions meet here, and the error wins over both the pending status and the
    // approval flag.
    QTest::newRow("in error and waiting")
        << u"{'id':'z','status':'pending','domain':'a','errorCode':'102','waitingApproval':'true'}"_s << 0
        << u"zan-error"_s << false << true << u"a"_s << errorLine << false;
    QTest::newRow("no domain") << u"{'id':'z','status':'connected','errorCode':'0','peers':[]}"_s << 0
                               << u"zan-connected"_s << true << false << u""_s << u"0 "_s + LS::devices() << true;
    // Drawn as healthy, so it opens like a ZAN at "0".
    QTest::newRow("errorCode absent") << u"{'id':'z','status':'connected','domain':'a'}"_s << 0 << u"zan-connected"_s
                                      << true << false << u"a"_s << u"0 "_s + LS::device() << true;
    // A status that is neither connected nor pending borrows the pending image but keeps the
    // device count as its second line. Image and text are thus chosen by separate tests of the
    // status.
    QTest::newRow("unknown status") << u"{'id':'z','status':'odd','domain':'a'}"_s << 0 << u"zan-pending"_s << true
                                    << false << u"a"_s << u"0 "_s + LS::device() << true;
    QTest::newRow("no fields at all") << u"{}"_s << 0 << u"zan-pending"_s << true << false << u""_s
                                      << u"0 "_s + LS::device() << true;
}

void TestHomeRows::zanRows()
{
    QFETCH(QString, fields);
    QFETCH(int, devices);
    HomeRowInput input;
    // The count is passed in because the record lists its peers by id and says nothing of their
    // status. Counting the connected ones is checked with the model, in
    // deviceCountsComeFromThePeerList().
    input.deviceCount = devices;
    const HomeRow row = makeHomeRow(zanFrom(fields.toUtf8().constData()), input);
    QCOMPARE(int(row.kind), int(HomeRowKind::Zan));
    QCOMPARE(row.height, 50);
    QTEST(row.statusImage, "image");
    QTEST(row.disclosure, "disclosure");
    QTEST(row.inError, "inError");
    QTEST(row.firstLine, "firstLine");
    QTEST(row.secondLine, "secondLine");
    QTEST(row.openable, "openable");
    // These two looks belong to the join and invite rows. A ZAN with an error code sets inError
    // and the error image but must leave errorLook false, so the two flags are not
    // interchangeable.
    QVERIFY(!row.joiningLook);
    QVERIFY(!row.errorLook);
}

void TestHomeRows::debugSwitchShowsRawValues()
{
    HomeRowInput input;
    input.debugSwitch = true;
    const HomeRow withStatus =
        makeHomeRow(zanFrom("{'id':'z','status':'pending','domain':'a.zan','errorMessage':'slow broker'}"), input);
    // With the switch on, the raw status follows the domain after " - ", and the raw error message
    // follows the usual second line after a blank. Neither replaces the normal text.
    QCOMPARE(withStatus.firstLine, QStringLiteral("a.zan - pending"));
    QCOMPARE(withStatus.secondLine, LS::zanConnecting() + QStringLiteral(" slow broker"));

    // Absent raw values show in two ways: a missing status is written as "nil", while a missing
    // error message leaves just the separating blank, so the second line ends in a space.
    const HomeRow bare = makeHomeRow(zanFrom("{'id':'z','domain':'b'}"), input);
    QCOMPARE(bare.firstLine, QStringLiteral("b - nil"));
    QCOMPARE(bare.secondLine, QStringLiteral("0 ") + LS::device() + QStringLiteral(" "));
    // Without a domain there is no status suffix.
    QCOMPARE(makeHomeRow(zanFrom("{'id':'z','status':'connected'}"), input).firstLine, QString());
}

void TestHomeRows::inviteCodes_data()
{
    // The alert columns are filled for codes 6 and 7 alone, the two where "certificate" is true.
    QTest::addColumn<OptText>("code");
    QTest::addColumn<QString>("text");
    QTest::addColumn<bool>("certificate");
    QTest::addColumn<QString>("alertTitle");
    QTest::addColumn<QString>("alertInfo");
    QTest::newRow("1") << opt("1") << LS::errorInviteFetchFailed() << false << u""_s << u""_s;
    QTest::newRow("3") << opt("3") << LS::errorInviteConflict() << false << u""_s << u""_s;
    QTest::newRow("4") << opt("4") << LS::errorInviteInvalidEnrollment() << false << u""_s << u""_s;
    // Code 5 has the same text as code 7 but is not treated as a certificate failure: it gets the
    // error look and no alert. The text cannot be used to tell the two apart.
    QTest::newRow("5") << opt("5") << LS::errorInviteCertificateUntrusted() << false << u""_s << u""_s;
    QTest::newRow("6") << opt("6") << LS::errorInviteCertificateExpired() << true
                       << LS::alertTitleInviteCertificateExpired() << LS::alertInfoTextInviteCertificateExpired();
    QTest::newRow("7") << opt("7") << LS::errorInviteCertificateUntrusted() << true
                       << LS::alertTitleInviteCertificateSelfSigned() << LS::alertInfoTextInviteCertificateSelfSigned();
    // In a failed invite "0" does not mean success. It gets the general error text, like any code
    // without a text of its own.
    QTest::newRow("0") << opt("0") << LS::error() << false << u""_s << u""_s;
    QTest::newRow("2 (unnamed)") << opt("2") << LS::error() << false << u""_s << u""_s;
    // Codes are compared as text. Read as a number, "06" would become 6 and wrongly turn the row
    // into a certificate failure with an alert.
    QTest::newRow("06") << opt("06") << LS::error() << false << u""_s << u""_s;
    QTest::newRow("absent") << OptText() << LS::error() << false << u""_s << u""_s;
}

void TestHomeRows::inviteCodes()
{
    QFETCH(OptText, code);
    QFETCH(bool, certificate);
    const InviteErrorLook look = inviteErrorLook(code);
    QTEST(look.text, "text");
    QCOMPARE(look.certificate, certificate);
    QTEST(look.alertTitle, "alertTitle");
    QTEST(look.alertInfo, "alertInfo");

    // The row: a certificate failure looks like a join in progress, any
    // other one shows its text over the link, with the X button.
    auto invite = std::make_shared<Invite>();
    invite->errorCode = code;
    invite->errorURL = QStringLiteral("https://expired.zan.example/join/abc");
    HomeRowInput input;
    input.invite = invite;
    // The record carries just the marker id, so what the row says about the failure comes from the
    // invite in the input.
    const HomeRow row = makeHomeRow(zanFrom("{'id':'__ZANCONNECT_DUMMYINVITE_ERROR__'}"), input);
    QCOMPARE(row.joiningLook, certificate);
    QCOMPARE(row.errorLook, !certificate);
    // For code "6" the first line is the joining text, and the second line and the image are
    // empty. For code "4" the first line is that code's own text, the second is the link and the
    // image is "zan-error".
    QCOMPARE(row.firstLine, certificate ? LS::joiningZanProgress() : look.text);
    QCOMPARE(row.secondLine, certificate ? QString() : *invite->errorURL);
    QCOMPARE(row.statusImage, certificate ? QString() : QStringLiteral("zan-error"));
    // The row keeps the link in both cases, even where the second line does not show it.
    QCOMPARE(row.errorURL, *invite->errorURL);
    QVERIFY(!row.openable);
}

void TestHomeRows::inviteRowWithoutInviteOrInDebug()
{
    const ZAN marker = zanFrom("{'id':'__ZANCONNECT_DUMMYINVITE_ERROR__'}");
    // The marker can be present with no invite behind it. The row must then fall back to the
    // general error text, and errorURLPresent tells a missing link from an empty one.
    const HomeRow none = makeHomeRow(marker, {});
    QVERIFY(none.errorLook);
    QCOMPARE(none.firstLine, LS::error());
    QCOMPARE(none.secondLine, QString());
    QVERIFY(!none.errorURLPresent);

    auto invite = std::make_shared<Invite>();
    invite->errorCode = QStringLiteral("6");
    invite->errorURL = QStringLiteral("https://expired.zan.example/x");
    HomeRowInput input;
    input.invite = invite;
    input.debugSwitch = true;
    // The debug switch turns off the certificate treatment: code "6" would otherwise give the
    // joining look and an alert. The row shows the invite's raw message instead, or "nil" while
    // there is none.
    const HomeRow debug = makeHomeRow(marker, input);
    QVERIFY(debug.errorLook);
    QCOMPARE(debug.firstLine, QStringLiteral("nil"));
    QVERIFY(debug.alertTitle.isEmpty());
    // The input holds the invite by shared pointer, so this late change reaches the next
    // makeHomeRow() without building the input again. The row made earlier keeps its text.
    invite->errorMessage = QStringLiteral("certificate expired");
    QCOMPARE(makeHomeRow(marker, input).firstLine, QStringLiteral("certificate expired"));
}

void TestHomeRows::brokerRows_data()
{
    // The help tag is the error code as a number, or 0 when the code is not a plain number. It is
    // what brokerErrorHelp() takes to choose its text.
    QTest::addColumn<QString>("code");
    QTest::addColumn<QString>("title");
    QTest::addColumn<int>("helpTag");
    QTest::addColumn<bool>("removable");
    // Code 7 is the one row here that cannot be removed. It shows a detail text where the others
    // show the remove button and its text.
    QTest::newRow("7") << u"7"_s << LS::brokerErrorMinimumVersionRowTitle() << 7 << false;
    QTest::newRow("9") << u"9"_s << LS::brokerErrorCertificateUntrusted() << 9 << true;
    QTest::newRow("10") << u"10"_s << LS::brokerErrorCertificateExpired() << 10 << true;
    QTest::newRow("11") << u"11"_s << LS::brokerErrorCertificateUntrusted() << 11 << true;
    QTest::newRow("3") << u"3"_s << LS::brokerErrorRowTitle() << 3 << true;
    QTest::newRow("not a number") << u"x7"_s << LS::brokerErrorRowTitle() << 0 << true;
    // Qt's own number parsing accepts a leading plus sign. If it were let through, "+7" would
    // become code 7, with the minimum version title and no remove button.
    QTest::newRow("signed") << u"+7"_s << LS::brokerErrorRowTitle() << 0 << true;
    // Twenty digits overflow even a 64-bit integer. The result must be tag 0 with the general
    // title, not a wrapped number that might match a known code.
    QTest::newRow("huge") << u"99999999999999999999"_s << LS::brokerErrorRowTitle() << 0 << true;
}

void TestHomeRows::brokerRows()
{
    QFETCH(QString, code);
    QFETCH(QString, title);
    QFETCH(bool, removable);
    ZAN record = zanFrom("{'id':'__ZANCONNECT_BROKER_ERROR__','domain':'broker.example','name':'B1'}");
    // Set on the record directly, so the odd codes reach the row exactly as the table gives them.
    record.errorCode = code;
    const HomeRow row = makeHomeRow(record, {});
    QCOMPARE(getBrokerErrorString(code), title);
    QCOMPARE(row.height, 100);
    QVERIFY(row.inError);
    QCOMPARE(row.statusImage, QStringLiteral("broker-error"));
    QCOMPARE(row.firstLine, title);
    QCOMPARE(row.secondLine, QStringLiteral("broker.example"));
    QTEST(row.helpTag, "helpTag");
    QCOMPARE(row.removeButton, removable);
    QCOMPARE(row.removeText, removable ? LS::brokerErrorRowRemoveDetail() : QString());
    QCOMPARE(row.detail, removable ? QString() : LS::brokerErrorMinimumVersionDetail());
    // In a broker's marker record the fields are used in their own way: 'name' holds the broker's
    // id and 'domain' the name that is shown. Swapping them would show the id on the second line
    // and key the row by a display name.
    QCOMPARE(row.brokerId, QStringLiteral("B1"));
    QVERIFY(!row.openable);
}

void TestHomeRows::brokerHelp_data()
{
    // The tags are those a broker row carries in helpTag. Tags 9 and 11 share a title but have
    // different bodies, so both must stay separate cases. Tag 0, from a code that is not a number,
    // gets the general help, just as tag 3 does.
    QTest::addColumn<int>("tag");
    QTest::addColumn<QString>("title");
    QTest::addColumn<QString>("body");
    QTest::newRow("7") << 7 << LS::brokerErrorMinimumVersionRowTitle() << LS::brokerErrorMinimumVersionHelpBody();
    QTest::newRow("9") << 9 << LS::brokerErrorCertificateUntrusted() << LS::brokerErrorCertificateInvalidHelpBody();
    QTest::newRow("10") << 10 << LS::brokerErrorCertificateExpired() << LS::brokerErrorCertificateExpiredHelpBody();
    QTest::newRow("11") << 11 << LS::brokerErrorCertificateUntrusted()
                        << LS::brokerErrorCertificateSelfSignedHelpBody();
    QTest::newRow("3") << 3 << LS::brokerErrorRowTitle() << LS::brokerErrorHelpBody();
    QTest::newRow("0") << 0 << LS::brokerErrorRowTitle() << LS::brokerErrorHelpBody();
}

void TestHomeRows::brokerHelp()
{
    QFETCH(int, tag);
    const BrokerErrorHelp help = brokerErrorHelp(tag);
    QTEST(help.title, "title");
    QTEST(help.body, "body");
}

void TestHomeRows::trimming_data()
{
    QTest::addColumn<QString>("typed");
    QTest::addColumn<QString>("sent");
    QTest::newRow("plain") << u"https://a.example/j"_s << u"https://a.example/j"_s;
    QTest::newRow("blanks and breaks") << u" \t\nhttps://a.example/j \r\n "_s << u"https://a.example/j"_s;
    // Trimming works on the two ends. A blank inside the link is passed on as typed, not removed
    // or cut at.
    QTest::newRow("inner blanks stay") << u"  https://a.example/j k  "_s << u"https://a.example/j k"_s;
    // U+00A0 and U+2028 can come along with pasted text. Both count as white space here, so a trim
    // that knows just the ASCII blanks would fail this row.
    QTest::newRow("no-break space") << QStringLiteral("\u00a0https://a.example/j\u2028") << u"https://a.example/j"_s;
    QTest::newRow("only blanks") << u" \n\t \r\n"_s << u""_s;
}

void TestHomeRows::trimming()
{
    QFETCH(QString, typed);
    QTEST(trimmedInviteLink(typed), "sent");
}

void TestHomeRows::linkHost_data()
{
    QTest::addColumn<QString>("link");
    QTest::addColumn<QString>("host");
    QTest::newRow("https") << u"https://expired.zan.example/join/secret"_s << u"expired.zan.example"_s;
    QTest::newRow("with user and port") << u"zan://me@self-signed.example:8443/x"_s << u"self-signed.example"_s;
    QTest::newRow("no host") << u"not a link"_s << u""_s;
    QTest::newRow("empty") << u""_s << u""_s;
}

void TestHomeRows::linkHost()
{
    QFETCH(QString, link);
    QTEST(inviteLinkHost(link), "host");
}

// --- The model --------------------------------------------------------------------

void TestHomeRows::modelFollowsTheList()
{
    DataManagerFixture fixture;
    ZanListModel model;
    // The tester checks the model's signals and indexes as they happen and reports a breach as a
    // test failure. It must exist before the first refresh to see the rows go in.
    QAbstractItemModelTester tester(&model, QAbstractItemModelTester::FailureReportingMode::QtTest);
    ModelSignals seen(model, {ZanListModel::SpinnerRole});

    fixture.manager->clientModelChange(json(
        "{'zans':{'b':{'id':'b','status':'connected','domain':'b'},'d':{'id':'d','status':'connected','domain':'d'}}}"));
    model.refresh(*fixture.manager, false);
    QCOMPARE(keysOf(model), (QStringList{u"b"_s, u"d"_s}));
    // Each word gives the kind of signal with its first and last row. Both ZANs arrive in one
    // insert of rows 0 to 1, not in two single inserts.
    QCOMPARE(seen.words, QStringList{u"insert 0 1"_s});

    // A new ZAN goes in at its sorted place; nothing else moves.
    seen.words.clear();
    // The change is merged: b and d are not named in it and stay as they are. That is why one
    // insert between them is the whole effect.
    fixture.manager->clientModelChange(json("{'zans':{'c':{'id':'c','status':'pending','domain':'c'}}}"));
    model.refresh(*fixture.manager, false);
    QCOMPARE(keysOf(model), (QStringList{u"b"_s, u"c"_s, u"d"_s}));
    QCOMPARE(seen.words, QStringList{u"insert 1 1"_s});

    // A refresh without a change reports nothing.
    seen.words.clear();
    model.refresh(*fixture.manager, false);
    QCOMPARE(seen.words, QStringList());

    // One changed row is one dataChanged of that row.
    fixture.manager->clientModelChange(json("{'zans':{'c':{'id':'c','status':'connected','domain':'c'}}}"));
    // The recorder is not cleared for this step, because the refresh before it left it empty.
    model.refresh(*fixture.manager, false);
    QCOMPARE(seen.words, QStringList{u"change 1 1"_s});
    QCOMPARE(model.data(model.index(1), ZanListModel::StatusImageRole).toString(), QStringLiteral("zan-connected"));

    // A renamed domain moves its row.
    seen.words.clear();
    // Rows are sorted by domain, not by id. With the domain "e", ZAN b belongs behind d, though
    // its key stays "b".
    fixture.manager->clientModelChange(json("{'zans':{'b':{'id':'b','status':'connected','domain':'e'}}}"));
    model.refresh(*fixture.manager, false);
    QCOMPARE(keysOf(model), (QStringList{u"c"_s, u"d"_s, u"b"_s}));
    QVERIFY(seen.words.contains(QStringLiteral("change 2 2")));
    // A reset would leave the right rows too, but an attached view would lose its selection and
    // current item. The exact moves are left open here and pinned in
    // aChangeOfTheRowSetReadsTheWholeList().
    QVERIFY(!seen.words.contains(QStringLiteral("reset")));
    QCOMPARE(model.data(model.index(2)).toString(), QStringLiteral("e"));

    // A ZAN that is no longer listed leaves; a join row comes first.
    seen.words.clear();
    fixture.manager->clientModelChange(json("{'zans':{'d':{'id':'d','status':'fail','domain':'d'}}}"));
    // The join row is not part of any merge. The data manager takes it from this notification, and
    // the model picks it up at the next refresh.
    NotificationCenter::defaultCenter().post(QStringLiteral("clientjoining"));
    model.refresh(*fixture.manager, false);
    QCOMPARE(keysOf(model), (QStringList{u"__ZANCONNECT_DUMMYJOIN__"_s, u"c"_s, u"b"_s}));
    // Removals come first and use the old positions. From c, d, b the row d leaves at 1, and the
    // join row then goes in at 0.
    QCOMPARE(seen.words, (QStringList{u"remove 1 1"_s, u"insert 0 0"_s}));
    QCOMPARE(model.data(model.index(0), ZanListModel::JoiningLookRole).toBool(), true);
}

void TestHomeRows::deviceCountsComeFromThePeerList()
{
    DataManagerFixture fixture;
    ZanListModel model;
    // Of the four ids that z lists, p and r are connected, q is off and "ghost" has no peer
    // record, so 2 devices count. With debug on, q counts as well and gives 3, but "ghost" still
    // does not.
    fixture.manager->clientModelChange(
        json("{'global':{'machineName':'me'},"
             "'peers':{'p':{'id':'p','name':'P','status':'connected'},'q':{'id':'q','name':'Q','status':'off'},"
             "'r':{'id':'r','name':'R','status':'connected'}},"
             "'zans':{'z':{'id':'z','status':'connected','domain':'z','peers':['p','q','r','ghost']}}}"));
    model.refresh(*fixture.manager, false);
    QCOMPARE(model.data(model.index(0), ZanListModel::SecondLineRole).toString(), QStringLiteral("2 ") + LS::devices());
    // With the debug switch every known peer counts.
    fixture.log.debug = true;
    model.refresh(*fixture.manager, true);
    // Just the start is compared, because the debug switch adds a blank and the error message
    // behind the count.
    QVERIFY(model.data(model.index(0), ZanListModel::SecondLineRole)
                .toString()
                .startsWith(QStringLiteral("3 ") + LS::devices()));
}

void TestHomeRows::spinnerSitsInTheLastJoiningRow()
{
    DataManagerFixture fixture;
    ZanListModel model;
    QAbstractItemModelTester tester(&model, QAbstractItemModelTester::FailureReportingMode::QtTest);
    fixture.manager->clientModelChange(json("{'zans':{'z':{'id':'z','status':'connected','domain':'z'}}}"));
    model.refresh(*fixture.manager, false);
    // A value of -1 means that no row is joining. It is not a valid row, so test for it before
    // using it as an index.
    QCOMPARE(model.spinnerRow(), -1);

    NotificationCenter::defaultCenter().post(QStringLiteral("clientjoining"));
    model.refresh(*fixture.manager, false);
    QCOMPARE(model.spinnerRow(), 0);

    // A failed invite ends the join; the next attempt starts another.
    fixture.manager->clientModelChange(
        json("{'invites':[{'status':'fail','errorCode':'6','errorURL':'https://expired.x/j'}]}"));
    NotificationCenter::defaultCenter().post(QStringLiteral("clientjoining"));
    model.refresh(*fixture.manager, false);
    QCOMPARE(keysOf(model).mid(0, 2),
             (QStringList{u"__ZANCONNECT_DUMMYJOIN__"_s, u"__ZANCONNECT_DUMMYINVITE_ERROR__"_s}));
    // Code 6 is a certificate failure, so the invite row has the joining look as well. Two rows
    // now look as if they were joining, and the spinner belongs to the last of them, row 1, and to
    // no other.
    QCOMPARE(model.spinnerRow(), 1);
    QVERIFY(model.data(model.index(1), ZanListModel::SpinnerRole).toBool());
    QVERIFY(!model.data(model.index(0), ZanListModel::SpinnerRole).toBool());

    // The invite now fails for another reason: that ends the join, and no
    // row keeps the spinner.
    fixture.manager->clientModelChange(json("{'invites':[{'status':'fail','errorCode':'4'}]}"));
    model.refresh(*fixture.manager, false);
    QCOMPARE(model.spinnerRow(), -1);
    // Code 4 is no certificate failure. The invite row, now the first one, changes to the error
    // look, and with the join row gone no joining row is left.
    QVERIFY(model.data(model.index(0), ZanListModel::ErrorLookRole).toBool());
}

void TestHomeRows::brokerRowsAreKeyedByBrokerId()
{
    DataManagerFixture fixture;
    ZanListModel model;
    QAbstractItemModelTester tester(&model, QAbstractItemModelTester::FailureReportingMode::QtTest);
    // Both broker rows carry the same marker id. If that id were the key, the model could not tell
    // which of the two had left, so the broker's own id has to make the difference.
    fixture.manager->clientModelChange(json("{'brokers':{'b1':{'id':'B1','name':'one.example','errorCode':'4'},"
                                            "'b2':{'id':'B2','name':'two.example','errorCode':'10'}}}"));
    model.refresh(*fixture.manager, false);
    QCOMPARE(model.rowCount(), 2);
    QStringList ids;
    for (int i = 0; i < 2; ++i)
        ids << model.data(model.index(i), ZanListModel::BrokerIdRole).toString();
    // Sorted before comparing, because this test makes no claim about the order of the two broker
    // rows. For the same reason the removal below is checked without its position.
    ids.sort();
    QCOMPARE(ids, (QStringList{u"B1"_s, u"B2"_s}));

    // One broker recovers: exactly its row goes, the other keeps its id.
    ModelSignals seen(model, {ZanListModel::SpinnerRole});
    fixture.manager->clientModelChange(json("{'brokers':{'b1':{'id':'B1','name':'one.example','errorCode':'0'}}}"));
    model.refresh(*fixture.manager, false);
    QCOMPARE(model.rowCount(), 1);
    QCOMPARE(seen.words.size(), 1);
    QVERIFY(seen.words[0].startsWith(QStringLiteral("remove")));
    QCOMPARE(model.data(model.index(0), ZanListModel::BrokerIdRole).toString(), QStringLiteral("B2"));
    QCOMPARE(model.data(model.index(0), ZanListModel::HeightRole).toInt(), 100);
}

void TestHomeRows::repeatedOrMissingIdsDoNotBreakTheModel()
{
    ZanListModel model;
    QAbstractItemModelTester tester(&model, QAbstractItemModelTester::FailureReportingMode::QtTest);
    auto rowsOf = [](std::initializer_list<const char *> records) {
        QList<HomeRow> rows;
        for (const char *record : records)
            rows << makeHomeRow(zanFrom(record), {});
        return rows;
    };
    // Here nothing tells the rows apart: two broker rows with no broker id, and two ZANs with no
    // id. The model still has to give four different keys, or its diffing would take two rows for
    // one.
    model.setRows(rowsOf({"{'id':'__ZANCONNECT_BROKER_ERROR__','errorCode':'4'}",
                          "{'id':'__ZANCONNECT_BROKER_ERROR__','errorCode':'5'}", "{'domain':'x'}", "{'domain':'y'}"}),
                  {});
    QCOMPARE(model.rowCount(), 4);
    const QStringList keys = keysOf(model);
    QCOMPARE(QSet<QString>(keys.begin(), keys.end()).size(), 4);
    // A broker without an id has no id to clear.
    QVERIFY(!model.data(model.index(0), ZanListModel::BrokerIdRole).isValid());
    // Shrinks the list from four rows to one while the keys are makeshift ones, which puts the
    // removal path under the tester's checks.
    model.setRows(rowsOf({"{'domain':'y'}"}), {});
    QCOMPARE(model.rowCount(), 1);
    model.setRows({}, {});
    QCOMPARE(model.rowCount(), 0);
    // The list is empty now, so both positions are out of range, one above and one below. Callers
    // get a result that tests as false and must check it before use.
    QVERIFY(!model.record(5));
    QVERIFY(!model.row(-1));
}

// A change of records in place reports exactly the rows that show them:
// a ZAN's own row, and the rows of the ZANs that list a changed peer.
void TestHomeRows::aChangeRefreshesTheRowsOfWhatItChanged()
{
    RefreshSteps steps;
    auto &[fixture, model, tester, seen] = steps;
    QCOMPARE(keysOf(model), (QStringList{u"a"_s, u"b"_s, u"c"_s}));
    const auto step = [&steps](const char *change) { return steps.step(change); };

    // A peer of b goes off: b's device count.
    QCOMPARE(step("{'peers':{'p3':{'status':'off'}}}"), QStringList{u"change 1 1"_s});
    // b lists p3 and p4. With p3 off, p4 alone counts, and the word changes to the singular with
    // it.
    QCOMPARE(model.data(model.index(1), ZanListModel::SecondLineRole).toString(), QStringLiteral("1 ") + LS::device());
    QCOMPARE(shownRows(model), freshRows(*fixture.manager, false));

    // Peers of a and c at once: two rows, apart.
    QCOMPARE(step("{'peers':{'p1':{'status':'off'},'p6':{'status':'off'}}}"),
             (QStringList{u"change 0 0"_s, u"change 2 2"_s}));
    QCOMPARE(shownRows(model), freshRows(*fixture.manager, false));

    // A peer's name is on no Home row; a peer of the unlisted x neither.
    QCOMPARE(step("{'peers':{'p2':{'name':'laptop'},'p7':{'status':'off'}}}"), QStringList());

    // b itself changes but keeps its place: its row. (A ZAN without its
    // peer list would lose its peers.)
    QCOMPARE(step("{'zans':{'b':{'status':'pending','peers':['p3','p4']}}}"), QStringList{u"change 1 1"_s});
    QCOMPARE(model.data(model.index(1), ZanListModel::SecondLineRole).toString(), LS::zanConnecting());
    // b is still pending from the step before, so this also shows in the model that an error code
    // outranks the pending status.
    QCOMPARE(step("{'zans':{'b':{'errorCode':'3','peers':['p3','p4']}}}"), QStringList{u"change 1 1"_s});
    QCOMPARE(model.data(model.index(1), ZanListModel::StatusImageRole).toString(), QStringLiteral("zan-error"));
    QCOMPARE(shownRows(model), freshRows(*fixture.manager, false));

    // The global record is on no Home row.
    QCOMPARE(step("{'global':{'machineName':'me','status':'on'}}"), QStringList());

    // A ZAN's peer list takes in a peer of another ZAN: its count follows.
    QCOMPARE(step("{'zans':{'c':{'peers':['p6','p5','p4']}}}"), QStringList{u"change 2 2"_s});
    // The steps add up: p6 went off earlier, so of p6, p5 and p4 two are connected. p4 still
    // belongs to b as well, since a peer may be listed by more than one ZAN.
    QCOMPARE(model.data(model.index(2), ZanListModel::SecondLineRole).toString(), QStringLiteral("2 ") + LS::devices());
    QCOMPARE(shownRows(model), freshRows(*fixture.manager, false));

    // While a join is in progress, reading the list says so in the system
    // log: a refresh of the changed rows alone does not read it.
    NotificationCenter::defaultCenter().post(QStringLiteral("clientjoining"));
    model.refresh(*fixture.manager, false);
    QCOMPARE(keysOf(model).first(), u"__ZANCONNECT_DUMMYJOIN__"_s);
    // The refresh just above had to read the list to find the join row, and so wrote to the log.
    // Without clearing it, the check below would find that older line.
    fixture.systemLog.clear();
    // Uses signalsOf() because the fresh list made by step() would read the data manager and write
    // the very line that must be missing. The join row has pushed the ZANs down by one, so c,
    // which lists p5, is row 3.
    QCOMPARE(steps.signalsOf("{'peers':{'p5':{'status':'off'}}}"), QStringList{u"change 3 3"_s});
    QVERIFY(!fixture.systemLog.contains(u"getAllZans:: Append join zan"_s));
    QCOMPARE(model.spinnerRow(), 0);
}

// Whatever may add, remove or move a row is read whole, and the list ends
// as one read afresh.
void TestHomeRows::aChangeOfTheRowSetReadsTheWholeList()
{
    RefreshSteps steps;
    auto &[fixture, model, tester, seen] = steps;
    const auto step = [&steps](const char *change) { return steps.step(change); };

    // A changed ZAN that was not listed comes in; one that is unlisted goes.
    QCOMPARE(step("{'zans':{'x':{'status':'connected','peers':['p7']}}}"), QStringList{u"insert 3 3"_s});
    // x came in behind c in the step before, so the list was a, b, c, x. Without a it is b, c, x,
    // and that order sets the positions below.
    QCOMPARE(step("{'zans':{'a':{'status':'fail','peers':['p1','p2']}}}"), QStringList{u"remove 0 0"_s});
    // A waiting ZAN stays listed, its row changes.
    QCOMPARE(step("{'zans':{'b':{'status':'fail','waitingApproval':'true','peers':['p3','p4']}}}"),
             QStringList{u"change 0 0"_s});
    // A new domain moves the row.
    QCOMPARE(step("{'zans':{'b':{'domain':'y','peers':['p3','p4']}}}"),
             (QStringList{u"move 1 0"_s, u"move 2 1"_s, u"change 2 2"_s}));
    // The moves trace as follows: from b, c, x the first takes c from 1 to 0, giving c, b, x. The
    // second takes x from 2 to 1, giving c, x, b. Then b, already in its place, reports its new
    // text as a change of row 2.
    QCOMPARE(keysOf(model), (QStringList{u"c"_s, u"x"_s, u"b"_s}));
    // A changed id is a new key.
    QCOMPARE(step("{'zans':{'c':{'id':'c2','peers':['p5','p6']}}}"), (QStringList{u"remove 0 0"_s, u"insert 0 0"_s}));
    // The domain is still "c", so the row returns to the same position. It is nevertheless a
    // removal and an insert, because the model follows rows by key and not by place.
    QCOMPARE(keysOf(model).first(), u"c2"_s);
    // A broker in error, a broker that recovers, a failed invite.
    QCOMPARE(step("{'brokers':{'k':{'id':'K','name':'k.example','errorCode':'4'}}}"), QStringList{u"insert 0 0"_s});
    QCOMPARE(step("{'brokers':{'k':{'errorCode':'0'}}}"), QStringList{u"remove 0 0"_s});
    // The invite row goes above the ZANs, so the list is now invite, c2, x, b. That makes x row 2
    // in the next step.
    QCOMPARE(step("{'invites':[{'status':'fail','errorCode':'4'}]}"), QStringList{u"insert 0 0"_s});
    // The same invite list again, then none: the invite row goes.
    QCOMPARE(step("{'invites':[{'status':'fail','errorCode':'4'}],'zans':{'x':{'status':'pending','peers':['p7']}}}"),
             QStringList{u"change 2 2"_s});
    // Invites are not kept from one merge to the next as ZANs are. An empty change leaves the ZANs
    // alone but takes the failed invite away.
    QCOMPARE(step("{}"), QStringList{u"remove 0 0"_s});
    // A peer that a new ZAN brings, and a peer that goes.
    QCOMPARE(step("{'zans':{'d':{'id':'d','status':'connected','domain':'d','peers':['p8']}},"
                  "'peers':{'p8':{'status':'connected'}}}"),
             QStringList{u"insert 1 1"_s});
    // d loses p8, its one connected peer, so its count falls to 0 while the row stays where it is,
    // between c2 and x.
    QCOMPARE(step("{'zans':{'d':{'peers':[]}}}"), QStringList{u"change 1 1"_s});

    // Two changes before one refresh: read whole.
    seen.words.clear();
    fixture.manager->clientModelChange(json("{'zans':{'d':{'status':'pending','peers':[]}}}"));
    fixture.manager->clientModelChange(json("{'zans':{'x':{'status':'fail','peers':['p7']}}}"));
    model.refresh(*fixture.manager, false);
    QCOMPARE(shownRows(model), freshRows(*fixture.manager, false));
    // The list was c2, d, x, b. The removal of x at 2 is reported before the change of d at 1,
    // although d was merged first: the order follows the diff, not the merges.
    QCOMPARE(seen.words, (QStringList{u"remove 2 2"_s, u"change 1 1"_s}));

    // A join that starts and times out, with no merge.
    NotificationCenter::defaultCenter().post(QStringLiteral("clientjoining"));
    model.refresh(*fixture.manager, false);
    QCOMPARE(keysOf(model).first(), u"__ZANCONNECT_DUMMYJOIN__"_s);
    QCOMPARE(model.spinnerRow(), 0);
    // Moves the fixture's queue forward far enough for the join to time out, without waiting in
    // real time. No merge takes place, so the model has to notice the lost join row by other means
    // than a changed record.
    fixture.queue.queue.advance(16000);
    model.refresh(*fixture.manager, false);
    QCOMPARE(shownRows(model), freshRows(*fixture.manager, false));
    QCOMPARE(model.spinnerRow(), -1);
}

// A ZAN record filed under one key with another id counts the devices of
// the record of that id: while the list holds one, every change reads the
// whole list, so its count follows that record and its peers.
void TestHomeRows::aRecordFiledUnderAnotherKeyReadsTheWholeList_data()
{
    QTest::addColumn<QString>("first");
    QTest::addColumn<QString>("change");
    QTest::addColumn<QString>("betaDevices");
    // "z1" (beta) is filed with z2's id.
    const QString emptyZ2 = u"{'zans':{'z1':{'id':'z2','status':'connected','domain':'beta','peers':[]},"
                            "'z2':{'id':'z2','status':'connected','domain':'alpha','peers':[]},"
                            "'z3':{'id':'z3','status':'connected','domain':'gamma','peers':['p1']}},"
                            "'peers':{'p1':{'id':'p1','status':'connected'}}}"_s;
    const QString z2WithPeers = u"{'zans':{'z1':{'id':'z2','status':'connected','domain':'beta','peers':[]},"
                                "'z2':{'id':'z2','status':'connected','domain':'alpha','peers':['p2','p3','p4']},"
                                "'z3':{'id':'z3','status':'connected','domain':'gamma','peers':['p1']}},"
                                "'peers':{'p1':{'id':'p1','status':'connected'},'p2':{'id':'p2','status':'connected'},"
                                "'p3':{'id':'p3','status':'off'},'p4':{'id':'p4','status':'connected'}}}"_s;
    // beta's own peer list is empty and stays so. Its id leads to the record filed under "z2",
    // which takes in p1, so beta shows 1 device.
    QTest::newRow("the record of its id takes a peer")
        << emptyZ2 << u"{'zans':{'z2':{'id':'z2','status':'connected','domain':'alpha','peers':['p1']}}}"_s
        << u"1 "_s + LS::device();
    // Under "z2" are p2, p3 and p4, with p3 off, which makes 2 devices. When p2 goes off, p4 alone
    // is left, so beta shows 1. In the next row p3 comes back instead, and beta shows 3.
    QTest::newRow("a peer of the record of its id goes off")
        << z2WithPeers << u"{'peers':{'p2':{'status':'off'}}}"_s << u"1 "_s + LS::device();
    QTest::newRow("a peer of the record of its id comes back")
        << z2WithPeers << u"{'peers':{'p3':{'status':'connected'}}}"_s << u"3 "_s + LS::devices();
}

void TestHomeRows::aRecordFiledUnderAnotherKeyReadsTheWholeList()
{
    QFETCH(QString, first);
    QFETCH(QString, change);
    QFETCH(QString, betaDevices);
    DataManagerFixture fixture;
    ZanListModel model;
    QAbstractItemModelTester tester(&model, QAbstractItemModelTester::FailureReportingMode::QtTest);
    fixture.manager->clientModelChange(json(first.toUtf8().constData()));
    model.refresh(*fixture.manager, false);
    // Two of the three records have the id "z2". Both must keep a row of their own and not be
    // merged into one.
    QCOMPARE(model.rowCount(), 3);

    fixture.manager->clientModelChange(json(change.toUtf8().constData()));
    model.refresh(*fixture.manager, false);
    QCOMPARE(shownRows(model), freshRows(*fixture.manager, false));
    // beta is looked up by its first line, because its id is shared with alpha and cannot pick out
    // the row.
    int beta = -1;
    for (int i = 0; i < model.rowCount(); ++i) {
        if (model.data(model.index(i), ZanListModel::FirstLineRole).toString() == u"beta"_s)
            beta = i;
    }
    // QVERIFY leaves the test when it fails, so the comparison below never asks for row -1.
    QVERIFY(beta >= 0);
    QCOMPARE(model.data(model.index(beta), ZanListModel::SecondLineRole).toString(), betaDevices);
}

void TestHomeRows::givenRowsAndSwitchesMakeTheNextRefreshWhole()
{
    DataManagerFixture fixture;
    ZanListModel model;
    QAbstractItemModelTester tester(&model, QAbstractItemModelTester::FailureReportingMode::QtTest);
    fixture.manager->clientModelChange(json(threeZans));
    model.refresh(*fixture.manager, false);

    // Rows given from elsewhere are replaced by the next refresh, though
    // the data manager has not changed since.
    model.setRows({makeHomeRow(zanFrom("{'id':'q','domain':'q'}"), {})}, {});
    QCOMPARE(keysOf(model), QStringList{u"q"_s});
    // A refresh that looked just at the data manager's revision would find nothing new and leave q
    // standing. Rows set by hand must therefore cancel what the model remembers of its last
    // refresh.
    model.refresh(*fixture.manager, false);
    QCOMPARE(shownRows(model), freshRows(*fixture.manager, false));

    // The debug switch, for the texts and for the list, without a change.
    fixture.log.debug = true;
    model.refresh(*fixture.manager, true);
    QCOMPARE(shownRows(model), freshRows(*fixture.manager, true));
    // With the data manager's debug switch on, x is listed although its status is "fail".
    QCOMPARE(keysOf(model), (QStringList{u"a"_s, u"b"_s, u"c"_s, u"x"_s}));
    fixture.log.debug = false;
    // The two switches are separate: the one in the fixture's log decides which ZANs are listed,
    // and the argument decides how the rows are worded. Here x leaves while the texts stay raw.
    // The next refresh changes the wording alone.
    model.refresh(*fixture.manager, true);
    QCOMPARE(keysOf(model), (QStringList{u"a"_s, u"b"_s, u"c"_s}));
    model.refresh(*fixture.manager, false);
    QCOMPARE(shownRows(model), freshRows(*fixture.manager, false));

    // Another data manager at the same revision.
    const std::unique_ptr<PeerDataManager> other = fixture.log.makeDataManager();
    other->clientModelChange(json("{'zans':{'o':{'id':'o','status':'connected','domain':'o'}}}"));
    // Guards the case itself. Both data managers have taken one merge, so their revisions are
    // equal, and the model can see the difference only by knowing which manager it read last. With
    // unequal revisions the check below would pass without showing that.
    QCOMPARE(other->revision(), fixture.manager->revision());
    model.refresh(*other, false);
    QCOMPARE(keysOf(model), QStringList{u"o"_s});
}

// Runs the tests with a QCoreApplication, so no display is needed. The .moc file is included after
// it because a class with Q_OBJECT that is declared in a .cpp file needs its generated code in the
// same file.
QTEST_GUILESS_MAIN(TestHomeRows)
#include "test_home_rows.moc"

// The transfer card's look per state and direction, the bar's range, the
// split of a peer's transfers into the two lists with their sort and tab
// rule, and the camera-link rules.

#include "TestJson.h"

#include "model/ServiceRecords.h"
#include "model/TransferRecords.h"
#include "core/texts/LocalisedStrings.h"
#include "services/ServicesManager.h"
#include "widgets/WebLinks.h"
#include "widgets/style/AppColours.h"
#include "screens/services/CameraLinks.h"
#include "screens/services/TransferCardLook.h"
#include "screens/services/TransferGroups.h"

#include <QApplication>
#include <QTest>

#include <limits>

using namespace Qt::StringLiterals;
namespace LS = LocalisedStrings;
using S = FileTransferStatus;
using Look = TransferCardLook;

// QTest::addColumn and QFETCH pass values through Qt's metatype system, and these types serve as
// columns below. The macro specialises a Qt template, so the lines must stay at global scope and
// ahead of the first use.
Q_DECLARE_METATYPE(FileTransferStatus)
Q_DECLARE_METATYPE(std::optional<int>)
Q_DECLARE_METATYPE(std::optional<bool>)
Q_DECLARE_METATYPE(TransferCardLook::Indicator)

namespace {

// Baseline for the card tests: a quarter-finished transfer in which only status and direction
// vary. Sizes and their texts are set separately, so a test may change one without the other.
// completeDate stays unset, which is why the completed rows expect the bare word "Completed".
TransferCardFacts facts(S status, bool sending)
{
    TransferCardFacts f;
    f.status = status;
    f.sending = sending;
    f.fileName = u"plans.pdf"_s;
    f.peerName = u"Anna's iMac"_s;
    // 2,500,000 of 10,000,000 is the 25 that the running rows in cardControls_data expect as the
    // bar value.
    f.sizeComplete = 2'500'000;
    f.sizeTotal = 10'000'000;
    // The number and its unit are joined by a no-break space. Expected strings have to use the
    // same character, because an ordinary space would make the comparison fail.
    f.doneText = u"2.50\u00A0MB"_s;
    f.totalText = u"10.00\u00A0MB"_s;
    f.remainingText = u"about 3 minutes"_s;
    return f;
}

// Gives a moment in March 2026 at five minutes past the hour. The sort test only needs dates that
// are equal or clearly ordered.
QDateTime at(int day, int hour)
{
    return QDateTime(QDate(2026, 3, day), QTime(hour, 5));
}

} // namespace

// Qt Test runs the private slots in the order declared here and treats a slot ending in _data as
// the row supplier for the slot of the same name. Renaming one of such a pair without the other
// cuts the test off from its rows.
class TestTransferLook : public QObject
{
    Q_OBJECT
private slots:
    void cardTexts_data();
    void cardTexts();
    void cardControls_data();
    void cardControls();
    void colours();
    void completedDetail();
    void progressStaysInRange_data();
    void progressStaysInRange();
    void readsTheRecord();
    void sizesShowOnlyWhenTheyCanBeTrue_data();
    void sizesShowOnlyWhenTheyCanBeTrue();

    void splitsAndSortsTheLists();
    void tabRule_data();
    void tabRule();

    void fillsTheEndpoint();
    void skipsWhatIsNoUrl();
    void opensWebAndStreamLinksWithAHost_data();
    void opensWebAndStreamLinksWithAHost();
    void camerasWithLinksOnly();
};

// Expected texts are put together from the same LocalisedStrings calls plus fixed literals, so a
// changed translation is followed while word order, spacing and letter case stay pinned.
void TestTransferLook::cardTexts_data()
{
    QTest::addColumn<S>("status");
    QTest::addColumn<bool>("sending");
    QTest::addColumn<QString>("title");
    QTest::addColumn<QString>("detail");

    const QString file = u"plans.pdf"_s, peer = u"Anna's iMac"_s;
    QTest::newRow("complete out") << S::complete << true << file + u" sent "_s + LS::to().toLower() + u' ' + peer
                                  << u"Completed"_s;
    QTest::newRow("complete in") << S::complete << false
                                 << u"Received "_s + file + u' ' + LS::from().toLower() + u' ' + peer << u"Completed"_s;
    // This title differs from the completed one in detail: two spaces on each side of the file
    // name, and to() without lower-casing. A running send joins sizes and time with " - ", whereas
    // the receiving row puts a localised label between them.
    QTest::newRow("sending") << S::sending << true << LS::copying() + u"  "_s + file + u"  "_s + LS::to() + u' ' + peer
                             << u"2.50\u00A0MB of 10.00\u00A0MB - about 3 minutes"_s;
    QTest::newRow("receiving") << S::receiving << false
                               << u"Receiving "_s + file + u' ' + LS::from().toLower() + u' ' + peer
                               << u"2.50\u00A0MB of 10.00\u00A0MB "_s + LS::fileTransferEstimatedTimeRemaing()
                                      + u" about 3 minutes"_s;
    // Both waiting rows expect the same title, so direction has no effect on it. The detail is
    // empty although the facts carry sizes and a remaining time.
    QTest::newRow("waiting out") << S::waiting << true << u"Wating for "_s + peer + u" to accept "_s + file
                                 << QString();
    QTest::newRow("waiting in") << S::waiting << false << u"Wating for "_s + peer + u" to accept "_s + file
                                << QString();
    // An outgoing rejection starts with the peer, who turned the file down. An incoming one starts
    // with the rejection word and names the peer last.
    QTest::newRow("rejected out") << S::rejected << true
                                  << peer + u' ' + LS::fileTransferRejected().toLower() + u' ' + file << QString();
    QTest::newRow("rejected in") << S::rejected << false
                                 << LS::fileTransferRejected() + u' ' + file + u' ' + LS::from().toLower() + u' ' + peer
                                 << QString();
    // Error and cancelled titles share one pattern: the state in capitals, then the copying word
    // for outgoing or the receiving word for incoming, then the file. The peer is not named.
    QTest::newRow("error out") << S::error << true << LS::error().toUpper() + u' ' + LS::copying() + u' ' + file
                               << QString();
    QTest::newRow("error in") << S::error << false
                              << LS::error().toUpper() + u' ' + LS::fileTransferReceiving() + u' ' + file << QString();
    QTest::newRow("cancelled out") << S::cancelled << true
                                   << LS::fileTransferCancelled().toUpper() + u' ' + LS::copying() + u' ' + file
                                   << QString();
    QTest::newRow("cancelled in") << S::cancelled << false
                                  << LS::fileTransferCancelled().toUpper() + u' ' + LS::fileTransferReceiving() + u' '
                                         + file
                                  << QString();
}

// QTEST finds the expected value by column name in the current row, so the quoted names must match
// those given to addColumn.
void TestTransferLook::cardTexts()
{
    QFETCH(S, status);
    QFETCH(bool, sending);
    const Look look = Look::of(facts(status, sending));
    QTEST(look.title, "title");
    QTEST(look.detail, "detail");
}

// Each row fixes the whole set of non-text properties for one state, so a change to one state's
// layout shows up in that state's row alone.
void TestTransferLook::cardControls_data()
{
    QTest::addColumn<S>("status");
    QTest::addColumn<bool>("sending");
    QTest::addColumn<bool>("barVisible");
    QTest::addColumn<std::optional<int>>("barValue");
    QTest::addColumn<Look::Indicator>("indicator");
    QTest::addColumn<QString>("icon");
    QTest::addColumn<bool>("cancel");
    QTest::addColumn<std::optional<bool>>("reveal");
    QTest::addColumn<int>("titleOffset");
    QTest::addColumn<std::optional<int>>("detailOffset");
    QTest::addColumn<bool>("red");

    using I = Look::Indicator;
    // An empty optional is an expected result of its own, distinct from 0 or false. The typed
    // constants are needed because a row value must have exactly the column's type, and a bare
    // std::nullopt has a different one.
    const std::optional<int> same;
    const std::optional<bool> unchanged;
    // The bar is hidden here but its value is still 100, even though the facts say 25 percent:
    // completion overrides the sizes. There is nothing left to cancel, so that button goes.
    QTest::newRow("complete out") << S::complete << true << false << std::optional(100) << I::icon << u"ft-send-icon"_s
                                  << false << unchanged << -10 << std::optional(-6) << false;
    // Of all the rows, only a completed incoming transfer sets reveal to true; the outgoing one
    // leaves it empty.
    QTest::newRow("complete in") << S::complete << false << false << std::optional(100) << I::icon
                                 << u"ft-receive-icon"_s << false << std::optional(true) << -10 << std::optional(-6)
                                 << false;
    QTest::newRow("sending") << S::sending << true << true << std::optional(25) << I::icon << u"ft-send-icon"_s << true
                             << unchanged << -2 << same << false;
    QTest::newRow("receiving") << S::receiving << false << true << std::optional(25) << I::icon << u"ft-receive-icon"_s
                               << true << unchanged << -2 << same << false;
    // Waiting is the one state that selects the spinner. The icon name is still filled in by
    // direction, and the bar gets no value because nothing has moved yet.
    QTest::newRow("waiting") << S::waiting << false << false << same << I::spinner << u"ft-receive-icon"_s << true
                             << unchanged << -15 << same << false;
    // The failed rows take the error icon for their direction, turn the title red and keep the
    // cancel control visible. Their offsets equal those of the completed rows.
    QTest::newRow("rejected out") << S::rejected << true << false << same << I::icon << u"ft-error-send-icon"_s << true
                                  << unchanged << -10 << std::optional(-6) << true;
    QTest::newRow("error in") << S::error << false << false << same << I::icon << u"ft-error-receive-icon"_s << true
                              << unchanged << -10 << std::optional(-6) << true;
    QTest::newRow("cancelled in") << S::cancelled << false << false << same << I::icon << u"ft-error-receive-icon"_s
                                  << true << unchanged << -10 << std::optional(-6) << true;
}

// A failing QTEST leaves the function at once, so one wrong property hides the results of those
// after it in the same row.
void TestTransferLook::cardControls()
{
    QFETCH(S, status);
    QFETCH(bool, sending);
    const Look look = Look::of(facts(status, sending));
    QTEST(look.barVisible, "barVisible");
    QTEST(look.barValue, "barValue");
    QTEST(look.indicator, "indicator");
    QTEST(look.iconName, "icon");
    QTEST(look.cancelVisible, "cancel");
    QTEST(look.revealVisible, "reveal");
    QTEST(look.titleOffset, "titleOffset");
    QTEST(look.detailOffset, "detailOffset");
    QTEST(look.titleRed, "red");
}

// Direction picks the colours both while running and once completed; the two cases here cover one
// of each.
void TestTransferLook::colours()
{
    const Look out = Look::of(facts(S::sending, true));
    QCOMPARE(out.border, AppColours::transferViewSendBorder());
    QCOMPARE(out.background, AppColours::transferViewSendBackground());
    const Look in = Look::of(facts(S::complete, false));
    QCOMPARE(in.border, AppColours::transferViewReceiveBorder());
    QCOMPARE(in.background, AppColours::transferViewReceiveBackground());
    // Failure takes precedence over direction: these are outgoing transfers, yet they get the
    // error colours and not the send ones.
    for (S failed : {S::rejected, S::error, S::cancelled}) {
        const Look look = Look::of(facts(failed, true));
        QCOMPARE(look.border, AppColours::transferViewErrorBorder());
        QCOMPARE(look.background, AppColours::transferViewErrorBackground());
    }
}

// The date is day first and zero-padded, the hour is on a 12-hour clock without padding: 4 March
// 2026, 15:07 becomes "04/03/2026 3:07 ". The marker's text can vary with the locale, so only its
// presence is tested.
void TestTransferLook::completedDetail()
{
    TransferCardFacts f = facts(S::complete, false);
    f.completeDate = QDateTime(QDate(2026, 3, 4), QTime(15, 7));
    const QString detail = Look::of(f).detail;
    QVERIFY2(detail.startsWith(u"Completed 04/03/2026 3:07 "_s), qPrintable(detail));
    QVERIFY(detail.size() > u"Completed 04/03/2026 3:07 "_s.size()); // the AM/PM marker
    // With an invalid date the detail falls back to the bare word, with no trailing space or empty
    // date.
    f.completeDate = QDateTime();
    QCOMPARE(Look::of(f).detail, u"Completed"_s);
}

// Reported sizes can be any 64-bit numbers, but the percentage has to end up between 0 and 100.
void TestTransferLook::progressStaysInRange_data()
{
    QTest::addColumn<qint64>("done");
    QTest::addColumn<qint64>("total");
    QTest::addColumn<int>("percent");
    QTest::newRow("quarter") << qint64(2'500'000) << qint64(10'000'000) << 25;
    // A total of zero must give 0 and not reach a division.
    QTest::newRow("zero total") << qint64(5) << qint64(0) << 0;
    QTest::newRow("negative total") << qint64(5) << qint64(-10) << 0;
    // 30 of 10 would be 300 percent and is capped at 100; the next row, -30 of 10, is raised to 0.
    QTest::newRow("more than total") << qint64(30) << qint64(10) << 100;
    QTest::newRow("negative done") << qint64(-30) << qint64(10) << 0;
    // Multiplying this by 100 in 64-bit integers would overflow, which is undefined for signed
    // values, so the calculation has to avoid that step.
    QTest::newRow("huge") << std::numeric_limits<qint64>::max() << qint64(1) << 100;
    // The maximum is odd, so halving rounds down and the exact ratio lies a hair under one half.
    // Exact integer truncation would give 49; the row expects 50.
    QTest::newRow("huge both") << std::numeric_limits<qint64>::max() / 2 << std::numeric_limits<qint64>::max() << 50;
}

// A running state is needed here: completed is fixed at 100 and waiting has no bar value, so
// dereferencing the optional would be undefined for it.
void TestTransferLook::progressStaysInRange()
{
    QFETCH(qint64, done);
    QFETCH(qint64, total);
    TransferCardFacts f = facts(S::receiving, false);
    f.sizeComplete = done;
    f.sizeTotal = total;
    QTEST(*Look::of(f).barValue, "percent");
}

// Follows one report from JSON through the record to the facts and on to the look, so conversion
// and clean-up of names are tested together.
void TestTransferLook::readsTheRecord()
{
    // In this raw string the backslash sequences reach the JSON parser untouched, which turns them
    // into a real direction override and a real line break. The tab in the peer name below comes
    // from an ordinary C++ literal instead.
    auto info = MappedObject::make<FileTransferStatusInfo>(jsonObject(R"({
        'file_id': 'f1', 'status': '2', 'sending': false, 'filename': 'evil\u202Etxt.exe\nx',
        'size_complete': 2500000, 'size_total': 10000000, 'remaining': 150})"));
    auto record = TransferDetails::with(info, u"10.0.0.5"_s, u"p-anna"_s, u"Anna\tB"_s);
    const TransferCardFacts f = TransferCardFacts::of(*record);
    QCOMPARE(f.status, S::receiving);
    QVERIFY(!f.sending);
    // Each control or direction character becomes one visible replacement mark, not a gap, so a
    // name cannot reorder or break the title and the tampering stays noticeable.
    const QString r(QChar::ReplacementCharacter);
    QCOMPARE(f.fileName, u"evil"_s + r + u"txt.exe"_s + r + u"x"_s);
    QCOMPARE(f.peerName, u"Anna"_s + r + u"B"_s);
    QCOMPARE(f.doneText, u"2.50\u00A0MB"_s);
    QCOMPARE(f.totalText, u"10.00\u00A0MB"_s);
    // The remaining time is compared with the record's own wording, so this checks that it is
    // passed on and not how it is phrased.
    QCOMPARE(f.remainingText, record->remainingString(ServicesManager::remainingTimeWords()));
    QCOMPARE(*Look::of(f).barValue, 25);

    // A record without a report shows as a waiting transfer with nothing known.
    TransferDetails bare;
    const TransferCardFacts none = TransferCardFacts::of(bare);
    QCOMPARE(none.status, S::waiting);
    QVERIFY(none.fileName.isEmpty());
}

// Sizes are shown as a pair or not at all: one impossible number drops both, while the remaining
// time stays.
void TestTransferLook::sizesShowOnlyWhenTheyCanBeTrue_data()
{
    QTest::addColumn<QByteArray>("status");
    QTest::addColumn<qint64>("done");
    QTest::addColumn<qint64>("total");
    QTest::addColumn<QString>("sizes"); // the detail's sizes part; "" = left out

    const qint64 top = std::numeric_limits<qint64>::max();
    const qint64 bottom = std::numeric_limits<qint64>::min();
    QTest::newRow("sending, real") << QByteArray("1") << qint64(2'500'000) << qint64(10'000'000)
                                   << u"2.50\u00A0MB of 10.00\u00A0MB"_s;
    // Zero of zero is a possible report, so it is shown; only the percentage treats a zero total
    // specially.
    QTest::newRow("receiving, real") << QByteArray("2") << qint64(0) << qint64(0) << u"0\u00A0bytes of 0\u00A0bytes"_s;
    QTest::newRow("sending, negative total") << QByteArray("1") << qint64(5) << bottom << QString();
    // The total of 10 is fine by itself, but a done size of -1 still removes the whole sizes part.
    QTest::newRow("receiving, negative done") << QByteArray("2") << qint64(-1) << qint64(10) << QString();
    QTest::newRow("receiving, absurd total") << QByteArray("2") << qint64(5) << top << QString();
    QTest::newRow("sending, absurd done") << QByteArray("1") << top << qint64(10) << QString();
}

void TestTransferLook::sizesShowOnlyWhenTheyCanBeTrue()
{
    QFETCH(QByteArray, status);
    QFETCH(qint64, done);
    QFETCH(qint64, total);
    QFETCH(QString, sizes);
    const QByteArray json = "{'file_id':'f1','status':'" + status + "','filename':'a','remaining':150,"
                            + "'size_complete':" + QByteArray::number(done)
                            + ",'size_total':" + QByteArray::number(total) + "}";
    auto info = MappedObject::make<FileTransferStatusInfo>(jsonObject(json.constData()));
    auto record = TransferDetails::with(info, u"10.0.0.5"_s, u"p-anna"_s, u"Anna"_s);
    const QString left = record->remainingString(ServicesManager::remainingTimeWords());
    // The JSON has no 'sending' key, so the wording expected here depends on the status alone.
    const bool sending = status == "1";
    const QString timeLeft = sending ? left : LS::fileTransferEstimatedTimeRemaing() + u' ' + left;
    // The joiner belongs to the sizes. When they are left out it goes too, so the detail starts
    // directly with the time or its label and not with " - ".
    const QString expected = sizes.isEmpty() ? timeLeft : sizes + (sending ? u" - "_s : u" "_s) + timeLeft;
    const QString detail = Look::of(TransferCardFacts::of(*record)).detail;
    QCOMPARE(detail, expected);
    // Also catches a scaled form of the limit: the largest 64-bit value, written in units of 10^12
    // bytes, begins with 9223372 as well.
    QVERIFY2(!detail.contains(u"-9223372036854775808"_s) && !detail.contains(u"9223372"_s), qPrintable(detail));
}

// The split returns positions in the input list, not copies, so the numbers in the comments beside
// the entries are what the results contain.
void TestTransferLook::splitsAndSortsTheLists()
{
    using E = TransferGroups::Entry;
    const QList<E> entries{
        {S::complete, std::nullopt},  // 0 undated
        {S::sending, std::nullopt},   // 1
        {S::rejected, at(1, 10)},     // 2 t1
        {S::cancelled, std::nullopt}, // 3 undated
        {S::waiting, std::nullopt},   // 4
        {S::error, at(2, 10)},        // 5 t2
        {S::receiving, at(3, 10)},    // 6 running, dated: not sorted
        {S::complete, at(1, 10)},     // 7 t1 again: after 2
    };
    const TransferGroups::Split split = TransferGroups::split(entries);
    // Waiting counts as active along with sending and receiving. These keep their input order, and
    // the date on entry 6 does not move it.
    QCOMPARE(split.active, (QList<int>{1, 4, 6}));
    // Newest first, undated last, ties in input order: 5 has the later date, 2 and 7 share the
    // earlier one, 0 and 3 have none. The ties need a stable sort.
    QCOMPARE(split.completed, (QList<int>{5, 2, 7, 0, 3}));
}

// Tab 0 holds the active transfers and tab 1 the completed ones. With both lists empty the current
// tab is kept, so the view does not jump.
void TestTransferLook::tabRule_data()
{
    QTest::addColumn<int>("current");
    QTest::addColumn<int>("active");
    QTest::addColumn<int>("completed");
    QTest::addColumn<int>("selected");
    QTest::newRow("none stays on 0") << 0 << 0 << 0 << 0;
    QTest::newRow("none stays on 1") << 1 << 0 << 0 << 1;
    QTest::newRow("only finished") << 0 << 0 << 3 << 1;
    // A single active transfer outweighs three finished ones and pulls the selection from tab 1
    // back to 0.
    QTest::newRow("running brings 0 back") << 1 << 1 << 3 << 0;
    QTest::newRow("running on 0") << 0 << 2 << 0 << 0;
}

void TestTransferLook::tabRule()
{
    QFETCH(int, current);
    QFETCH(int, active);
    QFETCH(int, completed);
    QTEST(TransferGroups::selectedTab(current, active, completed), "selected");
}

void TestTransferLook::fillsTheEndpoint()
{
    using namespace CameraLinks;
    QCOMPARE(endpoint(u"10.20.0.13"_s, u"8080"_s), u"10.20.0.13:8080"_s);
    // An empty port still leaves the colon. QUrl accepts a host followed by a bare colon, and the
    // "no port" row further down expects such a link to open.
    QCOMPARE(endpoint(u"10.20.0.13"_s, QString()), u"10.20.0.13:"_s);
    // Every occurrence of the placeholder is replaced, in the query as well as the host; a link
    // without one passes through unchanged.
    QCOMPARE(fillIn(u"http://<endpoint>/a?b=<endpoint>"_s, u"h:1"_s), u"http://h:1/a?b=h:1"_s);
    QCOMPARE(fillIn(u"https://cams.example/live"_s, u"h:1"_s), u"https://cams.example/live"_s);

    const QList<ShownLink> shown = shownLinks({u"http://<endpoint>/video"_s}, u"10.0.0.5"_s, u"81"_s);
    QCOMPARE(shown.size(), 1);
    QCOMPARE(shown[0].text, u"http://10.0.0.5:81/video"_s);
    QVERIFY(!shown[0].text.contains(u"<endpoint>"_s));
    // Host and port are read back from the parsed URL, which shows that the filled-in text and the
    // link's target agree.
    QCOMPARE(shown[0].url.host(), u"10.0.0.5"_s);
    QCOMPARE(shown[0].url.port(), 81);
}

// Five links go in and two come out in their original order. The space in the host, the empty
// string and the broken percent escape each make a link drop out without affecting its neighbours.
void TestTransferLook::skipsWhatIsNoUrl()
{
    const QList<CameraLinks::ShownLink> shown = CameraLinks::shownLinks({u"http://bad link/<endpoint>"_s,
                                                                         u"http://<endpoint>/b"_s, QString(),
                                                                         u"http://%zz/"_s, u"rtsp://<endpoint>/c"_s},
                                                                        u"10.0.0.5"_s, u"81"_s);
    QStringList texts;
    for (const auto &link : shown)
        texts << link.text;
    QCOMPARE(texts, (QStringList{u"http://10.0.0.5:81/b"_s, u"rtsp://10.0.0.5:81/c"_s}));

    // A direction override reads one way and opens another: marked, never opened.
    const auto hidden = CameraLinks::shownLinks({u"http://<endpoint>/\u202Egpj.exe"_s}, u"10.0.0.5"_s, u"81"_s);
    // Unlike the unparsable links above, this one keeps its place in the list, with the override
    // made visible in its text.
    QCOMPARE(hidden.size(), 1);
    QCOMPARE(hidden[0].text, u"http://10.0.0.5:81/"_s + QChar(QChar::ReplacementCharacter) + u"gpj.exe"_s);
    QVERIFY(!WebLinks::isWebURL(hidden[0].url));
}

// A link needs both a host and one of the schemes http, https, rtsp or rtsps, in either letter
// case.
void TestTransferLook::opensWebAndStreamLinksWithAHost_data()
{
    // Whether a click opens the link, and whether the desktop is handed it.
    QTest::addColumn<QString>("link");
    QTest::addColumn<bool>("opens");
    QTest::newRow("http") << u"http://10.0.0.5:81/video"_s << true;
    QTest::newRow("https upper") << u"HTTPS://cam.example/"_s << true;
    QTest::newRow("no port") << u"http://10.0.0.5:/video"_s << true;
    QTest::newRow("rtsp") << u"rtsp://10.0.0.5:554/live/main"_s << true;
    QTest::newRow("rtsps upper") << u"RTSPS://cam.example/live"_s << true;
    // A permitted scheme is not enough: without a host the link is refused, and a port alone does
    // not stand in for one.
    QTest::newRow("rtsp without a host") << u"rtsp:///live"_s << false;
    QTest::newRow("rtsp empty host with port") << u"rtsp://:554/live"_s << false;
    // The scheme is compared as a whole; a mere prefix test for "rtsp" would let this through.
    QTest::newRow("rtspx") << u"rtspx://10.0.0.5/live"_s << false;
    QTest::newRow("rtmp") << u"rtmp://10.0.0.5/live"_s << false;
    QTest::newRow("file") << u"file:///etc/passwd"_s << false;
    QTest::newRow("javascript") << u"javascript:alert(1)"_s << false;
    QTest::newRow("no host") << u"http:///video"_s << false;
    QTest::newRow("empty host with port") << u"http://:81/video"_s << false;
    // It has a host but no scheme, so there is nothing to match against the permitted ones.
    QTest::newRow("relative") << u"//10.0.0.5/video"_s << false;
    QTest::newRow("plain words") << u"camera"_s << false;
    QTest::newRow("smb") << u"smb://nas/share"_s << false;
}

void TestTransferLook::opensWebAndStreamLinksWithAHost()
{
    QFETCH(QString, link);
    QFETCH(bool, opens);
    const QUrl url = CameraLinks::urlOf(link);
    QCOMPARE(CameraLinks::opensOnClick(url), opens);
    QList<QUrl> handed;
    // The replacement opener records the URL instead of starting a browser or player, so the test
    // sees exactly what would be handed to the desktop.
    WebLinks::setOpener([&handed](const QUrl &opened) { handed << opened; });
    QCOMPARE(WebLinks::openWebOrStream(url), opens);
    WebLinks::setOpener({});
    // An accepted link is handed over once and unaltered; a refused one must not reach the opener
    // at all, whatever the return value says.
    QCOMPARE(handed, opens ? QList<QUrl>{url} : QList<QUrl>{});
    // Streams are a camera's links, never web links.
    QCOMPARE(WebLinks::isWebURL(url), opens && url.scheme().toLower().startsWith(u"http"_s));
}

// Camera data may be absent, lack the 'cameras' key or hold something other than a list there;
// each case gives an empty list and not an error.
void TestTransferLook::camerasWithLinksOnly()
{
    using CameraLinks::camerasOf;
    QVERIFY(camerasOf(std::nullopt).isEmpty());
    QVERIFY(camerasOf(jsonObject(R"({'cameras': 'none'})")).isEmpty());
    QVERIFY(camerasOf(jsonObject(R"({'other': []})")).isEmpty());

    // Two of the seven entries survive. Those that are not objects are skipped, as are cameras
    // whose links are empty or not a list, and the valid ones keep their order.
    const auto cameras = camerasOf(jsonObject(R"({'cameras': [
        {'name': 'Porch', 'port': '8080', 'links': [{'type': 'web', 'link': 'http://<endpoint>/'}]},
        {'name': 'No links', 'links': []},
        'not a camera', 7, null,
        {'name': 'Yard', 'loc': 'Garden', 'desc': 'Wide', 'links': [{'link': 'bad link'}, {'link': 'https://<endpoint>/live'}]},
        {'name': 'Links not a list', 'links': 'http://x/'}
    ]})"));
    QCOMPARE(cameras.size(), 2);
    QCOMPARE(cameras[0]->name, u"Porch"_s);
    QCOMPARE(cameras[1]->name, u"Yard"_s);
    // The camera is listed even when none of its links is a valid URL.
    const auto shown = CameraLinks::shownLinks(*cameras[1], u"10.0.0.9"_s);
    // Yard has two links, but 'bad link' is no valid URL, so one is shown. This overload takes the
    // port from the camera; Yard gives none, hence the bare colon after the address.
    QCOMPARE(shown.size(), 1);
    QCOMPARE(shown[0].text, u"https://10.0.0.9:/live"_s);
    // The angle brackets are not allowed in a host, so a link has to go through fillIn before
    // urlOf can accept it.
    QVERIFY(!CameraLinks::urlOf(u"http://<endpoint>/"_s).isValid());
}

// Supplies main(), which creates the application object and runs the slots. The moc include after
// it is needed because the Q_OBJECT class is defined in a .cpp, and it must follow the class
// definition.
QTEST_MAIN(TestTransferLook)
#include "test_transfer_look.moc"

// Transfer cards and lists against a services hub with a fake agent on the
// other end: each state as the card shows it, cancel and clear per status
// with the commands they send, reveal, the keyboard, and the rows kept by
// file id: moved, changed and removed in place, never reset.

#include "HubFixture.h"

#include "model/TransferRecords.h"
#include "core/texts/LocalisedStrings.h"
#include "widgets/Alert.h"
#include "widgets/FileReveal.h"
#include "widgets/Spinner.h"
#include "widgets/style/AppColours.h"
#include "screens/models/TransferListModel.h"
#include "screens/services/TransferListView.h"
#include "screens/services/TransferTableViewController.h"

#include <QAbstractItemModelTester>
#include <QAccessible>
#include <QApplication>
#include <QFile>
#include <QImage>
#include <QJsonArray>
#include <QPaintEvent>
#include <QSignalSpy>
#include <QTest>

using namespace Qt::StringLiterals;
namespace LS = LocalisedStrings;
using R = TransferListModel::Role;
using Part = TransferRowDelegate::Part;

namespace {

// One transfer of peer p-a as the agent reports it.
QByteArray report(const char *fileID, const char *status, bool sending, qint64 done = 2'500'000,
                  qint64 total = 10'000'000)
{
    // By default 2,500,000 of 10,000,000 bytes are done, which is where the expected 25 per cent
    // and "2.50 MB of 10.00 MB" come from. The id and status go in as they are, without escaping,
    // so they must not contain quotes.
    return QByteArray("{'status':{'p-a':{'ip':'10.0.0.1','peer_id':'p-a','services':{'5':{'transfers':[{'file_id':'")
           + fileID + "','status':'" + status + "','sending':" + (sending ? "true" : "false")
           + ",'filename':'plans.pdf','size_complete':" + QByteArray::number(done)
           + ",'size_total':" + QByteArray::number(total) + ",'remaining':150}]}}}}}";
}

// Several transfers of peer p-a, each "id:status".
QByteArray reports(const QStringList &transfers)
{
    // "sending" is left out, and such a transfer counts as a receive: a completed one offers
    // reveal. An empty list gives a report with no transfers, as the "emptied" row needs.
    QByteArray list;
    for (const QString &transfer : transfers) {
        // Every entry needs its colon, because parts[1] is read without a check.
        const QStringList parts = transfer.split(u':');
        list += (list.isEmpty() ? "" : ",") + QByteArray("{'file_id':'") + parts[0].toLatin1() + "','status':'"
                + parts[1].toLatin1() + "','filename':'" + parts[0].toLatin1() + ".txt','size_total':100}";
    }
    return "{'status':{'p-a':{'ip':'10.0.0.1','peer_id':'p-a','services':{'5':{'transfers':[" + list + "]}}}}}";
}

} // namespace

// Each test sends reports through the hub, puts the resulting records in the list and checks the
// model's roles, the clicks or the commands sent. Alerts and reveals are caught by responders, so
// no dialog or file manager opens.
class TestTransferCards : public QObject
{
    Q_OBJECT
private slots:
    void init();
    void cleanup();

    void showsEachState();
    void waitingShowsTheSpinnerUntilTheTransferRuns();
    void aSpinnerStepRedrawsOnlyTheSpinners();
    void failedTitleStaysRed();
    void theXIsNamedForWhatItDoes_data();
    void theXIsNamedForWhatItDoes();
    void cancelAsksBeforeCancellingARunningTransfer_data();
    void cancelAsksBeforeCancellingARunningTransfer();
    void cancelClearsAFinishedTransferAtOnce_data();
    void cancelClearsAFinishedTransferAtOnce();
    void confirmedCancelActsOnTheTransferAsItStands_data();
    void confirmedCancelActsOnTheTransferAsItStands();
    void theKeyboardPressesTheCurrentCardsButtons();
    void onlyAShownButtonTakesAClick();
    void theButtonsAreAccessiblePushButtons();
    void thePointerLightsTheButtonItIsOn();
    void revealShowsTheFileNeverOpensIt();
    void listsKeepRowsByFileID();
    void updatesAreInPlace_data();
    void updatesAreInPlace();
    void hundredsOfOddTransfers();

private:
    // Looks the record up in the hub and not in the list, so a null result shows that the hub
    // itself has dropped the transfer.
    std::shared_ptr<TransferDetails> record(const char *fileID);
    QModelIndex card(const char *fileID, const char *status, bool sending);
    void clickButton(int row, Part part);
    QStringList fileIDs() const;

    std::unique_ptr<HubFixture> m_fixture;
    QList<AlertRequest> m_alerts;
    // The answer the alert gives by itself; a test sets it before the click that raises the alert.
    int m_answer = Alert::firstButton;
    // What was asked of FileReveal, in order, each with its path.
    QList<std::pair<FileReveal::Request, QString>> m_reveals;
    std::unique_ptr<TransferTableViewController> m_list;
    // Watches the model that m_list owns, so it must go before m_list does.
    std::unique_ptr<QAbstractItemModelTester> m_tester;
};

void TestTransferCards::init()
{
    m_fixture = std::make_unique<HubFixture>();
    m_alerts.clear();
    m_reveals.clear();
    m_answer = Alert::firstButton;
    // Answers at once with m_answer in place of a dialog that would wait for the user, and keeps
    // the request for the checks.
    Alert::setResponder([this](const AlertRequest &request) {
        m_alerts.append(request);
        return m_answer;
    });
    FileReveal::setResponder([this](FileReveal::Request request, const QString &path) {
        m_reveals.append({request, path});
    });
    m_list = std::make_unique<TransferTableViewController>(m_fixture->hub.get());
    // A fixed size, so that the rows have a known width and clicks to the left of a button still
    // land on the card.
    m_list->resize(500, 400);
    // Checks the model's signals and indexes at every change made in any test. A breach is
    // reported as a failure of the running test.
    m_tester = std::make_unique<QAbstractItemModelTester>(m_list->model(),
                                                          QAbstractItemModelTester::FailureReportingMode::QtTest);
}

void TestTransferCards::cleanup()
{
    // From the user to the used: the tester watches the list's model, and the list works on the
    // fixture's hub, so each goes before what it depends on.
    m_tester.reset();
    m_list.reset();
    // The responders refer to this object or to a test's locals, so they are taken away before
    // anything else can call them.
    Alert::setResponder({});
    FileReveal::setResponder({});
    m_fixture.reset();
}

std::shared_ptr<TransferDetails> TestTransferCards::record(const char *fileID)
{
    for (const auto &details : m_fixture->hub->getFileTransferDetails(u"p-a"_s)) {
        if (details->fileID == QString::fromLatin1(fileID))
            return details;
    }
    // Null when the hub has no such transfer, which is what the tests on clearing look for.
    return {};
}

// The card of the transfer after the agent reported it in this state.
QModelIndex TestTransferCards::card(const char *fileID, const char *status, bool sending)
{
    // The report has to come first, because record() finds the transfer only once the hub knows
    // it.
    m_fixture->change(report(fileID, status, sending).constData());
    // The list is replaced by this one transfer, so an earlier card with another id is gone and
    // its index must not be used afterwards. With the same id the row stays and the index still
    // holds.
    m_list->setTransfers({record(fileID)});
    // rowOf gives -1 for an id that is not listed, and the index is then invalid.
    return m_list->model()->index(m_list->model()->rowOf(QString::fromLatin1(fileID)));
}

// A click on the row's button, as the user makes it.
void TestTransferCards::clickButton(int row, Part part)
{
    // The list is shown only when a click needs it, since the place of a button comes from the
    // laid-out rows. A failed QVERIFY here leaves only this helper, not the calling test.
    if (!m_list->isVisible()) {
        m_list->show();
        QVERIFY(QTest::qWaitForWindowExposed(m_list.get()));
    }
    TransferListView *view = m_list->transferTable();
    // The row has to be in view before its button's centre is taken, because the click is made in
    // the viewport's coordinates.
    view->scrollTo(m_list->model()->index(row));
    // The centre is given for a button that is not shown as well, which
    // onlyAShownButtonTakesAClick relies on.
    QTest::mouseClick(view->viewport(), Qt::LeftButton, {}, view->buttonCentre(row, part));
}

QStringList TestTransferCards::fileIDs() const
{
    // Reads the ids in row order through the model, so it shows what the view would show.
    QStringList ids;
    for (int row = 0; row < m_list->numberOfRows(); ++row)
        ids << m_list->model()->index(row).data(R::FileIDRole).toString();
    return ids;
}

void TestTransferCards::showsEachState()
{
    const QModelIndex sending = card("f1", "1", true);
    QVERIFY(sending.isValid());
    QCOMPARE(sending.data(R::TitleRole).toString(), LS::copying() + u"  plans.pdf  "_s + LS::to() + u" <b>Ann</b>"_s);
    // A screen reader gets the same title as the one painted.
    QCOMPARE(sending.data(Qt::AccessibleTextRole).toString(), sending.data(R::TitleRole).toString());
    // The size is in decimal units, 2,500,000 bytes being 2.50 MB, with a no-break space that
    // keeps number and unit together.
    QVERIFY(sending.data(R::DetailRole).toString().startsWith(u"2.50\u00A0MB of 10.00\u00A0MB - "_s));
    QVERIFY(sending.data(R::BarVisibleRole).toBool());
    // 2,500,000 of 10,000,000 bytes, in per cent.
    QCOMPARE(sending.data(R::BarValueRole).toInt(), 25);
    QCOMPARE(sending.data(R::IconNameRole).toString(), u"ft-send-icon"_s);
    QVERIFY(!sending.data(R::SpinnerRole).toBool());
    QVERIFY(sending.data(R::CancelVisibleRole).toBool());
    QVERIFY(!sending.data(R::RevealVisibleRole).toBool());
    QCOMPARE(sending.data(R::BorderColourRole).value<QColor>(), AppColours::transferViewSendBorder());
    QCOMPARE(sending.data(R::TitleOffsetRole).toInt(), -2);
    QCOMPARE(m_list->transferTable()->visualRect(sending).height(), TransferTableViewController::rowHeight);

    // A completed receive: the X goes and the reveal button takes over. The index of the first
    // card must not be read after this call.
    const QModelIndex received = card("f2", "3", false);
    QCOMPARE(received.data(R::TitleRole).toString(),
             u"Received plans.pdf "_s + LS::from().toLower() + u" <b>Ann</b>"_s);
    QVERIFY(received.data(R::DetailRole).toString().startsWith(u"Completed "_s));
    QVERIFY(!received.data(R::BarVisibleRole).toBool());
    // The report still says 2.5 of 10 MB, so the 100 comes from the completed status and not from
    // the sizes.
    QCOMPARE(received.data(R::BarValueRole).toInt(), 100);
    QVERIFY(!received.data(R::CancelVisibleRole).toBool());
    QVERIFY(received.data(R::RevealVisibleRole).toBool());
    QCOMPARE(received.data(R::BackgroundColourRole).value<QColor>(), AppColours::transferViewReceiveBackground());
    // With no progress bar below them, the title and detail stand at other offsets than on the
    // running card, where the title is at -2.
    QCOMPARE(received.data(R::TitleOffsetRole).toInt(), -10);
    QCOMPARE(received.data(R::DetailOffsetRole).toInt(), -6);
}

// Follows one transfer from waiting to running in the same row. The spinner belongs to the
// delegate, so its phase is read there and not from the model.
void TestTransferCards::waitingShowsTheSpinnerUntilTheTransferRuns()
{
    ScopedManualMainQueue &clock = m_fixture->clock;
    const QModelIndex waiting = card("f1", "0", true);
    // The spinner stands in for the progress bar: a waiting card shows the one and not the other.
    QVERIFY(waiting.data(R::SpinnerRole).toBool());
    QVERIFY(!waiting.data(R::BarVisibleRole).toBool());
    QCOMPARE(waiting.data(R::TitleRole).toString(), u"Wating for <b>Ann</b> to accept plans.pdf"_s);

    // The spinner steps with the clock, and carries on through a second
    // report of the wait.
    TransferRowDelegate *delegate = m_list->transferTable()->rowDelegate();
    const int phase = delegate->spinnerPhase();
    // Nothing steps by itself; one interval on the fixture's clock is one step.
    clock.queue.advance(Spinner::stepIntervalMs);
    QVERIFY(delegate->spinnerPhase() != phase);
    // The same index comes back, so the second report changed the row in place. The next step then
    // shows that the spinner was not stopped by it.
    QCOMPARE(card("f1", "0", true), waiting);
    const int later = delegate->spinnerPhase();
    clock.queue.advance(Spinner::stepIntervalMs);
    QVERIFY(delegate->spinnerPhase() != later);

    // The transfer now runs: the same row swaps the spinner for the icon and the bar.
    QCOMPARE(card("f1", "1", true), waiting);
    QVERIFY(!waiting.data(R::SpinnerRole).toBool());
    QCOMPARE(waiting.data(R::IconNameRole).toString(), u"ft-send-icon"_s);
    QVERIFY(waiting.data(R::BarVisibleRole).toBool());
    // No card waits: the spinners stop stepping.
    clock.queue.advance(Spinner::stepIntervalMs);
    // The phase is read after one more interval, so a step already under way does not count
    // against the check. Five further intervals must then leave it alone.
    const int stopped = delegate->spinnerPhase();
    clock.queue.advance(5 * Spinner::stepIntervalMs);
    QCOMPARE(delegate->spinnerPhase(), stopped);
}

namespace {

// Gathers what is painted of a widget.
class PaintRecorder : public QObject
{
public:
    // The union of all regions painted since the recorder was installed.
    QRegion painted;

protected:
    bool eventFilter(QObject *, QEvent *event) override
    {
        // Painting comes in as events, so the region is taken from each one before the widget
        // handles it.
        if (event->type() == QEvent::Paint)
            painted += static_cast<QPaintEvent *>(event)->region();
        // False lets the event go on to the widget, which still paints as usual.
        return false;
    }
};

} // namespace

// Protects the cost of an animation: a step that updated whole rows or the viewport would look
// right but repaint far too much.
void TestTransferCards::aSpinnerStepRedrawsOnlyTheSpinners()
{
    // One running, one waiting and one finished transfer, so only the middle row has a spinner.
    m_fixture->change(reports({u"run:1"_s, u"wait:0"_s, u"done:3"_s}).constData());
    m_list->setTransfers(m_fixture->hub->getFileTransferDetails(u"p-a"_s));
    QCOMPARE(m_list->numberOfRows(), 3);
    m_list->show();
    QVERIFY(QTest::qWaitForWindowExposed(m_list.get()));
    // Lets the first paints of the shown window finish, so they are not counted by the recorder
    // installed below.
    QCoreApplication::processEvents();

    TransferListView *view = m_list->transferTable();
    const QModelIndex waiting = m_list->model()->index(m_list->model()->rowOf(u"wait"_s));
    QVERIFY(waiting.data(R::SpinnerRole).toBool());
    PaintRecorder recorder;
    view->viewport()->installEventFilter(&recorder);
    m_fixture->clock.queue.advance(Spinner::stepIntervalMs);
    // The step only schedules the repaint, and the paint event comes later through the event loop,
    // hence the retrying check.
    QTRY_VERIFY(!recorder.painted.isEmpty());
    // Anything painted beyond the icon of the waiting row would make the bounding rectangle larger
    // than that icon's.
    QCOMPARE(recorder.painted.boundingRect(), TransferRowDelegate::iconRect(view->visualRect(waiting)));
}

void TestTransferCards::failedTitleStaysRed()
{
    // Status 5 is a failure: the title gets the error text in capitals and the icon and border
    // their error forms.
    const QModelIndex failed = card("f1", "5", false);
    QCOMPARE(failed.data(R::TitleRole).toString(),
             LS::error().toUpper() + u' ' + LS::fileTransferReceiving() + u" plans.pdf"_s);
    QCOMPARE(failed.data(R::IconNameRole).toString(), u"ft-error-receive-icon"_s);
    QCOMPARE(failed.data(R::BorderColourRole).value<QColor>(), AppColours::transferViewErrorBorder());
    QVERIFY(failed.data(R::TitleRedRole).toBool());
    // Nothing turns it back.
    QCOMPARE(card("f1", "2", false), failed);
    // After the failure the transfer is reported as receiving. The border goes back to the receive
    // colour, but the title keeps its red in the same row.
    QVERIFY(failed.data(R::TitleRedRole).toBool());
    QCOMPARE(failed.data(R::BorderColourRole).value<QColor>(), AppColours::transferViewReceiveBorder());
}

// Status 3 is not in the table, because a completed transfer has no X to name.
void TestTransferCards::theXIsNamedForWhatItDoes_data()
{
    QTest::addColumn<QByteArray>("status");
    QTest::addColumn<QString>("name");
    QTest::newRow("waiting") << QByteArray("0") << LS::cancel();
    QTest::newRow("sending") << QByteArray("1") << LS::cancel();
    QTest::newRow("receiving") << QByteArray("2") << LS::cancel();
    QTest::newRow("rejected") << QByteArray("4") << LS::fileTransferClearButton();
    QTest::newRow("error") << QByteArray("5") << LS::fileTransferClearButton();
    QTest::newRow("cancelled") << QByteArray("6") << LS::fileTransferClearButton();
}

void TestTransferCards::theXIsNamedForWhatItDoes()
{
    QFETCH(QByteArray, status);
    QFETCH(QString, name);
    const QModelIndex shown = card("f1", status.constData(), false);
    QVERIFY(shown.data(R::CancelVisibleRole).toBool());
    QCOMPARE(shown.data(R::CancelNameRole).toString(), name);
    // The button's name is also the row's accessible description, so it is spoken without moving
    // to the button.
    QCOMPARE(shown.data(Qt::AccessibleDescriptionRole).toString(), name);
    // If the two texts were equal, every row of the table would pass whatever the card did.
    QVERIFY(LS::fileTransferClearButton() != LS::cancel());
}

// The first button confirms. The second button and an alert closed without an answer both leave
// the transfer running.
void TestTransferCards::cancelAsksBeforeCancellingARunningTransfer_data()
{
    QTest::addColumn<QByteArray>("status");
    QTest::addColumn<int>("answer");
    QTest::addColumn<bool>("cancels");
    QTest::newRow("waiting, confirmed") << QByteArray("0") << Alert::firstButton << true;
    QTest::newRow("sending, confirmed") << QByteArray("1") << Alert::firstButton << true;
    QTest::newRow("receiving, confirmed") << QByteArray("2") << Alert::firstButton << true;
    QTest::newRow("sending, kept") << QByteArray("1") << Alert::secondButton << false;
    QTest::newRow("receiving, closed") << QByteArray("2") << Alert::noAnswer << false;
}

void TestTransferCards::cancelAsksBeforeCancellingARunningTransfer()
{
    QFETCH(QByteArray, status);
    QFETCH(int, answer);
    QFETCH(bool, cancels);
    // Only status 1 is made a send; the waiting and receiving rows are incoming transfers.
    const QModelIndex running = card("f9", status.constData(), status == "1");
    // Drops what the report made the hub send, so sentSummary below holds the click's command
    // alone.
    m_fixture->sent();
    m_answer = answer;
    QSignalSpy acted(m_list.get(), &TransferTableViewController::transfersActedOn);
    clickButton(running.row(), Part::cancel);

    QCOMPARE(m_alerts.size(), 1);
    QCOMPARE(m_alerts[0].messageText, LS::fileTransferCancelAlertTitle());
    QCOMPARE(m_alerts[0].informativeText, LS::fileTransferCancelAlertBody());
    // The order matters: the first title is the one that confirms the cancel, and the second, with
    // the text of LS::cancel(), keeps the transfer.
    QCOMPARE(m_alerts[0].buttonTitles, (QStringList{LS::errorAlertDismiss(), LS::cancel()}));
    // The same icon for both directions, a receive included.
    QCOMPARE(m_alerts[0].iconName, u"ft-alert-send-icon"_s);
    const QStringList sent = m_fixture->sentSummary();
    if (cancels) {
        // One click sends one command, carrying the peer's address and the file's id.
        QCOMPARE(sent.size(), 1);
        QVERIFY2(sent[0].contains(u"\"command\":\"cancel\""_s) && sent[0].contains(u"\"address\":\"10.0.0.1\""_s)
                     && sent[0].contains(u"f9"_s),
                 qPrintable(sent[0]));
    } else {
        QVERIFY2(sent.isEmpty(), qPrintable(sent.join(u'\n')));
    }
    // transfersActedOn tells of something done, so it must stay silent when the user keeps the
    // transfer.
    QCOMPARE(acted.size(), cancels ? 1 : 0);
    QVERIFY(record("f9")); // the record stays until the agent reports the end
}

// These statuses have ended already, so the X has nothing to stop and only clears the card.
void TestTransferCards::cancelClearsAFinishedTransferAtOnce_data()
{
    QTest::addColumn<QByteArray>("status");
    QTest::newRow("rejected") << QByteArray("4");
    QTest::newRow("error") << QByteArray("5");
    QTest::newRow("cancelled") << QByteArray("6");
}

void TestTransferCards::cancelClearsAFinishedTransferAtOnce()
{
    QFETCH(QByteArray, status);
    const QModelIndex finished = card("f7", status.constData(), false);
    QVERIFY(finished.data(R::CancelVisibleRole).toBool());
    m_fixture->sent();
    QSignalSpy acted(m_list.get(), &TransferTableViewController::transfersActedOn);
    clickButton(finished.row(), Part::cancel);
    // There is nothing to lose, so the user is not asked.
    QVERIFY(m_alerts.isEmpty());
    const QStringList sent = m_fixture->sentSummary();
    QCOMPARE(sent.size(), 1);
    QVERIFY2(sent[0].contains(u"\"command\":\"clear\""_s) && sent[0].contains(u"f7"_s), qPrintable(sent[0]));
    // Clearing removes the record at once, without waiting for a report, unlike a cancel.
    QVERIFY(!record("f7"));
    QCOMPARE(acted.size(), 1);
}

// The alert stays open while reports go on arriving, so the answer must act on the status at that
// time and not on the one at the click.
void TestTransferCards::confirmedCancelActsOnTheTransferAsItStands_data()
{
    // While the confirmation is up the agent reports the transfer in this
    // state ("" = no report; "cleared" = the user clears it elsewhere).
    QTest::addColumn<QByteArray>("meanwhile");
    QTest::addColumn<QString>("command"); // the command the answer sends; "" = none
    QTest::newRow("still sending") << QByteArray() << u"cancel"_s;
    QTest::newRow("now receiving") << QByteArray("2") << u"cancel"_s;
    // A transfer that ended while the alert was up can no longer be cancelled, so the same answer
    // clears it.
    QTest::newRow("completed") << QByteArray("3") << u"clear"_s;
    QTest::newRow("rejected") << QByteArray("4") << u"clear"_s;
    QTest::newRow("failed") << QByteArray("5") << u"clear"_s;
    QTest::newRow("cancelled by the peer") << QByteArray("6") << u"clear"_s;
    // With the record already gone the confirmed answer has nothing to act on and must send
    // nothing.
    QTest::newRow("cleared meanwhile") << QByteArray("cleared") << QString();
}

void TestTransferCards::confirmedCancelActsOnTheTransferAsItStands()
{
    QFETCH(QByteArray, meanwhile);
    QFETCH(QString, command);
    const QModelIndex running = card("f9", "1", true);
    m_fixture->sent();
    // Replaces the responder from init for this test. The change is made inside the alert, between
    // the click and the answer, which is the moment in question.
    Alert::setResponder([&](const AlertRequest &request) {
        m_alerts.append(request);
        // Clearing through the hub stands for the user doing it elsewhere; any other value is sent
        // as a new report of the same send.
        if (meanwhile == "cleared")
            m_fixture->hub->clearFileTransfer(TransferFileID(u"f9"_s), PeerAddress(u"10.0.0.1"_s), PeerID(u"p-a"_s));
        else if (!meanwhile.isEmpty())
            m_fixture->change(report("f9", meanwhile.constData(), true).constData());
        // The clearing above may itself have sent a command, which must not be taken for the
        // answer's.
        m_fixture->sent(); // what the report itself made the hub send
        return Alert::firstButton;
    });
    clickButton(running.row(), Part::cancel);
    QCOMPARE(m_alerts.size(), 1);

    const QStringList sent = m_fixture->sentSummary();
    if (command.isEmpty()) {
        QVERIFY2(sent.isEmpty(), qPrintable(sent.join(u'\n')));
        // Nothing was sent, so sent[0] below would not exist.
        return;
    }
    QCOMPARE(sent.size(), 1);
    QVERIFY2(sent[0].contains(u"\"command\":\""_s + command + u'"') && sent[0].contains(u"f9"_s), qPrintable(sent[0]));
    // A cancelled transfer keeps its record until the agent reports the
    // end; a cleared one is gone.
    QCOMPARE(bool(record("f9")), command == u"cancel"_s);
}

// Delete and Space press the X of the current card and Return its reveal button, and a key whose
// button is not shown does nothing.
void TestTransferCards::theKeyboardPressesTheCurrentCardsButtons()
{
    // Row 0 is a rejected transfer with an X, row 1 a completed receive with a reveal button. Each
    // key is tried on a card that makes its effect plain.
    m_fixture->change(reports({u"a:4"_s, u"b:3"_s}).constData());
    const auto records = m_fixture->hub->getFileTransferDetails(u"p-a"_s);
    m_list->setTransfers(records);
    m_list->show();
    QVERIFY(QTest::qWaitForWindowExposed(m_list.get()));
    TransferListView *view = m_list->transferTable();
    // StrongFocus takes the focus by Tab as well as by a click, so the list can be reached without
    // a pointer.
    QCOMPARE(view->focusPolicy(), Qt::StrongFocus);
    view->setFocus();
    // The keys act on the current row, so the test has to choose one first.
    view->setCurrentIndex(m_list->model()->index(1));
    // The completed receive: no X, so Space clears nothing; Return reveals.
    m_fixture->sent();
    QTest::keyClick(view, Qt::Key_Space);
    QVERIFY(m_fixture->sentSummary().isEmpty());
    QTest::keyClick(view, Qt::Key_Return);
    QCOMPARE(m_reveals.size(), 1);

    // Up to the rejected one, whose X Delete presses.
    QTest::keyClick(view, Qt::Key_Up);
    // The arrow key moved the current row, so Delete below acts on the rejected transfer and not
    // on the completed one.
    QCOMPARE(view->currentIndex().row(), 0);
    QTest::keyClick(view, Qt::Key_Delete);
    const QStringList sent = m_fixture->sentSummary();
    QCOMPARE(sent.size(), 1);
    // The id is looked for with its quotes, since a bare letter a would be found in almost any
    // command.
    QVERIFY2(sent[0].contains(u"\"command\":\"clear\""_s) && sent[0].contains(u"\"a\""_s), qPrintable(sent[0]));
    // Clearing a finished transfer by key asks no more than clearing it by click does.
    QVERIFY(m_alerts.isEmpty());
}

void TestTransferCards::onlyAShownButtonTakesAClick()
{
    // A completed send shows neither button: a click where they would be
    // does nothing.
    const QModelIndex sent = card("f1", "3", true);
    QVERIFY(!sent.data(R::CancelVisibleRole).toBool());
    QVERIFY(!sent.data(R::RevealVisibleRole).toBool());
    // Drops what the report caused, so any command found below would come from the clicks.
    m_fixture->sent();
    clickButton(sent.row(), Part::cancel);
    clickButton(sent.row(), Part::reveal);
    QVERIFY(m_fixture->sentSummary().isEmpty());
    QVERIFY(m_reveals.isEmpty());
    // The completed send is still in the hub: a click on the hidden X did not clear it.
    QVERIFY(record("f1"));

    // A press on the X released elsewhere is no click.
    const QModelIndex failed = card("f2", "5", true);
    // The list is already on screen from the clicks above, so the new row has a place for its
    // buttons at once.
    TransferListView *view = m_list->transferTable();
    QTest::mousePress(view->viewport(), Qt::LeftButton, {}, view->buttonCentre(failed.row(), Part::cancel));
    // 100 pixels to the left is still on the card but off the X, so press and release are not on
    // the same button.
    QTest::mouseRelease(view->viewport(), Qt::LeftButton, {},
                        view->buttonCentre(failed.row(), Part::cancel) - QPoint(100, 0));
    QVERIFY(record("f2"));
    QVERIFY(m_fixture->sentSummary().isEmpty());
}

// A screen reader finds each row's shown button under its cell, named and
// placed as painted, and pressing it does what a click does.
void TestTransferCards::theButtonsAreAccessiblePushButtons()
{
    // A completed receive with a reveal button and a failed one with an X: one card for each kind
    // of button.
    m_fixture->change(reports({u"done:3"_s, u"bad:5"_s}).constData());
    m_list->setTransfers(m_fixture->hub->getFileTransferDetails(u"p-a"_s));
    m_list->show();
    QVERIFY(QTest::qWaitForWindowExposed(m_list.get()));
    TransferListView *view = m_list->transferTable();
    // Qt keeps one interface for each object. Deleting the kept one makes the next query build a
    // new one for the list as it is now shown.
    if (QAccessibleInterface *old = QAccessible::queryAccessibleInterface(view))
        QAccessible::deleteAccessibleInterface(QAccessible::uniqueId(old));
    QAccessibleInterface *table = QAccessible::queryAccessibleInterface(view);
    QVERIFY(table && table->tableInterface());

    // For each card, the name its button should have and the part a click would have to hit.
    const struct
    {
        const char *fileID;
        QString name;
        Part part;
    } cases[] = {{"done", LS::fileTransferRevealButton(), Part::reveal},
                 {"bad", LS::fileTransferClearButton(), Part::cancel}};
    for (const auto &c : cases) {
        const int row = m_list->model()->rowOf(QString::fromLatin1(c.fileID));
        QAccessibleInterface *cell = table->tableInterface()->cellAt(row, 0);
        QVERIFY(cell);
        // Exactly one child: the button that the card does not show must not be offered to a
        // screen reader.
        QCOMPARE(cell->childCount(), 1);
        QAccessibleInterface *button = cell->child(0);
        QCOMPARE(button->role(), QAccessible::PushButton);
        QCOMPARE(button->text(QAccessible::Name), c.name);
        // A single point in screen coordinates, which are what accessible rectangles use. It must
        // lie inside the button's, so the two places agree.
        const QRect rect(view->viewport()->mapToGlobal(view->buttonCentre(row, c.part)), QSize(1, 1));
        QVERIFY(button->rect().contains(rect.topLeft()));
        QVERIFY(button->actionInterface());
        // Made anew for each case, so its count starts at 0, whereas m_reveals keeps growing and
        // is compared with its earlier size.
        QSignalSpy acted(m_list.get(), &TransferTableViewController::transfersActedOn);
        const qsizetype reveals = m_reveals.size();
        button->actionInterface()->doAction(QAccessibleActionInterface::pressAction());
        // The press takes the same path as a click: reveal reaches FileReveal and reports no
        // action, and the X on a failed transfer clears it and reports one.
        QCOMPARE(m_reveals.size(), reveals + (c.part == Part::reveal ? 1 : 0));
        QCOMPARE(acted.size(), c.part == Part::cancel ? 1 : 0);
    }
}

// The delegate keeps which part of which row is lit, and the cursor of the viewport follows it.
void TestTransferCards::thePointerLightsTheButtonItIsOn()
{
    const QModelIndex failed = card("f1", "5", false);
    m_list->show();
    QVERIFY(QTest::qWaitForWindowExposed(m_list.get()));
    TransferListView *view = m_list->transferTable();
    TransferRowDelegate *delegate = view->rowDelegate();
    const QPoint x = view->buttonCentre(failed.row(), Part::cancel);
    QTest::mouseMove(view->viewport(), x);
    // The mouse movement may be delivered later through the event loop, so the check is repeated
    // until it holds.
    QTRY_COMPARE(delegate->hoverPart(failed), Part::cancel);
    QCOMPARE(view->viewport()->cursor().shape(), Qt::PointingHandCursor);
    // 200 pixels to the left is off the X but still on the card, so the card remains lit and the
    // hand cursor goes.
    QTest::mouseMove(view->viewport(), x - QPoint(200, 0));
    QTRY_COMPARE(delegate->hoverPart(failed), Part::card);
    QCOMPARE(view->viewport()->cursor().shape(), Qt::ArrowCursor);
    // Sent straight to the viewport, because moving the pointer out of a window does not
    // dependably give this event in a test. Without it a card would stay lit after the pointer
    // left.
    QEvent leave(QEvent::Leave);
    QCoreApplication::sendEvent(view->viewport(), &leave);
    QCOMPARE(delegate->hoverPart(failed), Part::none);
}

void TestTransferCards::revealShowsTheFileNeverOpensIt()
{
    const QModelIndex received = card("f3", "3", false);
    // Sets the target on the hub's own record. The list holds the same shared object, so no new
    // report is needed before the click.
    record("f3")->downloadFile = m_fixture->downloads + u"/plans.pdf"_s;
    clickButton(received.row(), Part::reveal);
    QCOMPARE(m_reveals.size(), 1);
    // The request must be to reveal the file: a received file is shown in its folder and never
    // opened.
    QCOMPARE(m_reveals[0].first, FileReveal::Request::revealFile);
    QCOMPARE(m_reveals[0].second, m_fixture->downloads + u"/plans.pdf"_s);

    // Without a target file the Downloads folder is shown.
    record("f3")->downloadFile.reset();
    // The target is read at the time of the click, so clearing it on the record is enough to
    // change what happens.
    clickButton(received.row(), Part::reveal);
    QCOMPARE(m_reveals.size(), 2);
    QCOMPARE(m_reveals[1].first, FileReveal::Request::showFolder);
    QCOMPARE(m_reveals[1].second, m_fixture->downloads);

    // ... and nothing when there is no Downloads folder.
    QVERIFY(QDir(m_fixture->downloads).removeRecursively());
    clickButton(received.row(), Part::reveal);
    // The count stays at 2: with the folder removed, the third click asks for nothing.
    QCOMPARE(m_reveals.size(), 2);
}

// Rows are matched by file id when a new list is set, which keeps the selection and indexes on the
// right transfer through reordering.
void TestTransferCards::listsKeepRowsByFileID()
{
    m_fixture->change("{'status':{'p-a':{'ip':'10.0.0.1','peer_id':'p-a','services':{'5':{'transfers':["
                      "{'file_id':'a','status':'1','sending':true,'filename':'a.txt'},"
                      "{'file_id':'b','status':'2','filename':'b.txt'},"
                      "{'file_id':'c','status':'0','filename':'c.txt'}]}}}}}");
    const auto records = m_fixture->hub->getFileTransferDetails(u"p-a"_s);
    QCOMPARE(records.size(), 3);
    m_list->setTransfers(records);
    QCOMPARE(m_list->numberOfRows(), 3);
    // A persistent index follows its row only if the model announces each move properly; a reset
    // would make it invalid.
    const QPersistentModelIndex a = m_list->model()->index(0);

    // Reordered and one gone: the same rows, in the new order; the gone one removed.
    m_list->setTransfers({records[2], records[0]});
    // From a, b, c to records 2 and 0: c comes first, a second, and b is gone.
    QCOMPARE(fileIDs(), (QStringList{u"c"_s, u"a"_s}));
    QCOMPARE(a.row(), 1); // the row moved with its transfer
    QCOMPARE(a.data(R::FileIDRole).toString(), u"a"_s);
    QCOMPARE(m_list->model()->rowOf(u"b"_s), -1);
    m_list->show();
    // Rows have rectangles only after the list has been laid out, which showing it ensures.
    QVERIFY(QTest::qWaitForWindowExposed(m_list.get()));
    TransferListView *view = m_list->transferTable();
    // a now stands directly below c, so the view has moved it too and left no gap where b was.
    QCOMPARE(view->visualRect(a).top() - view->visualRect(m_list->model()->index(0)).top(),
             TransferTableViewController::rowHeight);

    // A file id listed twice shows one card, with its last record.
    m_list->setTransfers({records[1], records[1]});
    QCOMPARE(fileIDs(), QStringList{u"b"_s});
    // The list holds only b now, so the row of a was really removed and its index was not handed
    // on to b.
    QVERIFY(!a.isValid());
}

void TestTransferCards::updatesAreInPlace_data()
{
    // The lists before and after (each "id:status"), and what the model
    // announces: runs of rows inserted, removed, moved, changed; never a
    // reset. Each change of the agent gives every record it lists a new
    // report, so the rows that stay change, in one run; the same list
    // again changes nothing.
    QTest::addColumn<QStringList>("before");
    // The numbers count signals and not rows: two neighbouring rows inserted together are one.
    QTest::addColumn<QStringList>("after");
    QTest::addColumn<int>("inserted");
    QTest::addColumn<int>("removed");
    QTest::addColumn<int>("layouts");
    QTest::addColumn<int>("changedRuns");
    // With equal lists updatesAreInPlace hands the same records back and sends no new report,
    // hence no change at all.
    QTest::newRow("same reports") << QStringList{u"a:1"_s, u"b:2"_s} << QStringList{u"a:1"_s, u"b:2"_s} << 0 << 0 << 0
                                  << 0;
    // Only b has a new status, but all three records got a new report, so rows 0 to 2 change
    // together in one signal.
    QTest::newRow("one report changed") << QStringList{u"a:1"_s, u"b:2"_s, u"c:2"_s}
                                        << QStringList{u"a:1"_s, u"b:3"_s, u"c:2"_s} << 0 << 0 << 0 << 1;
    QTest::newRow("one new at the top") << QStringList{u"a:3"_s, u"b:3"_s} << QStringList{u"n:3"_s, u"a:3"_s, u"b:3"_s}
                                        << 1 << 0 << 0 << 1;
    // x and y stand next to each other and come in one insertion. The change is also one signal,
    // although the new rows lie between a and b.
    QTest::newRow("two new between") << QStringList{u"a:1"_s, u"b:1"_s}
                                     << QStringList{u"a:1"_s, u"x:1"_s, u"y:1"_s, u"b:1"_s} << 1 << 0 << 0 << 1;
    QTest::newRow("the middle gone") << QStringList{u"a:1"_s, u"b:1"_s, u"c:1"_s} << QStringList{u"a:1"_s, u"c:1"_s}
                                     << 0 << 1 << 0 << 1;
    // a and c are not neighbours, so they cannot go in one removal.
    QTest::newRow("gone apart") << QStringList{u"a:1"_s, u"b:1"_s, u"c:1"_s, u"d:1"_s}
                                << QStringList{u"b:1"_s, u"d:1"_s} << 0 << 2 << 0 << 1;
    // A new order alone is a layout change, never a removal followed by an insertion, which would
    // lose the indexes.
    QTest::newRow("swapped") << QStringList{u"a:1"_s, u"b:1"_s} << QStringList{u"b:1"_s, u"a:1"_s} << 0 << 0 << 1 << 1;
    // Both rows go in one removal, and no row is left to report as changed.
    QTest::newRow("emptied") << QStringList{u"a:1"_s, u"b:1"_s} << QStringList{} << 0 << 1 << 0 << 0;
}

// Sets one list, starts counting, sets the second and compares the signals with the table, then
// checks the rows themselves.
void TestTransferCards::updatesAreInPlace()
{
    QFETCH(QStringList, before);
    QFETCH(QStringList, after);
    QFETCH(int, inserted);
    QFETCH(int, removed);
    QFETCH(int, layouts);
    QFETCH(int, changedRuns);
    // The list as the tab gives it: the hub's records of the reported ids.
    const auto listOf = [this](const QStringList &transfers) {
        // The report has to precede the lookup: record() reads the hub, which knows the new ids
        // only afterwards.
        m_fixture->change(reports(transfers).constData());
        QList<std::shared_ptr<TransferDetails>> list;
        for (const QString &transfer : transfers)
            list << record(transfer.section(u':', 0, 0).toLatin1().constData());
        return list;
    };
    m_list->setTransfers(listOf(before));
    TransferListModel *model = m_list->model();
    // The spies are made after the first list is in, so its insertions are not counted.
    QSignalSpy resets(model, &QAbstractItemModel::modelReset);
    QSignalSpy inserts(model, &QAbstractItemModel::rowsInserted);
    QSignalSpy removes(model, &QAbstractItemModel::rowsRemoved);
    QSignalSpy moves(model, &QAbstractItemModel::layoutChanged);
    QSignalSpy changes(model, &QAbstractItemModel::dataChanged);
    // transfers() returns the records already shown. Calling listOf again would give them a new
    // report, and the "same reports" row would see a change.
    const auto list = before == after ? m_list->transfers() : listOf(after);
    m_list->setTransfers(list);

    QStringList ids;
    for (const QString &transfer : after)
        ids << transfer.section(u':', 0, 0);
    QCOMPARE(fileIDs(), ids);
    // A reset would also end with the right rows, but it drops selection, scroll position and
    // every persistent index.
    QCOMPARE(resets.size(), 0);
    QCOMPARE(inserts.size(), inserted);
    QCOMPARE(removes.size(), removed);
    QCOMPARE(moves.size(), layouts);
    QCOMPARE(changes.size(), changedRuns);
    // Each row must hold the very record it was given and not an earlier one with the same id, or
    // later reports would not reach the card.
    for (int row = 0; row < model->rowCount(); ++row)
        QCOMPARE(model->index(row).data(R::DetailsRole).value<std::shared_ptr<TransferDetails>>(), list[row]);
}

// Input from the agent is not under the program's control, so extreme values must neither break
// the model's ranges nor the painting.
void TestTransferCards::hundredsOfOddTransfers()
{
    // Negative, zero and huge sizes, unknown statuses and error codes, names
    // with control characters or thousands of characters.
    QJsonArray transfers;
    const QString longName = QString(5000, u'n') + u".bin"_s;
    for (int i = 0; i < 300; ++i) {
        // The done size goes by i % 4 and the total by (i / 4) % 4, so every pairing occurs within
        // 16 transfers. For i = 6 that is 1 byte done of 0, and for i = 12 it is -5 of the
        // largest.
        const qint64 sizes[] = {-5, 0, 1, std::numeric_limits<qint64>::max()};
        // JSON numbers are doubles, so the largest qint64 is rounded up to 2^63, one more than a
        // qint64 can hold. The file name has a null character, a line break and a direction
        // override in it.
        transfers.append(QJsonObject{{u"file_id"_s, QString::number(i)},
                                     {u"status"_s, QString::number(i % 9)}, // 7 and 8 name no status
                                     {u"errorCode"_s, QString::number(i % 11)},
                                     {u"sending"_s, i % 2 == 0},
                                     {u"filename"_s, i % 3 == 0 ? longName : u"a\u0000b\nc\u202E.txt"_s},
                                     {u"size_complete"_s, double(sizes[i % 4])},
                                     {u"size_total"_s, double(sizes[(i / 4) % 4])},
                                     {u"remaining"_s, i % 5 == 0 ? -1.0 : 1e15}});
    }
    // The same shape as the text from report(), but built as an object, because the names hold
    // characters that would need escaping there.
    QJsonObject details{
        {u"status"_s,
         QJsonObject{{u"p-a"_s,
                      QJsonObject{{u"ip"_s, u"10.0.0.1"_s},
                                  {u"peer_id"_s, u"p-a"_s},
                                  {u"services"_s, QJsonObject{{u"5"_s, QJsonObject{{u"transfers"_s, transfers}}}}}}}}}};
    m_fixture->hub->handleServiceModelChange(details);
    const auto records = m_fixture->hub->getFileTransferDetails(u"p-a"_s);
    // Odd values do not make a transfer disappear: each of the 300 has its record.
    QCOMPARE(records.size(), 300);
    m_list->setTransfers(records);
    m_list->show();
    QVERIFY(QTest::qWaitForWindowExposed(m_list.get()));
    QCOMPARE(m_list->numberOfRows(), 300);
    // Counted so that the range check below cannot pass merely because no card had a bar.
    int shownBars = 0;
    for (int row = 0; row < m_list->numberOfRows(); ++row) {
        const QModelIndex index = m_list->model()->index(row);
        if (index.data(R::BarVisibleRole).toBool()) {
            ++shownBars;
            // Even with a total of zero, a negative size or more done than the total, the bar
            // stays within 0 to 100.
            QVERIFY(index.data(R::BarValueRole).toInt() >= 0 && index.data(R::BarValueRole).toInt() <= 100);
        }
        // A title is a single line, so the line break in the file name must not reach it.
        QVERIFY(!index.data(R::TitleRole).toString().contains(u'\n'));
    }
    QVERIFY(shownBars > 0);
    // Every card paints, scrolled through.
    TransferListView *view = m_list->transferTable();
    // Scrolling matters because a view paints only the rows in sight; without it the cards further
    // down would never be drawn.
    for (int row = 0; row < m_list->numberOfRows(); row += 5) {
        view->scrollTo(m_list->model()->index(row));
        // grab paints at once and does not wait for the event loop, so a failure in painting comes
        // up at the row that caused it.
        QVERIFY(!view->viewport()->grab().isNull());
    }
}

QTEST_MAIN(TestTransferCards)
#include "test_transfer_cards.moc"

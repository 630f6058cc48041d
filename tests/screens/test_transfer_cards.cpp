// Transfer cards and lists against a services hub with a fake agent on the
// other end: each state as the card shows it, cancel and clear per status
// with the commands they send, reveal, and the reuse of cards by file id.

#include "HubFixture.h"

#include "core/texts/LocalisedStrings.h"
#include "screens/services/TransferProgressViewController.h"
#include "screens/services/TransferTableViewController.h"
#include "widgets/Alert.h"
#include "widgets/FileReveal.h"
#include "widgets/HoverButton.h"
#include "widgets/Spinner.h"
#include "widgets/style/AppColours.h"

#include <QApplication>
#include <QFile>
#include <QJsonArray>
#include <QLabel>
#include <QProgressBar>
#include <QTest>

using namespace Qt::StringLiterals;
namespace LS = LocalisedStrings;

namespace {

// One transfer of peer p-a as the agent reports it.
QByteArray report(const char *fileID, const char *status, bool sending, qint64 done = 2'500'000,
                  qint64 total = 10'000'000)
{
    return QByteArray("{'status':{'p-a':{'ip':'10.0.0.1','peer_id':'p-a','services':{'5':{'transfers':[{'file_id':'")
        + fileID + "','status':'" + status + "','sending':" + (sending ? "true" : "false")
        + ",'filename':'plans.pdf','size_complete':" + QByteArray::number(done)
        + ",'size_total':" + QByteArray::number(total) + ",'remaining':150}]}}}}}";
}

QColor textColour(const QLabel *label)
{
    return label->palette().color(QPalette::WindowText);
}

} // namespace

class TestTransferCards : public QObject
{
    Q_OBJECT
private slots:
    void init();
    void cleanup();

    void showsEachState();
    void waitingShowsTheSpinnerUntilTheTransferRuns();
    void failedTitleStaysRed();
    void cancelAsksBeforeCancellingARunningTransfer_data();
    void cancelAsksBeforeCancellingARunningTransfer();
    void cancelClearsAFinishedTransferAtOnce_data();
    void cancelClearsAFinishedTransferAtOnce();
    void confirmedCancelActsOnTheTransferAsItStands_data();
    void confirmedCancelActsOnTheTransferAsItStands();
    void revealShowsTheFileNeverOpensIt();
    void listsReuseCardsByFileID();
    void hundredsOfOddTransfers();

private:
    std::shared_ptr<TransferDetails> record(const char *fileID);
    TransferProgressViewController *card(const char *fileID, const char *status, bool sending);

    std::unique_ptr<HubFixture> m_fixture;
    QList<AlertRequest> m_alerts;
    int m_answer = Alert::firstButton;
    QList<std::pair<FileReveal::Request, QString>> m_reveals;
    std::unique_ptr<TransferTableViewController> m_list;
};

void TestTransferCards::init()
{
    m_fixture = std::make_unique<HubFixture>();
    m_alerts.clear();
    m_reveals.clear();
    m_answer = Alert::firstButton;
    Alert::setResponder([this](const AlertRequest &request) {
        m_alerts.append(request);
        return m_answer;
    });
    FileReveal::setResponder(
        [this](FileReveal::Request request, const QString &path) { m_reveals.append({request, path}); });
    m_list = std::make_unique<TransferTableViewController>(m_fixture->hub.get());
    m_list->resize(500, 400);
}

void TestTransferCards::cleanup()
{
    m_list.reset();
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
    return {};
}

// The card of the transfer after the agent reported it in this state.
TransferProgressViewController *TestTransferCards::card(const char *fileID, const char *status, bool sending)
{
    m_fixture->change(report(fileID, status, sending).constData());
    m_list->setTransfers({record(fileID)});
    return m_list->viewMap().value(QString::fromLatin1(fileID));
}

void TestTransferCards::showsEachState()
{
    TransferProgressViewController *sending = card("f1", "1", true);
    QVERIFY(sending);
    QCOMPARE(sending->height(), TransferProgressViewController::cardHeight);
    QCOMPARE(sending->fullTitle(), LS::copying() + u"  plans.pdf  "_s + LS::to() + u" <b>Ann</b>"_s);
    QCOMPARE(sending->titleLabel()->textFormat(), Qt::PlainText);
    QVERIFY(sending->detailLabel()->text().startsWith(u"2.50 MB of 10.00 MB - "_s));
    QVERIFY(!sending->progressBar()->isHidden());
    QCOMPARE(sending->progressBar()->value(), 25);
    QCOMPARE(sending->iconName(), u"ft-send-icon"_s);
    QVERIFY(!sending->cancelButton()->isHidden());
    QVERIFY(sending->revealButton()->isHidden());
    QCOMPARE(sending->borderColour(), AppColours::transferViewSendBorder());
    QCOMPARE(sending->titleOffset(), -2);

    TransferProgressViewController *received = card("f2", "3", false);
    QCOMPARE(received->fullTitle(), u"Received plans.pdf "_s + LS::from().toLower() + u" <b>Ann</b>"_s);
    QVERIFY(received->detailLabel()->text().startsWith(u"Completed "_s));
    QVERIFY(received->progressBar()->isHidden());
    QCOMPARE(received->progressBar()->value(), 100);
    QVERIFY(received->cancelButton()->isHidden());
    QVERIFY(!received->revealButton()->isHidden());
    QCOMPARE(received->backgroundColour(), AppColours::transferViewReceiveBackground());
    QCOMPARE(received->titleOffset(), -10);
    QCOMPARE(received->detailOffset(), -6);
}

void TestTransferCards::waitingShowsTheSpinnerUntilTheTransferRuns()
{
    ScopedManualMainQueue &clock = m_fixture->clock;
    TransferProgressViewController *waiting = card("f1", "0", true);
    QVERIFY(!waiting->spinner()->isHidden());
    QVERIFY(waiting->spinner()->isAnimating());
    QVERIFY(waiting->iconView()->isHidden());
    QVERIFY(waiting->progressBar()->isHidden());
    QCOMPARE(waiting->fullTitle(), u"Wating for <b>Ann</b> to accept plans.pdf"_s);

    // A running spinner carries on through a second report of the wait.
    const int phase = waiting->spinner()->phase();
    clock.queue.advance(Spinner::stepIntervalMs);
    QCOMPARE(card("f1", "0", true), waiting);
    QVERIFY(waiting->spinner()->phase() != phase);
    QVERIFY(waiting->spinner()->isAnimating());

    QCOMPARE(card("f1", "1", true), waiting);
    QVERIFY(!waiting->iconView()->isHidden());
    QVERIFY(!waiting->spinner()->isAnimating());
    QVERIFY(waiting->spinner()->isHidden());
    QVERIFY(!waiting->progressBar()->isHidden());
}

void TestTransferCards::failedTitleStaysRed()
{
    TransferProgressViewController *failed = card("f1", "5", false);
    QCOMPARE(failed->fullTitle(), LS::error().toUpper() + u' ' + LS::fileTransferReceiving() + u" plans.pdf"_s);
    QCOMPARE(failed->iconName(), u"ft-error-receive-icon"_s);
    QCOMPARE(failed->borderColour(), AppColours::transferViewErrorBorder());
    const QColor red = textColour(failed->titleLabel());
    QVERIFY(red != AppColours::darkTextColour());
    QVERIFY(red.red() > 200 && red.green() < 100);
}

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
    TransferProgressViewController *running = card("f9", status.constData(), status == "1");
    m_fixture->sent();
    m_answer = answer;
    running->cancelButton()->click();

    QCOMPARE(m_alerts.size(), 1);
    QCOMPARE(m_alerts[0].messageText, LS::fileTransferCancelAlertTitle());
    QCOMPARE(m_alerts[0].informativeText, LS::fileTransferCancelAlertBody());
    QCOMPARE(m_alerts[0].buttonTitles, (QStringList{LS::errorAlertDismiss(), LS::cancel()}));
    QCOMPARE(m_alerts[0].iconName, u"ft-alert-send-icon"_s);
    const QStringList sent = m_fixture->sentSummary();
    if (cancels) {
        QCOMPARE(sent.size(), 1);
        QVERIFY2(sent[0].contains(u"\"command\":\"cancel\""_s) && sent[0].contains(u"\"address\":\"10.0.0.1\""_s)
                     && sent[0].contains(u"f9"_s),
                 qPrintable(sent[0]));
    } else {
        QVERIFY2(sent.isEmpty(), qPrintable(sent.join(u'\n')));
    }
    QVERIFY(record("f9")); // the record stays until the agent reports the end
}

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
    TransferProgressViewController *finished = card("f7", status.constData(), false);
    QVERIFY(!finished->cancelButton()->isHidden());
    m_fixture->sent();
    finished->cancelButton()->click();
    QVERIFY(m_alerts.isEmpty());
    const QStringList sent = m_fixture->sentSummary();
    QCOMPARE(sent.size(), 1);
    QVERIFY2(sent[0].contains(u"\"command\":\"clear\""_s) && sent[0].contains(u"f7"_s), qPrintable(sent[0]));
    QVERIFY(!record("f7"));
}

void TestTransferCards::confirmedCancelActsOnTheTransferAsItStands_data()
{
    // While the confirmation is up the agent reports the transfer in this
    // state ("" = no report; "cleared" = the user clears it elsewhere).
    QTest::addColumn<QByteArray>("meanwhile");
    QTest::addColumn<QString>("command"); // the command the answer sends; "" = none
    QTest::newRow("still sending") << QByteArray() << u"cancel"_s;
    QTest::newRow("now receiving") << QByteArray("2") << u"cancel"_s;
    QTest::newRow("completed") << QByteArray("3") << u"clear"_s;
    QTest::newRow("rejected") << QByteArray("4") << u"clear"_s;
    QTest::newRow("failed") << QByteArray("5") << u"clear"_s;
    QTest::newRow("cancelled by the peer") << QByteArray("6") << u"clear"_s;
    QTest::newRow("cleared meanwhile") << QByteArray("cleared") << QString();
}

void TestTransferCards::confirmedCancelActsOnTheTransferAsItStands()
{
    QFETCH(QByteArray, meanwhile);
    QFETCH(QString, command);
    TransferProgressViewController *running = card("f9", "1", true);
    m_fixture->sent();
    Alert::setResponder([&](const AlertRequest &request) {
        m_alerts.append(request);
        if (meanwhile == "cleared")
            m_fixture->hub->clearFileTransfer(u"f9"_s, u"10.0.0.1"_s, u"p-a"_s);
        else if (!meanwhile.isEmpty())
            m_fixture->change(report("f9", meanwhile.constData(), true).constData());
        m_fixture->sent(); // what the report itself made the hub send
        return Alert::firstButton;
    });
    running->cancelButton()->click();
    QCOMPARE(m_alerts.size(), 1);

    const QStringList sent = m_fixture->sentSummary();
    if (command.isEmpty()) {
        QVERIFY2(sent.isEmpty(), qPrintable(sent.join(u'\n')));
        return;
    }
    QCOMPARE(sent.size(), 1);
    QVERIFY2(sent[0].contains(u"\"command\":\""_s + command + u'"') && sent[0].contains(u"f9"_s), qPrintable(sent[0]));
    // A cancelled transfer keeps its record until the agent reports the
    // end; a cleared one is gone.
    QCOMPARE(bool(record("f9")), command == u"cancel"_s);
}

void TestTransferCards::revealShowsTheFileNeverOpensIt()
{
    TransferProgressViewController *received = card("f3", "3", false);
    record("f3")->downloadFile = m_fixture->downloads + u"/plans.pdf"_s;
    received->revealButton()->click();
    QCOMPARE(m_reveals.size(), 1);
    QCOMPARE(m_reveals[0].first, FileReveal::Request::revealFile);
    QCOMPARE(m_reveals[0].second, m_fixture->downloads + u"/plans.pdf"_s);

    // Without a target file the Downloads folder is shown.
    record("f3")->downloadFile.reset();
    received->revealButton()->click();
    QCOMPARE(m_reveals.size(), 2);
    QCOMPARE(m_reveals[1].first, FileReveal::Request::showFolder);
    QCOMPARE(m_reveals[1].second, m_fixture->downloads);

    // ... and nothing when there is no Downloads folder.
    QVERIFY(QDir(m_fixture->downloads).removeRecursively());
    received->revealButton()->click();
    QCOMPARE(m_reveals.size(), 2);
}

void TestTransferCards::listsReuseCardsByFileID()
{
    m_fixture->change("{'status':{'p-a':{'ip':'10.0.0.1','peer_id':'p-a','services':{'5':{'transfers':["
                      "{'file_id':'a','status':'1','sending':true,'filename':'a.txt'},"
                      "{'file_id':'b','status':'2','filename':'b.txt'},"
                      "{'file_id':'c','status':'0','filename':'c.txt'}]}}}}}");
    const auto records = m_fixture->hub->getFileTransferDetails(u"p-a"_s);
    QCOMPARE(records.size(), 3);
    m_list->setTransfers(records);
    QCOMPARE(m_list->numberOfRows(), 3);
    TransferProgressViewController *a = m_list->viewMap().value(u"a"_s);
    QLabel *aTitle = a->titleLabel();

    // Reordered and one gone: the same cards, in the new order; the gone one hidden.
    m_list->setTransfers({records[2], records[0]});
    QCOMPARE(m_list->transferViews(),
             (QList<TransferProgressViewController *>{m_list->viewMap().value(u"c"_s), a}));
    QCOMPARE(a->titleLabel(), aTitle); // not rebuilt
    QVERIFY(m_list->viewMap().value(u"b"_s)->isHidden());
    QCOMPARE(m_list->viewMap().size(), 3);
    m_list->show();
    QVERIFY(QTest::qWaitForWindowExposed(m_list.get()));
    QVERIFY(m_list->viewMap().value(u"c"_s)->y() < a->y());
    QCOMPARE(a->y() - m_list->viewMap().value(u"c"_s)->y(), TransferTableViewController::rowHeight);

    // A file id listed twice shows one card.
    m_list->setTransfers({records[1], records[1]});
    QCOMPARE(m_list->numberOfRows(), 1);
}

void TestTransferCards::hundredsOfOddTransfers()
{
    // Negative, zero and huge sizes, unknown statuses and error codes, names
    // with control characters or thousands of characters.
    QJsonArray transfers;
    const QString longName = QString(5000, u'n') + u".bin"_s;
    for (int i = 0; i < 300; ++i) {
        const qint64 sizes[] = {-5, 0, 1, std::numeric_limits<qint64>::max()};
        transfers.append(QJsonObject{
            {u"file_id"_s, QString::number(i)},
            {u"status"_s, QString::number(i % 9)}, // 7 and 8 name no status
            {u"errorCode"_s, QString::number(i % 11)},
            {u"sending"_s, i % 2 == 0},
            {u"filename"_s, i % 3 == 0 ? longName : u"a\u0000b\nc\u202E.txt"_s},
            {u"size_complete"_s, double(sizes[i % 4])},
            {u"size_total"_s, double(sizes[(i / 4) % 4])},
            {u"remaining"_s, i % 5 == 0 ? -1.0 : 1e15}});
    }
    QJsonObject details{{u"status"_s, QJsonObject{{u"p-a"_s, QJsonObject{{u"ip"_s, u"10.0.0.1"_s},
        {u"peer_id"_s, u"p-a"_s}, {u"services"_s, QJsonObject{{u"5"_s, QJsonObject{{u"transfers"_s, transfers}}}}}}}}}};
    m_fixture->hub->handleServiceModelChange(details);
    const auto records = m_fixture->hub->getFileTransferDetails(u"p-a"_s);
    QCOMPARE(records.size(), 300);
    m_list->setTransfers(records);
    m_list->show();
    QCOMPARE(m_list->numberOfRows(), 300);
    int shownBars = 0;
    for (TransferProgressViewController *card : m_list->transferViews()) {
        if (!card->progressBar()->isHidden()) {
            ++shownBars;
            QVERIFY(card->progressBar()->value() >= 0 && card->progressBar()->value() <= 100);
        }
        QVERIFY(!card->fullTitle().contains(u'\n'));
        QVERIFY(card->titleLabel()->text().size() < 400); // elided to the card
    }
    QVERIFY(shownBars > 0);
}

QTEST_MAIN(TestTransferCards)
#include "test_transfer_cards.moc"

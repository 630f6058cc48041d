// End to end, under Xvfb: the application's delegate, its services window
// and the file-transfer tab in this process, against the real stand-in agent
// on port 7719. A dropped file and a chosen file are sent (the agent reads
// the real file) and their cards run to complete; an offered file, accepted,
// is received into Downloads with the agent's bytes and its card runs from
// receiving to complete; cancel on a running transfer sends "cancel".

#include "E2ESupport.h"
#include "ProcessControl.h"

#include "model/NetworkRecords.h"
#include "model/TransferRecords.h"
#include "core/PeerDataManager.h"
#include "services/ServicesManager.h"
#include "widgets/Alert.h"
#include "widgets/DragDropView.h"
#include "widgets/HoverBackgroundButton.h"
#include "widgets/HoverButton.h"
#include "widgets/OpenPanel.h"
#include "screens/models/TransferListModel.h"
#include "screens/services/FileTransferServiceViewController.h"
#include "screens/services/TransferListView.h"
#include "screens/services/TransferTableViewController.h"
#include "app/AppDelegate.h"

#include <QApplication>
#include <QDir>
#include <QDragEnterEvent>
#include <QDropEvent>
#include <QFile>
#include <QJsonDocument>
#include <QJsonObject>
#include <QMimeData>
#include <QProcess>
#include <QStandardPaths>
#include <QTabWidget>
#include <QTcpSocket>
#include <QTemporaryDir>
#include <QTest>

using namespace Qt::StringLiterals;

namespace {

QList<QJsonObject> serviceCommands(const QString &path, const QString &word)
{
    // Keeps only the "details" object of each matching command, so callers read "address" and
    // "params" directly from the result.
    QList<QJsonObject> found;
    for (const QJsonObject &command : recordedCommands(path)) {
        const QJsonObject details = command.value(u"details"_s).toObject();
        if (command.value(u"name"_s) == u"service-command"_s && details.value(u"command"_s) == word)
            found << details;
    }
    return found;
}

QByteArray contentsOf(const QString &path)
{
    QFile file(path);
    // An unreadable file gives an empty array, which fails the comparison with the bytes sent.
    return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray();
}

} // namespace

// All tests share one agent, one application delegate and one peer, set up once in initTestCase().
// State carries over: the "file-send" counts of 1 and 2 hold because nothing was sent earlier.
// Each test uses its own file names, so that cardWith() cannot pick up a card from another test.
class TestE2ETransfers : public QObject
{
    Q_OBJECT
private slots:
    void initTestCase();
    void cleanupTestCase();
    void sendsADroppedAndAChosenFile();
    void receivesAnOfferedFile();
    void cancelsARunningTransfer();

private:
    void control(const QByteArray &line);
    FileTransferServiceViewController *fileTab();
    // A shown card: its list's row.
    struct Card
    {
        // Card is a snapshot of a position, not a handle: the row can belong to another transfer
        // once the list changes, so look it up again after waiting. data() may be called only on a
        // card that was found.
        TransferTableViewController *list = nullptr;
        int row = -1;
        explicit operator bool() const { return list != nullptr; }
        QVariant data(int role) const { return list->model()->index(row).data(role); }
    };
    Card cardWith(const QString &fileName, FileTransferStatus status);

    QTemporaryDir m_dir;
    QString m_record;
    QProcess m_agent;
    std::unique_ptr<AppDelegate> m_app;
    std::shared_ptr<Peer> m_peer;
    // The responder reads this at each alert, so a test changes the answer by setting the field.
    int m_answer = Alert::firstButton;
    QList<AlertRequest> m_alerts;
};

void TestE2ETransfers::initTestCase()
{
    QVERIFY(QFile::exists(binary(u"zan-agent-sim"_s)));
    QVERIFY2(!agentListening(), "port 7719 is taken");
    m_record = m_dir.filePath(u"client.jsonl"_s);
    QVERIFY(startStandInAgent(m_agent, {u"--speed"_s, u"5"_s, u"--record"_s, m_record}));

    // Installed before the delegate exists, so that alerts raised during its launch are answered
    // and recorded too.
    Alert::setResponder([this](const AlertRequest &request) {
        m_alerts.append(request);
        return m_answer;
    });
    m_app = std::make_unique<AppDelegate>();
    m_app->applicationDidFinishLaunching();
    // The condition also assigns: polling ends with m_peer set to the peer that the agent
    // announced.
    QTRY_VERIFY_WITH_TIMEOUT((m_peer = m_app->dataManager()->getPeerWithID(u"p-anna"_s)) != nullptr, 15000);
    ServicesManager *hub = m_app->servicesManager();
    QTRY_VERIFY_WITH_TIMEOUT(hub->model() != nullptr, 10000);
    hub->openServicesForPeer(m_peer, ServiceType::FileTransfer);
    // The tab does not exist until the services window is built, so the null check has to come
    // before isVisible().
    QTRY_VERIFY_WITH_TIMEOUT(fileTab() && fileTab()->isVisible(), 10000);
    QTRY_VERIFY_WITH_TIMEOUT(fileTab()->activeTransferController() != nullptr, 5000);
}

void TestE2ETransfers::cleanupTestCase()
{
    // The application goes first, while alerts raised during its end still get an answer and the
    // agent is still there. Only then are the responders cleared, one of which uses this object.
    m_app.reset();
    Alert::setResponder({});
    OpenPanel::setResponder({});
    stopProcess(m_agent);
}

void TestE2ETransfers::control(const QByteArray &line)
{
    m_agent.write(line + '\n');
    // This only says that the line was handed over, not that the agent has acted on it. Callers
    // poll for the effect.
    QVERIFY(m_agent.waitForBytesWritten(2000));
}

FileTransferServiceViewController *TestE2ETransfers::fileTab()
{
    // Looks through every top-level window on each call, so no pointer to the tab is kept and the
    // result is null until it exists.
    for (QWidget *window : QApplication::topLevelWidgets()) {
        if (auto *tab = window->findChild<FileTransferServiceViewController *>())
            return tab;
    }
    return nullptr;
}

TestE2ETransfers::Card TestE2ETransfers::cardWith(const QString &fileName, FileTransferStatus status)
{
    FileTransferServiceViewController *tab = fileTab();
    if (!tab)
        return {};
    for (TransferTableViewController *list : {tab->activeTransferController(), tab->completedTransferController()}) {
        // Only a list that is showing counts, so a card found here is one the user could see, not
        // just a record in a model.
        if (!list || !list->isVisible())
            continue;
        for (int row = 0; row < list->numberOfRows(); ++row) {
            const auto details = list->model()->details(row);
            const auto &info = details ? details->info : nullptr;
            // Name and status must both match. Waiting for a status therefore means calling again
            // until the same file turns up with it.
            if (info && info->filename == fileName && info->status == status)
                return {list, row};
        }
    }
    return {};
}

void TestE2ETransfers::sendsADroppedAndAChosenFile()
{
    const QString dropped = m_dir.filePath(u"dropped notes.txt"_s);
    QFile file(dropped);
    QVERIFY(file.open(QIODevice::WriteOnly));
    file.write(QByteArray(300'000, 'd'));
    // Closing writes out the buffered bytes before the agent, a separate process, reads the file.
    file.close();

    // The events keep only a pointer to this object, so it has to outlive both. sendEvent()
    // delivers at once, which lets all three live on the stack.
    QMimeData mime;
    mime.setUrls({QUrl::fromLocalFile(dropped)});
    QWidget *target = fileTab()->transferTabController();
    QDragEnterEvent enter(QPoint(10, 10), Qt::CopyAction, &mime, Qt::LeftButton, Qt::NoModifier);
    QCoreApplication::sendEvent(target, &enter);
    QDropEvent drop(QPointF(10, 10), Qt::CopyAction, &mime, Qt::LeftButton, Qt::NoModifier);
    QCoreApplication::sendEvent(target, &drop);

    QTRY_VERIFY_WITH_TIMEOUT(cardWith(u"dropped notes.txt"_s, FileTransferStatus::complete), 20000);
    const QList<QJsonObject> sends = serviceCommands(m_record, u"file-send"_s);
    // Exactly one command also shows that the drop was not handled twice.
    QCOMPARE(sends.size(), 1);
    QCOMPARE(sends[0].value(u"address"_s).toString(), *m_peer->ip);
    QCOMPARE(sends[0].value(u"params"_s).toObject().value(u"file"_s).toString(), dropped);
    QCOMPARE(fileTab()->transferTabController()->currentIndex(), 1);

    const QString chosen = m_dir.filePath(u"chosen.bin"_s);
    QFile chosenFile(chosen);
    QVERIFY(chosenFile.open(QIODevice::WriteOnly));
    chosenFile.write(QByteArray(120'000, 'c'));
    chosenFile.close();
    // Answers the file panel with this path, so that the click below needs no user.
    OpenPanel::setResponder([&](const OpenPanelRequest &) { return QList<QUrl>{QUrl::fromLocalFile(chosen)}; });
    fileTab()->selectButton()->click();
    QTRY_VERIFY_WITH_TIMEOUT(cardWith(u"chosen.bin"_s, FileTransferStatus::complete), 20000);
    QCOMPARE(serviceCommands(m_record, u"file-send"_s).size(), 2);
}

void TestE2ETransfers::receivesAnOfferedFile()
{
    const QString offered = m_dir.filePath(u"holiday.jpg"_s);
    QByteArray bytes;
    // The values run 0, 7, 14 up to 245 at i = 35, then 1 at i = 36, and repeat every 251 bytes.
    // As 251 is prime, blocks of a usual power-of-two size differ from their neighbours, so a lost
    // or swapped block shows in the comparison.
    for (int i = 0; i < 400'000; ++i)
        bytes.append(char(i * 7 % 251));
    QFile file(offered);
    QVERIFY(file.open(QIODevice::WriteOnly));
    file.write(bytes);
    file.close();

    m_alerts.clear();
    m_answer = Alert::firstButton; // accept
    control("offer p-anna " + QFile::encodeName(offered));
    // Either status will do, because a quick transfer can complete between two polls.
    QTRY_VERIFY_WITH_TIMEOUT(cardWith(u"holiday.jpg"_s, FileTransferStatus::receiving)
                                 || cardWith(u"holiday.jpg"_s, FileTransferStatus::complete),
                             20000);
    QVERIFY(!m_alerts.isEmpty());
    // The card's record is the hub's own, so its status reads "complete" a
    // moment before the tab's refresh gives the card its completed look.
    Card card;
    // The card is assigned inside the condition, so the checks below use the very row that passed.
    QTRY_VERIFY_WITH_TIMEOUT((card = cardWith(u"holiday.jpg"_s, FileTransferStatus::complete))
                                 && card.data(TransferListModel::RevealVisibleRole).toBool(),
                             20000);
    QVERIFY(!card.data(TransferListModel::CancelVisibleRole).toBool());
    const QString target = card.list->model()->details(card.row)->downloadFile.value_or(QString());
    const QString downloads = QStandardPaths::writableLocation(QStandardPaths::DownloadLocation);
    // Only the folder is compared, and the bytes are read from the path the card holds, so the
    // name given to the file in Downloads is left open.
    QCOMPARE(QFileInfo(target).absolutePath(), QFileInfo(downloads).absoluteFilePath());
    QCOMPARE(contentsOf(target), bytes);
}

void TestE2ETransfers::cancelsARunningTransfer()
{
    m_answer = Alert::firstButton;
    // Offered by name and size, without a file made here. The 400,000,000 bytes keep the transfer
    // running long enough to be cancelled.
    control("offer p-anna big-archive.tar 400000000");
    QTRY_VERIFY_WITH_TIMEOUT(cardWith(u"big-archive.tar"_s, FileTransferStatus::receiving), 20000);
    const int before = int(serviceCommands(m_record, u"cancel"_s).size());
    // Drops the alert of the offer, so that the one counted after the click is the question about
    // cancelling. m_answer confirms both.
    m_alerts.clear();
    const Card running = cardWith(u"big-archive.tar"_s, FileTransferStatus::receiving);
    QVERIFY(running.data(TransferListModel::CancelVisibleRole).toBool());
    TransferListView *view = running.list->transferTable();
    // The row has to be in view, or the button's centre could lie outside the viewport that gets
    // the click.
    view->scrollTo(running.list->model()->index(running.row));
    QTest::mouseClick(view->viewport(), Qt::LeftButton, {},
                      view->buttonCentre(running.row, TransferRowDelegate::Part::cancel));
    // Read without waiting: the responder answers the alert while the click is still being
    // handled.
    QCOMPARE(m_alerts.size(), 1);
    // The cast gives both sides the same type, which the comparison macro requires.
    QTRY_COMPARE_WITH_TIMEOUT(serviceCommands(m_record, u"cancel"_s).size(), qsizetype(before + 1), 5000);
    QTRY_VERIFY_WITH_TIMEOUT(cardWith(u"big-archive.tar"_s, FileTransferStatus::cancelled), 10000);
}

// The windows live in this process, so a full QApplication is needed here.
QTEST_MAIN(TestE2ETransfers)
#include "test_e2e_transfers.moc"

// The file-transfer tab and the IoT-camera tab against a services hub with
// a fake agent on the other end: the lists, their counts, sort and tab
// rules; drops and the open panel with the commands they send; the camera
// rows with their links, the scheme check, and copy per camera and link.

#include "HubFixture.h"

#include "model/TransferRecords.h"
#include "core/AppNotifications.h"
#include "core/texts/LocalisedStrings.h"
#include "widgets/Alert.h"
#include "widgets/DragDropView.h"
#include "widgets/Frames.h"
#include "widgets/HoverBackgroundButton.h"
#include "widgets/HoverButton.h"
#include "widgets/OpenPanel.h"
#include "widgets/PictureView.h"
#include "widgets/WebLinks.h"
#include "widgets/style/AppColours.h"
#include "widgets/style/TextMeasure.h"
#include "screens/models/TransferListModel.h"
#include "screens/services/CameraRowView.h"
#include "screens/services/FileTransferServiceViewController.h"
#include "screens/services/IOTCameraServiceViewController.h"
#include "screens/services/LinkField.h"
#include "screens/services/TransferListView.h"
#include "screens/services/TransferTableViewController.h"

#include <QApplication>
#include <QClipboard>
#include <QDesktopServices>
#include <QDragEnterEvent>
#include <QDropEvent>
#include <QFile>
#include <QLabel>
#include <QMimeData>
#include <QTabWidget>
#include <QTest>

using namespace Qt::StringLiterals;
namespace LS = LocalisedStrings;

namespace {

// Sees what a click would open, in place of the desktop: web links through
// the web-link opener, anything else through the desktop's URL handlers.
class OpenedUrls : public QObject
{
    Q_OBJECT
public:
    // The object must exist before the first simulated click, or that click would go to the real
    // desktop. Both routes stay redirected for as long as it lives.
    OpenedUrls()
    {
        // The lambda holds this object's address, so the opener must not outlive it; the
        // destructor puts an empty one in its place.
        WebLinks::setOpener([this](const QUrl &url) { urls.append(url); });
        for (const char *scheme : schemes)
            QDesktopServices::setUrlHandler(QString::fromLatin1(scheme), this, "open");
    }
    ~OpenedUrls() override
    {
        WebLinks::setOpener({});
        for (const char *scheme : schemes)
            QDesktopServices::unsetUrlHandler(QString::fromLatin1(scheme));
    }
    QList<QUrl> urls;
public slots:
    // QDesktopServices calls this by the name "open" given to setUrlHandler, so it has to stay a
    // slot of that name taking one QUrl.
    void open(const QUrl &url) { urls.append(url); }

private:
    // The file and javascript schemes are covered as well, so that a click which wrongly passed
    // such a link on would land in urls and upset the counts instead of reaching the desktop.
    static constexpr const char *schemes[] = {"http", "https", "rtsp", "file", "javascript"};
};

// Drops and the open panel both carry file: URLs, so plain paths are turned into that form here.
// The paths need not exist.
QList<QUrl> urlsOf(const QStringList &paths)
{
    QList<QUrl> urls;
    for (const QString &path : paths)
        urls << QUrl::fromLocalFile(path);
    return urls;
}

// Plays a whole drop without a real pointer. QApplication offers the enter event to the target and
// then to its parents until one accepts it, and hands the drop to that widget, so a drop sent
// without the enter before it would reach nobody.
void dragAndDrop(QWidget *target, const QList<QUrl> &urls)
{
    // Both events only point to this object. It can live on the stack because sendEvent returns
    // after the event has been handled.
    QMimeData mime;
    mime.setUrls(urls);
    QDragEnterEvent enter(QPoint(4, 4), Qt::CopyAction, &mime, Qt::LeftButton, Qt::NoModifier);
    QCoreApplication::sendEvent(target, &enter);
    QDropEvent drop(QPointF(4, 4), Qt::CopyAction, &mime, Qt::LeftButton, Qt::NoModifier);
    QCoreApplication::sendEvent(target, &drop);
}

// Picks the file paths out of the file-send commands. Each line is a word, a space and then JSON,
// and section(' ', 1) keeps all that follows the first space, even if the JSON has spaces of its
// own. A line whose rest is not a JSON object gives an empty object and is passed over.
QStringList fileSends(const QStringList &sent)
{
    QStringList files;
    for (const QString &line : sent) {
        const QJsonObject command = QJsonDocument::fromJson(line.section(u' ', 1).toUtf8()).object();
        if (command.value(u"command"_s) == u"file-send"_s)
            files << command.value(u"params"_s).toObject().value(u"file"_s).toString();
    }
    return files;
}

// The strings are the file ids of the rows, from top to bottom, so comparing them checks both
// which cards are there and their order.
QStringList cardTitles(const TransferTableViewController *list)
{
    QStringList titles;
    for (int row = 0; row < list->numberOfRows(); ++row)
        titles << list->model()->index(row).data(TransferListModel::FileIDRole).toString();
    return titles;
}

} // namespace

class TestTransferTabs : public QObject
{
    Q_OBJECT
private slots:
    // Qt Test runs init and cleanup around each test function, and around each row of a test that
    // has data. A slot ending in _data fills the rows for the slot of the same name without the
    // ending.
    void init();
    void cleanup();

    void aChangeBeforeTheListsExistIsSkipped();
    void countsAndTabRules();
    void completedNewestFirst();
    void anotherPeersChangeKeepsOwnLists();
    void aClearShowsAtOnce_data();
    void aClearShowsAtOnce();
    void sendsTheFirstDroppedFileOnly();
    void sendsTheChosenFile();
    void dropTextIsPlain();
    void dropZoneHoldsALongName_data();
    void dropZoneHoldsALongName();

    void camerasWithTheirLinks();
    void linksStayInsideTheirRow_data();
    void linksStayInsideTheirRow();
    void longLinksAreCutAtTheRowsEdge();
    void longCameraTextsAreCutWithAnEllipsis_data();
    void longCameraTextsAreCutWithAnEllipsis();
    void copiesTheLinkBesideTheButton();
    void opensOnlyWebAndStreamLinks();
    void cameraRowsAreReadOnce();
    void rowHover();

private:
    void transfers(const char *list);
    std::unique_ptr<FileTransferServiceViewController> shownTab();
    std::unique_ptr<IOTCameraServiceViewController> cameraTab(const char *cameras);
    QString makeFile(const QString &name);

    // Made anew for each run. The tabs are built on its hub, and as locals of the tests they are
    // gone before cleanup resets it.
    std::unique_ptr<HubFixture> m_fixture;
    // One folder serves the whole run, so files made by one test are still there in the next and
    // names must not clash.
    QTemporaryDir m_files;
};

void TestTransferTabs::init()
{
    m_fixture = std::make_unique<HubFixture>();
}

void TestTransferTabs::cleanup()
{
    // The responders are global, and the tests set lambdas that refer to their own local
    // variables. Left in place, they would point at dead variables in the next test.
    OpenPanel::setResponder({});
    Alert::setResponder({});
    m_fixture.reset();
}

// Gives the file some content and returns its path. The QFile closes the file when it goes out of
// scope, so the bytes are written before the caller uses the path.
QString TestTransferTabs::makeFile(const QString &name)
{
    const QString path = m_files.filePath(name);
    QFile file(path);
    if (file.open(QIODevice::WriteOnly))
        file.write("bytes");
    return path;
}

// The agent reports these transfers of peer p-a (a list of transfer objects).
void TestTransferTabs::transfers(const char *list)
{
    // The list may be empty, which reports a peer with no transfers. The joined QByteArray is a
    // temporary that lasts until the end of this statement, so the pointer is good only during the
    // call.
    m_fixture->change((QByteArray("{'status':{'p-a':{'ip':'10.0.0.1','peer_id':'p-a','services':{'5':{'transfers':[")
                       + list + "]}}}}}")
                          .constData());
    // The post announces the change to the observers, and running the queue carries out what they
    // put off, so the caller can check the lists straight after this returns.
    NotificationCenter::defaultCenter().post(AppNotifications::ServiceModelChanged);
    m_fixture->runQueue();
}

// The tab comes back already shown because its two lists do not exist before that. The fixed size
// keeps the layout the same from test to test.
std::unique_ptr<FileTransferServiceViewController> TestTransferTabs::shownTab()
{
    auto tab = std::make_unique<FileTransferServiceViewController>(m_fixture->hub.get(), m_fixture->peer("p-a"));
    tab->resize(640, 560);
    tab->show();
    return tab;
}

void TestTransferTabs::aChangeBeforeTheListsExistIsSkipped()
{
    // Built but not shown, so there are no list controllers yet while the report below comes in.
    // The change must do no harm then, and the transfer must still appear once show() has made the
    // lists.
    FileTransferServiceViewController tab(m_fixture->hub.get(), m_fixture->peer("p-a"));
    transfers("{'file_id':'f1','status':'1','sending':true}");
    QVERIFY(!tab.activeTransferController());
    tab.show();
    QVERIFY(tab.activeTransferController());
    QCOMPARE(tab.activeTransferController()->numberOfRows(), 1);
    QCOMPARE(tab.windowTitle(), LS::serviceNameFileTransfer());
}

void TestTransferTabs::countsAndTabRules()
{
    auto tab = shownTab();
    QTabWidget *tabs = tab->transferTabController();
    QCOMPARE(tabs->count(), 2);
    QCOMPARE(tabs->tabText(0), LS::fileTransferActiveGroupTitle() + u" (0)"_s);
    QCOMPARE(tabs->tabText(1), LS::fileTransferCompletedGroupTitle() + u" (0)"_s);
    // The completed tab is chosen by hand, so that an empty report which moved the selection would
    // be noticed.
    tabs->setCurrentIndex(1);
    transfers("");
    QCOMPARE(tabs->currentIndex(), 1); // nothing at all: the choice stays

    // Status 0 counts as active, while 3, 4 and 6 count as completed, which gives (1) and (3). The
    // active one also pulls the selection back from the completed tab.
    transfers("{'file_id':'w','status':'0','sending':true},{'file_id':'a','status':'3'},"
              "{'file_id':'b','status':'4'},{'file_id':'c','status':'6'}");
    QCOMPARE(tabs->tabText(0), LS::fileTransferActiveGroupTitle() + u" (1)"_s);
    QCOMPARE(tabs->tabText(1), LS::fileTransferCompletedGroupTitle() + u" (3)"_s);
    QCOMPARE(tabs->currentIndex(), 0);
    QCOMPARE(cardTitles(tab->activeTransferController()), QStringList{u"w"_s});

    tabs->setCurrentIndex(1);
    transfers("{'file_id':'w','status':'1','sending':true}");
    QCOMPARE(tabs->currentIndex(), 0); // a running transfer brings the active list back

    // The last active transfer has now finished, so the selection moves to the completed tab by
    // itself.
    transfers("{'file_id':'w','status':'3','sending':true}");
    QCOMPARE(tabs->tabText(0), LS::fileTransferActiveGroupTitle() + u" (0)"_s);
    QCOMPARE(tabs->currentIndex(), 1);
    // The finished transfer has a card of its own in the completed list,
    // and none left in the active one.
    QVERIFY(cardTitles(tab->completedTransferController()).contains(u"w"_s));
    // The same file id must not stand in both lists: a finished transfer moves, it is not copied.
    QCOMPARE(tab->activeTransferController()->numberOfRows(), 0);
}

void TestTransferTabs::completedNewestFirst()
{
    auto tab = shownTab();
    transfers("{'file_id':'old','status':'3'}");
    // Sets the two completion times a minute apart; at the same clock time the order of "old" and
    // "new" would prove nothing.
    m_fixture->clock.queue.advance(60'000);
    transfers("{'file_id':'new','status':'5'}");
    transfers("{'file_id':'undated1','status':'6'},{'file_id':'undated2','status':'6'}");
    // "old" is still listed although later reports leave it out. The status 6 pair came last and
    // would lead if it had a completion time; it stands below the dated cards instead, in the
    // order reported.
    QCOMPARE(cardTitles(tab->completedTransferController()),
             (QStringList{u"new"_s, u"old"_s, u"undated1"_s, u"undated2"_s}));
}

void TestTransferTabs::anotherPeersChangeKeepsOwnLists()
{
    auto tab = shownTab();
    transfers("{'file_id':'mine','status':'2'}");
    // The other peer's transfer has the same service key and the same status as the tab's own, so
    // the peer alone can tell them apart.
    m_fixture->change("{'status':{'p-b':{'ip':'10.0.0.2','peer_id':'p-b','services':{'5':{'transfers':["
                      "{'file_id':'theirs','status':'2'}]}}}}}");
    NotificationCenter::defaultCenter().post(AppNotifications::ServiceModelChanged);
    m_fixture->runQueue();
    QCOMPARE(cardTitles(tab->activeTransferController()), QStringList{u"mine"_s});
}

void TestTransferTabs::aClearShowsAtOnce_data()
{
    // What the agent reports while the question is up ("" = no question:
    // the card's X clears a finished transfer at once), and the answer.
    QTest::addColumn<QByteArray>("start");
    QTest::addColumn<QByteArray>("meanwhile");
    QTest::addColumn<int>("answer");
    QTest::addColumn<QStringList>("completed"); // the completed list after the answer
    // In the rows with a question the transfer is running when the button is clicked and ends
    // before the answer is given, so the answer meets a card that has already changed lists.
    QTest::newRow("finished while asked, then OK")
        << QByteArray("1") << QByteArray("3") << Alert::firstButton << QStringList();
    QTest::newRow("failed while asked, then OK")
        << QByteArray("2") << QByteArray("5") << Alert::firstButton << QStringList();
    QTest::newRow("finished while asked, then kept")
        << QByteArray("1") << QByteArray("3") << Alert::secondButton << QStringList{u"f9"_s};
    // With an empty "meanwhile" no question is expected, and the answer in this row is never used.
    QTest::newRow("rejected, no question") << QByteArray("4") << QByteArray() << Alert::firstButton << QStringList();
}

void TestTransferTabs::aClearShowsAtOnce()
{
    QFETCH(QByteArray, start);
    QFETCH(QByteArray, meanwhile);
    QFETCH(int, answer);
    QFETCH(QStringList, completed);
    auto tab = shownTab();
    // The text stops just before the status value, so each report is this plus a digit and the
    // closing "'}". A start of 1 gives 'status':'1'}, and the same file id makes later reports
    // update the same transfer.
    const QByteArray f9 = "{'file_id':'f9','sending':true,'filename':'plans.pdf','status':'";
    transfers(f9 + start + "'}");
    int asked = 0;
    // Runs inside the click, while the tab waits for its answer. The report made here therefore
    // changes the lists in the middle of the tab's own handling, which is the case under test.
    Alert::setResponder([&](const AlertRequest &) {
        ++asked;
        transfers(f9 + meanwhile + "'}");
        return answer;
    });
    // The card to click is in the list that fits its first status: 1 and 2 are running and stand
    // in the active list, 4 stands in the completed one.
    TransferTableViewController *list = FileTransferStatusInfo::isRunning(FileTransferStatus(start.toInt()))
                                            ? tab->activeTransferController()
                                            : tab->completedTransferController();
    // The click is aimed at a position taken from the view's layout, so the window has to be on
    // screen first.
    QVERIFY(QTest::qWaitForWindowExposed(tab.get()));
    QCOMPARE(list->numberOfRows(), 1);
    TransferListView *view = list->transferTable();
    // An item view gets its mouse events through its viewport; a click sent to the view itself
    // would miss the card's button.
    QTest::mouseClick(view->viewport(), Qt::LeftButton, {}, view->buttonCentre(0, TransferRowDelegate::Part::cancel));
    QCOMPARE(asked, meanwhile.isEmpty() ? 0 : 1);

    // No further change of the agent: the lists follow the clear at once.
    QCOMPARE(cardTitles(tab->completedTransferController()), completed);
    QCOMPARE(tab->transferTabController()->tabText(1),
             LS::fileTransferCompletedGroupTitle() + u" ("_s + QString::number(completed.size()) + u')');
}

void TestTransferTabs::sendsTheFirstDroppedFileOnly()
{
    auto tab = shownTab();
    const QString first = makeFile(u"one.txt"_s), second = makeFile(u"two.txt"_s);
    // mkdir fails if the folder is already there, and the temporary folder is shared by all tests,
    // so no other test may make one of this name.
    QVERIFY(QDir(m_files.path()).mkdir(u"folder"_s));
    // The result is dropped on purpose: this takes away what was sent while the tab was set up, so
    // the next summary holds only what the drop caused.
    m_fixture->sent();

    // Dropped over the lists, the drop still reaches the tab's drop view.
    dragAndDrop(tab->transferTabController(), urlsOf({m_files.filePath(u"folder"_s), first, second}));
    // Three URLs go in and one command comes out: the folder in front is passed over, one.txt is
    // sent, and two.txt is left alone.
    QCOMPARE(fileSends(m_fixture->sentSummary()), QStringList{first});

    dragAndDrop(tab->dropView(), urlsOf({m_files.filePath(u"folder"_s)}));
    dragAndDrop(tab->dropView(), urlsOf({m_files.filePath(u"vanished.txt"_s)}));
    // Reading the summary above already took the first command away, so an empty list here means
    // that neither the folder nor the missing file was sent.
    QVERIFY(fileSends(m_fixture->sentSummary()).isEmpty());
}

void TestTransferTabs::sendsTheChosenFile()
{
    auto tab = shownTab();
    const QString chosen = makeFile(u"chosen.bin"_s);
    QList<OpenPanelRequest> requests;
    // The responder refers to this variable and does not keep a copy, so changing it later in the
    // test changes what the next click gets.
    QList<QUrl> answer = urlsOf({chosen});
    OpenPanel::setResponder([&](const OpenPanelRequest &request) {
        requests.append(request);
        return answer;
    });
    m_fixture->sent();
    // The panel is answered within the click, so the request and the command can be checked on the
    // following lines without waiting.
    tab->selectButton()->click();
    QCOMPARE(requests.size(), 1);
    QCOMPARE(requests[0].title, LS::fileTransferSelectFilesButton());
    QVERIFY(!requests[0].allowsMultipleSelection);
    QVERIFY(!requests[0].canChooseDirectories);
    QVERIFY(!requests[0].showsHiddenFiles);
    QCOMPARE(fileSends(m_fixture->sentSummary()), QStringList{chosen});

    answer.clear(); // cancelled
    tab->selectButton()->click();
    answer = urlsOf({m_files.path()}); // a folder somehow chosen
    tab->selectButton()->click();
    // Covers both clicks above, the cancelled panel and the chosen folder.
    QVERIFY(fileSends(m_fixture->sentSummary()).isEmpty());
}

void TestTransferTabs::dropTextIsPlain()
{
    auto tab = shownTab();
    QCOMPARE(tab->dropText()->textFormat(), Qt::PlainText);
    // The fixture's peer has markup in its name. The tags must show as typed; read as rich text
    // they would vanish and make the name bold.
    QCOMPARE(tab->dropText()->text(), LS::fileTransferDropInfo() + u" <b>Ann</b>"_s);
    // Only the drop view takes drops: every drop on the tab ends there.
    for (const QWidget *child : tab->findChildren<QWidget *>())
        QVERIFY2(!child->acceptDrops() || child == tab->dropView(), child->metaObject()->className());
}

void TestTransferTabs::dropZoneHoldsALongName_data()
{
    QTest::addColumn<QString>("name");
    QTest::addColumn<bool>("whole");
    // The names differ in where a line may break: at spaces, nowhere in 300 letters x, and between
    // almost any two Han characters. In the last row the tags count as ordinary characters that
    // take up room.
    QTest::newRow("short") << u"Ann"_s << true;
    QTest::newRow("words") << u"Anna’s iMac in the upstairs office at the end of the long corridor"_s << false;
    QTest::newRow("one long word") << u"x"_s.repeated(300) << false;
    QTest::newRow("Han") << u"张伟的办公室里那台很旧的笔记本电脑和它旁边的打印机"_s << false;
    QTest::newRow("markup") << u"<b>Ann</b> <i>and a long tail of more words</i>"_s << false;
}

// The drop text takes the sentence and as much of the peer's name as lets
// it, "or" and the button stand inside the dashed zone; a cut name ends in
// "…", and the whole sentence is the tool tip.
void TestTransferTabs::dropZoneHoldsALongName()
{
    QFETCH(QString, name);
    QFETCH(bool, whole);
    // A peer made by hand, since the name has to vary from row to row.
    auto peer = std::make_shared<Peer>();
    peer->id = u"p-a"_s;
    peer->name = name;
    FileTransferServiceViewController tab(m_fixture->hub.get(), peer);
    tab.resize(640, 560);
    tab.show();
    const QString sentence = LS::fileTransferDropInfo() + u' ' + name;
    const QString shown = tab.dropText()->text();
    // A geometry is relative to the widget's parent, so the containment check below holds only
    // while the zone and the three parts share one parent.
    const QRect zone = tab.dropZone()->geometry();
    for (QWidget *part : {static_cast<QWidget *>(tab.dropText()), static_cast<QWidget *>(tab.orText()),
                          static_cast<QWidget *>(tab.selectButton())})
        QVERIFY2(zone.contains(part->geometry()), part->metaObject()->className());
    // The label's height is what its text needs.
    const qreal needed = TextMeasure::textHeight(shown, tab.dropText()->font(), tab.dropText()->width());
    // One pixel is allowed for rounding the measured height to whole pixels. The next check allows
    // four the other way for the label's own idea of its height.
    QVERIFY(tab.dropText()->height() >= int(std::ceil(needed)) - 1);
    QVERIFY(tab.dropText()->heightForWidth(tab.dropText()->width()) <= tab.dropText()->height() + 4);
    if (whole) {
        QCOMPARE(shown, sentence);
        QCOMPARE(tab.dropText()->toolTip(), QString());
    } else {
        QVERIFY2(shown.endsWith(u'…'), qPrintable(shown));
        QVERIFY(shown.startsWith(LS::fileTransferDropInfo() + u' '));
        // Without the "…" and any space before it, what is left must be the start of the real
        // sentence, so the cut may only drop text from the end.
        QVERIFY(sentence.startsWith(shown.chopped(1).trimmed()));
        // The sentence, a space and the "…" alone make its size plus 2, so anything longer holds
        // at least one character of the name.
        QVERIFY(shown.size() > LS::fileTransferDropInfo().size() + 2); // some of the name is kept
        // A tool tip may be read as rich text, so the name must be escaped in it: "<b>" has to
        // stand there as "&lt;b&gt;".
        QVERIFY(tab.dropText()->toolTip().contains(sentence.toHtmlEscaped()));
    }
    // Screen readers get the full sentence even when the visible text is cut.
    QCOMPARE(tab.dropText()->accessibleName(), sentence);
    QCOMPARE(tab.dropText()->textFormat(), Qt::PlainText);
}

std::unique_ptr<IOTCameraServiceViewController> TestTransferTabs::cameraTab(const char *cameras)
{
    // The report must come before the controller is made, because the controller does not follow
    // later changes. Of the two services, the one with 'st' 10 carries the cameras.
    m_fixture->change((QByteArray("{'peers':['p-a'],'info':{'p-a':{'os':'2','s':[{'st':'2'},{'st':'10','sd':"
                                  "{'cameras':[")
                       + cameras + "]}}]}}}")
                          .constData());
    auto tab = std::make_unique<IOTCameraServiceViewController>(m_fixture->hub.get(), m_fixture->peer("p-a"));
    tab->resize(600, 500);
    tab->show();
    return tab;
}

const char *const demoCameras =
    "{'name':'<i>Porch</i>','loc':'Front','desc':'Wide angle','port':'8080','links':["
    "{'type':'web','link':'http://bad link/<endpoint>'},{'type':'web','link':'http://<endpoint>/video'},"
    "{'type':'rtsp','link':'rtsp://<endpoint>/live'}]},"
    "{'name':'No links','port':'1','links':[]},"
    "{'name':'Yard','port':'9000','links':[{'link':'https://<endpoint>/snap?src=<endpoint>'},"
    "{'link':'file:///etc/passwd'},{'link':'javascript:alert(1)'}]}";

void TestTransferTabs::camerasWithTheirLinks()
{
    auto tab = cameraTab(demoCameras);
    QCOMPARE(tab->numberOfRows(), 2);
    QCOMPARE(tab->windowTitle(), LS::serviceNameIoTCamera());
    CameraRowView *porch = tab->rowView(0);
    QCOMPARE(porch->height(), CameraRowView::rowHeight);
    QCOMPARE(porch->titleLabel()->text(), u"<i>Porch</i>"_s);
    QCOMPARE(porch->titleLabel()->textFormat(), Qt::PlainText);
    QCOMPARE(porch->locationLabel()->text(), u"Front"_s);

    // The invalid first link leaves no gap: the second one stands at 0.
    const QList<LinkField *> fields = tab->linkFields(0);
    QCOMPARE(fields.size(), 2);
    QCOMPARE(fields[0]->text(), u"http://10.0.0.1:8080/video"_s);
    QCOMPARE(fields[1]->text(), u"rtsp://10.0.0.1:8080/live"_s);
    QCOMPARE(Frames::frame(fields[0]).topLeft(), QPointF(100, 0));
    // Frames are measured from the bottom left corner, so the larger y of the second link puts it
    // above the first.
    QCOMPARE(Frames::frame(fields[1]).topLeft(), QPointF(100, 20));
    const QList<HoverButton *> copies = tab->copyButtons(0);
    QCOMPARE(copies.size(), 2);
    // The button spans 80 to 100 across and so ends where its link begins, at the same height.
    QCOMPARE(Frames::frame(copies[1]), QRectF(80, 20, 20, 20));
    QCOMPARE(copies[0]->accessibleName(), LS::iotCameraCopyLink());

    const QList<LinkField *> yard = tab->linkFields(1);
    // The file and javascript links are still listed as text; they only refuse to open.
    QCOMPARE(yard.size(), 3);
    // The placeholder occurs twice in this link, and both places are filled in.
    QCOMPARE(yard[0]->text(), u"https://10.0.0.1:9000/snap?src=10.0.0.1:9000"_s);
}

void TestTransferTabs::linksStayInsideTheirRow_data()
{
    // The height is the larger of 150 and 95 + 20 a link. Two links need 135 and stay at 150,
    // three need 155, and twelve need 95 + 240 = 335.
    QTest::addColumn<int>("links");
    QTest::addColumn<int>("height");
    // 150 while the links stay below the texts (which end 95 from the top),
    // then 20 more a link.
    QTest::newRow("1") << 1 << 150;
    QTest::newRow("2") << 2 << 150;
    QTest::newRow("3") << 3 << 155;
    QTest::newRow("7") << 7 << 235;
    QTest::newRow("8") << 8 << 255;
    QTest::newRow("12") << 12 << 335;
}

void TestTransferTabs::linksStayInsideTheirRow()
{
    QFETCH(int, links);
    QByteArray camera =
        "{'name':'Many','loc':'Hall','desc':'Two lines of description for the hall','port':'1','links':[";
    for (int i = 0; i < links; ++i)
        camera += "{'link':'rtsp://<endpoint>/" + QByteArray::number(i) + "'},";
    // Takes off the comma that the loop leaves after the last link.
    camera.chop(1);
    camera += "]}";
    auto tab = cameraTab(
        QByteArray(camera + ",{'name':'Next','port':'2','links':[{'link':'rtsp://<endpoint>/'}]}").constData());
    // The second camera has a link of its own because one without links would get no row, and
    // there would be nothing to compare positions with.
    QCOMPARE(tab->numberOfRows(), 2);
    CameraRowView *row = tab->rowView(0);
    QTEST(row->height(), "height");
    // The static calculation and the real row must agree for the same number of links.
    QCOMPARE(CameraRowView::heightForLinks(links), row->height());

    const QList<LinkField *> fields = tab->linkFields(0);
    const QList<HoverButton *> copies = tab->copyButtons(0);
    QCOMPARE(fields.size(), links);
    QCOMPARE(copies.size(), links);
    // QRect::bottom() is the last pixel row inside the rectangle, so one more gives the first free
    // row below the texts.
    const int textsBottom = row->descriptionLabel()->geometry().bottom() + 1;
    for (int i = 0; i < links; ++i) {
        // From the bottom edge up, 20 apart, inside the row and below its texts.
        QCOMPARE(Frames::frame(fields[i]).topLeft(), QPointF(100, 20 * i));
        QCOMPARE(Frames::frame(copies[i]), QRectF(80, 20 * i, 20, 20));
        for (const QWidget *part : {static_cast<QWidget *>(fields[i]), static_cast<QWidget *>(copies[i])}) {
            QVERIFY(row->rect().contains(part->geometry()));
            QVERIFY(part->geometry().top() >= textsBottom);
        }
    }
    // The next camera starts below this one.
    QVERIFY(tab->rowView(1)->geometry().top() > row->geometry().bottom());
}

void TestTransferTabs::longCameraTextsAreCutWithAnEllipsis_data()
{
    QTest::addColumn<QString>("name");
    QTest::addColumn<QString>("location");
    const QString longText = u"Anna Maria Konstantinopoulou-Wetherington, iMac Pro in the upstairs studio, camera"_s;
    QTest::newRow("long name") << longText << u"Front"_s;
    QTest::newRow("long location") << u"Porch"_s << longText + longText;
    QTest::newRow("both short") << u"Porch"_s << u"Front"_s;
}

void TestTransferTabs::longCameraTextsAreCutWithAnEllipsis()
{
    QFETCH(QString, name);
    QFETCH(QString, location);
    auto tab = cameraTab(("{'name':'" + name.toUtf8() + "','loc':'" + location.toUtf8()
                          + "','port':'1','links':[{'link':'http://<endpoint>/'}]}")
                             .constData());
    CameraRowView *row = tab->rowView(0);
    // Stops the test here if the camera got no row, before the labels are read through a null
    // pointer.
    QVERIFY(row);
    const QList<std::pair<QLabel *, QString>> lines = {{row->titleLabel(), name}, {row->locationLabel(), location}};
    for (const auto &[label, whole] : lines) {
        // The line is whole, or cut at its end with "…" inside the row's
        // width, the whole text in its tool tip and accessible name.
        QVERIFY(label->fontMetrics().horizontalAdvance(label->text()) <= label->contentsRect().width());
        QVERIFY(row->rect().contains(label->geometry()));
        QCOMPARE(label->accessibleName(), whole);
        if (label->text() == whole) {
            QVERIFY(label->toolTip().isEmpty());
        } else {
            QVERIFY2(label->text().endsWith(u'…'), qPrintable(label->text()));
            // Nothing is trimmed here, so the text before the "…" must match the start of the
            // whole text exactly, spaces included.
            QVERIFY(whole.startsWith(label->text().chopped(1)));
            QVERIFY(label->toolTip().contains(whole.left(20)));
        }
    }
    // The loop also accepts an uncut line, so a long text that was never cut could slip through.
    // These two checks demand the cut for the long texts, and the short ones stay below 40
    // characters.
    if (name.size() > 40)
        QVERIFY(row->titleLabel()->text() != name);
    if (location.size() > 40)
        QVERIFY(row->locationLabel()->text() != location);
}

void TestTransferTabs::longLinksAreCutAtTheRowsEdge()
{
    const QByteArray path(300, 'a');
    auto tab = cameraTab(("{'name':'Long','port':'1','links':[{'link':'http://<endpoint>/" + path
                          + "'},{'link':'http://<endpoint>/short'}]}")
                             .constData());
    CameraRowView *row = tab->rowView(0);
    const QList<LinkField *> fields = tab->linkFields(0);
    QCOMPARE(fields.size(), 2);
    // The expected link is 18 characters of address and 300 of path, far more than a row 600 wide
    // can show.
    const QString full = u"http://10.0.0.1:1/"_s + QString::fromLatin1(path);
    QCOMPARE(fields[0]->text(), full);
    // right() is the last pixel column inside the field, so one more is its edge, which must stand
    // 10 from the row's right side.
    QCOMPARE(fields[0]->geometry().right() + 1, row->width() - 10);
    QVERIFY(fields[0]->shownText().size() < full.size());
    QVERIFY(fields[0]->fontMetrics().horizontalAdvance(fields[0]->shownText()) <= fields[0]->width());
    QCOMPARE(fields[0]->toolTip(), full);
    QCOMPARE(fields[0]->accessibleName(), full);
    // A short link keeps its text whole and has no tool tip.
    QCOMPARE(fields[1]->shownText(), fields[1]->text());
    QVERIFY(fields[1]->toolTip().isEmpty());
    // Copy takes the whole link, not what fits.
    tab->copyButtons(0)[0]->click();
    QCOMPARE(QGuiApplication::clipboard()->text(), full);
    // A narrower window cuts more; a wider one shows the link whole again.
    tab->resize(300, 500);
    QCOMPARE(fields[0]->geometry().right() + 1, row->width() - 10);
    tab->resize(4000, 500);
    QCOMPARE(fields[0]->shownText(), full);
    // The tool tip has to go away again once nothing is cut.
    QVERIFY(fields[0]->toolTip().isEmpty());
}

void TestTransferTabs::copiesTheLinkBesideTheButton()
{
    auto tab = cameraTab(demoCameras);
    QClipboard *clipboard = QGuiApplication::clipboard();
    // Row 0, second button: the numbering follows the links shown, without the invalid one.
    tab->copyButtons(0)[1]->click();
    QCOMPARE(clipboard->text(), u"rtsp://10.0.0.1:8080/live"_s);
    tab->copyButtons(1)[0]->click();
    QCOMPARE(clipboard->text(), u"https://10.0.0.1:9000/snap?src=10.0.0.1:9000"_s);

    // Past ten links a camera's buttons still copy their own link.
    QByteArray many = "{'name':'Many','port':'1','links':[";
    for (int i = 0; i < 12; ++i)
        many += "{'link':'http://<endpoint>/" + QByteArray::number(i) + "'},";
    many.chop(1);
    many += "]}";
    // This changes the model while the first tab is still open, which is harmless here as that
    // tab's rows are already read.
    auto crowded = cameraTab(QByteArray(demoCameras + QByteArray(",") + many).constData());
    QCOMPARE(crowded->numberOfRows(), 3);
    crowded->copyButtons(2)[11]->click();
    QCOMPARE(clipboard->text(), u"http://10.0.0.1:1/11"_s);
    // A link that does not open on a click can still be copied.
    crowded->copyButtons(1)[1]->click();
    QCOMPARE(clipboard->text(), u"file:///etc/passwd"_s);
}

void TestTransferTabs::opensOnlyWebAndStreamLinks()
{
    // Declared before the tab, so it is destroyed after it and the redirection covers the tab's
    // whole life.
    OpenedUrls opened;
    auto tab = cameraTab(demoCameras);
    const QList<LinkField *> porch = tab->linkFields(0);
    const QList<LinkField *> yard = tab->linkFields(1);
    QVERIFY(porch[0]->opensOnClick());
    QTest::mouseClick(porch[0], Qt::LeftButton);
    QCOMPARE(opened.urls, QList<QUrl>{QUrl(u"http://10.0.0.1:8080/video"_s)});

    // A stream link opens too, with the desktop's player.
    QVERIFY(porch[1]->opensOnClick());
    QTest::mouseClick(porch[1], Qt::LeftButton);
    QCOMPARE(opened.urls.size(), 2);
    QCOMPARE(opened.urls[1], QUrl(u"rtsp://10.0.0.1:8080/live"_s));

    // Nothing is counted inside this loop. A click that did open something would show in the total
    // below, which allows two links from the first camera and one from the second.
    for (LinkField *field : {yard[1], yard[2]}) {
        QVERIFY2(!field->opensOnClick(), qPrintable(field->text()));
        QTest::mouseClick(field, Qt::LeftButton);
    }
    QTest::mouseClick(yard[0], Qt::LeftButton);
    QCOMPARE(opened.urls.size(), 3);
    QCOMPARE(opened.urls[2].scheme(), u"https"_s);
}

void TestTransferTabs::cameraRowsAreReadOnce()
{
    auto tab = cameraTab(demoCameras);
    // The peer now reports no cameras at all, yet the open tab must keep the two rows it was built
    // with.
    m_fixture->change("{'peers':['p-a'],'info':{'p-a':{'os':'2','s':[{'st':'10','sd':{'cameras':[]}}]}}}");
    NotificationCenter::defaultCenter().post(AppNotifications::ServiceModelChanged);
    m_fixture->runQueue();
    QCOMPARE(tab->numberOfRows(), 2);

    // A peer without the service, or with details of the wrong form: no rows.
    m_fixture->change("{'peers':['p-a'],'info':{'p-a':{'os':'2','s':[{'st':'10','sd':{'cameras':{'a':1}}}]}}}");
    IOTCameraServiceViewController wrongForm(m_fixture->hub.get(), m_fixture->peer("p-a"));
    QCOMPARE(wrongForm.numberOfRows(), 0);
    IOTCameraServiceViewController none(m_fixture->hub.get(), m_fixture->peer("p-b"));
    QCOMPARE(none.numberOfRows(), 0);
}

void TestTransferTabs::rowHover()
{
    auto tab = cameraTab(demoCameras);
    CameraRowView *row = tab->rowView(0);
    QCOMPARE(row->icon()->imageName(), CameraRowView::image);
    // The hover is played with events sent straight to the row, so the result does not depend on
    // where the real pointer is.
    QEnterEvent enter(QPointF(5, 5), QPointF(5, 5), QPointF(5, 5));
    QCoreApplication::sendEvent(row, &enter);
    QCOMPARE(row->icon()->imageName(), CameraRowView::imageHover);
    QCOMPARE(row->titleLabel()->palette().color(QPalette::WindowText), AppColours::darkTextColour());
    QEvent leave(QEvent::Leave);
    QCoreApplication::sendEvent(row, &leave);
    // Leaving must undo both changes, the picture and the title's colour, or a row would look
    // hovered after the pointer has gone.
    QCOMPARE(row->icon()->imageName(), CameraRowView::image);
    QCOMPARE(row->titleLabel()->palette().color(QPalette::WindowText), AppColours::defaultLightTextColour());
}

// Makes the main function with an application object, which the widgets and the clipboard need.
// The .moc include below is needed because classes with Q_OBJECT are declared in this source file.
QTEST_MAIN(TestTransferTabs)
#include "test_transfer_tabs.moc"

// The popovers' content: the Close button, the help popover, the release
// notes (loaded from a local web server) and the banner's notes button.

#include "ScreenFixture.h"
#include "TestJson.h"
#include "TsCatalogue.h"

#include "core/texts/LocalisedStrings.h"
#include "widgets/Frames.h"
#include "widgets/Popover.h"
#include "widgets/WebLinks.h"
#include "widgets/style/AppFonts.h"
#include "screens/BaseContentViewController.h"
#include "screens/HelpViewController.h"
#include "screens/PresentationStack.h"
#include "screens/ReleaseNotesController.h"
#include "screens/SceneRegistry.h"

#include <QAbstractTextDocumentLayout>
#include <QFontMetrics>
#include <QLabel>
#include <QPointer>
#include <QScrollBar>
#include <QSignalSpy>
#include <QTcpServer>
#include <QTcpSocket>
#include <QTest>
#include <QTextBlock>
#include <QTextDocument>

using namespace Qt::StringLiterals;

namespace {

// Answers every request with one fixed HTTP response and counts requests.
class TinyWebServer : public QObject
{
public:
    // Listens on the local interface at a port the system picks, so test runs side by side do not
    // collide. The server lives in the test's own thread and answers while the event loop runs,
    // for example in QSignalSpy::wait().
    TinyWebServer(int status, QByteArray contentType, QByteArray body)
        : m_status(status)
        , m_type(std::move(contentType))
        , m_body(std::move(body))
    {
        m_server.listen(QHostAddress::LocalHost);
        connect(&m_server, &QTcpServer::newConnection, this, [this] {
            // One newConnection signal can stand for several waiting connections, so this takes
            // them until none is left. The sockets belong to m_server and go with it at the
            // latest.
            while (QTcpSocket *socket = m_server.nextPendingConnection()) {
                connect(socket, &QTcpSocket::readyRead, socket, [this, socket] {
                    m_request += socket->readAll();
                    // A request can arrive in pieces, so the reply waits until the collected bytes
                    // hold the empty line that ends an HTTP head.
                    if (!m_request.contains("\r\n\r\n"))
                        return;
                    ++requests;
                    // The length is the body's size in bytes, not in characters, which matters for
                    // the body with a UTF-8 dash. The reason phrase after the status is a mere
                    // filler.
                    socket->write("HTTP/1.1 " + QByteArray::number(m_status) + " X\r\nContent-Type: " + m_type
                                  + "\r\nContent-Length: " + QByteArray::number(m_body.size())
                                  + "\r\nConnection: close\r\n\r\n" + m_body);
                    // Closes after the bytes written above have gone out; abort() could cut the
                    // reply short.
                    socket->disconnectFromHost();
                });
            }
        });
    }
    // The path has to begin with a slash, as none is added between the port and it.
    QString url(const QString &path) const { return u"http://127.0.0.1:%1%2"_s.arg(m_server.serverPort()).arg(path); }
    int requests = 0;

private:
    QTcpServer m_server;
    int m_status;
    QByteArray m_type;
    QByteArray m_body;
    QByteArray m_request;
};

// Has to run before notesController(), which loads the view and starts the request for the notes.
// The same address stands under "default" and "zh", so the result does not depend on the language
// the test runs in.
void offerUpgradeWithNotes(ScreenFixture &fixture, const QString &notesURL)
{
    QJsonObject notes{{u"default"_s, notesURL}, {u"zh"_s, notesURL}};
    fixture.updateChecker.handleTQAVersionResponse(
        QJsonObject{{u"needs_upgrade"_s, true}, {u"upgrade"_s, QJsonObject{{u"notes"_s, notes}}}});
}

// A notes popover's content, loaded at 300 x 400.
std::unique_ptr<ReleaseNotesController> notesController(const SceneRegistry &scenes)
{
    // The scene registry returns a plain pointer; the unique_ptr takes it over, since no popover
    // is there to hold the content.
    std::unique_ptr<ReleaseNotesController> notes(
        scenes.instantiateAs<ReleaseNotesController>(u"ReleaseNotesController"_s));
    notes->resize(300, 400);
    notes->loadViewIfNeeded();
    return notes;
}

} // namespace

// The popover contents are tested partly on their own, loaded by hand, and partly inside a real
// Popover. The notes tests need a running event loop and real time, up to 5 seconds, because they
// talk to TinyWebServer over a socket.
class TestScreensPopovers : public QObject
{
    Q_OBJECT
private slots:
    void closeButtonIsCentredAtTheBottom();
    void closeWithoutHandlerDoesNothing();
    void shownPopoverClosesThroughItsButton();
    void helpShowsPlainTexts();
    void helpSizeForItsBody();
    void helpBodyIsNeverCut_data();
    void helpBodyIsNeverCut();
    void notesLoadWithTheirTimeOut();
    void notesShowWithoutScripts();
    void notesHeadingBandKeepsClearOfTheTopEdge();
    void notesFailureShowsAShortMessage();
    void notesOfAnotherSchemeAreNotLoaded_data();
    void notesOfAnotherSchemeAreNotLoaded();
    void noNotesLeaveTheViewEmpty();
    void linksInTheNotesOpenOnlyWhenWeb();
    void bannerNotesButtonOpensTheNotesAboveIt();
};

void TestScreensPopovers::closeButtonIsCentredAtTheBottom()
{
    ScreenFixture fixture;
    PopoverContentViewController content(fixture.scenes);
    content.resize(300, 200);
    content.loadViewIfNeeded();
    // Centred at (300 - 60) / 2 = 120, and 10 above the bottom edge, from which Frames::frame()
    // counts.
    QCOMPARE(Frames::frame(content.closeButton()), QRectF(120, 10, 60, 24));
    QCOMPARE(content.closeButton()->text(), LocalisedStrings::close());
    content.resize(500, 200);
    // The content is not shown in this test, and Qt holds back a hidden widget's resize event
    // until it is shown. So viewWillAppear() has to bring the layout up to date, to (500 - 60) / 2
    // = 220.
    content.viewWillAppear();
    QCOMPARE(Frames::frame(content.closeButton()), QRectF(220, 10, 60, 24));
}

// Content that was not opened through showPopover() has no closeHandler. The button must then do
// nothing, and not call an empty handler.
void TestScreensPopovers::closeWithoutHandlerDoesNothing()
{
    const SceneRegistry scenes;
    PopoverContentViewController content(scenes);
    content.resize(300, 200);
    content.loadViewIfNeeded();
    content.show();
    QVERIFY(!content.closeHandler);
    QTest::mouseClick(content.closeButton(), Qt::LeftButton);
    // Nothing closes and nothing is set up afresh.
    QVERIFY(content.isVisible());
    QVERIFY(content.closeButton() && content.closeButton()->isVisible());
    QVERIFY(!content.closeHandler);
}

void TestScreensPopovers::shownPopoverClosesThroughItsButton()
{
    ScreenFixture fixture;
    QWidget window;
    window.resize(480, 620);
    window.show();
    auto *help = fixture.scenes.instantiateAs<HelpViewController>(u"HelpController"_s);
    QVERIFY(help);
    // The popover is watched through a QPointer because it is deleted after closing; a plain
    // pointer could not be checked at the end.
    QPointer<Popover> popover = PopoverContentViewController::showPopover(help, QSize(300, 200), &window,
                                                                          QRect(200, 300, 24, 24), Popover::Edge::Top);
    QVERIFY(popover && popover->isVisible());
    // The content takes the size that was passed in; the arrow is not taken out of it.
    QCOMPARE(help->size(), QSize(300, 200));
    // No handler is set in the test, so the click shows that showPopover() connects the button to
    // the popover it opens.
    QTest::mouseClick(help->closeButton(), Qt::LeftButton);
    QTRY_VERIFY(popover.isNull());
}

void TestScreensPopovers::helpShowsPlainTexts()
{
    ScreenFixture fixture;
    HelpViewController help(fixture.scenes);
    help.resize(300, 250);
    help.loadViewIfNeeded();
    QVERIFY(fixture.systemLog.contains(u"help view did load"_s));
    // Title and body are shown as they are; markup in a text must not be interpreted.
    QCOMPARE(help.titleLabel()->textFormat(), Qt::PlainText);
    QCOMPARE(help.bodyLabel()->textFormat(), Qt::PlainText);
    // The body lies between the title and the Close button.
    QVERIFY(help.bodyLabel()->geometry().top() >= help.titleLabel()->geometry().bottom());
    QVERIFY(help.bodyLabel()->geometry().bottom() < help.closeButton()->geometry().top());
}

void TestScreensPopovers::helpSizeForItsBody()
{
    const QString body = u"Two words."_s;
    const QFontMetrics metrics(AppFonts::appFontWithSize(13));
    // The height of 100000 stands for no limit, so the width of 280 alone decides where the text
    // wraps.
    const int height = metrics.boundingRect(QRect(0, 0, 280, 100000), Qt::TextWordWrap, body).height();
    // The 110 are the room for everything except the body. If the single line were 16 high, the
    // popover would be 280 x 126.
    QCOMPARE(HelpViewController::sizeForBody(body), QSize(280, height + 110));
    // A longer body wraps into more lines at 280: a taller popover.
    QVERIFY(HelpViewController::sizeForBody(body.repeated(40)).height() > height + 110);
}

// Two languages with five texts each, and the run without spaces, make eleven rows. Real
// translations are used because their lengths differ, and a size that fits one language may cut
// the other.
void TestScreensPopovers::helpBodyIsNeverCut_data()
{
    // Every help body as each catalogue has it, and a long run without
    // spaces.
    QTest::addColumn<QString>("body");
    const QStringList ids{u"BrokerErrorHelpBody"_s, u"BrokerErrorMinimumVersionHelpBody"_s,
                          u"BrokerErrorCertificateExpiredHelpBody"_s, u"BrokerErrorCertificateSelfSignedHelpBody"_s,
                          u"BrokerErrorCertificateInvalidHelpBody"_s};
    for (const QString &language : {u"en"_s, u"zh_CN"_s}) {
        const TsCatalogue catalogue = TsCatalogue::read(tsPath(language));
        QVERIFY2(catalogue.error.isEmpty(), qPrintable(catalogue.error));
        for (const QString &id : ids) {
            const QString text = catalogue.messages.value(id).translation;
            // An empty translation would fit into any label, so its row would pass without testing
            // anything. A missing id is caught here too.
            QVERIFY2(!text.isEmpty(), qPrintable(language + u' ' + id));
            QTest::addRow("%s %s", qPrintable(language), qPrintable(id)) << text;
        }
    }
    QTest::newRow("no spaces") << QString(u'\u6a21').repeated(300);
}

void TestScreensPopovers::helpBodyIsNeverCut()
{
    QFETCH(QString, body);
    ScreenFixture fixture;
    auto *help = fixture.scenes.instantiateAs<HelpViewController>(u"HelpController"_s);
    QVERIFY(help);
    QWidget window;
    window.resize(480, 620);
    window.show();
    // Sized and loaded before the texts are set, because the labels exist after loading. The
    // popover below gets its size from the same body, so the two agree.
    help->resize(HelpViewController::sizeForBody(body));
    help->loadViewIfNeeded();
    help->titleLabel()->setText(u"Certificate expired"_s);
    help->bodyLabel()->setText(body);
    QPointer<Popover> popover = PopoverContentViewController::showPopover(help, HelpViewController::sizeForBody(body),
                                                                          &window, QRect(200, 100, 25, 25),
                                                                          Popover::Edge::Bottom);
    QVERIFY(popover);
    QLabel *label = help->bodyLabel();
    QCOMPARE(help->width(), 280);
    // heightForWidth() tells how much the wrapped text needs at the width the label really got.
    // That may be less than the popover's 280, so the label's own width is what counts.
    QVERIFY2(label->heightForWidth(label->width()) <= label->height(),
             qPrintable(u"%1 needed, %2 given"_s.arg(label->heightForWidth(label->width())).arg(label->height())));
    // The body ends above the Close button, and the popover holds it all.
    QVERIFY(label->geometry().bottom() < help->closeButton()->geometry().top());
    // The popover hangs below its anchor, so the arrow adds to the height and the content keeps
    // all of its own. A popover squeezed to fit the window would fail here.
    QCOMPARE(popover->placement().geometry.height(), help->height() + Popover::arrowLength);
    popover->close();
}

// Examines the request without sending it, so no network is needed and nobody waits for the 60000
// ms to pass.
void TestScreensPopovers::notesLoadWithTheirTimeOut()
{
    const QNetworkRequest request = ReleaseNotesController::notesRequest(QUrl(u"https://zan.example/notes"_s));
    QCOMPARE(request.transferTimeout(), 60000);
    QCOMPARE(request.url(), QUrl(u"https://zan.example/notes"_s));
}

void TestScreensPopovers::notesShowWithoutScripts()
{
    ScreenFixture fixture;
    // The word in the script would show up if the script ran, and equally if its source were
    // displayed as text. The second script tag, in capitals and closed in itself, names a file to
    // be fetched.
    TinyWebServer server(200, "text/html; charset=utf-8",
                         "<html><body><h1>What's new</h1><p>Faster joins \xe2\x80\x94 fewer clicks.</p>"
                         "<script>document.write('evil')</script><SCRIPT src=\"x.js\"/></body></html>");
    offerUpgradeWithNotes(fixture, server.url(u"/notes/en.html"_s));
    auto notes = notesController(fixture.scenes);
    // The load has already begun in notesController(), but the spy is not too late: the server's
    // answer needs the event loop, which does not run before wait().
    QSignalSpy loaded(notes.get(), &ReleaseNotesController::notesLoaded);
    QVERIFY(loaded.wait(5000));
    QCOMPARE(loaded.first().first().toBool(), true);
    const QString text = notes->webview()->toPlainText();
    // The dash was sent as UTF-8 bytes, so a match also shows that the text was decoded correctly.
    QVERIFY2(text.contains(u"Faster joins — fewer clicks."_s), qPrintable(text));
    QVERIFY(!text.contains(u"evil"_s));
    // One request is the page itself; a second would mean that the script file had been asked for.
    QCOMPARE(server.requests, 1);
    // 344 is what remains of 400 after 44 for the Close button's area and 12 above the notes.
    QCOMPARE(notes->webview()->geometry().height(), 400 - 44 - 12);
}

// A band of colour at the notes' top (the heading's background) stands
// clear of the popover's top edge, white above it.
void TestScreensPopovers::notesHeadingBandKeepsClearOfTheTopEdge()
{
    ScreenFixture fixture;
    TinyWebServer server(200, "text/html; charset=utf-8",
                         "<html><body><p style=\"background-color:#e4f2e7\">What's new</p><p>Faster joins.</p>"
                         "</body></html>");
    offerUpgradeWithNotes(fixture, server.url(u"/notes/en.html"_s));
    auto notes = notesController(fixture.scenes);
    QSignalSpy loaded(notes.get(), &ReleaseNotesController::notesLoaded);
    QVERIFY(loaded.wait(5000));
    QTextDocument *document = notes->webview()->document();
    const QRectF band = document->documentLayout()->blockBoundingRect(document->firstBlock());
    // The viewport's position is taken in the controller's coordinates, so any margin or frame
    // around the browser is included.
    const QPoint viewportTop = notes->webview()->viewport()->mapTo(notes.get(), QPoint(0, 0));
    // The block's rectangle is in document coordinates, which start at the viewport's top and move
    // up when scrolled. With the viewport at 12, a block at 4 and no scrolling, the band begins at
    // 16.
    const qreal bandTop = viewportTop.y() + band.top() - notes->webview()->verticalScrollBar()->value();
    QVERIFY2(bandTop >= 2 * Popover::cornerRadius, qPrintable(QString::number(bandTop)));
    // The notes still end above the Close button's area.
    QCOMPARE(notes->webview()->mapTo(notes.get(), QPoint(0, notes->webview()->height())).y(), 400 - 44);
}

void TestScreensPopovers::notesFailureShowsAShortMessage()
{
    ScreenFixture fixture;
    // The reply has a body of its own, so the test can tell the app's message from the server's
    // error page.
    TinyWebServer server(404, "text/html", "<html>not here</html>");
    offerUpgradeWithNotes(fixture, server.url(u"/missing"_s));
    auto notes = notesController(fixture.scenes);
    QSignalSpy loaded(notes.get(), &ReleaseNotesController::notesLoaded);
    QVERIFY(loaded.wait(5000));
    // The signal is sent on failure too, with false, so whoever waits for it gets an answer.
    QCOMPARE(loaded.first().first().toBool(), false);
    QCOMPARE(notes->webview()->toPlainText(), LocalisedStrings::releaseNotesLoadFailed());
}

// Two rows have the wrong scheme. The third has the right scheme but a single slash, so the rest
// is read as a path and the host is empty; checking the scheme alone would let it pass.
void TestScreensPopovers::notesOfAnotherSchemeAreNotLoaded_data()
{
    QTest::addColumn<QString>("address");
    QTest::newRow("file") << u"file:///etc/passwd"_s;
    QTest::newRow("ftp") << u"ftp://zan.example/notes"_s;
    QTest::newRow("no host") << u"http:/notes"_s;
}

void TestScreensPopovers::notesOfAnotherSchemeAreNotLoaded()
{
    QFETCH(QString, address);
    ScreenFixture fixture;
    offerUpgradeWithNotes(fixture, address);
    auto notes = notesController(fixture.scenes);
    // There is no wait, because the address is turned down while the view loads and no request is
    // started.
    QCOMPARE(notes->loadedURL(), QUrl());
    QCOMPARE(notes->webview()->toPlainText(), QString());
    // The refusal must leave a trace in the log. Just the start of the line is compared, as the
    // rest may differ from row to row.
    QVERIFY(std::any_of(fixture.systemLog.cbegin(), fixture.systemLog.cend(),
                        [](const QString &line) { return line.startsWith(u"releasenotes: not loaded"_s); }));
}

// No upgrade is offered, so there is no address at all. The view stays empty, and the Close button
// must still be there to leave it.
void TestScreensPopovers::noNotesLeaveTheViewEmpty()
{
    ScreenFixture fixture;
    auto notes = notesController(fixture.scenes);
    QCOMPARE(notes->loadedURL(), QUrl());
    QCOMPARE(notes->webview()->toPlainText(), QString());
    QVERIFY(notes->closeButton());
}

void TestScreensPopovers::linksInTheNotesOpenOnlyWhenWeb()
{
    ScreenFixture fixture;
    TinyWebServer server(200, "text/html", "<a href=\"/more\">more</a>");
    offerUpgradeWithNotes(fixture, server.url(u"/notes"_s));
    auto notes = notesController(fixture.scenes);
    QSignalSpy loaded(notes.get(), &ReleaseNotesController::notesLoaded);
    QVERIFY(loaded.wait(5000));
    QStringList opened;
    WebLinks::setOpener([&opened](const QUrl &url) { opened << url.toString(); });
    // The signal is emitted by hand in place of a click. A link in the page may be relative, so
    // "/more" has to be resolved against the address the notes came from before it is opened.
    emit notes->webview()->anchorClicked(QUrl(u"/more"_s));
    emit notes->webview()->anchorClicked(QUrl(u"file:///etc/passwd"_s));
    emit notes->webview()->anchorClicked(QUrl(u"https://zan.example/"_s));
    // Put back before the comparison, which may return early and leave the opener with a reference
    // to the local list.
    WebLinks::setOpener({});
    QCOMPARE(opened, QStringList({server.url(u"/more"_s), u"https://zan.example/"_s}));
    // Goes past the links: an image in the notes must not be able to read a file from the disk
    // either.
    QVERIFY(notes->webview()->loadResource(QTextDocument::ImageResource, QUrl(u"file:///etc/hostname"_s)).isNull());
}

void TestScreensPopovers::bannerNotesButtonOpensTheNotesAboveIt()
{
    ScreenFixture fixture;
    QWidget area;
    area.resize(480, 620);
    PresentationStack stack(&area);
    auto *screen = new BaseContentViewController(fixture.scenes);
    stack.setRoot(screen);
    area.show();
    screen->showUpgradeView();
    fixture.clock.queue.advance(850);
    // Holds guarded pointers, so the test can check the popover after closing it without touching
    // a deleted object.
    QList<QPointer<Popover>> shown;
    Popover::setObserver([&shown](Popover *popover) { shown << popover; });
    auto *notesButton = screen->upgradeContainer()->findChild<QAbstractButton *>(u"upgradeNotesButton"_s);
    QTest::mouseClick(notesButton, Qt::LeftButton);
    // The observer refers to the local list, so it is removed before the first check that could
    // end the test.
    Popover::setObserver({});
    QCOMPARE(shown.size(), 1);
    QVERIFY(qobject_cast<ReleaseNotesController *>(shown.first()->content()));
    QCOMPARE(shown.first()->content()->size(), QSize(300, 400));
    QCOMPARE(shown.first()->edge(), Popover::Edge::Top);
    // No upgrade was offered in this test, so there are no notes to load; the button opens the
    // popover all the same.
    QVERIFY(fixture.systemLog.contains(u"releasenotes: nil"_s));
    shown.first()->close();
    // The popover is deleted some time after close() has returned, hence the wait.
    QTRY_VERIFY(shown.first().isNull());
}

QTEST_MAIN(TestScreensPopovers)
#include "test_screens_popovers.moc"

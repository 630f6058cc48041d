// The popover, the spinner, the top bar, the click catcher, frame animations
// and the web-link check.

#include "platform/MainQueue.h"
#include "widgets/ClickCapture.h"
#include "widgets/FrameAnimator.h"
#include "widgets/Frames.h"
#include "widgets/Popover.h"
#include "widgets/Spinner.h"
#include "widgets/TopBar.h"
#include "widgets/WebLinks.h"

#include <QLabel>
#include <QMouseEvent>
#include <QPointer>
#include <QPushButton>
#include <QSignalSpy>
#include <QTest>

using Edge = Popover::Edge;
// Makes the enum known to Qt's meta-type system, which the test table's columns and QFETCH rely
// on. It has to stand at global scope, outside the namespace below.
Q_DECLARE_METATYPE(Popover::Edge)

namespace {

// Press and release go straight to the given widget, at a point in its own coordinates. Nothing
// here looks up which widget lies topmost at that point.
void click(QWidget *widget, const QPoint &point)
{
    QTest::mousePress(widget, Qt::LeftButton, Qt::NoModifier, point);
    QTest::mouseRelease(widget, Qt::LeftButton, Qt::NoModifier, point);
}

} // namespace

// Exercises the smaller widgets one by one. Placement and link checking are tested as pure
// functions from tables, and the rest through live widgets. The spinner and animation tests
// install a ScopedManualMainQueue, so time moves just when the test advances it and the limits can
// be checked to the millisecond. The popover deletes itself once closed, so its tests watch it
// through a QPointer.
class TestWidgetsParts : public QObject
{
    Q_OBJECT
private slots:
    void popoverPlacement_data();
    void popoverPlacement();
    void popoverShowsAndClosesOnAnOutsideClick();
    void popoverInsideClickStaysOpen();
    void spinnerStepsWithTheClock();
    void spinnerStoppedIsHiddenAndStill();
    void topBarLayout();
    void topBarWideRightViewWidensItsContainer();
    void topBarFollowsItsWidth();
    void clickCaptureSwallowsAndReportsTheClick();
    void frameAnimationEndsThroughTheClock();
    void aNewAnimationReplacesTheRunningOne();
    void webLinks_data();
    void webLinks();
    void openRefusesWhatIsNoWebLink();
};

// The arrow adds 10 to the content on the side facing the anchor: to the height for Top and
// Bottom, to the width for Left and Right. For the first row, the anchor's middle is x 612, so
// left is 612 - 150 = 462 and top is 700 - 410 = 290. arrowOffset is measured from the popover's
// left or top edge, here 612 - 462 = 150.
void TestWidgetsParts::popoverPlacement_data()
{
    QTest::addColumn<QRect>("anchor");
    QTest::addColumn<QSize>("content");
    QTest::addColumn<Edge>("preferred");
    QTest::addColumn<QRect>("geometry");
    QTest::addColumn<Edge>("edge");
    QTest::addColumn<int>("arrowOffset");
    // A 24 x 24 button at (600, 700): centre (611, 711).
    const QRect button(600, 700, 24, 24);
    QTest::newRow("above, centred") << button << QSize(300, 400) << Edge::Top << QRect(462, 290, 300, 410)
                                    << Edge::Top << 150;
    QTest::newRow("below, centred") << button << QSize(300, 100) << Edge::Bottom << QRect(462, 724, 300, 110)
                                    << Edge::Bottom << 150;
    // Above, the top would be 100 - 410 = -310, off the screen. Below, it ends at 124 + 410 = 534,
    // which fits in 900.
    QTest::newRow("no room above: below") << QRect(600, 100, 24, 24) << QSize(300, 400) << Edge::Top
                                          << QRect(462, 124, 300, 410) << Edge::Bottom << 150;
    // Above would start at 450 - 890 = -440 and below would end at 474 + 890 = 1364, so neither
    // fits. The preferred edge is kept even though the popover then runs off the screen.
    QTest::newRow("no room either side: stays preferred")
        << QRect(600, 450, 24, 24) << QSize(300, 880) << Edge::Top << QRect(462, -440, 300, 890) << Edge::Top << 150;
    // Centred, the left would be 22 - 150 = -128, so it is pushed to 0. The arrow still points at
    // the anchor's middle, x 22.
    QTest::newRow("near the left edge: kept on screen, arrow follows")
        << QRect(10, 700, 24, 24) << QSize(300, 400) << Edge::Top << QRect(0, 290, 300, 410) << Edge::Top << 22;
    // The anchor's middle is x 2, but the arrow stops at 16 to stay off the corner, so here it no
    // longer points exactly at the anchor.
    QTest::newRow("at the left edge: arrow stays off the corner")
        << QRect(0, 700, 4, 24) << QSize(300, 400) << Edge::Top << QRect(0, 290, 300, 410) << Edge::Top << 16;
    QTest::newRow("right of the anchor") << button << QSize(200, 100) << Edge::Right << QRect(624, 662, 210, 100)
                                         << Edge::Right << 50;
    // On the left it would start at 50 - 210 = -160, so it flips to the right and starts at 74.
    // The top is 312 - 50 = 262.
    QTest::newRow("no room left: right") << QRect(50, 300, 24, 24) << QSize(200, 100) << Edge::Left
                                         << QRect(74, 262, 210, 100) << Edge::Right << 50;
}

void TestWidgetsParts::popoverPlacement()
{
    QFETCH(QRect, anchor);
    QFETCH(QSize, content);
    QFETCH(Edge, preferred);
    QFETCH(QRect, geometry);
    QFETCH(Edge, edge);
    QFETCH(int, arrowOffset);
    // The screen rectangle is passed in, so the results do not depend on the display the test runs
    // on.
    const Popover::Placement placed = Popover::place(anchor, content, QRect(0, 0, 1280, 900), preferred);
    QCOMPARE(placed.geometry, geometry);
    QCOMPARE(placed.edge, edge);
    QCOMPARE(placed.arrowOffset, arrowOffset);
}

void TestWidgetsParts::popoverShowsAndClosesOnAnOutsideClick()
{
    QWidget window;
    window.resize(480, 620);
    auto *anchor = new QPushButton(&window);
    anchor->setGeometry(200, 500, 24, 24);
    window.show();

    QList<QPointer<Popover>> seen;
    // The observer is shared by all popovers and this one refers to a local list. It is therefore
    // removed again right after the popover is shown.
    Popover::setObserver([&seen](Popover *popover) { seen.append(popover); });
    auto *content = new QLabel(QStringLiteral("notes"));
    content->resize(300, 400);
    auto *popover = new Popover(content);
    QSignalSpy closed(popover, &Popover::closed);
    popover->showRelativeTo(anchor->rect(), anchor, Edge::Top);
    Popover::setObserver({});

    QCOMPARE(seen.size(), 1);
    QCOMPARE(seen.first().data(), popover);
    QVERIFY(popover->isVisible());
    QCOMPARE(popover->size(), QSize(300, 410));
    // With the popover above its anchor the arrow hangs below the content, so the content starts
    // at the top.
    QCOMPARE(content->pos(), QPoint(0, 0));
    // The arrow's tip touches the anchor's top centre.
    const QPoint anchorTop = anchor->mapToGlobal(QPoint(12, 0));
    // QRect::bottom() is the last row inside the rectangle, hence the 1 added to get the edge
    // itself.
    QCOMPARE(popover->geometry().bottom() + 1, anchorTop.y());
    QCOMPARE(popover->geometry().left() + popover->placement().arrowOffset, anchorTop.x());

    // A press outside the popover's rectangle closes it (and deletes it).
    QPointer<Popover> guard(popover);
    // The point is in the popover's own coordinates, so negative values lie outside it.
    QTest::mousePress(popover, Qt::LeftButton, Qt::NoModifier, QPoint(-20, -20));
    QCOMPARE(closed.count(), 1);
    // Deletion may wait for the event loop, so the check keeps it running until the pointer
    // clears. The count is read again afterwards to show that deletion does not report a second
    // close.
    QTRY_VERIFY(guard.isNull());
    QCOMPARE(closed.count(), 1);
}

// Works without an anchor widget too. Below the anchor the arrow sits on top, so the content is
// moved down by its length, and (100, 60) is a press on the content.
void TestWidgetsParts::popoverInsideClickStaysOpen()
{
    auto *content = new QWidget;
    content->resize(200, 100);
    auto *popover = new Popover(content);
    QPointer<Popover> guard(popover);
    popover->showRelativeTo(QRect(300, 300, 10, 10), nullptr, Edge::Bottom);
    QCOMPARE(popover->edge(), Edge::Bottom);
    QCOMPARE(content->pos(), QPoint(0, Popover::arrowLength));
    QTest::mousePress(popover, Qt::LeftButton, Qt::NoModifier, QPoint(100, 60));
    QVERIFY(popover->isVisible());
    popover->close();
    QTRY_VERIFY(guard.isNull());
}

void TestWidgetsParts::spinnerStepsWithTheClock()
{
    // Declared before the spinner, so the manual queue is still in place while the spinner is
    // destroyed.
    ScopedManualMainQueue clock;
    Spinner spinner;
    spinner.startAnimation();
    QVERIFY(spinner.isAnimating());
    QVERIFY(!spinner.isHidden());
    QCOMPARE(spinner.phase(), 0);
    clock.queue.advance(Spinner::stepIntervalMs - 1);
    QCOMPARE(spinner.phase(), 0);
    clock.queue.advance(1);
    QCOMPARE(spinner.phase(), 1);
    // One step has been made already, so spokes - 1 more bring the phase back to 0.
    clock.queue.advance(Spinner::stepIntervalMs * (Spinner::spokes - 1));
    QCOMPARE(spinner.phase(), 0); // a whole turn
    spinner.startAnimation();     // already running: no second chain of steps
    // One interval must give exactly one step. A second chain started by the repeated call would
    // bring the phase to 2.
    clock.queue.advance(Spinner::stepIntervalMs);
    QCOMPARE(spinner.phase(), 1);
}

void TestWidgetsParts::spinnerStoppedIsHiddenAndStill()
{
    ScopedManualMainQueue clock;
    Spinner spinner;
    QVERIFY(spinner.isHidden());
    spinner.startAnimation();
    clock.queue.advance(Spinner::stepIntervalMs * 3);
    spinner.stopAnimation();
    QVERIFY(spinner.isHidden());
    const int phase = spinner.phase();
    clock.queue.advance(Spinner::stepIntervalMs * 5);
    QCOMPARE(spinner.phase(), phase);
    // Stopping leaves no step waiting in the queue that could fire later.
    QCOMPARE(clock.queue.pendingCount(), 0);
    spinner.setDisplayedWhenStopped(true);
    QVERIFY(!spinner.isHidden());
    // Restarted: steps again.
    spinner.startAnimation();
    clock.queue.advance(Spinner::stepIntervalMs);
    // A restart goes on from the phase it stopped at and does not begin at 0 again.
    QCOMPARE(spinner.phase(), (phase + 1) % Spinner::spokes);
}

// The side containers are 60 wide and the middle takes the rest, 480 - 120 = 360. The detail ends
// at 7 + 15 = 22, just where the title begins.
void TestWidgetsParts::topBarLayout()
{
    TopBar bar(QRect(0, 0, 480, TopBar::barHeight));
    QCOMPARE(bar.leftContainer()->geometry(), QRect(0, 0, 60, 60));
    QCOMPARE(bar.middleContainer()->geometry(), QRect(60, 0, 360, 60));
    QCOMPARE(bar.rightContainer()->geometry(), QRect(420, 0, 60, 60));
    // In the bar's own terms the title stands at y 22 and the detail at y 7.
    QCOMPARE(Frames::frame(bar.titleLabel()), QRectF(0, 22, 360, 28));
    QCOMPARE(Frames::frame(bar.detailLabel()), QRectF(0, 7, 360, 15));
    // Plain text keeps markup in a title or detail from being interpreted, so it shows as typed.
    QCOMPARE(bar.titleLabel()->textFormat(), Qt::PlainText);
    QCOMPARE(bar.detailLabel()->textFormat(), Qt::PlainText);

    auto *hamburger = new QWidget;
    hamburger->resize(23, 19);
    bar.setLeftView(hamburger);
    QCOMPARE(hamburger->parentWidget(), bar.leftContainer());
    QCOMPARE(hamburger->geometry(), QRect(19, 21, 23, 19)); // 18.5 and 20.5, rounded
}

// A view wider than 60 widens its container to the left, 480 - 120 = 360, and is centred in height
// at (60 - 30) / 2 = 15. After the resize the container keeps its 120 and its place at the right
// edge.
void TestWidgetsParts::topBarWideRightViewWidensItsContainer()
{
    TopBar bar(QRect(0, 0, 480, TopBar::barHeight));
    auto *wide = new QWidget;
    wide->resize(120, 30);
    bar.setRightView(wide);
    QCOMPARE(bar.rightContainer()->geometry(), QRect(360, 0, 120, 60));
    QCOMPARE(wide->geometry(), QRect(0, 15, 120, 30));
    // A visible widget gets its resize event at once, so the layout can be checked right after
    // resize().
    bar.show();
    bar.resize(600, 60);
    QCOMPARE(bar.rightContainer()->geometry(), QRect(480, 0, 120, 60));
}

void TestWidgetsParts::topBarFollowsItsWidth()
{
    QWidget window;
    window.resize(480, 680);
    auto *bar = new TopBar(QRect(0, 0, 480, TopBar::barHeight), &window);
    window.show();
    bar->resize(800, 60);
    QCOMPARE(bar->middleContainer()->geometry(), QRect(60, 0, 680, 60));
    QCOMPARE(bar->titleLabel()->geometry().width(), 680);
    QCOMPARE(bar->rightContainer()->geometry(), QRect(740, 0, 60, 60));
    bar->setTitleText(QStringLiteral("<b>peer</b>"));
    QCOMPARE(bar->titleLabel()->text(), QStringLiteral("<b>peer</b>"));
}

void TestWidgetsParts::clickCaptureSwallowsAndReportsTheClick()
{
    QWidget window;
    window.resize(200, 200);
    auto *beneath = new QPushButton(&window);
    beneath->setGeometry(0, 0, 200, 200);
    QSignalSpy pressed(beneath, &QPushButton::clicked);
    // Created after the button under the same parent, so it is stacked above it and covers it.
    auto *capture = new ClickCapture(&window);
    capture->setGeometry(0, 0, 200, 200);
    int clicks = 0;
    window.show();
    click(capture, QPoint(50, 50)); // no handler: nothing, and nothing beneath
    capture->clickHandler = [&clicks] { ++clicks; };
    click(capture, QPoint(60, 60));
    QCOMPARE(clicks, 1);
    QCOMPARE(pressed.count(), 0);
}

// The end callback runs at 300 ms and not at 299. The panel then stands exactly on its target
// frame and no longer counts as animating.
void TestWidgetsParts::frameAnimationEndsThroughTheClock()
{
    ScopedManualMainQueue clock;
    QWidget parent;
    parent.resize(480, 620);
    auto *panel = new QWidget(&parent);
    Frames::setFrame(panel, QRectF(-480, 0, 480, 620));
    int done = 0;
    FrameAnimator::animate(panel, QRectF(0, 0, 480, 620), 300, FrameAnimator::easeIn(), [&done] { ++done; });
    QVERIFY(FrameAnimator::isAnimating(panel));
    clock.queue.advance(299);
    QCOMPARE(done, 0);
    clock.queue.advance(1);
    QCOMPARE(done, 1);
    QCOMPARE(Frames::frame(panel), QRectF(0, 0, 480, 620));
    QVERIFY(!FrameAnimator::isAnimating(panel));
}

// Starting a second animation on the same widget drops the first together with its callback. The
// 1000 ms go well past the ends of both, 300 and 400, so a late first callback would show up in
// the list.
void TestWidgetsParts::aNewAnimationReplacesTheRunningOne()
{
    ScopedManualMainQueue clock;
    QWidget parent;
    parent.resize(480, 620);
    auto *panel = new QWidget(&parent);
    Frames::setFrame(panel, QRectF(0, 0, 480, 620));
    QStringList ends;
    FrameAnimator::animate(panel, QRectF(-480, 0, 480, 620), 300, FrameAnimator::easeIn(), [&ends] { ends << QStringLiteral("first"); });
    clock.queue.advance(100);
    FrameAnimator::animate(panel, QRectF(0, 0, 480, 620), 300, FrameAnimator::easeIn(), [&ends] { ends << QStringLiteral("second"); });
    clock.queue.advance(1000);
    QCOMPARE(ends, QStringList{QStringLiteral("second")});
    QCOMPARE(Frames::frame(panel), QRectF(0, 0, 480, 620));
}

// Accepted links are http or https with a host. The scheme may be in any case and blanks around
// the link are ignored, but a blank inside the host makes it invalid. A link without a scheme is
// refused and not completed.
void TestWidgetsParts::webLinks_data()
{
    QTest::addColumn<QString>("link");
    QTest::addColumn<bool>("accepted");
    QTest::newRow("https") << QStringLiteral("https://zan.example/download/ZAN-2.1.dmg") << true;
    QTest::newRow("http with port") << QStringLiteral("http://127.0.0.1:8719/notes/en.html") << true;
    QTest::newRow("upper-case scheme") << QStringLiteral("HTTPS://zan.example/") << true;
    QTest::newRow("surrounding blanks") << QStringLiteral("  https://zan.example/a  ") << true;
    QTest::newRow("file") << QStringLiteral("file:///etc/passwd") << false;
    QTest::newRow("javascript") << QStringLiteral("javascript:alert(1)") << false;
    QTest::newRow("custom scheme") << QStringLiteral("zanconnect://join?x") << false;
    QTest::newRow("ftp") << QStringLiteral("ftp://zan.example/file") << false;
    QTest::newRow("no host") << QStringLiteral("https:///path") << false;
    QTest::newRow("no scheme") << QStringLiteral("zan.example/download") << false;
    QTest::newRow("relative path") << QStringLiteral("/usr/bin/xterm") << false;
    QTest::newRow("empty") << QStringLiteral("") << false;
    QTest::newRow("not a URL") << QStringLiteral("http://exa mple.com/") << false;
    QTest::newRow("data") << QStringLiteral("data:text/html,<script>x</script>") << false;
}

void TestWidgetsParts::webLinks()
{
    QFETCH(QString, link);
    QFETCH(bool, accepted);
    QCOMPARE(WebLinks::webURL(link).has_value(), accepted);
}

// The opener is replaced so that nothing outside the test is launched. The list shows that a
// refused URL never reaches it, and the result of open() tells the caller which way it went. The
// opener is reset before the list goes out of scope.
void TestWidgetsParts::openRefusesWhatIsNoWebLink()
{
    QList<QUrl> opened;
    WebLinks::setOpener([&opened](const QUrl &url) { opened << url; });
    QVERIFY(!WebLinks::open(QUrl(QStringLiteral("file:///tmp/x"))));
    QVERIFY(WebLinks::open(QUrl(QStringLiteral("https://zan.example/"))));
    WebLinks::setOpener({});
    QCOMPARE(opened, QList<QUrl>{QUrl(QStringLiteral("https://zan.example/"))});
}

QTEST_MAIN(TestWidgetsParts)
#include "test_widgets_parts.moc"

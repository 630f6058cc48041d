// The popover, the spinner, the top bar, the click catcher, frame animations
// and the web-link check.

#include "platform/MainQueue.h"
#include "widgets/ClickCapture.h"
#include "widgets/FittedLabel.h"
#include "widgets/FrameAnimator.h"
#include "widgets/Frames.h"
#include "widgets/PlainToolTip.h"
#include "widgets/Popover.h"
#include "widgets/Spinner.h"
#include "widgets/TopBar.h"
#include "widgets/WebLinks.h"

#include <QApplication>
#include <QLabel>
#include <QMouseEvent>
#include <QPointer>
#include <QPushButton>
#include <QScreen>
#include <QSignalSpy>
#include <QTest>
#include <QToolTip>

using Edge = Popover::Edge;
// Lets the enum travel inside a QVariant, which is how Qt Test stores table columns. It has to
// stand at global scope and ahead of the first addColumn<Edge>().
Q_DECLARE_METATYPE(Popover::Edge)

namespace {

// The events go straight to the widget given, whatever else may lie over that point.
void click(QWidget *widget, const QPoint &point)
{
    QTest::mousePress(widget, Qt::LeftButton, Qt::NoModifier, point);
    QTest::mouseRelease(widget, Qt::LeftButton, Qt::NoModifier, point);
}

// The label Qt shows a tool tip in, while one shows.
QLabel *shownToolTip()
{
    // The object name is Qt's internal one for its tool tip label. If it did not match, this would
    // return null and the tool tip test would time out waiting. Visibility is checked too, so that
    // a label already hidden does not count as a tip.
    for (QWidget *top : QApplication::topLevelWidgets()) {
        if (top->objectName() == QLatin1String("qtooltip_label") && top->isVisible())
            return qobject_cast<QLabel *>(top);
    }
    return nullptr;
}

} // namespace

// Tests the smaller widget parts one by one. Placement rules are checked first as pure calculation
// through Popover::place() and then on shown windows, whose results depend on the real screen and
// are therefore compared with its available area. The spinner and the frame animations run on a
// queue whose clock the test moves by hand, so they need no real waiting.
class TestWidgetsParts : public QObject
{
    Q_OBJECT
private slots:
    void popoverPlacement_data();
    void popoverPlacement();
    void popoverStaysInsideItsArea_data();
    void popoverStaysInsideItsArea();
    void popoverShortensItsContentToTheScreen();
    void popoverShowsAndClosesOnAnOutsideClick();
    void popoverInsideClickStaysOpen();
    void popoverKeepsClearOfTheScreenEdges_data();
    void popoverKeepsClearOfTheScreenEdges();
    void toolTipsKeepShortTextsOnOneLine_data();
    void fittedLabelCutsAtItsWidth_data();
    void fittedLabelCutsAtItsWidth();
    void toolTipsKeepShortTextsOnOneLine();
    void spinnerStepsWithTheClock();
    void spinnerStoppedIsHiddenAndStill();
    void topBarLayout();
    void topBarWideRightViewWidensItsContainer();
    void topBarFollowsItsWidth();
    void topBarTitleKeepsClearOfAWideSide();
    void clickCaptureSwallowsAndReportsTheClick();
    void frameAnimationEndsThroughTheClock();
    void aNewAnimationReplacesTheRunningOne();
    void webLinks_data();
    void webLinks();
    void openRefusesWhatIsNoWebLink();
};

// The area is 1280 x 900. The arrow adds 10 points on the side that faces the anchor. In the first
// row 600 + 24 / 2 = 612 is the arrow's x, so the left edge is 612 - 150 = 462; the 410 high
// popover ends at the anchor's top, which puts its own top at 290.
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
    QTest::newRow("above, centred") << button << QSize(300, 400) << Edge::Top << QRect(462, 290, 300, 410) << Edge::Top
                                    << 150;
    QTest::newRow("below, centred") << button << QSize(300, 100) << Edge::Bottom << QRect(462, 724, 300, 110)
                                    << Edge::Bottom << 150;
    // Above the anchor are 100 points and 410 are needed, so the popover flips to the opposite
    // side.
    QTest::newRow("no room above: below")
        << QRect(600, 100, 24, 24) << QSize(300, 400) << Edge::Top << QRect(462, 124, 300, 410) << Edge::Bottom << 150;
    // Room above 450, below 426: above, shortened to the top of the area.
    QTest::newRow("no room either side: the roomier side, shortened")
        << QRect(600, 450, 24, 24) << QSize(300, 880) << Edge::Top << QRect(462, 0, 300, 450) << Edge::Top << 150;
    // Above are 300 points, below 900 - 324 = 576. Neither holds 890, so the larger one is used in
    // full even though the other was preferred.
    QTest::newRow("no room either side, more below: below, shortened")
        << QRect(600, 300, 24, 24) << QSize(300, 880) << Edge::Top << QRect(462, 324, 300, 576) << Edge::Bottom << 150;
    // Centred, the left edge would be at 22 - 150 = -128. It is moved to 0, and the arrow offset
    // becomes 22 so that the tip still meets the anchor's centre.
    QTest::newRow("near the left edge: kept on screen, arrow follows")
        << QRect(10, 700, 24, 24) << QSize(300, 400) << Edge::Top << QRect(0, 290, 300, 410) << Edge::Top << 22;
    // The anchor's centre is at x 2, but the arrow offset goes no lower than 16; here the tip
    // gives up the exact centre.
    QTest::newRow("at the left edge: arrow stays off the corner")
        << QRect(0, 700, 4, 24) << QSize(300, 400) << Edge::Top << QRect(0, 290, 300, 410) << Edge::Top << 16;
    // Beside the anchor the arrow adds to the width, not the height: 200 + 10 = 210. The arrow
    // offset is then counted from the top edge, 712 - 662 = 50.
    QTest::newRow("right of the anchor") << button << QSize(200, 100) << Edge::Right << QRect(624, 662, 210, 100)
                                         << Edge::Right << 50;
    // The left needs 210 points and has 50, so the popover flips to the right, starting at 50 + 24
    // = 74.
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
    // place() works on plain rectangles, so these rows do not depend on the screen the tests run
    // on.
    const Popover::Placement placed = Popover::place(anchor, content, QRect(0, 0, 1280, 900), preferred);
    QCOMPARE(placed.geometry, geometry);
    QCOMPARE(placed.edge, edge);
    QCOMPARE(placed.arrowOffset, arrowOffset);
}

// Areas that do not start at (0, 0) or are smaller than the content. There is no column for the
// arrow offset, because popoverStaysInsideItsArea() works it out from the anchor.
void TestWidgetsParts::popoverStaysInsideItsArea_data()
{
    QTest::addColumn<QRect>("available");
    QTest::addColumn<QRect>("anchor");
    QTest::addColumn<QSize>("content");
    QTest::addColumn<Edge>("preferred");
    QTest::addColumn<QRect>("geometry");
    QTest::addColumn<Edge>("edge");
    // A screen of 1600 x 1000 at scale 2 is 800 x 500; a 400-high window at
    // its top has the update banner's notes button about 370 down, with no
    // room for the 300 x 400 notes above or below it.
    QTest::newRow("release notes over a low window")
        << QRect(0, 0, 800, 500) << QRect(200, 370, 60, 24) << QSize(300, 400) << Edge::Top << QRect(80, 0, 300, 370)
        << Edge::Top;
    // The same content with the anchor higher up: 90 above against 500 - 114 = 386 below, so it
    // goes below and is cut to 386.
    QTest::newRow("release notes, the window at the screen's foot")
        << QRect(0, 0, 800, 500) << QRect(200, 90, 60, 24) << QSize(300, 400) << Edge::Top << QRect(80, 114, 300, 386)
        << Edge::Bottom;
    // The help's "?" near the left edge of a second screen, under a panel.
    QTest::newRow("help at a second screen's left edge")
        << QRect(1600, 24, 800, 476) << QRect(1719, 177, 25, 25) << QSize(280, 170) << Edge::Bottom
        << QRect(1600, 202, 280, 180) << Edge::Bottom;
    // Above the anchor are only 40 - 24 = 16 points, because room is counted from the area's top
    // and not from 0.
    QTest::newRow("help near a panel's top edge: below")
        << QRect(1600, 24, 800, 476) << QRect(1900, 40, 25, 25) << QSize(280, 170) << Edge::Top
        << QRect(1772, 65, 280, 180) << Edge::Bottom;
    // The width is cut to the area's 250 as well, while the height keeps its 100 + 10.
    QTest::newRow("wider than the area") << QRect(0, 0, 250, 500) << QRect(100, 100, 20, 20) << QSize(280, 100)
                                         << Edge::Bottom << QRect(0, 120, 250, 110) << Edge::Bottom;
    // Left are 200 points, right 500 - 224 = 276, and 310 are needed. Only the width is shortened;
    // the height stays at 100.
    QTest::newRow("beside, no room either side: the roomier side, shortened")
        << QRect(0, 0, 500, 400) << QRect(200, 150, 24, 24) << QSize(300, 100) << Edge::Left
        << QRect(224, 112, 276, 100) << Edge::Right;
}

// Every corner of the popover inside the area, its arrow's tip on the
// anchor's edge at the anchor's centre, its content what is left of it.
void TestWidgetsParts::popoverStaysInsideItsArea()
{
    QFETCH(QRect, available);
    QFETCH(QRect, anchor);
    QFETCH(QSize, content);
    QFETCH(Edge, preferred);
    QFETCH(QRect, geometry);
    QFETCH(Edge, edge);
    const Popover::Placement placed = Popover::place(anchor, content, available, preferred);
    QCOMPARE(placed.geometry, geometry);
    QCOMPARE(placed.edge, edge);
    QVERIFY(available.contains(placed.geometry));
    const QPoint centre(anchor.x() + anchor.width() / 2, anchor.y() + anchor.height() / 2);
    const QRect &g = placed.geometry;
    // QRect::bottom() and right() name the last point inside, one less than top plus height or
    // left plus width. The + 1 turns them into the edge that touches the anchor.
    switch (edge) {
    case Edge::Top:
        QCOMPARE(g.bottom() + 1, anchor.top());
        break;
    case Edge::Bottom:
        QCOMPARE(g.top(), anchor.bottom() + 1);
        break;
    case Edge::Left:
        QCOMPARE(g.right() + 1, anchor.left());
        break;
    case Edge::Right:
        QCOMPARE(g.left(), anchor.right() + 1);
        break;
    }
    // Above or below the anchor, the arrow offset runs along the width and the arrow's length
    // comes off the height. At the sides the two swap roles.
    const bool vertical = edge == Edge::Top || edge == Edge::Bottom;
    if (vertical) {
        QCOMPARE(g.left() + placed.arrowOffset, centre.x());
        QCOMPARE(placed.contentSize, QSize(g.width(), g.height() - Popover::arrowLength));
    } else {
        QCOMPARE(g.top() + placed.arrowOffset, centre.y());
        QCOMPARE(placed.contentSize, QSize(g.width() - Popover::arrowLength, g.height()));
    }
}

// A shown popover whose content is taller than its screen shortens the
// content widget to the room it has, and stays on the screen.
void TestWidgetsParts::popoverShortensItsContentToTheScreen()
{
    QWidget window;
    window.resize(200, 100);
    window.show();
    // The window has to be on screen before mapFromGlobal() can turn the middle of the screen into
    // window coordinates that still hold when the popover opens.
    QVERIFY(QTest::qWaitForWindowExposed(&window));
    QScreen *screen = window.screen();
    QVERIFY(screen);
    const QRect available = screen->availableGeometry();
    const QPoint middle = window.mapFromGlobal(available.center());
    const QRect anchorRect(middle, QSize(20, 20));

    auto *content = new QLabel(QStringLiteral("notes"));
    // Taller than the whole area, so neither side of an anchor in the middle has room and the
    // content has to be shortened.
    content->resize(300, available.height() + 200);
    auto *popover = new Popover(content, &window);
    QPointer<Popover> guard(popover);
    popover->showRelativeTo(anchorRect, &window, Edge::Top);
    QVERIFY(available.contains(popover->geometry()));
    QCOMPARE(content->size(), QSize(300, popover->height() - Popover::arrowLength));
    // The widget's real size has to agree with the size that the placement worked out, not just
    // fit by chance.
    QCOMPARE(content->size(), popover->placement().contentSize);
    QVERIFY(content->height() < available.height());
    popover->close();
    // The deletion happens after close() has returned. QTRY_VERIFY keeps the event loop running
    // until the QPointer has been cleared.
    QTRY_VERIFY(guard.isNull());
}

void TestWidgetsParts::popoverShowsAndClosesOnAnOutsideClick()
{
    QWidget window;
    window.resize(480, 620);
    auto *anchor = new QPushButton(&window);
    anchor->setGeometry(200, 500, 24, 24);
    window.show();

    QList<QPointer<Popover>> seen;
    // The observer is handed the popover when it shows. It captures a local list by reference, so
    // it has to be taken away again before this function ends.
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
    // With the arrow at the bottom, the content starts at the popover's own top left corner.
    QCOMPARE(content->pos(), QPoint(0, 0));
    // The arrow's tip touches the anchor's top centre.
    const QPoint anchorTop = anchor->mapToGlobal(QPoint(12, 0));
    QCOMPARE(popover->geometry().bottom() + 1, anchorTop.y());
    QCOMPARE(popover->geometry().left() + popover->placement().arrowOffset, anchorTop.x());

    // A press outside the popover's rectangle closes it (and deletes it).
    QPointer<Popover> guard(popover);
    // The point is in the popover's own coordinates, up and to the left of its corner.
    QTest::mousePress(popover, Qt::LeftButton, Qt::NoModifier, QPoint(-20, -20));
    QCOMPARE(closed.count(), 1);
    QTRY_VERIFY(guard.isNull());
    // Counted again after the deletion, which must not report the closing a second time.
    QCOMPARE(closed.count(), 1);
}

void TestWidgetsParts::popoverInsideClickStaysOpen()
{
    auto *content = new QWidget;
    content->resize(200, 100);
    auto *popover = new Popover(content);
    QPointer<Popover> guard(popover);
    popover->showRelativeTo(QRect(300, 300, 10, 10), nullptr, Edge::Bottom);
    QCOMPARE(popover->edge(), Edge::Bottom);
    // With the arrow on top, the content is moved down by the arrow's length.
    QCOMPARE(content->pos(), QPoint(0, Popover::arrowLength));
    // Well inside the 200 x 110 popover and below its arrow, so this press belongs to the content.
    QTest::mousePress(popover, Qt::LeftButton, Qt::NoModifier, QPoint(100, 60));
    QVERIFY(popover->isVisible());
    popover->close();
    QTRY_VERIFY(guard.isNull());
}

void TestWidgetsParts::spinnerStepsWithTheClock()
{
    // Declared ahead of the spinner, so the hand-moved queue is still in place when the spinner is
    // destroyed. The clock stands still until advance() is called.
    ScopedManualMainQueue clock;
    Spinner spinner;
    spinner.startAnimation();
    QVERIFY(spinner.isAnimating());
    QVERIFY(!spinner.isHidden());
    QCOMPARE(spinner.phase(), 0);
    // One millisecond short of a step, to pin the moment at which the phase changes.
    clock.queue.advance(Spinner::stepIntervalMs - 1);
    QCOMPARE(spinner.phase(), 0);
    clock.queue.advance(1);
    QCOMPARE(spinner.phase(), 1);
    // One step is done already, so spokes - 1 more complete the turn and bring the phase back to
    // 0.
    clock.queue.advance(Spinner::stepIntervalMs * (Spinner::spokes - 1));
    QCOMPARE(spinner.phase(), 0); // a whole turn
    spinner.startAnimation();     // already running: no second chain of steps
    // A second chain of steps would move the phase on by two in this interval.
    clock.queue.advance(Spinner::stepIntervalMs);
    QCOMPARE(spinner.phase(), 1);
}

void TestWidgetsParts::spinnerStoppedIsHiddenAndStill()
{
    ScopedManualMainQueue clock;
    Spinner spinner;
    // A new spinner is hidden before it has run at all.
    QVERIFY(spinner.isHidden());
    spinner.startAnimation();
    clock.queue.advance(Spinner::stepIntervalMs * 3);
    spinner.stopAnimation();
    QVERIFY(spinner.isHidden());
    const int phase = spinner.phase();
    // Long enough for a step queued before the stop to fall due. It must leave the phase alone and
    // queue no successor, hence the pending count of 0.
    clock.queue.advance(Spinner::stepIntervalMs * 5);
    QCOMPARE(spinner.phase(), phase);
    QCOMPARE(clock.queue.pendingCount(), 0);
    // Takes effect at once on a spinner that is already stopped, without a new start.
    spinner.setDisplayedWhenStopped(true);
    QVERIFY(!spinner.isHidden());
    // Restarted: steps again.
    spinner.startAnimation();
    clock.queue.advance(Spinner::stepIntervalMs);
    // A restart carries on from the phase where it stopped and does not go back to 0.
    QCOMPARE(spinner.phase(), (phase + 1) % Spinner::spokes);
}

void TestWidgetsParts::topBarLayout()
{
    // Side containers are 60 wide and the middle gets what they leave: 480 - 2 * 60 = 360. The bar
    // is not shown in this test, so its first layout has to be done by the constructor.
    TopBar bar(QRect(0, 0, 480, TopBar::barHeight));
    QCOMPARE(bar.leftContainer()->geometry(), QRect(0, 0, 60, 60));
    QCOMPARE(bar.middleContainer()->geometry(), QRect(60, 0, 360, 60));
    QCOMPARE(bar.rightContainer()->geometry(), QRect(420, 0, 60, 60));
    // In the bar's own terms the title stands at y 22 and the detail at y 7.
    QCOMPARE(Frames::frame(bar.titleLabel()), QRectF(0, 22, 360, 28));
    QCOMPARE(Frames::frame(bar.detailLabel()), QRectF(0, 7, 360, 15));
    // Plain text keeps Qt from guessing that a title containing tags is rich text and rendering it
    // as such.
    QCOMPARE(bar.titleLabel()->textFormat(), Qt::PlainText);
    QCOMPARE(bar.detailLabel()->textFormat(), Qt::PlainText);

    auto *hamburger = new QWidget;
    hamburger->resize(23, 19);
    // Hands the view over: it becomes a child of the left container, which from then on deletes
    // it, and is centred there, (60 - 23) / 2 = 18.5 across.
    bar.setLeftView(hamburger);
    QCOMPARE(hamburger->parentWidget(), bar.leftContainer());
    QCOMPARE(hamburger->geometry(), QRect(19, 21, 23, 19)); // 18.5 and 20.5, rounded
}

void TestWidgetsParts::topBarWideRightViewWidensItsContainer()
{
    TopBar bar(QRect(0, 0, 480, TopBar::barHeight));
    auto *wide = new QWidget;
    wide->resize(120, 30);
    // A view wider than 60 widens its container to its own width, and the container grows to the
    // left because it is held at the bar's right end: 480 - 120 = 360.
    bar.setRightView(wide);
    QCOMPARE(bar.rightContainer()->geometry(), QRect(360, 0, 120, 60));
    QCOMPARE(wide->geometry(), QRect(0, 15, 120, 30));
    // Shown first, since a hidden bar would get its resize event only later and the check would
    // see the old layout.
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
    // 800 - 60 - 60 = 680 for the middle, and the title label grows along with it.
    QCOMPARE(bar->middleContainer()->geometry(), QRect(60, 0, 680, 60));
    QCOMPARE(bar->titleLabel()->geometry().width(), 680);
    QCOMPARE(bar->rightContainer()->geometry(), QRect(740, 0, 60, 60));
    bar->setTitleText(QStringLiteral("<b>peer</b>"));
    // The text comes back unchanged, tags included.
    QCOMPARE(bar->titleLabel()->text(), QStringLiteral("<b>peer</b>"));
}

// A services window's bar: a 145-point view on the right. A long peer name in
// a narrow window stays centred, clear of that view, cut with "…".
void TestWidgetsParts::topBarTitleKeepsClearOfAWideSide()
{
    QWidget window;
    window.resize(430, 680);
    auto *bar = new TopBar(QRect(0, 0, 430, TopBar::barHeight), &window);
    auto *wide = new QWidget;
    wide->resize(145, 40);
    bar->setRightView(wide);
    const QString name = QStringLiteral("Anna's iMac in the upstairs office, the <b>old</b> one");
    bar->setTitleText(name);
    window.show();

    // To stay centred, the title has to leave the wide side's 145 points free on both sides: at
    // most 430 - 290 = 140 in the narrow bar and 760 - 290 = 470 in the other. The name has to be
    // wider than both for the checks on the cut text to hold.
    for (int width : {430, 760}) {
        bar->resize(width, TopBar::barHeight);
        // The label sits inside the middle container, so its position is mapped to the bar before
        // it is compared with the right container.
        const QRect title(bar->titleLabel()->mapTo(bar, QPoint(0, 0)), bar->titleLabel()->size());
        const QRect right = bar->rightContainer()->geometry();
        QVERIFY2(title.right() < right.left(), qPrintable(QString::number(width)));
        QCOMPARE(title.center().x(), bar->rect().center().x());
        const QString shown = bar->titleLabel()->text();
        QVERIFY(shown.endsWith(QChar(0x2026)));
        QVERIFY(bar->titleLabel()->fontMetrics().horizontalAdvance(shown) <= title.width());
        QCOMPARE(bar->titleLabel()->accessibleName(), name);
        // A tool tip has no plain text setting of its own, so the tags have to be escaped to show
        // up as typed.
        QVERIFY(bar->titleLabel()->toolTip().contains(QStringLiteral("&lt;b&gt;old")));
    }
    // Room enough: the whole name, no tool tip.
    bar->resize(1400, TopBar::barHeight);
    QCOMPARE(bar->titleLabel()->text(), name);
    QVERIFY(bar->titleLabel()->toolTip().isEmpty());
}

void TestWidgetsParts::clickCaptureSwallowsAndReportsTheClick()
{
    QWidget window;
    window.resize(200, 200);
    auto *beneath = new QPushButton(&window);
    beneath->setGeometry(0, 0, 200, 200);
    QSignalSpy pressed(beneath, &QPushButton::clicked);
    // Created after the button, so it lies on top of it among the window's children.
    auto *capture = new ClickCapture(&window);
    capture->setGeometry(0, 0, 200, 200);
    int clicks = 0;
    window.show();
    click(capture, QPoint(50, 50)); // no handler: nothing, and nothing beneath
    capture->clickHandler = [&clicks] { ++clicks; };
    click(capture, QPoint(60, 60));
    // Only the second click is counted: the one made without a handler is dropped and not kept for
    // later.
    QCOMPARE(clicks, 1);
    QCOMPARE(pressed.count(), 0);
}

void TestWidgetsParts::frameAnimationEndsThroughTheClock()
{
    ScopedManualMainQueue clock;
    QWidget parent;
    parent.resize(480, 620);
    auto *panel = new QWidget(&parent);
    Frames::setFrame(panel, QRectF(-480, 0, 480, 620));
    int done = 0;
    // The target frame, the duration in milliseconds of the queue's clock, the curve, and a
    // function to call at the end.
    FrameAnimator::animate(panel, QRectF(0, 0, 480, 620), 300, FrameAnimator::easeIn(), [&done] { ++done; });
    QVERIFY(FrameAnimator::isAnimating(panel));
    // One millisecond before the end the callback must not have run yet.
    clock.queue.advance(299);
    QCOMPARE(done, 0);
    clock.queue.advance(1);
    QCOMPARE(done, 1);
    // Once the callback has run, the panel stands exactly on the target frame, not on the curve's
    // last step before it.
    QCOMPARE(Frames::frame(panel), QRectF(0, 0, 480, 620));
    QVERIFY(!FrameAnimator::isAnimating(panel));
}

void TestWidgetsParts::aNewAnimationReplacesTheRunningOne()
{
    ScopedManualMainQueue clock;
    QWidget parent;
    parent.resize(480, 620);
    auto *panel = new QWidget(&parent);
    Frames::setFrame(panel, QRectF(0, 0, 480, 620));
    QStringList ends;
    // Due to end at 300. It is replaced at 100 by one that ends at 400.
    FrameAnimator::animate(panel, QRectF(-480, 0, 480, 620), 300, FrameAnimator::easeIn(),
                           [&ends] { ends << QStringLiteral("first"); });
    clock.queue.advance(100);
    FrameAnimator::animate(panel, QRectF(0, 0, 480, 620), 300, FrameAnimator::easeIn(),
                           [&ends] { ends << QStringLiteral("second"); });
    // Passes both end times, so a leftover end of the first animation would show up. The replaced
    // animation's callback is dropped, not called early, and the frame is the second one's target.
    clock.queue.advance(1000);
    QCOMPARE(ends, QStringList{QStringLiteral("second")});
    QCOMPARE(Frames::frame(panel), QRectF(0, 0, 480, 620));
}

// Accepted are http and https links that name a host. The other rows are other schemes, a link
// without a host, text without a scheme, and text that does not parse as a URL.
void TestWidgetsParts::webLinks_data()
{
    QTest::addColumn<QString>("link");
    QTest::addColumn<bool>("accepted");
    QTest::newRow("https") << QStringLiteral("https://zan.example/download/ZAN-2.1.dmg") << true;
    QTest::newRow("http with port") << QStringLiteral("http://127.0.0.1:8719/notes/en.html") << true;
    // Schemes do not depend on upper or lower case.
    QTest::newRow("upper-case scheme") << QStringLiteral("HTTPS://zan.example/") << true;
    // Blanks around the link are ignored, whereas the blank inside a host further down makes the
    // link invalid.
    QTest::newRow("surrounding blanks") << QStringLiteral("  https://zan.example/a  ") << true;
    QTest::newRow("file") << QStringLiteral("file:///etc/passwd") << false;
    QTest::newRow("javascript") << QStringLiteral("javascript:alert(1)") << false;
    QTest::newRow("custom scheme") << QStringLiteral("zanconnect://join?x") << false;
    QTest::newRow("ftp") << QStringLiteral("ftp://zan.example/file") << false;
    // The scheme is right, but three slashes leave the host empty.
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

void TestWidgetsParts::openRefusesWhatIsNoWebLink()
{
    QList<QUrl> opened;
    // Stands in for the system's browser and only records. It captures a local list by reference
    // and so is taken away again before the function ends.
    WebLinks::setOpener([&opened](const QUrl &url) { opened << url; });
    QVERIFY(!WebLinks::open(QUrl(QStringLiteral("file:///tmp/x"))));
    QVERIFY(WebLinks::open(QUrl(QStringLiteral("https://zan.example/"))));
    WebLinks::setOpener({});
    // The refused file link must not reach the opener at all; returning false would not be enough.
    QCOMPARE(opened, QList<QUrl>{QUrl(QStringLiteral("https://zan.example/"))});
}

void TestWidgetsParts::popoverKeepsClearOfTheScreenEdges_data()
{
    QTest::addColumn<int>("side"); // 0 left, 1 right, 2 top, 3 bottom
    QTest::addColumn<Edge>("preferred");
    QTest::newRow("help at the left edge, below") << 0 << Edge::Bottom;
    QTest::newRow("help at the right edge, below") << 1 << Edge::Bottom;
    // The rows for the top, the bottom and the last one ask for a side without room, so the
    // popover has to change sides and still keep its distance.
    QTest::newRow("at the top edge, wanted above") << 2 << Edge::Top;
    QTest::newRow("at the bottom edge, wanted below") << 3 << Edge::Bottom;
    QTest::newRow("at the left edge, wanted left") << 0 << Edge::Left;
}

// A popover for an anchor at an edge of the screen stands a few points
// inside the screen's available area, not flush with its edge.
void TestWidgetsParts::popoverKeepsClearOfTheScreenEdges()
{
    QFETCH(int, side);
    QFETCH(Edge, preferred);
    QWidget window;
    window.resize(100, 100);
    window.show();
    QVERIFY(QTest::qWaitForWindowExposed(&window));
    QScreen *screen = window.screen();
    QVERIFY(screen);
    const QRect available = screen->availableGeometry();
    const QSize anchorSize(25, 25);
    QPoint corner;
    switch (side) {
    case 0:
        corner = QPoint(available.left(), available.center().y());
        break;
    case 1:
        // right() is the last point inside the area, so right() + 1 - 25 puts the anchor flush
        // with the edge.
        corner = QPoint(available.right() + 1 - anchorSize.width(), available.center().y());
        break;
    case 2:
        corner = QPoint(available.center().x(), available.top());
        break;
    default:
        corner = QPoint(available.center().x(), available.bottom() + 1 - anchorSize.height());
        break;
    }
    // The anchor is given relative to the window, though it may well lie outside it; what matters
    // is where it ends up on the screen.
    const QRect anchorRect(window.mapFromGlobal(corner), anchorSize);
    auto *content = new QLabel(QStringLiteral("help"));
    content->resize(280, 170);
    auto *popover = new Popover(content, &window);
    QPointer<Popover> guard(popover);
    popover->showRelativeTo(anchorRect, &window, preferred);
    const QRect inner = available.adjusted(Popover::screenMargin, Popover::screenMargin, -Popover::screenMargin,
                                           -Popover::screenMargin);
    // With a margin of 0 the check that follows would also pass for a popover flush with the edge.
    QVERIFY(Popover::screenMargin >= 4);
    // The message gives the popover's and the area's rectangles, since both depend on the screen
    // in use.
    QVERIFY2(inner.contains(popover->geometry()), qPrintable(QStringLiteral("%1,%2 %3x%4 in %5,%6 %7x%8")
                                                                 .arg(popover->x())
                                                                 .arg(popover->y())
                                                                 .arg(popover->width())
                                                                 .arg(popover->height())
                                                                 .arg(available.x())
                                                                 .arg(available.y())
                                                                 .arg(available.width())
                                                                 .arg(available.height())));
    popover->close();
    QTRY_VERIFY(guard.isNull());
}

void TestWidgetsParts::toolTipsKeepShortTextsOnOneLine_data()
{
    QTest::addColumn<QString>("text");
    QTest::addColumn<int>("lines"); // 0: more than one, wrapped
    QTest::newRow("invite") << QStringLiteral("The invite could not be retrieved") << 1;
    QTest::newRow("version") << QStringLiteral("Version Linux 5.10 (camera firmware)") << 1;
    // If the tags were read as markup, the tip would be narrower than the raw text that the test
    // measures.
    QTest::newRow("markup stays text") << QStringLiteral("<b>Ann</b> & <i>Bob</i>") << 1;
    QTest::newRow("two lines as given") << QStringLiteral("Server: zan.example\nThe invite could not be retrieved")
                                        << 2;
    QTest::newRow("a long text wraps") << QStringLiteral("word ").repeated(80).trimmed() << 0;
}

// The tip of a text that fits on a line shows it on one line, as wide as the
// text; given line feeds are kept; a text far wider than a line wraps at
// words into a box narrower than itself.
void TestWidgetsParts::toolTipsKeepShortTextsOnOneLine()
{
    QFETCH(QString, text);
    QFETCH(int, lines);
    QWidget window;
    window.resize(200, 100);
    window.show();
    QVERIFY(QTest::qWaitForWindowExposed(&window));
    QToolTip::showText(window.mapToGlobal(QPoint(20, 20)), plainToolTip(text), &window);
    QLabel *tip = nullptr;
    // The tip need not be up as soon as showText() returns, so the search is repeated until it
    // finds a visible label. The assignment inside the condition keeps the one found.
    QTRY_VERIFY((tip = shownToolTip()) != nullptr);
    // Measured in the tip's own font, which may differ from the window's.
    const QFontMetrics metrics(tip->font());
    const int lineHeight = metrics.lineSpacing();
    const QStringList given = text.split(QLatin1Char('\n'));
    int widest = 0;
    for (const QString &line : given)
        widest = std::max(widest, metrics.horizontalAdvance(line));
    const int textHeight = tip->contentsRect().height();
    if (lines > 0) {
        // Less than one line more than expected, which leaves room for padding but not for an
        // extra wrapped line.
        QVERIFY2(textHeight < (lines + 1) * lineHeight,
                 qPrintable(QStringLiteral("%1 high for %2 lines of %3").arg(textHeight).arg(lines).arg(lineHeight)));
        QVERIFY2(tip->contentsRect().width() >= widest,
                 qPrintable(QStringLiteral("%1 wide for %2").arg(tip->contentsRect().width()).arg(widest)));
    } else {
        // At least two lines high and narrower than the text on one line: together these mean it
        // was wrapped and not cut.
        QVERIFY(textHeight >= 2 * lineHeight);
        QVERIFY(tip->width() < widest);
    }
    QToolTip::hideText();
}

void TestWidgetsParts::fittedLabelCutsAtItsWidth_data()
{
    QTest::addColumn<QString>("text");
    QTest::addColumn<int>("width");
    QTest::addColumn<bool>("cut");
    QTest::newRow("short, whole") << QStringLiteral("Anna's iMac") << 400 << false;
    QTest::newRow("long, cut") << QStringLiteral("A very long peer name that goes on and on") << 80 << true;
    // Has to fit whole with its tags counted as ordinary characters.
    QTest::newRow("markup stays text") << QStringLiteral("<b>bold</b> name") << 400 << false;
}

// A styled fitted label draws in the font and colour it is given, shows
// its text as plain text, cut with "…" where it is wider than the label,
// with the whole text as tool tip and accessible name, and whole again
// once wide enough.
void TestWidgetsParts::fittedLabelCutsAtItsWidth()
{
    QFETCH(QString, text);
    QFETCH(int, width);
    QFETCH(bool, cut);
    QWidget parent;
    QFont font = QApplication::font();
    font.setPixelSize(15);
    const QColor colour(12, 34, 56);
    auto *label = new FittedLabel(font, colour, &parent);
    label->resize(width, 20);
    label->setFullText(text);
    parent.show(); // a hidden widget's resize events wait for its showing

    QCOMPARE(label->font().pixelSize(), 15);
    QCOMPARE(label->palette().color(QPalette::WindowText), colour);
    QCOMPARE(label->textFormat(), Qt::PlainText);
    QCOMPARE(label->fullText(), text);
    QCOMPARE(label->accessibleName(), text);
    // The three marks of a cut go together: a text that differs from the full one, the ellipsis at
    // its end and a filled tool tip. A label that fits shows none of them.
    QCOMPARE(label->text() != text, cut);
    QCOMPARE(label->text().endsWith(QChar(0x2026)), cut);
    QCOMPARE(label->toolTip().isEmpty(), !cut);

    // The width the whole text needs plus 40 to spare. The parent is visible by now, so the label
    // fits its text anew at once, and the tool tip has to be emptied too.
    label->resize(label->fontMetrics().horizontalAdvance(text) + 40, 20);
    QCOMPARE(label->text(), text);
    QVERIFY(label->toolTip().isEmpty());
}

// Sets up the application that the fonts, screens and windows used above depend on, then runs the
// slots.
QTEST_MAIN(TestWidgetsParts)
#include "test_widgets_parts.moc"

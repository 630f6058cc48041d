// Bottom-left frames and the autoresizing rule.

#include "widgets/Autoresizing.h"
#include "widgets/Frames.h"
#include "widgets/WindowPlacement.h"

#include <QApplication>
#include <QTest>
#include <QWidget>
#include <QWindow>

using Mask = Autoresizing::Mask;

// Checks the geometry rules on tables of plain numbers, then on live widgets. Qt Test runs the
// private slots in the order they are declared; a slot whose name ends in _data is no test of its
// own but fills the table that its namesake runs through, one call per row. Frames have their
// origin at the bottom left with y growing upwards, while Qt geometry starts at the top left, so a
// y in one is the parent's height less the y and the height in the other.
class TestWidgetsGeometry : public QObject
{
    Q_OBJECT
private slots:
    void firstWindowGeometry_data();
    void firstWindowGeometry();
    void placedWindowFitsItsScreen();
    void minimumGivesWayToTheScreen_data();
    void minimumGivesWayToTheScreen();
    void frameToQtGeometry_data();
    void frameToQtGeometry();
    void frameRoundTrips();
    void resizeRule_data();
    void resizeRule();
    void childrenFollowTheParent();
    void parentResizedWhileHiddenLaysOutOnShow();
    void resizingThereAndBackLeavesNoDrift();
    void aWidgetMovedByHandIsResizedFromWhereItStands();
    void convertBetweenWidgets();
};

// The column names and types have to match the QFETCH calls in firstWindowGeometry(), which look
// them up at run time. In the first row the window with its frame is 490 x 715, so centring puts
// the frame's corner at (395, 92), the half of 92.5 dropped, and the window's own corner 5 further
// right and 30 further down, at (400, 122).
void TestWidgetsGeometry::firstWindowGeometry_data()
{
    QTest::addColumn<QSize>("wanted");
    QTest::addColumn<QSize>("minimum");
    QTest::addColumn<QRect>("available");
    QTest::addColumn<QRect>("expected");
    const QSize main(480, 680);
    const QSize mainMinimum(480, 400);
    // A frame of a 30-point title bar and 5-point borders.
    QTest::newRow("fits: the size asked for, centred")
        << main << mainMinimum << QRect(0, 0, 1280, 900) << QRect(400, 122, 480, 680);
    QTest::newRow("a panel on top: centred in what is left")
        << main << mainMinimum << QRect(0, 40, 1280, 860) << QRect(400, 142, 480, 680);
    // The frame takes 35 of the 500 points of height and leaves 465. The width fits and is centred
    // as before: (800 - 490) / 2 + 5 = 160.
    QTest::newRow("scale 2 on 1600 x 1000: as high as the screen allows")
        << main << mainMinimum << QRect(0, 0, 800, 500) << QRect(160, 30, 480, 465);
    QTest::newRow("services window at scale 2")
        << QSize(760, 560) << QSize() << QRect(0, 0, 800, 500) << QRect(20, 30, 760, 465);
    // An unset minimum puts no lower limit on the size, so the width may shrink to 700 - 10 = 690.
    QTest::newRow("services window on a narrow screen: narrower too")
        << QSize(760, 560) << QSize() << QRect(0, 0, 700, 900) << QRect(5, 182, 690, 560);
    // The area's own origin counts: 1280 + (1920 - 490) / 2 + 5 = 2000.
    QTest::newRow("second screen to the right")
        << main << mainMinimum << QRect(1280, 0, 1920, 1080) << QRect(2000, 212, 480, 680);
    // The minimum beats the area: 390 x 265 would fit, yet 480 x 400 is kept. Centring that would
    // push the frame out at the top and left, so it is pinned to the area's corner, giving (100 +
    // 5, 50 + 30).
    QTest::newRow("smaller than the minimum: the title bar stays on screen")
        << main << mainMinimum << QRect(100, 50, 400, 300) << QRect(105, 80, 480, 400);
}

// Expected with the frame below: the window's own rectangle.
void TestWidgetsGeometry::firstWindowGeometry()
{
    QFETCH(QSize, wanted);
    QFETCH(QSize, minimum);
    QFETCH(QRect, available);
    QFETCH(QRect, expected);
    const QMargins frame(5, 30, 5, 5);
    const QRect geometry = WindowPlacement::firstGeometry(wanted, minimum, available, frame);
    QCOMPARE(geometry, expected);
    const QRect outer = geometry.marginsAdded(frame);
    QVERIFY(outer.top() >= available.top() && outer.left() >= available.left());
    // boundedTo() takes the smaller value of each dimension, so it returns the outer size
    // unchanged only if that fits both ways. The last row's 490 x 435 in 400 x 300 does not, and
    // skips the check.
    if (outer.size().boundedTo(available.size()) == outer.size())
        QVERIFY(available.contains(outer));
}

void TestWidgetsGeometry::placedWindowFitsItsScreen()
{
    // No window manager here: the window is sized and placed at once (under
    // one it is placed once mapped and framed; the end-to-end window test
    // runs that under openbox and fluxbox).
    QWidget window;
    const QRect available = window.screen()->availableGeometry();
    // Too large both ways, so width and height each have to come down to the area less the assumed
    // frame.
    const QSize tooLarge = available.size() * 2;
    WindowPlacement::placeOnScreen(&window, tooLarge, QSize(300, 200));
    const QMargins frame = WindowPlacement::assumedFrame();
    QCOMPARE(window.size(), available.size().shrunkBy(frame));
    QCOMPARE(window.minimumSize(), QSize(300, 200));
    // The framed window fills the area exactly, so centring adds no offset.
    QCOMPARE(window.pos(), available.topLeft());

    QWidget small;
    // The wanted width of 200 lies under the minimum of 400, so here the minimum decides.
    WindowPlacement::placeOnScreen(&small, QSize(200, 100), QSize(400, 100));
    QCOMPARE(small.size(), QSize(400, 100));
    QVERIFY(available.contains(QRect(small.pos(), small.size().grownBy(frame))));
}

void TestWidgetsGeometry::minimumGivesWayToTheScreen_data()
{
    QTest::addColumn<QSize>("minimum");
    QTest::addColumn<QRect>("available");
    QTest::addColumn<QSize>("expected");
    QTest::newRow("room enough: kept") << QSize(480, 400) << QRect(0, 0, 800, 500) << QSize(480, 400);
    // The frame's 35 points come off the height first: 360 - 35 = 325.
    QTest::newRow("1280 x 720 at scale 2: no taller than the area, frame included")
        << QSize(480, 400) << QRect(0, 0, 640, 360) << QSize(480, 325);
    QTest::newRow("narrow and low: both") << QSize(480, 400) << QRect(0, 0, 300, 200) << QSize(290, 165);
    QTest::newRow("no minimum") << QSize(0, 0) << QRect(0, 0, 640, 360) << QSize(0, 0);
    // 8 - 10 and 20 - 35 are negative; the result is held at zero instead of becoming an invalid
    // size.
    QTest::newRow("an area smaller than the frame") << QSize(480, 400) << QRect(0, 0, 8, 20) << QSize(0, 0);
}

void TestWidgetsGeometry::minimumGivesWayToTheScreen()
{
    QFETCH(QSize, minimum);
    QFETCH(QRect, available);
    QFETCH(QSize, expected);
    const QMargins frame(5, 30, 5, 5);
    const QSize fitted = WindowPlacement::fittedMinimum(minimum, available, frame);
    QCOMPARE(fitted, expected);
    // firstGeometry() lets a minimum beat the area. With the minimum already cut to the area, it
    // can no longer push the window outside: at 640 x 360 the wanted height of 680 comes down to
    // 325.
    const QRect geometry = WindowPlacement::firstGeometry(QSize(480, 680), fitted, available, frame);
    if (!fitted.isEmpty())
        QVERIFY(available.contains(geometry.marginsAdded(frame)));
}

void TestWidgetsGeometry::frameToQtGeometry_data()
{
    QTest::addColumn<QRectF>("frame");
    QTest::addColumn<qreal>("parentHeight");
    QTest::addColumn<QRect>("geometry");
    QTest::newRow("bottom edge") << QRectF(0, 0, 480, 60) << 60.0 << QRect(0, 0, 480, 60);
    QTest::newRow("top bar of a 680 window") << QRectF(0, 620, 480, 60) << 680.0 << QRect(0, 0, 480, 60);
    // A negative y lies below the parent's bottom edge: 620 - (-100 + 100) = 620, just out of
    // sight.
    QTest::newRow("banner under the bottom") << QRectF(55, -100, 370, 100) << 620.0 << QRect(55, 620, 370, 100);
    QTest::newRow("strip divider") << QRectF(0, 585, 480, 3) << 620.0 << QRect(0, 32, 480, 3);
    // The edges are rounded and the size follows from them: left 0.5 and right 10.5 become 1 and
    // 11, so the width stays 10. Top 89.5 and bottom 99.5 become 90 and 100.
    QTest::newRow("halves round edges, not sizes") << QRectF(0.5, 0.5, 10, 10) << 100.0 << QRect(1, 90, 10, 10);
    // By the same rule a size can grow: the edges 0.4 and 10.6 become 0 and 11, which makes 10.2
    // wide into 11.
    QTest::newRow("fractional size") << QRectF(0.4, 0, 10.2, 10) << 20.0 << QRect(0, 10, 11, 10);
}

void TestWidgetsGeometry::frameToQtGeometry()
{
    QFETCH(QRectF, frame);
    QFETCH(qreal, parentHeight);
    QFETCH(QRect, geometry);
    QCOMPARE(Frames::toQt(frame, parentHeight), geometry);
}

void TestWidgetsGeometry::frameRoundTrips()
{
    QWidget parent;
    parent.resize(480, 620);
    auto *child = new QWidget(&parent);
    // Qt's y is 620 - 588 - 30 = 2.
    Frames::setFrame(child, QRectF(10, 588, 55, 30));
    QCOMPARE(child->geometry(), QRect(10, 2, 55, 30));
    QCOMPARE(Frames::frame(child), QRectF(10, 588, 55, 30));
    // Moved by other means: the frame is read from where it stands.
    child->move(20, 10);
    QCOMPARE(Frames::frame(child), QRectF(20, 580, 55, 30));
}

// The change in the parent's size goes to the parts the mask names as flexible, separately for
// each direction. Masks travel as int and are turned back into Mask in resizeRule().
void TestWidgetsGeometry::resizeRule_data()
{
    QTest::addColumn<QRectF>("frame");
    QTest::addColumn<QSizeF>("from");
    QTest::addColumn<QSizeF>("to");
    QTest::addColumn<int>("mask");
    QTest::addColumn<QRectF>("expected");

    const QSizeF small(400, 300);
    const QSizeF large(600, 500);
    QTest::newRow("fixed keeps the bottom-left distance")
        << QRectF(10, 20, 30, 40) << small << large << int(Autoresizing::None) << QRectF(10, 20, 30, 40);
    // The 200 points of extra height go to the bottom margin, 266 + 200 = 466, so the top distance
    // stays 0.
    QTest::newRow("flexible bottom margin stays at the top")
        << QRectF(0, 266, 400, 34) << small << large
        << int(Autoresizing::FlexibleWidth | Autoresizing::FlexibleBottomMargin) << QRectF(0, 466, 600, 34);
    QTest::newRow("flexible width and height fill")
        << QRectF(0, 0, 400, 300) << small << large << int(Autoresizing::FlexibleWidth | Autoresizing::FlexibleHeight)
        << QRectF(0, 0, 600, 500);
    QTest::newRow("both side margins keep it centred")
        << QRectF(15, 13, 370, 100) << small << large
        << int(Autoresizing::FlexibleLeftMargin | Autoresizing::FlexibleRightMargin) << QRectF(115, 13, 370, 100);
    QTest::newRow("flexible left margin keeps the right distance")
        << QRectF(300, 0, 90, 24) << small << large << int(Autoresizing::FlexibleLeftMargin) << QRectF(500, 0, 90, 24);
    // The 400 extra points are shared 100 : 200 : 100, so the left margin gains 100 and the width
    // 200.
    QTest::newRow("shared in proportion: margin 100, width 200, margin 100")
        << QRectF(100, 0, 200, 10) << small << QSizeF(800, 300)
        << int(Autoresizing::FlexibleLeftMargin | Autoresizing::FlexibleWidth | Autoresizing::FlexibleRightMargin)
        << QRectF(200, 0, 400, 10);
    // With both margins at 0 there is no proportion to share by, so the 200 extra points are split
    // in equal halves.
    QTest::newRow("zero-length flexible parts share evenly")
        << QRectF(0, 0, 400, 10) << small << QSizeF(600, 300)
        << int(Autoresizing::FlexibleLeftMargin | Autoresizing::FlexibleRightMargin) << QRectF(100, 0, 400, 10);
    // 50 - 300 would be -250; the width stops at 0.
    QTest::newRow("shrinking never makes a negative width")
        << QRectF(0, 0, 50, 10) << small << QSizeF(100, 300) << int(Autoresizing::FlexibleWidth) << QRectF(0, 0, 0, 10);
}

void TestWidgetsGeometry::resizeRule()
{
    QFETCH(QRectF, frame);
    QFETCH(QSizeF, from);
    QFETCH(QSizeF, to);
    QFETCH(int, mask);
    QFETCH(QRectF, expected);
    QCOMPARE(Autoresizing::resized(frame, from, to, Mask(mask)), expected);
}

void TestWidgetsGeometry::childrenFollowTheParent()
{
    QWidget parent;
    parent.resize(480, 620);
    auto *strip = new QWidget(&parent);
    Frames::setFrame(strip, QRectF(0, 586, 480, 34));
    Autoresizing::setMask(strip, Autoresizing::FlexibleWidth | Autoresizing::FlexibleBottomMargin);
    auto *corner = new QWidget(&parent);
    Frames::setFrame(corner, QRectF(10, 10, 20, 20));
    // Shown before the resize, because Qt holds back the resize events of a hidden widget until it
    // is shown.
    parent.show();
    parent.resize(640, 800);
    QCOMPARE(strip->geometry(), QRect(0, 0, 640, 34));
    QCOMPARE(corner->geometry(), QRect(10, 800 - 30, 20, 20)); // still 10 above the bottom
}

void TestWidgetsGeometry::parentResizedWhileHiddenLaysOutOnShow()
{
    QWidget parent;
    parent.resize(300, 300);
    auto *fill = new QWidget(&parent);
    Frames::setFrame(fill, QRectF(0, 0, 300, 300));
    Autoresizing::setMask(fill, Autoresizing::FlexibleWidth | Autoresizing::FlexibleHeight);
    // The event for this size waits for show(). The child has to be laid out then from the 300 x
    // 300 its frame was set for.
    parent.resize(500, 400);
    parent.show();
    QCOMPARE(fill->geometry(), QRect(0, 0, 500, 400));
}

void TestWidgetsGeometry::resizingThereAndBackLeavesNoDrift()
{
    QWidget parent;
    parent.resize(480, 620);
    auto *banner = new QWidget(&parent);
    Frames::setFrame(banner, QRectF(55, 13, 370, 100));
    Autoresizing::setMask(banner, Autoresizing::FlexibleLeftMargin | Autoresizing::FlexibleRightMargin);
    parent.show();
    // Odd widths give half points: at 481 the side margins are 55.5 each, which whole-point
    // geometry cannot hold. Working on from rounded positions could add up such errors, so the
    // return to 480 has to give exactly 55 again.
    for (int width : {481, 733, 502, 999, 487})
        parent.resize(width, 620);
    parent.resize(480, 620);
    QCOMPARE(banner->geometry(), QRect(55, 620 - 113, 370, 100));
}

void TestWidgetsGeometry::aWidgetMovedByHandIsResizedFromWhereItStands()
{
    QWidget parent;
    parent.resize(400, 400);
    auto *child = new QWidget(&parent);
    Frames::setFrame(child, QRectF(0, 0, 100, 100));
    Autoresizing::setMask(child, Autoresizing::FlexibleBottomMargin);
    parent.show();
    child->move(50, 0); // at the top, by hand
    // The move put the child's bottom edge 300 above the parent's. The rule has to start from
    // there, 300 + 100 = 400, which keeps it at the top. Starting from the frame set earlier would
    // bring it back to x 0 and y 300.
    parent.resize(400, 500);
    QCOMPARE(child->geometry(), QRect(50, 0, 100, 100));
}

void TestWidgetsGeometry::convertBetweenWidgets()
{
    QWidget root;
    root.resize(400, 400);
    auto *row = new QWidget(&root);
    Frames::setFrame(row, QRectF(100, 13, 200, 28));
    // Nested two deep, so the conversion has to add both offsets: 100 + 60 across and 13 + 2 up.
    auto *button = new QWidget(row);
    Frames::setFrame(button, QRectF(60, 2, 24, 24));
    // The button's bounds, in the root: x 160, y 15 above the root's bottom.
    QCOMPARE(Frames::convert(QRectF(0, 0, 24, 24), button, &root), QRectF(160, 15, 24, 24));
}

// Creates the application object that widgets need before it runs the slots. The .moc include
// below is needed because Q_OBJECT stands in a .cpp file.
QTEST_MAIN(TestWidgetsGeometry)
#include "test_widgets_geometry.moc"

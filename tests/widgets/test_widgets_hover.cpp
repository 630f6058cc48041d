// Hover rows, the hover list and the hover buttons.

#include "widgets/HoverBackgroundButton.h"
#include "widgets/HoverButton.h"
#include "widgets/HoverRowTableView.h"
#include "widgets/HoverTableRowView.h"
#include "widgets/style/AppColours.h"

#include <QEnterEvent>
#include <QHeaderView>
#include <QMouseEvent>
#include <QSignalSpy>
#include <QStandardItemModel>
#include <QTest>

namespace {

// sendEvent() delivers before it returns and does not take the event over, so the event may live
// on the stack and a check can follow at once. The position is a fixed (1, 1), so these tests give
// rows by sendMove() instead.
void sendEnter(QWidget *widget)
{
    QEnterEvent event(QPointF(1, 1), QPointF(1, 1), QPointF(1, 1));
    QCoreApplication::sendEvent(widget, &event);
}

void sendLeave(QWidget *widget)
{
    QEvent event(QEvent::Leave);
    QCoreApplication::sendEvent(widget, &event);
}

// With no button down, Qt passes a move on only to a widget that has mouse tracking switched on.
// Tests that use this therefore also depend on the widget or viewport having turned tracking on.
void sendMove(QWidget *widget, const QPoint &point)
{
    QMouseEvent event(QEvent::MouseMove, QPointF(point), widget->mapToGlobal(QPointF(point)), Qt::NoButton,
                      Qt::NoButton, Qt::NoModifier);
    QCoreApplication::sendEvent(widget, &event);
}

// A list of `rows` rows, each 50 high, shown.
struct HoverList
{
    // The table is 400 high so that a short list leaves empty space under its last row: five rows
    // end at y 250. The style's minimum row height is lowered first, to keep it from overruling
    // the 50 that inRow() counts on.
    explicit HoverList(int rows)
    {
        for (int i = 0; i < rows; ++i)
            model.appendRow(new QStandardItem(QString::number(i)));
        table.setModel(&model);
        table.verticalHeader()->setMinimumSectionSize(1);
        table.verticalHeader()->setDefaultSectionSize(50);
        table.resize(300, 400);
        table.show();
    }
    // The middle of a row in viewport coordinates: row 2 gives y 2 * 50 + 25 = 125. This holds
    // only while the list is not scrolled.
    QPoint inRow(int row) const { return QPoint(20, row * 50 + 25); }
    // Declared before the table so that it is destroyed after it; setModel() leaves the model's
    // ownership with this struct.
    QStandardItemModel model;
    HoverRowTableView table;
};

using Rows = QList<int>;

// One entry per emission, in the order they came, so a test can tell one signal carrying two rows
// from two signals carrying one each.
QList<Rows> reloads(const QSignalSpy &spy)
{
    QList<Rows> all;
    for (const QList<QVariant> &call : spy)
        all.append(call.at(0).value<Rows>());
    return all;
}

} // namespace

// Drives the hover widgets in two ways: by calling the table's mouse methods directly, and by
// sending made-up Qt events to show that these end in the same behaviour. Neither needs a real
// pointer over the window.
class TestWidgetsHover : public QObject
{
    Q_OBJECT
private slots:
    void rowFillLeavesHalfTheSpacing();
    void rowColours_data();
    void rowColours();
    void rowWithoutSpacingStrokesTheWholeRow();
    void movesReloadOnlyTheRowsThatChanged();
    void leavingReloadsTheHoveredRow();
    void movesOutsideTheTableChangeNothing();
    void viewportEventsDriveTheHover();
    void hoverButtonImages();
    void hoverButtonOffImageShowsWhenItHasNone();
    void hoverBackgroundButtonColours();
    void blueButtonDarkensUnderTheMouse();
};

void TestWidgetsHover::rowFillLeavesHalfTheSpacing()
{
    HoverRowLook look;
    // Half the vertical spacing, 1, comes off at the top and at the bottom, so 50 high becomes 48.
    // The horizontal 3 has no effect: the fill keeps the full width.
    look.spacing = QSizeF(3, 2);
    const QRectF row(0, 0, 300, 50);
    QCOMPARE(look.fillRect(row), QRectF(0, 1, 300, 48)); // y 1 to y 49
    QCOMPARE(look.borderRect(row), look.fillRect(row));
}

// The order of precedence: a selected colour wins over the rest, then the mouse picks between
// hover and default colour, and a colour that is not set falls back to 245 grey under the mouse or
// white without it.
void TestWidgetsHover::rowColours_data()
{
    QTest::addColumn<bool>("mouseOver");
    QTest::addColumn<bool>("withHover");
    QTest::addColumn<bool>("withDefault");
    QTest::addColumn<bool>("withSelected");
    QTest::addColumn<QColor>("fill");
    const QColor hover(10, 20, 30), normal(40, 50, 60), selected(70, 80, 90);
    QTest::newRow("normal, no colours") << false << false << false << false << QColor(255, 255, 255);
    QTest::newRow("hovered, no colours") << true << false << false << false << QColor(245, 245, 245);
    // The hover colour is set too, to show that it stays unused while the mouse is elsewhere.
    QTest::newRow("normal with default") << false << true << true << false << normal;
    QTest::newRow("hovered with hover") << true << true << true << false << hover;
    QTest::newRow("selected ignores hover") << true << true << true << true << selected;
    QTest::newRow("selected ignores normal") << false << false << false << true << selected;
}

void TestWidgetsHover::rowColours()
{
    QFETCH(bool, mouseOver);
    QFETCH(bool, withHover);
    QFETCH(bool, withDefault);
    QFETCH(bool, withSelected);
    QFETCH(QColor, fill);
    HoverRowLook look;
    look.mouseOver = mouseOver;
    if (withHover)
        look.hoverColour = QColor(10, 20, 30);
    if (withDefault)
        look.defaultColour = QColor(40, 50, 60);
    if (withSelected)
        look.selectedColour = QColor(70, 80, 90);
    QCOMPARE(look.fillColour(), fill);
    // The stroke does not depend on the mouse or on the colours set.
    QCOMPARE(look.strokeColour(), QColor(190, 190, 190));
}

void TestWidgetsHover::rowWithoutSpacingStrokesTheWholeRow()
{
    HoverTableRowView row;
    row.resize(100, 40);
    QCOMPARE(row.look.borderRect(QRectF(row.rect())), QRectF(0, 0, 100, 40));
    // Painted: the corner pixel carries the border, the middle the fill.
    row.look.defaultColour = QColor(0, 0, 255);
    // grab() paints the row into an image without showing it on screen.
    const QImage image = row.grab().toImage();
    QCOMPARE(image.pixelColor(0, 0), QColor(190, 190, 190));
    QCOMPARE(image.pixelColor(50, 20), QColor(0, 0, 255));
    // Without the border the fill has to reach the corner pixel as well.
    row.look.isBordered = false;
    QCOMPARE(row.grab().toImage().pixelColor(0, 0), QColor(0, 0, 255));
}

void TestWidgetsHover::movesReloadOnlyTheRowsThatChanged()
{
    HoverList list(5);
    QSignalSpy spy(&list.table, &HoverRowTableView::rowsReloaded);
    list.table.mouseEntered();
    list.table.mouseMovedTo(list.inRow(2));
    // There was no row before this one, so the list holds the new row alone and no -1.
    QCOMPARE(reloads(spy), QList<Rows>({Rows{2}}));
    spy.clear();

    list.table.mouseMovedTo(list.inRow(3));
    // Both rows come in a single signal, the newly hovered one first and the one left behind
    // second.
    QCOMPARE(reloads(spy), QList<Rows>({Rows{3, 2}}));
    QCOMPARE(list.table.mouseOverRowNum(), 3);
    spy.clear();

    list.table.mouseMovedTo(list.inRow(3) + QPoint(40, 10)); // within row 3
    QCOMPARE(spy.count(), 0);

    list.table.mouseMovedTo(QPoint(20, 5 * 50 + 30)); // below the last row
    QCOMPARE(list.table.mouseOverRowNum(), -1);
    // No new row to reload, only the old one. The mouse point is still recorded although it lies
    // on no row.
    QCOMPARE(reloads(spy), QList<Rows>({Rows{3}}));
    QCOMPARE(list.table.lastMousePoint(), QPoint(20, 280));
}

void TestWidgetsHover::leavingReloadsTheHoveredRow()
{
    HoverList list(5);
    QSignalSpy spy(&list.table, &HoverRowTableView::rowsReloaded);
    list.table.mouseEntered();
    list.table.mouseMovedTo(list.inRow(1));
    spy.clear();
    list.table.mouseExited();
    QCOMPARE(reloads(spy), QList<Rows>({Rows{1}}));
    QCOMPARE(list.table.mouseOverRowNum(), -1);
    // The remembered row has to be reset as well; if it stayed 1, coming back over row 1 would
    // look like no change and the row would not be reloaded.
    QCOMPARE(list.table.lastMouseOverRowNum(), -1);
    QVERIFY(!list.table.mouseOverTable());
    spy.clear();
    // Back over the same row: it is reloaded again.
    list.table.mouseEntered();
    list.table.mouseMovedTo(list.inRow(1));
    QCOMPARE(reloads(spy), QList<Rows>({Rows{1}}));
    QVERIFY(list.table.isMouseOverRow(1));
}

void TestWidgetsHover::movesOutsideTheTableChangeNothing()
{
    HoverList list(3);
    QSignalSpy spy(&list.table, &HoverRowTableView::rowsReloaded);
    // A move counts only between mouseEntered() and mouseExited(), so a stray one lights no row.
    list.table.mouseMovedTo(list.inRow(1)); // never entered
    QCOMPARE(spy.count(), 0);
    QCOMPARE(list.table.mouseOverRowNum(), -1);
}

void TestWidgetsHover::viewportEventsDriveTheHover()
{
    HoverList list(4);
    QSignalSpy spy(&list.table, &HoverRowTableView::rowsReloaded);
    // Mouse events over a table's rows arrive at its viewport, not at the table itself, so that is
    // where they are sent. Entering alone reloads nothing: the first entry expected below comes
    // from the first move.
    sendEnter(list.table.viewport());
    sendMove(list.table.viewport(), list.inRow(0));
    sendMove(list.table.viewport(), list.inRow(1));
    sendLeave(list.table.viewport());
    QCOMPARE(reloads(spy), QList<Rows>({Rows{0}, Rows{1, 0}, Rows{1}}));
}

void TestWidgetsHover::hoverButtonImages()
{
    HoverButton button;
    button.resize(40, 40);
    button.setMouseOverImage(QStringLiteral("power-off"));
    button.setImageName(QStringLiteral("power-on"));
    button.setMouseOffImage(QStringLiteral("power-on")); // has an image: not shown anew
    sendEnter(&button);
    QCOMPARE(button.imageName(), QStringLiteral("power-off"));
    sendLeave(&button);
    QCOMPARE(button.imageName(), QStringLiteral("power-on"));
    // A move shows the hover image when the button shows another one.
    sendMove(&button, QPoint(5, 5));
    QCOMPARE(button.imageName(), QStringLiteral("power-off"));
}

void TestWidgetsHover::hoverButtonOffImageShowsWhenItHasNone()
{
    HoverButton button;
    // With no image shown yet, setting the off image displays it at once.
    button.setMouseOffImage(QStringLiteral("main-menu"));
    QCOMPARE(button.imageName(), QStringLiteral("main-menu"));
    // A missing hover image is taken literally and clears the button, unlike the background
    // button, which keeps its colour when no hover colour is set.
    sendEnter(&button); // no hover image: shows none
    QCOMPARE(button.imageName(), QString());
    sendMove(&button, QPoint(2, 2)); // still none: a move needs an image shown
    QCOMPARE(button.imageName(), QString());
    sendLeave(&button);
    QCOMPARE(button.imageName(), QStringLiteral("main-menu"));
}

void TestWidgetsHover::hoverBackgroundButtonColours()
{
    HoverBackgroundButton button;
    const QColor blue(106, 162, 210);
    button.setBackgroundColour(blue);
    sendEnter(&button); // no hover colour: unchanged
    QCOMPARE(button.backgroundColour(), blue);
    // The blue was set directly and not as the off colour, so leaving does not restore it.
    sendLeave(&button); // clear unless set
    QCOMPARE(button.backgroundColour(), QColor(Qt::transparent));

    button.setMouseOffColour(blue);
    button.setMouseOverColour(QColor(0, 0, 128));
    sendEnter(&button);
    QCOMPARE(button.backgroundColour(), QColor(0, 0, 128));
    // A move within the button leaves the hover colour standing.
    sendMove(&button, QPoint(1, 1));
    QCOMPARE(button.backgroundColour(), QColor(0, 0, 128));
    sendLeave(&button);
    QCOMPARE(button.backgroundColour(), blue);
}

void TestWidgetsHover::blueButtonDarkensUnderTheMouse()
{
    QWidget parent;
    // The button becomes a child of the parent, which deletes it at the end of the test. It
    // arrives with both colours set, so enter and leave work without further setup.
    HoverBackgroundButton *button = HoverBackgroundButton::blueButton(&parent);
    QCOMPARE(button->parentWidget(), &parent);
    QCOMPARE(button->backgroundColour(), AppColours::buttonBlue());
    sendEnter(button);
    QCOMPARE(button->backgroundColour(), AppColours::buttonDarkBlue());
    sendLeave(button);
    QCOMPARE(button->backgroundColour(), AppColours::buttonBlue());
}

// Supplies main() with the application object in place before the first widget is built.
QTEST_MAIN(TestWidgetsHover)
#include "test_widgets_hover.moc"

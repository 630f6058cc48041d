/*
 * Places a frameless popup beside an anchor, shapes it as a rounded body with an arrow and reports
 * its closing once. showRelativeTo() converts the anchor to global coordinates, has place() work
 * out a Placement and stores it in m_placement. layoutContent() and outline() read the side and
 * the arrow position from there, so it has to be set before either runs. place() itself depends on
 * nothing but its arguments. closeEvent() and the destructor share m_closedSent, so closed() is
 * sent by whichever comes first.
 */
#include "widgets/Popover.h"

#include "widgets/PopoverBackgroundView.h"

#include <QCloseEvent>
#include <QGuiApplication>
#include <QPainterPath>
#include <QScreen>

namespace {

// The static is built on first use, so an observer can be set whatever the order of static
// initialisation. It is empty until setObserver() fills it, and showRelativeTo() tests for that.
Popover::Observer &currentObserver()
{
    static Popover::Observer observer;
    return observer;
}

bool isVertical(Popover::Edge edge)
{
    return edge == Popover::Edge::Top || edge == Popover::Edge::Bottom;
}

Popover::Edge opposite(Popover::Edge edge)
{
    switch (edge) {
    case Popover::Edge::Top:
        return Popover::Edge::Bottom;
    case Popover::Edge::Bottom:
        return Popover::Edge::Top;
    case Popover::Edge::Left:
        return Popover::Edge::Right;
    case Popover::Edge::Right:
        return Popover::Edge::Left;
    }
    return edge;
}

// The arrow adds its length on the axis that points at the anchor: content of 200 x 100 becomes
// 200 x 110 above or below it, and 210 x 100 to its left or right.
QSize popoverSize(const QSize &content, Popover::Edge edge)
{
    return isVertical(edge) ? QSize(content.width(), content.height() + Popover::arrowLength)
                            : QSize(content.width() + Popover::arrowLength, content.height());
}

// The exact centre (QRect::center() rounds an even size down).
QPoint anchorCentre(const QRect &anchor)
{
    // An anchor at x 10 and 4 wide gives 12, where QRect::center() gives 11.
    return QPoint(anchor.x() + anchor.width() / 2, anchor.y() + anchor.height() / 2);
}

// The popover's origin on the anchor's side `edge`, before it is kept on screen.
QPoint originOn(const QRect &anchor, const QSize &size, Popover::Edge edge)
{
    const QPoint centre = anchorCentre(anchor);
    switch (edge) {
    case Popover::Edge::Top:
        return QPoint(centre.x() - size.width() / 2, anchor.top() - size.height());
    case Popover::Edge::Bottom:
        // QRect::bottom() and right() name the last pixel inside, so these two sides add 1 to
        // start just past the anchor.
        return QPoint(centre.x() - size.width() / 2, anchor.bottom() + 1);
    case Popover::Edge::Left:
        return QPoint(anchor.left() - size.width(), centre.y() - size.height() / 2);
    case Popover::Edge::Right:
        return QPoint(anchor.right() + 1, centre.y() - size.height() / 2);
    }
    return {};
}

// Checks only the axis pointing away from the anchor, since place() can slide the popover along
// the other one.
bool fitsAcross(const QRect &geometry, const QRect &available, Popover::Edge edge)
{
    return isVertical(edge) ? geometry.top() >= available.top() && geometry.bottom() <= available.bottom()
                            : geometry.left() >= available.left() && geometry.right() <= available.right();
}

// std::clamp() is undefined when high is below low, so low wins here. That happens to the arrow of
// a popover narrower than 32: at 20 wide the range is 16 to 4, and the result is 16.
int clampInto(int value, int low, int high)
{
    return high < low ? low : std::clamp(value, low, high);
}

// The room between the anchor and the available area's end on `edge`.
int roomOn(const QRect &anchor, const QRect &available, Popover::Edge edge)
{
    switch (edge) {
    case Popover::Edge::Top:
        return anchor.top() - available.top();
    case Popover::Edge::Bottom:
        return available.bottom() - anchor.bottom();
    case Popover::Edge::Left:
        return anchor.left() - available.left();
    case Popover::Edge::Right:
        return available.right() - anchor.right();
    }
    return 0;
}

} // namespace

Popover::Placement Popover::place(const QRect &anchor, const QSize &contentSize, const QRect &available, Edge preferred)
{
    // Across the edge: the preferred side, the other one when only that
    // one has room, and when neither has, the roomier one with the content
    // shortened to its room, so the popover never leaves the area.
    Edge edge = preferred;
    const auto fits = [&](Edge side) {
        return fitsAcross(QRect(originOn(anchor, popoverSize(contentSize, side), side), popoverSize(contentSize, side)),
                          available, side);
    };
    if (!fits(edge)) {
        const Edge other = opposite(edge);
        // The comparison is strict: when neither side fits and both have equal room, the preferred
        // side stays.
        if (fits(other) || roomOn(anchor, available, other) > roomOn(anchor, available, edge))
            edge = other;
    }
    QSize content = contentSize;
    // The arrow's length comes off the room first: an anchor top 94 below the area's top leaves 84
    // for the content. The max() keeps an anchor at or beyond the area's end from giving a
    // negative size.
    const int room = std::max(0, roomOn(anchor, available, edge) - arrowLength);
    // Along the edge the popover is never longer than the area.
    if (isVertical(edge)) {
        content.setHeight(std::min(content.height(), room));
        content.setWidth(std::min(content.width(), available.width()));
    } else {
        content.setWidth(std::min(content.width(), room));
        content.setHeight(std::min(content.height(), available.height()));
    }
    // The size is worked out again from the shortened content, because the origin above or left of
    // the anchor depends on it.
    const QSize size = popoverSize(content, edge);
    QRect geometry(originOn(anchor, size, edge), size);
    // Along the edge: kept inside the available area, the arrow following
    // the anchor's centre without leaving the straight part of the edge.
    const int inset = cornerRadius + arrowWidth / 2;
    int arrowOffset = 0;
    if (isVertical(edge)) {
        geometry.moveLeft(clampInto(geometry.left(), available.left(), available.right() + 1 - size.width()));
        // Measured after the move, so the arrow makes up for the shift. In an area from 0 to 999,
        // a popover 200 wide for an anchor centred at 950 moves from 850 to 800, and the offset
        // grows from 100 to 150.
        arrowOffset = clampInto(anchorCentre(anchor).x() - geometry.left(), inset, size.width() - inset);
    } else {
        geometry.moveTop(clampInto(geometry.top(), available.top(), available.bottom() + 1 - size.height()));
        arrowOffset = clampInto(anchorCentre(anchor).y() - geometry.top(), inset, size.height() - inset);
    }
    return Placement{geometry, edge, arrowOffset, content};
}

Popover::Popover(QWidget *content, QWidget *parent)
    : QWidget(parent, Qt::Popup | Qt::FramelessWindowHint)
    , m_content(content)
{
    // Closing deletes the popover, and the content with it as its child, so a popover must be
    // created with new and not used after it has closed.
    setAttribute(Qt::WA_DeleteOnClose);
    m_background = new PopoverBackgroundView(this);
    if (content)
        content->setParent(this);
}

Popover::~Popover()
{
    // Covers a popover destroyed without a close event, for example along with its parent.
    if (!m_closedSent) {
        m_closedSent = true;
        emit closed();
    }
}

void Popover::setObserver(Observer observer)
{
    currentObserver() = std::move(observer);
}

void Popover::showRelativeTo(const QRect &anchorRect, QWidget *anchorView, Edge preferredEdge)
{
    const QSize contentSize = m_content ? m_content->size() : QSize();
    QRect anchor = anchorRect;
    // Without an anchor view the rectangle counts as global already, and this huge area stands in
    // for a screen so that ordinary positions are never moved or shortened.
    QRect available(QPoint(-100000, -100000), QSize(200000, 200000));
    if (anchorView) {
        anchor.moveTopLeft(anchorView->mapToGlobal(anchorRect.topLeft()));
        if (QScreen *screen = anchorView->screen())
            available = screen->availableGeometry().adjusted(screenMargin, screenMargin, -screenMargin, -screenMargin);
    }
    m_placement = place(anchor, contentSize, available, preferredEdge);
    if (m_content && m_placement.contentSize != contentSize)
        m_content->resize(m_placement.contentSize);
    setGeometry(m_placement.geometry);
    m_background->setGeometry(rect());
    m_background->lower();
    layoutContent();
    // The mask follows this placement's size and arrow offset, so it is rebuilt at each showing.
    setMask(QRegion(outline().toPolygon()));
    show();
    // Comes last, when geometry, mask and content are final; nothing here touches the popover
    // after the observer returns.
    if (const Observer &observer = currentObserver())
        observer(this);
}

void Popover::layoutContent()
{
    if (!m_content)
        return;
    // Below or right of the anchor the arrow comes first and the content starts after it. On the
    // other two sides the arrow trails, and the content stays at the origin.
    QPoint origin(0, 0);
    if (m_placement.edge == Edge::Bottom)
        origin.setY(arrowLength);
    else if (m_placement.edge == Edge::Right)
        origin.setX(arrowLength);
    m_content->move(origin);
    m_content->show();
}

QPolygonF Popover::outline() const
{
    const QRectF all(QPointF(0, 0), QSizeF(m_placement.geometry.size()));
    QRectF body = all;
    QPointF tip, a, b;
    const qreal offset = m_placement.arrowOffset;
    const qreal half = arrowWidth / 2.0;
    switch (m_placement.edge) {
    case Edge::Top: // the arrow points down, at the anchor below
        // In each case a, tip and b run clockwise on the screen. For a 200 x 110 popover with
        // offset 100 the body ends at y 100, and the arrow goes from (110, 100) to (100, 110) to
        // (90, 100).
        body.setBottom(all.bottom() - arrowLength);
        tip = QPointF(offset, all.bottom());
        a = QPointF(offset + half, body.bottom());
        b = QPointF(offset - half, body.bottom());
        break;
    case Edge::Bottom:
        body.setTop(arrowLength);
        tip = QPointF(offset, 0);
        a = QPointF(offset - half, body.top());
        b = QPointF(offset + half, body.top());
        break;
    case Edge::Left:
        body.setRight(all.right() - arrowLength);
        tip = QPointF(all.right(), offset);
        a = QPointF(body.right(), offset - half);
        b = QPointF(body.right(), offset + half);
        break;
    case Edge::Right:
        body.setLeft(arrowLength);
        tip = QPointF(0, offset);
        a = QPointF(body.left(), offset + half);
        b = QPointF(body.left(), offset - half);
        break;
    }
    QPainterPath path;
    path.addRoundedRect(body, cornerRadius, cornerRadius);
    QPainterPath arrow;
    arrow.moveTo(a);
    arrow.lineTo(tip);
    arrow.lineTo(b);
    arrow.closeSubpath();
    // Uniting the shapes gives one contour, without an edge between body and arrow.
    return path.united(arrow).toFillPolygon();
}

void Popover::closeEvent(QCloseEvent *event)
{
    QWidget::closeEvent(event);
    if (!m_closedSent) {
        // Set before the signal, so a slot that closes the popover again does not cause a second
        // one.
        m_closedSent = true;
        emit closed();
    }
}

/*
 * Converts between frames with a bottom-left origin and Qt's top-left geometry, and places widgets
 * by such frames. The exact frame is recorded with Autoresizing, since a widget's geometry holds
 * only whole pixels.
 */
#include "widgets/Frames.h"

#include "widgets/Autoresizing.h"

#include <QWidget>

#include <cmath>

namespace Frames {

QRect toQt(const QRectF &frame, qreal parentHeight)
{
    // Edges are rounded, not the size, so frames that share an edge meet without a gap: x 10.4 and
    // width 20.2 give edges 10 and 31, a width of 21.
    const int left = int(std::lround(frame.x()));
    const int right = int(std::lround(frame.x() + frame.width()));
    const int top = int(std::lround(parentHeight - (frame.y() + frame.height())));
    const int bottom = int(std::lround(parentHeight - frame.y()));
    return QRect(left, top, right - left, bottom - top);
}

QRectF fromQt(const QRectF &geometry, qreal parentHeight)
{
    return QRectF(geometry.x(), parentHeight - geometry.y() - geometry.height(), geometry.width(), geometry.height());
}

void setFrame(QWidget *widget, const QRectF &frame)
{
    if (!widget)
        return;
    const QWidget *parent = widget->parentWidget();
    // Without a parent the frame's own upper edge serves as the parent height, which puts the
    // widget's top at 0.
    const QSizeF parentSize = parent ? QSizeF(parent->size()) : QSizeF(frame.right(), frame.bottom());
    widget->setGeometry(toQt(frame, parentSize.height()));
    Autoresizing::recordFrame(widget, frame, parentSize);
}

QRectF frame(const QWidget *widget)
{
    if (!widget)
        return {};
    QRectF recorded;
    if (Autoresizing::recordedFrame(widget, &recorded))
        return recorded;
    const QWidget *parent = widget->parentWidget();
    const qreal height = parent ? parent->height() : widget->geometry().bottom() + 1;
    return fromQt(QRectF(widget->geometry()), height);
}

QRectF convert(const QRectF &rect, const QWidget *from, const QWidget *to)
{
    if (!from || !to)
        return rect;
    const QRectF topLeft = fromQt(rect, from->height());
    // Only the top-left corner is mapped, through global coordinates, so neither widget has to
    // contain the other; the size is kept.
    const QPointF origin = to->mapFromGlobal(from->mapToGlobal(topLeft.topLeft()));
    return fromQt(QRectF(origin, topLeft.size()), to->height());
}

} // namespace Frames

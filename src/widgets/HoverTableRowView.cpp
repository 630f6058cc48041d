/*
 * Turns the state in HoverRowLook into a fill rectangle, a fill colour and an optional outline,
 * which paint() draws in that order; the widget hands it its own rectangle.
 */
#include "widgets/HoverTableRowView.h"

#include <QPainter>

namespace {
QColor white(int level)
{
    return QColor(level, level, level);
}
} // namespace

QRectF HoverRowLook::fillRect(const QRectF &row) const
{
    if (!spacing)
        return row;
    const qreal s = spacing->height();
    // A row 40 high at y = 80 with spacing 4 fills from 82, 36 high, so neighbouring fills lie 4
    // apart.
    return QRectF(row.x(), row.y() + s / 2, row.width(), row.height() - s);
}

QColor HoverRowLook::fillColour() const
{
    // Selection is tested first, so a selected row keeps its colour under the mouse.
    if (selectedColour)
        return *selectedColour;
    if (mouseOver)
        return hoverColour.value_or(white(245));
    return defaultColour.value_or(white(255));
}

QColor HoverRowLook::strokeColour() const
{
    return borderColour.value_or(white(190));
}

void HoverRowLook::paint(QPainter &painter, const QRectF &row) const
{
    const QRectF fill = fillRect(row);
    painter.fillRect(fill, fillColour());
    if (isBordered) {
        painter.save();
        painter.setPen(QPen(strokeColour(), 1));
        painter.setBrush(Qt::NoBrush);
        // The one-pixel line inside the rectangle's edge, so it stays crisp.
        painter.drawRect(borderRect(row).adjusted(0.5, 0.5, -0.5, -0.5));
        painter.restore();
    }
}

HoverTableRowView::HoverTableRowView(std::optional<QSizeF> spacing, QWidget *parent)
    : QWidget(parent)
{
    look.spacing = spacing;
}

void HoverTableRowView::paintEvent(QPaintEvent *)
{
    QPainter painter(this);
    look.paint(painter, QRectF(rect()));
}

/*
 * Fills its whole area with one colour, and schedules a repaint whenever the colour or radius
 * changes.
 */
#include "widgets/ColourView.h"

#include <QPainter>
#include <QPainterPath>

ColourView::ColourView(const QColor &colour, QWidget *parent)
    : QWidget(parent)
    , m_colour(colour)
{
}

void ColourView::setColour(const QColor &colour)
{
    m_colour = colour;
    update();
}

void ColourView::setCornerRadius(qreal radius)
{
    m_cornerRadius = radius;
    update();
}

void ColourView::paintEvent(QPaintEvent *)
{
    QPainter painter(this);
    // Square corners need no path or antialiasing; a negative radius is treated as 0 too.
    if (m_cornerRadius <= 0) {
        painter.fillRect(rect(), m_colour);
        return;
    }
    painter.setRenderHint(QPainter::Antialiasing);
    QPainterPath path;
    path.addRoundedRect(QRectF(rect()), m_cornerRadius, m_cornerRadius);
    painter.fillPath(path, m_colour);
}

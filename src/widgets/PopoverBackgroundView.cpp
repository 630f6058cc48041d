/*
 * Fills the view's whole rectangle with opaque white on every paint.
 */
#include "widgets/PopoverBackgroundView.h"

#include <QPainter>

void PopoverBackgroundView::paintEvent(QPaintEvent *)
{
    QPainter painter(this);
    painter.fillRect(rect(), Qt::white);
}

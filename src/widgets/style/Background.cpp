/*
 * Sets the palette's Window colour and turns on auto-fill, which makes Qt paint it before the
 * widget's own painting.
 */
#include "widgets/style/Background.h"

#include <QPalette>
#include <QWidget>

namespace Background {

void fill(QWidget *widget, const QColor &colour)
{
    if (!widget)
        return;
    QPalette palette = widget->palette();
    palette.setColor(QPalette::Window, colour);
    widget->setPalette(palette);
    widget->setAutoFillBackground(true);
}

} // namespace Background

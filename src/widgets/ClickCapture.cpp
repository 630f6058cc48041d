/*
 * Accepts the mouse and wheel events it receives, which stops Qt from passing them to the parent
 * widget.
 */
#include "widgets/ClickCapture.h"

#include <QMouseEvent>
#include <QPainter>

ClickCapture::ClickCapture(QWidget *parent)
    : QWidget(parent)
{
    setMouseTracking(true);
}

void ClickCapture::setBackgroundColour(const QColor &colour)
{
    m_background = colour;
    update();
}

void ClickCapture::paintEvent(QPaintEvent *)
{
    if (m_background.alpha() == 0)
        return;
    QPainter painter(this);
    painter.fillRect(rect(), m_background);
}

void ClickCapture::mousePressEvent(QMouseEvent *event)
{
    event->accept();
}

// Neither the button nor the position is checked. A double click calls the handler twice, because
// Qt sends a release after each of its two presses.
void ClickCapture::mouseReleaseEvent(QMouseEvent *event)
{
    event->accept();
    if (clickHandler)
        clickHandler();
}

void ClickCapture::mouseDoubleClickEvent(QMouseEvent *event)
{
    event->accept();
}

void ClickCapture::mouseMoveEvent(QMouseEvent *event)
{
    event->accept();
}

void ClickCapture::wheelEvent(QWheelEvent *event)
{
    event->accept();
}

/*
 * Keeps a frame-drawing child over its parent by watching the parent's events: a resize is copied
 * to the overlay at once, a newly added child triggers a delayed raise. The constructor needs a
 * non-null target, which becomes the parent and so deletes the overlay with itself.
 */
#include "widgets/style/SubBorderOverlay.h"

#include "widgets/style/ViewDebug.h"

#include <QEvent>
#include <QPainter>
#include <QPen>
#include <QPointer>
#include <QTimer>

SubBorderOverlay::SubBorderOverlay(QWidget *target)
    : QWidget(target)
{
    setObjectName(ViewDebug::subBorderName());
    setAttribute(Qt::WA_TransparentForMouseEvents);
    setAttribute(Qt::WA_NoSystemBackground);
    setFocusPolicy(Qt::NoFocus);
    setGeometry(target->rect());
    target->installEventFilter(this);
    show();
}

bool SubBorderOverlay::eventFilter(QObject *watched, QEvent *event)
{
    if (watched == parent()) {
        if (event->type() == QEvent::Resize)
            setGeometry(parentWidget()->rect());
        else if (event->type() == QEvent::ChildAdded)
            raiseLater();
    }
    return QWidget::eventFilter(watched, event);
}

void SubBorderOverlay::paintEvent(QPaintEvent *)
{
    QPainter painter(this);
    painter.setPen(QPen(Qt::black, 0.5));
    painter.setBrush(Qt::NoBrush);
    // The pen straddles its path, so moving the rectangle in by half of 0.5 keeps the whole stroke
    // inside the widget.
    painter.drawRect(QRectF(rect()).adjusted(0.25, 0.25, -0.25, -0.25));
}

// A child added after the border would cover it; the border goes back on
// top once the new child is in place.
void SubBorderOverlay::raiseLater()
{
    QTimer::singleShot(0, this, [this] { raise(); });
}

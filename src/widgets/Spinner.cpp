/*
 * Paints a ring of fading spokes and turns it by a chain of single steps booked with
 * MainQueue::after(). startAnimation() opens a chain under a new run number; each step advances
 * the phase, asks for a repaint and books the next, until its number no longer equals m_run.
 */
#include "widgets/Spinner.h"

#include "platform/MainQueue.h"

#include <QPainter>
#include <QtMath>

Spinner::Spinner(QWidget *parent)
    : QWidget(parent)
{
    setAttribute(Qt::WA_TransparentForMouseEvents);
    setVisible(false);
}

void Spinner::startAnimation()
{
    if (m_animating)
        return;
    m_animating = true;
    setVisible(true);
    scheduleStep(++m_run);
}

void Spinner::stopAnimation()
{
    if (!m_animating)
        return;
    m_animating = false;
    // The step still booked carries the old number and so does nothing, even if the spinner is
    // started again before it comes. Otherwise two chains would run and the spinner would turn
    // twice as fast.
    ++m_run;
    setVisible(m_displayedWhenStopped);
}

void Spinner::setDisplayedWhenStopped(bool displayed)
{
    m_displayedWhenStopped = displayed;
    if (!m_animating)
        setVisible(displayed);
}

void Spinner::setColour(const QColor &colour)
{
    m_colour = colour;
    update();
}

void Spinner::scheduleStep(quint64 run)
{
    MainQueue::after(
        stepIntervalMs,
        [this, run] {
            if (run != m_run)
                return;
            m_phase = (m_phase + 1) % spokes;
            update();
            scheduleStep(run);
        },
        this);
}

void Spinner::paintEvent(QPaintEvent *)
{
    QPainter painter(this);
    paintSpokes(painter, QRectF(rect()), m_phase, m_colour);
}

void Spinner::paintSpokes(QPainter &painter, const QRectF &box, int phase, const QColor &colour)
{
    painter.save();
    painter.setRenderHint(QPainter::Antialiasing);
    const qreal side = std::min(box.width(), box.height());
    const qreal outer = side / 2;
    const qreal inner = outer * 0.45;
    const qreal thickness = std::max<qreal>(1.5, side / 12);
    painter.translate(box.center());
    for (int i = 0; i < spokes; ++i) {
        // The brightest spoke is phase; the ones behind it fade.
        const int age = (phase - i + spokes) % spokes;
        // With phase 2, spoke 11 has age 3, and spoke 3 has age 11, the faintest at alpha 0.25.
        QColor spoke = colour;
        spoke.setAlphaF(1.0 - 0.75 * age / (spokes - 1));
        painter.save();
        painter.rotate(360.0 * i / spokes);
        painter.setPen(QPen(spoke, thickness, Qt::SolidLine, Qt::RoundCap));
        // The round cap adds half the thickness, so the line ends that much earlier to stay within
        // the box.
        painter.drawLine(QPointF(0, -inner), QPointF(0, -(outer - thickness / 2)));
        painter.restore();
    }
    painter.restore();
}

/*
 * Runs each widget's motion in one reusable child object, whose steps go through
 * Frames::setFrame(). A separate queued block ends the motion, and a run number tells it whether
 * it still belongs to the latest animation.
 */
#include "widgets/FrameAnimator.h"

#include "platform/MainQueue.h"
#include "widgets/Frames.h"

#include <QPointer>
#include <QVariantAnimation>
#include <QWidget>

namespace {

// The running animation of one widget, a child of it.
class FrameMotion final : public QVariantAnimation
{
public:
    explicit FrameMotion(QWidget *widget)
        : QVariantAnimation(widget)
    {
        setObjectName(name());
    }
    static QString name() { return QStringLiteral("zan_frame_motion"); }
    quint64 run = 0;
    // Tracks the queued end, not the drawing: the QVariantAnimation may finish a little before
    // that block runs.
    bool running = false;
};

FrameMotion *motionOf(const QWidget *widget, bool create)
{
    auto *motion = widget->findChild<FrameMotion *>(FrameMotion::name(), Qt::FindDirectChildrenOnly);
    if (!motion && create) {
        auto *owner = const_cast<QWidget *>(widget);
        motion = new FrameMotion(owner);
        QObject::connect(motion, &QVariantAnimation::valueChanged, owner,
                         [owner](const QVariant &value) { Frames::setFrame(owner, value.toRectF()); });
    }
    return motion;
}

} // namespace

namespace FrameAnimator {

QEasingCurve easeIn()
{
    QEasingCurve curve(QEasingCurve::BezierSpline);
    curve.addCubicBezierSegment(QPointF(0.42, 0), QPointF(1, 1), QPointF(1, 1));
    return curve;
}

QEasingCurve easeDefault()
{
    QEasingCurve curve(QEasingCurve::BezierSpline);
    curve.addCubicBezierSegment(QPointF(0.25, 0.1), QPointF(0.25, 1), QPointF(1, 1));
    return curve;
}

void animate(QWidget *widget, const QRectF &to, int durationMs, const QEasingCurve &curve,
             std::function<void()> completion)
{
    if (!widget)
        return;
    FrameMotion *motion = motionOf(widget, true);
    motion->stop();
    const quint64 run = ++motion->run;
    motion->running = true;
    // Read after stop(), so a replacing animation starts from where the previous one left the
    // widget.
    motion->setStartValue(Frames::frame(widget));
    motion->setEndValue(to);
    // The drawing gets at least 1 ms, while the queued end keeps the duration as passed.
    motion->setDuration(std::max(1, durationMs));
    motion->setEasingCurve(curve);
    motion->start();
    QPointer<QWidget> guard(widget);
    MainQueue::after(
        durationMs,
        [guard, motion, run, to, completion = std::move(completion)] {
            // The guard must be tested first, since the motion is the widget's child and dies with
            // it. A different run number means a newer animation has taken over.
            if (!guard || motion->run != run)
                return;
            // Stopping first keeps a later step from moving the widget off its final frame. The
            // flag is cleared before the completion, which may therefore start another animation.
            motion->stop();
            motion->running = false;
            Frames::setFrame(guard, to);
            if (completion)
                completion();
        },
        widget);
}

bool isAnimating(const QWidget *widget)
{
    const FrameMotion *motion = widget ? motionOf(widget, false) : nullptr;
    return motion && motion->running;
}

} // namespace FrameAnimator

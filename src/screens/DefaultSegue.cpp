/*
 * Fades one screen over another and tells when the switch is done. perform() presents the
 * destination first and then fades it in; dismiss() fades first and removes the screen only when
 * the fade ends. Each animation has a drawn part, an opacity effect on the widget, and a timed
 * MainQueue block that settles the frames and emits frontChanged(). The blocks hold QPointers,
 * since a screen may be destroyed while a fade runs.
 */
#include "screens/DefaultSegue.h"

#include "platform/MainQueue.h"
#include "widgets/Autoresizing.h"
#include "widgets/Frames.h"

#include <QGraphicsOpacityEffect>
#include <QVariantAnimation>

namespace {

// Fades the widget's opacity from one value to another over the duration;
// the fade is only drawn, its end is the caller's MainQueue block.
void fade(QWidget *widget, qreal from, qreal to, int durationMs)
{
    // The widget owns the effect and the effect owns the animation, so clearing or replacing the
    // effect also ends a running fade.
    auto *effect = new QGraphicsOpacityEffect(widget);
    effect->setOpacity(from);
    widget->setGraphicsEffect(effect);
    auto *animation = new QVariantAnimation(effect);
    animation->setStartValue(from);
    animation->setEndValue(to);
    animation->setDuration(durationMs);
    QObject::connect(animation, &QVariantAnimation::valueChanged, effect,
                     [effect](const QVariant &value) { effect->setOpacity(value.toReal()); });
    animation->start(QAbstractAnimation::DeleteWhenStopped);
}

void endFade(QWidget *widget)
{
    if (widget)
        widget->setGraphicsEffect(nullptr);
}

// The test is only for a parent widget; null counts as not in a window.
bool isInWindow(const QWidget *widget)
{
    return widget && widget->parentWidget();
}

} // namespace

DefaultSegueAnimator::DefaultSegueAnimator(QObject *parent)
    : QObject(parent)
{
}

void DefaultSegueAnimator::animatePresentation(ViewController *presented, ViewController *presenting)
{
    if (!presented || !presenting)
        return;
    Frames::setFrame(presented, Frames::frame(presenting));
    Autoresizing::setMask(presented, Autoresizing::mask(presenting));
    presenting->show();
    presented->show();
    presented->raise();
    fade(presented, 0.0, 1.0, presentationDurationMs);
    fade(presenting, 1.0, 0.0, presentationDurationMs);

    QPointer<ViewController> in(presented);
    QPointer<ViewController> out(presenting);
    QPointer<DefaultSegueAnimator> self(this);
    MainQueue::after(
        presentationDurationMs,
        [self, in, out] {
            // The effects are cleared first, so that neither screen keeps one even when the other
            // is gone and the rest is skipped.
            endFade(in);
            endFade(out);
            if (!in || !isInWindow(out))
                return;
            Frames::setFrame(in, Frames::frame(out));
            out->hide();
            if (self)
                emit self->frontChanged(in);
        },
        this);
}

void DefaultSegueAnimator::animateDismissal(ViewController *dismissed, ViewController *presenting,
                                            std::function<void()> completion)
{
    if (!dismissed || !presenting)
        return;
    presenting->show();
    // A presentation cut short may have left this screen partly faded out; without this line it
    // would come back see-through.
    presenting->setGraphicsEffect(nullptr);
    dismissed->raise();
    fade(dismissed, 1.0, 0.0, dismissalDurationMs);

    QPointer<ViewController> out(dismissed);
    QPointer<ViewController> back(presenting);
    QPointer<DefaultSegueAnimator> self(this);
    MainQueue::after(
        dismissalDurationMs,
        [self, out, back, completion = std::move(completion)] {
            if (out && back && isInWindow(out)) {
                Frames::setFrame(back, Frames::frame(out));
                if (self)
                    emit self->frontChanged(back);
            }
            // Runs even if a screen has gone meanwhile, so that the caller's cleanup still
            // happens.
            if (completion)
                completion();
        },
        this);
}

DefaultSegueAnimator *DefaultSegue::perform(const StoryboardSegue &segue)
{
    // present() is tried only when both screens exist, and nothing is animated if it refuses. As
    // frontChanged() comes at the end of the fade, the caller has time to connect to the returned
    // animator.
    if (!segue.source || !segue.destination || !segue.source->present(segue.destination))
        return nullptr;
    auto *animator = new DefaultSegueAnimator(segue.destination);
    animator->animatePresentation(segue.destination, segue.source);
    return animator;
}

DefaultSegueAnimator *DefaultSegue::dismiss(ViewController *screen)
{
    ViewController *presenting = screen ? screen->presentingController() : nullptr;
    if (!presenting)
        return nullptr;
    // The animator belongs to the screen below, which outlives the fade.
    auto *animator = new DefaultSegueAnimator(presenting);
    QPointer<ViewController> leaving(screen);
    QPointer<DefaultSegueAnimator> guard(animator);
    animator->animateDismissal(screen, presenting, [leaving, guard] {
        if (leaving)
            leaving->dismiss();
        // The presenting screen lives on, so without this each dismissal would leave one more
        // animator behind on it.
        if (guard)
            guard->deleteLater();
    });
    return animator;
}

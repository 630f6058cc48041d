#pragma once
// A segue that presents its destination over its source with a fade
// (DefaultSegueAnimator), and the animator itself: a new one for each
// performance.
//
// Presentation: the presented screen takes the presenting screen's frame
// and resize rule and fades in over 5.2 s while the presenting one fades
// out; at the end the presented screen takes that frame again and is the
// one in front. Dismissal: the presenting screen shows again behind, the
// dismissed one fades out over 0.2 s; at the end the presenting screen
// takes the dismissed one's frame and is the one in front.
//
// Both ends are MainQueue blocks, so a test ends the fades by moving the
// manual clock. The one now in front is announced with frontChanged(), for
// the window's root controller to record as its content.

#include "screens/ViewController.h"

#include <QObject>
#include <QPointer>

#include <functional>

class DefaultSegueAnimator : public QObject
{
    Q_OBJECT
public:
    static constexpr int presentationDurationMs = 5200;
    static constexpr int dismissalDurationMs = 200;

    explicit DefaultSegueAnimator(QObject *parent = nullptr);

    void animatePresentation(ViewController *presented, ViewController *presenting);
    // `completion` runs at the end of the fade (the owner then removes the
    // dismissed screen).
    void animateDismissal(ViewController *dismissed, ViewController *presenting, std::function<void()> completion = {});

signals:
    void frontChanged(ViewController *front);
};

namespace DefaultSegue {

// The source presents the destination, faded in by a new animator, which
// is returned (it lives as long as the destination); nullptr when the
// source could not present it.
DefaultSegueAnimator *perform(const StoryboardSegue &segue);

// Fades the screen out and then dismisses it; nullptr when it has no
// presenting screen.
DefaultSegueAnimator *dismiss(ViewController *screen);

} // namespace DefaultSegue

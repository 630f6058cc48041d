#pragma once
// Moves a widget from its frame to another (bottom-left frames, see
// Frames.h) over a duration. The motion is drawn by a QVariantAnimation; the
// END is a MainQueue block due after the duration, which puts the widget at
// its final frame and then runs the completion. So a test that installs the
// manual clock ends an animation by moving the clock.
//
// A new animation of the same widget replaces the one running: that one
// stops where it stands and its completion never runs.

#include <QEasingCurve>
#include <QRectF>

#include <functional>

class QWidget;

namespace FrameAnimator {

// The ease-in curve of slides (slow start, full speed at the end) and the
// default ease-in-ease-out curve.
QEasingCurve easeIn();
QEasingCurve easeDefault();

void animate(QWidget *widget, const QRectF &to, int durationMs, const QEasingCurve &curve,
             std::function<void()> completion = {});

// True while an animation of the widget has not ended.
bool isAnimating(const QWidget *widget);

} // namespace FrameAnimator

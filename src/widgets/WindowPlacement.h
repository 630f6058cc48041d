#pragma once
// A window's first size and place on its screen: the size it asks for
// wherever that fits the screen's available area (QScreen::availableGeometry,
// without panels and docks), less where it does not, never below its
// minimum; centred, its frame kept inside the area and, when the window is
// larger than the area all the same, its title bar on screen.

#include <QMargins>
#include <QRect>
#include <QSize>

class QWidget;

namespace WindowPlacement {

// The decorations reckoned with before the window manager has framed the
// window (a title bar and thin borders, in logical pixels).
QMargins assumedFrame();

// The window's own (client) geometry for a window of `wanted` size and
// `minimum` size with `frame` around it, in `available`.
QRect firstGeometry(const QSize &wanted, const QSize &minimum, const QRect &available, const QMargins &frame);

// Sizes and places a window that has not been shown yet on its screen.
void placeOnScreen(QWidget *window, const QSize &wanted);

} // namespace WindowPlacement

#pragma once
// A window's first size and place on its screen: the size it asks for
// wherever that fits the screen's available area (QScreen::availableGeometry,
// without panels and docks), less where it does not; its minimum size gives
// way to that area too, frame included. Centred, its frame kept inside the
// area and, when the window is larger than the area all the same, its title
// bar on screen.
//
// The window is only sized before it is shown, and moved once the window
// manager has mapped and framed it: under scaling, a position given before
// the first map makes some window managers (fluxbox) read the size hints as
// a window 32767 points square.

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

// `minimum`, made no larger than what `available` leaves inside `frame`.
QSize fittedMinimum(const QSize &minimum, const QRect &available, const QMargins &frame);

// Sizes a window that has not been shown yet for its screen, with its
// minimum size fitted to the screen; its first showing, once mapped and
// framed, places it (and fits both sizes again to the frame it then has).
void placeOnScreen(QWidget *window, const QSize &wanted, const QSize &minimum);

} // namespace WindowPlacement

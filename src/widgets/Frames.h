#pragma once
// Geometry in the screens' own terms: a frame is (x, y, width, height) in the
// parent's coordinates with the origin at the parent's BOTTOM-left corner and
// y growing upwards. These helpers turn such frames into Qt geometry (origin
// top-left) against the parent's height, so the numbers of a screen's layout
// are written as they are.
//
// setFrame() also remembers the frame and the parent's size for the
// autoresizing rule (Autoresizing.h): a widget placed here keeps its distance
// to the parent's bottom-left corner when the parent is resized, unless its
// mask says otherwise.

#include <QRect>
#include <QRectF>

class QWidget;

namespace Frames {

// Qt geometry of a bottom-left frame in a parent `parentHeight` high. Edges
// are rounded to whole pixels (the width is the rounded right edge less the
// rounded left edge).
QRect toQt(const QRectF &frame, qreal parentHeight);
// The bottom-left frame of Qt geometry in a parent `parentHeight` high.
QRectF fromQt(const QRectF &geometry, qreal parentHeight);

// Places `widget` at `frame` in its parent (a widget without a parent: in a
// space as high as the frame's top edge, so that its size is the frame's).
void setFrame(QWidget *widget, const QRectF &frame);
// The widget's bottom-left frame: the one last set when the widget still
// stands there, else the one read from its geometry.
QRectF frame(const QWidget *widget);

// The bottom-left frame of `rect` of `from`, in the coordinates of `to`
// (both in one window).
QRectF convert(const QRectF &rect, const QWidget *from, const QWidget *to);

} // namespace Frames

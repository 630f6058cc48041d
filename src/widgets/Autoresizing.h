#pragma once
// The autoresizing rule: how a widget placed with Frames::setFrame() follows
// its parent's size. The mask names the parts of the frame that may change;
// everything else keeps its length. Margins are named in bottom-left terms:
// a flexible bottom margin keeps the widget at the parent's top edge.
//
// When the parent's width (or height) changes by d, d is shared among the
// flexible parts of that axis in proportion to their lengths before the
// change (evenly when they are all 0); with no flexible part the widget keeps
// its place relative to the left (bottom) edge.
//
// The rule is applied on every resize event of the parent, from the size at
// which the widget was last laid out, so a parent resized while hidden
// lays its children out right when it is shown.

#include <QFlags>
#include <QRectF>
#include <QSizeF>

class QWidget;

namespace Autoresizing {

enum Flag {
    None = 0,
    FlexibleLeftMargin = 1,
    FlexibleWidth = 2,
    FlexibleRightMargin = 4,
    FlexibleBottomMargin = 8,
    FlexibleHeight = 16,
    FlexibleTopMargin = 32,
};
Q_DECLARE_FLAGS(Mask, Flag)

// The frame (bottom-left) after the parent went from `oldParent` to
// `newParent`.
QRectF resized(const QRectF &frame, const QSizeF &oldParent, const QSizeF &newParent, Mask mask);

void setMask(QWidget *widget, Mask mask);
Mask mask(const QWidget *widget);

// Used by Frames::setFrame(): the widget now stands at `frame` in a parent
// of `parentSize`.
void recordFrame(QWidget *widget, const QRectF &frame, const QSizeF &parentSize);
// The frame recorded last, when the widget still stands there.
bool recordedFrame(const QWidget *widget, QRectF *frame);

} // namespace Autoresizing

Q_DECLARE_OPERATORS_FOR_FLAGS(Autoresizing::Mask)

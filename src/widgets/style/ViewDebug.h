#pragma once
// Aids for laying out screens: a text of a widget's frame and thin borders
// around every widget inside another.

#include <QString>

class QWidget;

namespace ViewDebug {

// "x: 10.0, y: 20.0 | w: 30.0, h: 40.0": the widget's geometry in its
// parent's coordinates (top-left origin). "" for no widget.
QString frameString(const QWidget *widget);

// A number in plain decimal form with at least one decimal: 0.0, 12.5, -3.0.
QString decimalText(double value);

// Gives every descendant of `widget` (not the widget itself), to any depth,
// a black border 0.5 px wide drawn over its content. The border is a child
// named subBorderName() that lets mouse events through and follows the
// widget's size. A widget that has one already gets no second one.
void showSubBorders(QWidget *widget);
QString subBorderName();

} // namespace ViewDebug

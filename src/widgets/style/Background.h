#pragma once
// A widget's own background: filled in one colour behind its children.

class QColor;
class QWidget;

namespace Background {

void fill(QWidget *widget, const QColor &colour);

} // namespace Background

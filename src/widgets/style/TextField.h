#pragma once
// Ready-made text widgets.

#include <QString>

class QColor;
class QLabel;
class QWidget;

namespace TextField {

// A label showing `text` as plain text (markup shows literally): not
// editable, not selectable, borderless, on a transparent background, sized
// to fit the text. Owned by `parent`, or by the caller when there is none.
QLabel *label(const QString &text, QWidget *parent = nullptr);

// Draws the widget's text in `colour` (its palette's WindowText and Text),
// wherever the widget stands.
void setTextColour(QWidget *widget, const QColor &colour);

} // namespace TextField

#pragma once
// Ready-made text widgets.

#include <QString>

class QColor;
class QFont;
class QLabel;
class QWidget;

namespace TextField {

// Makes `label` show plain text (markup shows literally) in `font` and
// `colour`: not editable, not selectable, borderless, on a transparent
// background.
void style(QLabel *label, const QFont &font, const QColor &colour);

// A label showing `text` as plain text (markup shows literally): not
// editable, not selectable, borderless, on a transparent background, sized
// to fit the text. Owned by `parent`, or by the caller when there is none.
QLabel *label(const QString &text, QWidget *parent = nullptr);
// The same in `font` and `colour`.
QLabel *label(const QString &text, const QFont &font, const QColor &colour, QWidget *parent = nullptr);
// The same, its lines wrapped at words and centred across it from its top.
QLabel *centredLabel(const QString &text, const QFont &font, const QColor &colour, QWidget *parent = nullptr);

// Shows `text` on the label's one line, cut with "…" where it is wider than
// the label; the whole text is then its (plain) tool tip, and always its
// accessible name.
void setFittedText(QLabel *label, const QString &text);

// `sentence`, a blank and `name`, with the name cut with "…" (between
// characters as the user sees them) as far as needed for the whole to take
// at most `maxHeight` (TextMeasure::textHeight) when wrapped at `width` in
// `font`. Where not even "…" fits, the sentence and "…".
QString fitNameInSentence(const QString &sentence, const QString &name, const QFont &font, qreal width,
                          qreal maxHeight);

// Draws the widget's text in `colour` (its palette's WindowText and Text),
// wherever the widget stands.
void setTextColour(QWidget *widget, const QColor &colour);

} // namespace TextField

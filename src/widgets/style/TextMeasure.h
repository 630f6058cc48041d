#pragma once
// Measuring a text laid out in a font: at a fixed width (its height), at a
// fixed height (its width), or unbounded (its rectangle, on one line per
// paragraph). Lines have no padding; paragraphs end at line feeds.

#include <QFont>
#include <QRectF>
#include <QSizeF>
#include <QString>

namespace TextMeasure {

// The height the text needs at `fixedWidth`, wrapping at words: the used
// height plus 4, rounded up to a whole pixel.
qreal textHeight(const QString &text, const QFont &font, qreal fixedWidth);

// The width the text needs in `fixedHeight`, without wrapping: the widest
// line that fits in that height, rounded up to a whole pixel; the first line
// counts in any height above 0, even one lower than the line. "" gives 0.
qreal textWidth(const QString &text, const QFont &font, qreal fixedHeight);

// The rectangle the text uses with no bounds (it never wraps), not rounded.
QRectF textRect(const QString &text, const QFont &font);

// The rectangle used by the lines that fit in a container of `size`; lines
// wrap at words (or anywhere, for a word longer than the width) unless
// `wrap` is false.
QRectF usedRect(const QString &text, const QFont &font, QSizeF size, bool wrap);

// The rounding rules of textHeight() and textWidth(), from a used size.
qreal heightForUsedHeight(qreal usedHeight);
qreal widthForUsedWidth(qreal usedWidth);

} // namespace TextMeasure

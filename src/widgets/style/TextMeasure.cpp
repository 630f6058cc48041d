#include "widgets/style/TextMeasure.h"

#include <QStringList>
#include <QTextLayout>

#include <algorithm>
#include <cmath>

namespace {

// The largest container edge: "unbounded", yet small enough for the text
// engine's fixed-point arithmetic.
constexpr qreal kUnbounded = 1.0e6;

// Infinity comes down to kUnbounded, while NaN and negative edges become an empty container.
qreal boundedEdge(qreal edge)
{
    if (std::isnan(edge) || edge < 0)
        return 0;
    return std::min(edge, kUnbounded);
}

// Line feeds end paragraphs, whatever the platform wrote: CR LF, CR, LF or
// the Unicode paragraph separator.
QStringList paragraphsOf(const QString &text)
{
    QString unified = text;
    // Pairs go first; otherwise CR LF would turn into two line feeds and add an empty paragraph.
    unified.replace(QLatin1String("\r\n"), QLatin1String("\n"));
    unified.replace(QLatin1Char('\r'), QLatin1Char('\n'));
    unified.replace(QChar::ParagraphSeparator, QLatin1Char('\n'));
    return unified.split(QLatin1Char('\n'));
}

struct Extent
{
    qreal width = 0;
    qreal height = 0;
    bool full = false; // a line did not fit in the container's height
};

// Lays out one paragraph below what `extent` already holds.
void layOutParagraph(const QString &paragraph, const QFont &font, QSizeF size, bool wrap, Extent &extent)
{
    QTextLayout layout(paragraph, font);
    QTextOption option;
    option.setWrapMode(wrap ? QTextOption::WrapAtWordBoundaryOrAnywhere : QTextOption::NoWrap);
    layout.setTextOption(option);
    layout.setCacheEnabled(false);
    layout.beginLayout();
    for (QTextLine line = layout.createLine(); line.isValid(); line = layout.createLine()) {
        line.setLeadingIncluded(true);
        line.setLineWidth(size.width());
        // The first line always counts in a box of any height: a one-line
        // box a little lower than the font's line (a tall CJK font) still
        // shows its text, and needs its width.
        const bool firstLine = extent.height == 0 && size.height() > 0;
        if (!firstLine && extent.height + line.height() > size.height()) {
            extent.full = true;
            break;
        }
        line.setPosition(QPointF(0, extent.height));
        extent.width = std::max(extent.width, line.naturalTextWidth());
        extent.height += line.height();
    }
    layout.endLayout();
}

} // namespace

namespace TextMeasure {

QRectF usedRect(const QString &text, const QFont &font, QSizeF size, bool wrap)
{
    const QSizeF bounded(boundedEdge(size.width()), boundedEdge(size.height()));
    Extent extent;
    const QStringList paragraphs = paragraphsOf(text);
    for (const QString &paragraph : paragraphs) {
        layOutParagraph(paragraph, font, bounded, wrap, extent);
        if (extent.full)
            break;
    }
    return QRectF(0, 0, extent.width, extent.height);
}

qreal textHeight(const QString &text, const QFont &font, qreal fixedWidth)
{
    return heightForUsedHeight(usedRect(text, font, QSizeF(fixedWidth, kUnbounded), true).height());
}

qreal textWidth(const QString &text, const QFont &font, qreal fixedHeight)
{
    return widthForUsedWidth(usedRect(text, font, QSizeF(kUnbounded, fixedHeight), false).width());
}

QRectF textRect(const QString &text, const QFont &font)
{
    return usedRect(text, font, QSizeF(kUnbounded, kUnbounded), false);
}

qreal heightForUsedHeight(qreal usedHeight)
{
    // A used height of 36.2 gives ceil(40.2), which is 41.
    return std::ceil(usedHeight + 4);
}

qreal widthForUsedWidth(qreal usedWidth)
{
    return std::ceil(usedWidth);
}

} // namespace TextMeasure

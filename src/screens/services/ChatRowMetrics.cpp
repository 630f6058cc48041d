/*
 * Measures chat texts and places the parts of a chat row, all with plain arithmetic and no stored
 * state. Text goes through textSize, whose result feeds both bubbleRowHeight, for the row's
 * height, and bubbleGeometry, for the rectangles inside it. Those two add up the same gaps
 * separately, so a change to a gap in one must be made in the other or the rows are cut or gape.
 */
#include "screens/services/ChatRowMetrics.h"

#include "widgets/PeerText.h"
#include "widgets/style/AppFonts.h"

#include <QTextLayout>

#include <algorithm>
#include <cmath>

namespace ChatRowMetrics {

QFont messageFont()
{
    return AppFonts::appFontWithSize(15);
}

QFont timeFont()
{
    return AppFonts::appFontWithSize(10);
}

QString layoutText(const QString &text)
{
    return PeerText::forLines(text);
}

int textBoxWidthFor(int rowWidth)
{
    constexpr int rowMargin = 10;
    if (rowWidth <= 0)
        return textBoxWidth;
    // The lower bound of 1 keeps the line width positive in very narrow rows: 400 gives 310, 200
    // gives 170 and 25 gives 1.
    return std::clamp(rowWidth - 2 * rowMargin - 2 * textPadding, 1, textBoxWidth);
}

QSize textSize(const QString &text, const QFont &font, int width)
{
    QTextLayout layout(layoutText(text), font);
    QTextOption option;
    option.setWrapMode(QTextOption::WrapAtWordBoundaryOrAnywhere);
    layout.setTextOption(option);
    qreal height = 0;
    qreal widest = 0;
    layout.beginLayout();
    for (QTextLine line = layout.createLine(); line.isValid(); line = layout.createLine()) {
        line.setLineWidth(width);
        line.setPosition(QPointF(0, height));
        height += line.height();
        widest = std::max(widest, line.naturalTextWidth());
    }
    layout.endLayout();
    // The cap holds the bubble to the layout width when a line's natural width comes out larger.
    return {int(std::ceil(std::min<qreal>(widest, width))), int(std::ceil(height))};
}

int bubbleRowHeight(const QString &message)
{
    return bubbleRowHeight(textSize(message, messageFont()));
}

int bubbleRowHeight(QSize messageSize)
{
    return 2 * textPadding + messageSize.height() + (chatDotSide + 2 + 5) + 5 + timeLineHeight + 2;
}

BubbleGeometry bubbleGeometry(int rowWidth, bool sent, QSize textSize, QSize nameSize, QSize timeSize)
{
    BubbleGeometry g;
    const int margin = 10;
    const QSize bubbleSize(textSize.width() + 2 * textPadding, textSize.height() + 2 * textPadding);
    const int dotTop = 2;
    const int nameTop = dotTop + (chatDotSide - nameSize.height()) / 2;
    const int bubbleTop = dotTop + chatDotSide + 5;
    // For a text 18 high the bubble is 28 high from 22, so the time starts at 55; with its 14 and
    // the last 2 that makes 71, as bubbleRowHeight gives.
    const int timeTop = bubbleTop + bubbleSize.height() + 5;
    if (sent) {
        g.name = QRect(QPoint(rowWidth - margin - nameSize.width(), nameTop), nameSize);
        g.dot = QRect(g.name.left() - 2 - chatDotSide, dotTop, chatDotSide, chatDotSide);
        g.bubble = QRect(QPoint(rowWidth - margin - bubbleSize.width(), bubbleTop), bubbleSize);
        g.time = QRect(QPoint(rowWidth - margin - timeSize.width(), timeTop), timeSize);
    } else {
        g.dot = QRect(margin, dotTop, chatDotSide, chatDotSide);
        // QRect::right() is left + width - 1, hence the + 1: the dot covers 10 to 24 and the name
        // starts at 27.
        g.name = QRect(QPoint(g.dot.right() + 1 + 2, nameTop), nameSize);
        g.bubble = QRect(QPoint(margin, bubbleTop), bubbleSize);
        g.time = QRect(QPoint(margin, timeTop), timeSize);
    }
    g.text = QRect(g.bubble.topLeft() + QPoint(textPadding, textPadding), textSize);
    return g;
}

QRect markerPill(int rowWidth, int rowHeight, int textHeight)
{
    const int width = std::max(0, rowWidth - 20);
    const int height = textHeight + 2 * textPadding;
    return QRect((rowWidth - width) / 2, (rowHeight - height) / 2, width, height);
}

} // namespace ChatRowMetrics

#pragma once
// The geometry of the chat list's rows, in the row's own coordinates (top
// left origin). A bubble row stacks, from its top: 2 points, the sender dot
// (15), 5, the bubble (the text and 5 of padding on each side), 5, the time
// line (14) and 2; its height is ceil(H) + 53 for a text of height H laid
// out 310 points wide. A marker row is 40 high.
//
// Texts are measured with QTextLayout, wrapping at words and inside a word
// longer than the line, for any script, direction and length; line feeds
// break lines. In a row narrower than the bubble's 320 points and its
// margins, the text is laid out as wide as the row leaves room for.

#include <QFont>
#include <QRect>
#include <QSize>
#include <QString>

namespace ChatRowMetrics {

inline constexpr int maxTextBoxWidth = 320;
inline constexpr int textPadding = 5;
inline constexpr int chatDotSide = 15;
inline constexpr int textBoxWidth = maxTextBoxWidth - 2 * textPadding; // 310
inline constexpr int markerRowHeight = 40;
inline constexpr int timeLineHeight = 14;

// The message text's font: the system font of size 15.
QFont messageFont();
// The time line's font: the system font of size 10.
QFont timeFont();

// The text as shown: its line feeds (LF, CR, CRLF) as line separators, the
// form QTextLayout breaks lines at, and no control or direction character
// that could reorder or hide what is shown (PeerText::forLines).
QString layoutText(const QString &text);

// The width a message is laid out in, in a row `rowWidth` wide: 310, or
// what a narrower row leaves inside its margins and the bubble's padding.
// A row of no width yet (not laid out) takes 310.
int textBoxWidthFor(int rowWidth);

// The size the text takes laid out `width` wide: the widest line's width
// and the lines' total height, both rounded up to whole points. An empty
// text takes one empty line.
QSize textSize(const QString &text, const QFont &font, int width = textBoxWidth);

// ceil(H) + 53, H being the message's height in the message font.
int bubbleRowHeight(const QString &message);
// The same for a message of the measured size.
int bubbleRowHeight(QSize messageSize);

struct BubbleGeometry
{
    QRect dot;
    QRect name;
    QRect bubble;
    QRect text;
    QRect time;
};

// Sent rows hang from the right edge, received rows from the left, 10 in.
BubbleGeometry bubbleGeometry(int rowWidth, bool sent, QSize textSize, QSize nameSize, QSize timeSize);

// The marker's pill: the row's width less 20 and the text's height plus the
// padding, centred in the row; the text centred in it.
QRect markerPill(int rowWidth, int rowHeight, int textHeight);

} // namespace ChatRowMetrics

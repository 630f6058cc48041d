/*
 * Measures and paints chat rows from the same figures, so a row gets the height its drawing needs.
 * sizeHint() goes through rowHeight() to messageSize(); paint() picks the marker or the bubble
 * form, and the bubble asks messageSize() again, which finds the size kept if the width is
 * unchanged. That size lives in the model's ChatRow, not in the delegate. ChatRowMetrics supplies
 * sizes and rectangles, and drawText() breaks lines to match its measuring.
 */
#include "screens/services/ChatRowDelegate.h"

#include "widgets/style/AppColours.h"
#include "widgets/style/AppFonts.h"
#include "screens/models/ChatHistoryModel.h"
#include "screens/services/ChatRowMetrics.h"

#include <QAbstractItemView>
#include <QApplication>
#include <QPainter>
#include <QTextLayout>

namespace {

QFont labelFont()
{
    return QApplication::font();
}

QSize fittedSize(const QString &text, const QFont &font)
{
    // A limit this wide keeps the text from wrapping, so the result is its natural width.
    return ChatRowMetrics::textSize(text, font, QWIDGETSIZE_MAX);
}

// Draws the text wrapped in `box`, as measured by ChatRowMetrics.
void drawText(QPainter *painter, const QString &text, const QFont &font, const QRect &box, const QColor &colour)
{
    // layoutText() and the wrap mode have to agree with how ChatRowMetrics measured the text;
    // otherwise lines break elsewhere and the text outgrows its box.
    QTextLayout layout(ChatRowMetrics::layoutText(text), font);
    QTextOption option;
    option.setWrapMode(QTextOption::WrapAtWordBoundaryOrAnywhere);
    layout.setTextOption(option);
    qreal y = 0;
    layout.beginLayout();
    for (QTextLine line = layout.createLine(); line.isValid(); line = layout.createLine()) {
        line.setLineWidth(std::max(1, box.width()));
        line.setPosition(QPointF(0, y));
        y += line.height();
    }
    layout.endLayout();
    painter->setPen(colour);
    // Only the lines inside the painted area are drawn.
    layout.draw(painter, box.topLeft(), {}, painter->hasClipping() ? painter->clipBoundingRect() : QRectF());
}

// The width of the rows: the list's viewport's.
int rowWidthOf(const QStyleOptionViewItem &option)
{
    // sizeHint() and paint() both take the viewport's width, so they measure for the same text
    // box; option.rect serves when the option names no item view.
    if (const auto *view = qobject_cast<const QAbstractItemView *>(option.widget))
        return view->viewport()->width();
    return option.rect.width();
}

} // namespace

ChatRowDelegate::ChatRowDelegate(QObject *parent)
    : QStyledItemDelegate(parent)
{
}

// The row itself when the index is a chat history's, which keeps the
// row's measures; none for another model.
const ChatRow *ChatRowDelegate::chatRowOf(const QModelIndex &index)
{
    const auto *model = qobject_cast<const ChatHistoryModel *>(index.model());
    return model ? &model->rowAt(index.row()) : nullptr;
}

// A look at the row's kept measure; the text is measured only for a new
// width. Rows of another model are measured each time.
QSize ChatRowDelegate::messageSize(const QModelIndex &index, const ChatRow *row, int rowWidth) const
{
    const int boxWidth = ChatRowMetrics::textBoxWidthFor(rowWidth);
    if (!row)
        return ChatRowMetrics::textSize(index.data(ChatHistoryModel::MessageRole).toString(),
                                        ChatRowMetrics::messageFont(), boxWidth);
    // The key is the text box's width, not the row's: two list widths that both leave the full 310
    // points share one measure. It does not cover the message or the font, so the kept size holds
    // as long as those stay the same.
    if (row->measuredAtWidth != boxWidth) {
        // Written through a pointer to const: the measure is a mutable cache in the row, and
        // filling it signals no model change.
        row->measuredSize = ChatRowMetrics::textSize(row->message, ChatRowMetrics::messageFont(), boxWidth);
        row->measuredAtWidth = boxWidth;
    }
    return row->measuredSize;
}

int ChatRowDelegate::rowHeight(const QModelIndex &index, int rowWidth) const
{
    const ChatRow *row = chatRowOf(index);
    const bool marker = row ? row->kind == ChatRow::Kind::Marker
                            : index.data(ChatHistoryModel::KindRole).toInt() == int(ChatRow::Kind::Marker);
    return marker ? ChatRowMetrics::markerRowHeight
                  : ChatRowMetrics::bubbleRowHeight(messageSize(index, row, rowWidth));
}

QSize ChatRowDelegate::sizeHint(const QStyleOptionViewItem &option, const QModelIndex &index) const
{
    return QSize(0, rowHeight(index, rowWidthOf(option)));
}

void ChatRowDelegate::paint(QPainter *painter, const QStyleOptionViewItem &option, const QModelIndex &index) const
{
    painter->save();
    painter->setRenderHint(QPainter::Antialiasing);
    // Intersecting keeps the clip already set on the painter; save() and restore() confine this
    // one and the render hint to the row.
    painter->setClipRect(option.rect, Qt::IntersectClip);
    if (index.data(ChatHistoryModel::KindRole).toInt() == int(ChatRow::Kind::Marker))
        paintMarker(painter, option.rect, index);
    else
        paintBubble(painter, option.rect, rowWidthOf(option), index);
    painter->restore();
}

void ChatRowDelegate::paintMarker(QPainter *painter, const QRect &row, const QModelIndex &index) const
{
    const QString text = index.data(ChatHistoryModel::MarkerTextRole).toString();
    const QFont font = labelFont();
    const QSize textSize = ChatRowMetrics::textSize(text, font);
    // The pill is computed from the row's size alone, as if the row began at (0, 0), so it is
    // moved to where the row stands in the view.
    const QRect pill =
        ChatRowMetrics::markerPill(row.width(), row.height(), textSize.height()).translated(row.topLeft());
    painter->setPen(Qt::NoPen);
    painter->setBrush(AppColours::viewBackgroundColour());
    painter->drawRoundedRect(pill, 4, 4);
    const QRect textBox(QPoint(pill.center().x() - textSize.width() / 2, pill.center().y() - textSize.height() / 2),
                        textSize);
    drawText(painter, text, font, textBox, AppColours::defaultLightTextColour());
}

void ChatRowDelegate::paintBubble(QPainter *painter, const QRect &row, int rowWidth, const QModelIndex &index) const
{
    const bool sent = index.data(ChatHistoryModel::IsSentRole).toBool();
    const QString message = index.data(ChatHistoryModel::MessageRole).toString();
    const QString name = index.data(ChatHistoryModel::SenderNameRole).toString();
    const QString time = index.data(ChatHistoryModel::TimeTextRole).toString();
    const QFont messageFont = ChatRowMetrics::messageFont();
    const QFont nameFont = labelFont();
    const QFont timeFont = ChatRowMetrics::timeFont();

    // A sender name wider than the row's half is elided.
    QSize nameSize = fittedSize(name, nameFont);
    // In a row 300 wide a name may take 150: one of 180 is elided and its box set to 150, one of
    // 90 stays whole.
    const int maxNameWidth = std::max(0, row.width() / 2);
    const QString shownName = nameSize.width() > maxNameWidth
                                  ? QFontMetrics(nameFont).elidedText(name, Qt::ElideRight, maxNameWidth)
                                  : name;
    nameSize.setWidth(std::min(nameSize.width(), maxNameWidth));

    // The text is measured for rowWidth, as in sizeHint(), so the bubble fits the height the row
    // was given; row.width() serves to place the parts.
    const auto g = ChatRowMetrics::bubbleGeometry(row.width(), sent, messageSize(index, chatRowOf(index), rowWidth),
                                                  nameSize, fittedSize(time, timeFont));
    const QPoint origin = row.topLeft();

    painter->setPen(Qt::NoPen);
    painter->setBrush(sent ? AppColours::chatBlueDot() : AppColours::chatGreenDot());
    painter->drawEllipse(g.dot.translated(origin));
    painter->setBrush(sent ? AppColours::chatSentMessageBackground() : AppColours::chatReceivedMessageBackground());
    painter->drawRoundedRect(g.bubble.translated(origin), 4, 4);

    // QPainter::drawText() uses the painter's font, so it is set for the name; the message and the
    // time hand their own font to the layout.
    painter->setFont(nameFont);
    painter->setPen(AppColours::defaultTextColour());
    painter->drawText(g.name.translated(origin), Qt::AlignLeft | Qt::AlignVCenter | Qt::TextSingleLine, shownName);
    drawText(painter, message, messageFont, g.text.translated(origin), AppColours::defaultTextColour());
    drawText(painter, time, timeFont, g.time.translated(origin), AppColours::defaultLightTextColour());
}

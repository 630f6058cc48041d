#pragma once
// Paints the rows of a ChatHistoryModel: a pill with the marker text for a
// call answered or ended, and for a message the sender's dot and name, the
// bubble with the text and the time line under it (ChatRowMetrics gives
// the geometry). Every text is drawn as plain text.
//
// Rows are as wide as the list's viewport: a bubble's text is laid out in
// 310 points, or in what a narrower list leaves (ChatRowMetrics). Each
// message is measured once for each width and the measure kept with its
// row, so a long history lays out again at the cost of a look at each row,
// and again measures only when the list's width has changed. The size hint
// asks for no width, so no row makes the list scroll sideways.

#include <QStyledItemDelegate>

struct ChatRow;

class ChatRowDelegate : public QStyledItemDelegate
{
    Q_OBJECT
public:
    explicit ChatRowDelegate(QObject *parent = nullptr);

    QSize sizeHint(const QStyleOptionViewItem &option, const QModelIndex &index) const override;
    void paint(QPainter *painter, const QStyleOptionViewItem &option, const QModelIndex &index) const override;

    // The row's height in a list `rowWidth` wide (marker 40, bubble
    // ceil(H) + 53); by default as wide as a bubble can be.
    int rowHeight(const QModelIndex &index, int rowWidth = QWIDGETSIZE_MAX) const;

private:
    static const ChatRow *chatRowOf(const QModelIndex &index);
    // The bubble text's size in a row of the width, measured once per width
    // when the row is a chat history's (row).
    QSize messageSize(const QModelIndex &index, const ChatRow *row, int rowWidth) const;
    void paintMarker(QPainter *painter, const QRect &row, const QModelIndex &index) const;
    void paintBubble(QPainter *painter, const QRect &row, int rowWidth, const QModelIndex &index) const;
};

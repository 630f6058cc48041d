#pragma once
// Paints the rows of a ChatHistoryModel: a pill with the marker text for a
// call answered or ended, and for a message the sender's dot and name, the
// bubble with the text and the time line under it (ChatRowMetrics gives
// the geometry). Every text is drawn as plain text.
//
// Row heights are measured once per message text and kept, so a long
// history lays out again at the cost of a lookup per row.

#include <QHash>
#include <QStyledItemDelegate>

class ChatRowDelegate : public QStyledItemDelegate
{
    Q_OBJECT
public:
    explicit ChatRowDelegate(QObject *parent = nullptr);

    QSize sizeHint(const QStyleOptionViewItem &option, const QModelIndex &index) const override;
    void paint(QPainter *painter, const QStyleOptionViewItem &option, const QModelIndex &index) const override;

    // The row's height (marker 40, bubble ceil(H) + 53).
    int rowHeight(const QModelIndex &index) const;

private:
    void paintMarker(QPainter *painter, const QRect &row, const QModelIndex &index) const;
    void paintBubble(QPainter *painter, const QRect &row, const QModelIndex &index) const;

    mutable QHash<QString, int> m_bubbleHeights;
};

#pragma once
// Paints the rows of a TransferListModel as transfer cards: 52 high in a
// 58-high row, as wide as the list, rounded, in the colours of the state,
// with the direction or error icon (a spinner while the peer has not
// answered), the title line cut in the middle, the detail line, the
// progress bar, and the X or the reveal button at the right, their hover
// images while the pointer is on them. Every text is drawn as plain text.
//
// partAt() tells which part of a row a point is on, for the list's clicks.
// The X and the reveal button are also accessible push buttons of their
// rows (PaintedButtons); pressing one reports it as buttonPressed().

#include "widgets/PaintedButtons.h"

#include <QStyledItemDelegate>

class TransferRowDelegate : public QStyledItemDelegate, public PaintedButtons
{
    Q_OBJECT
public:
    static constexpr int rowHeight = 58;
    static constexpr int cardHeight = 52;

    enum class Part { none, card, cancel, reveal };

    explicit TransferRowDelegate(QObject *parent = nullptr);

    QSize sizeHint(const QStyleOptionViewItem &option, const QModelIndex &index) const override;
    void paint(QPainter *painter, const QStyleOptionViewItem &option, const QModelIndex &index) const override;

    // The part of the row under the point (both in the list's viewport),
    // only the buttons the row shows counting.
    static Part partAt(const QRect &rowRect, const QModelIndex &index, const QPoint &point);
    static QRect iconRect(const QRect &rowRect);
    static QRect cancelRect(const QRect &rowRect);
    static QRect revealRect(const QRect &rowRect);

    // The part the pointer is on and the spinners' phase, set by the list.
    void setHover(const QModelIndex &index, Part part);
    // The part of the row the pointer is on, as the row is painted.
    Part hoverPart(const QModelIndex &index) const
    {
        return m_hoverIndex.isValid() && m_hoverIndex == index ? m_hoverPart : Part::none;
    }
    void setSpinnerPhase(int phase) { m_spinnerPhase = phase; }
    int spinnerPhase() const { return m_spinnerPhase; }

    QList<Button> paintedButtons(const QAbstractItemView *view, const QModelIndex &index) const override;
    void pressPaintedButton(QAbstractItemView *view, const QModelIndex &index, int button) override;

signals:
    void buttonPressed(const QModelIndex &index, TransferRowDelegate::Part part);

private:
    // The buttons the row shows, in the order paintedButtons() lists them.
    static QList<Part> shownButtons(const QModelIndex &index);

    QPersistentModelIndex m_hoverIndex;
    Part m_hoverPart = Part::none;
    int m_spinnerPhase = 0;
};

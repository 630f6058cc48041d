#pragma once
// The list of a transfer list: one card per row (TransferRowDelegate), rows
// as wide as the list, never scrolling sideways. The pointer's place on the
// cards is followed for the buttons' hover images and tool tips; a click
// that presses and releases on the same shown button reports it. From the
// keyboard, the current card's X is pressed with Space, Delete or
// Backspace, and its reveal button with Return or Enter.

#include "screens/services/TransferRowDelegate.h"

#include <QListView>
#include <QPersistentModelIndex>

class TransferListView : public QListView
{
    Q_OBJECT
public:
    explicit TransferListView(QWidget *parent = nullptr);

    TransferRowDelegate *rowDelegate() const { return m_delegate; }
    // The centre of the row's button, in the viewport, for tests.
    QPoint buttonCentre(int row, TransferRowDelegate::Part part) const;
    // Redraws the spinners of the rows in view, and nothing else of the list.
    void updateSpinners();

signals:
    void cancelClicked(const QModelIndex &index);
    void revealClicked(const QModelIndex &index);

protected:
    void mouseMoveEvent(QMouseEvent *event) override;
    void mousePressEvent(QMouseEvent *event) override;
    void mouseReleaseEvent(QMouseEvent *event) override;
    void keyPressEvent(QKeyEvent *event) override;
    bool viewportEvent(QEvent *event) override;

private:
    TransferRowDelegate::Part partAt(const QPoint &point, QModelIndex *index) const;
    void setHover(const QModelIndex &index, TransferRowDelegate::Part part);
    void press(const QModelIndex &index, TransferRowDelegate::Part part);

    TransferRowDelegate *m_delegate = nullptr;
    QPersistentModelIndex m_hoverIndex;
    TransferRowDelegate::Part m_hoverPart = TransferRowDelegate::Part::none;
    QPersistentModelIndex m_pressedIndex;
    TransferRowDelegate::Part m_pressedPart = TransferRowDelegate::Part::none;
};

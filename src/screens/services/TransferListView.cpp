/*
 * Turns mouse, keyboard and accessibility presses on the cards into two signals, cancelClicked and
 * revealClicked. Pointer events go through partAt(), which asks the delegate what lies under the
 * point; the answer feeds the hover state or a remembered press. The three routes meet in press(),
 * which checks the model again before it emits. The list itself changes no transfer.
 */
#include "screens/services/TransferListView.h"

#include "core/texts/LocalisedStrings.h"
#include "screens/models/TransferListModel.h"

#include <QHelpEvent>
#include <QKeyEvent>
#include <QMouseEvent>
#include <QToolTip>

using Part = TransferRowDelegate::Part;

TransferListView::TransferListView(QWidget *parent)
    : QListView(parent)
    , m_delegate(new TransferRowDelegate(this))
{
    setItemDelegate(m_delegate);
    setUniformItemSizes(true);
    setResizeMode(QListView::Adjust);
    setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    setVerticalScrollMode(QAbstractItemView::ScrollPerPixel);
    // Turns off selection, not the current index, which keyPressEvent() works from.
    setSelectionMode(QAbstractItemView::NoSelection);
    setEditTriggers(QAbstractItemView::NoEditTriggers);
    setFrameShape(QFrame::NoFrame);
    // Without tracking, moves arrive only while a mouse button is held, and the hover images would
    // not follow the pointer.
    setMouseTracking(true);
    setFocusPolicy(Qt::StrongFocus);
    connect(m_delegate, &TransferRowDelegate::buttonPressed, this, &TransferListView::press);
}

Part TransferListView::partAt(const QPoint &point, QModelIndex *index) const
{
    const QModelIndex at = indexAt(point);
    if (index)
        *index = at;
    return TransferRowDelegate::partAt(visualRect(at), at, point);
}

QPoint TransferListView::buttonCentre(int row, Part part) const
{
    const QRect rowRect = visualRect(model() ? model()->index(row, 0) : QModelIndex());
    return (part == Part::reveal ? TransferRowDelegate::revealRect(rowRect) : TransferRowDelegate::cancelRect(rowRect))
        .center();
}

void TransferListView::updateSpinners()
{
    const QRect area = viewport()->rect();
    const QModelIndex first = indexAt(area.topLeft());
    if (!first.isValid())
        return;
    // Walks down from the topmost row and stops at the first one below the view: in a viewport 200
    // high with rows at 0, 58, 116, 174 and 232, the fifth ends the loop, since 232 > 199.
    for (int row = first.row(); row < model()->rowCount(); ++row) {
        const QModelIndex index = model()->index(row, 0);
        const QRect rowRect = visualRect(index);
        if (rowRect.top() > area.bottom())
            break;
        if (index.data(TransferListModel::SpinnerRole).toBool())
            viewport()->update(TransferRowDelegate::iconRect(rowRect));
    }
}

void TransferListView::setHover(const QModelIndex &index, Part part)
{
    if (m_hoverIndex == index && m_hoverPart == part)
        return;
    // The old row is kept aside because it needs a repaint too, or its hover image would stay.
    const QModelIndex before = m_hoverIndex;
    m_hoverIndex = index;
    m_hoverPart = part;
    m_delegate->setHover(index, part);
    if (before.isValid())
        update(before);
    if (index.isValid())
        update(index);
    const bool onButton = part == Part::cancel || part == Part::reveal;
    viewport()->setCursor(onButton ? Qt::PointingHandCursor : Qt::ArrowCursor);
}

void TransferListView::mouseMoveEvent(QMouseEvent *event)
{
    QModelIndex index;
    const Part part = partAt(event->position().toPoint(), &index);
    setHover(index, part);
    QListView::mouseMoveEvent(event);
}

void TransferListView::mousePressEvent(QMouseEvent *event)
{
    QModelIndex index;
    const Part part = partAt(event->position().toPoint(), &index);
    m_pressedIndex = index;
    // A press with another mouse button is remembered as no part, so it cannot become a button
    // click.
    m_pressedPart = event->button() == Qt::LeftButton ? part : Part::none;
    QListView::mousePressEvent(event);
}

void TransferListView::mouseReleaseEvent(QMouseEvent *event)
{
    QModelIndex index;
    const Part part = partAt(event->position().toPoint(), &index);
    const bool same = event->button() == Qt::LeftButton && m_pressedIndex.isValid() && index == m_pressedIndex
                      && part == m_pressedPart;
    // The press is forgotten before a signal goes out, so a slot that runs its own event loop
    // finds no stale press.
    m_pressedIndex = QPersistentModelIndex();
    m_pressedPart = Part::none;
    QListView::mouseReleaseEvent(event);
    if (same)
        press(index, part);
}

void TransferListView::press(const QModelIndex &index, Part part)
{
    if (!index.isValid())
        return;
    if (part == Part::cancel && index.data(TransferListModel::CancelVisibleRole).toBool())
        emit cancelClicked(index);
    else if (part == Part::reveal && index.data(TransferListModel::RevealVisibleRole).toBool())
        emit revealClicked(index);
}

void TransferListView::keyPressEvent(QKeyEvent *event)
{
    const QModelIndex current = currentIndex();
    if (current.isValid() && event->modifiers() == Qt::NoModifier) {
        switch (event->key()) {
        case Qt::Key_Space:
        case Qt::Key_Delete:
        case Qt::Key_Backspace:
            press(current, Part::cancel);
            // The key is used up even when the card shows no such button, and so does not reach
            // QListView.
            event->accept();
            return;
        case Qt::Key_Return:
        case Qt::Key_Enter:
            press(current, Part::reveal);
            event->accept();
            return;
        default:
            break;
        }
    }
    QListView::keyPressEvent(event);
}

bool TransferListView::viewportEvent(QEvent *event)
{
    switch (event->type()) {
    case QEvent::Leave:
        // No move event follows once the pointer is outside, so the hover is cleared here.
        setHover(QModelIndex(), Part::none);
        break;
    case QEvent::ToolTip: {
        auto *help = static_cast<QHelpEvent *>(event);
        QModelIndex index;
        const Part part = partAt(help->pos(), &index);
        if (part == Part::cancel)
            QToolTip::showText(help->globalPos(), index.data(TransferListModel::CancelNameRole).toString(), viewport());
        else if (part == Part::reveal)
            QToolTip::showText(help->globalPos(), LocalisedStrings::fileTransferRevealButton(), viewport());
        else
            QToolTip::hideText();
        // Handled in full here, so the base view does not look for a tool tip of its own.
        return true;
    }
    default:
        break;
    }
    return QListView::viewportEvent(event);
}

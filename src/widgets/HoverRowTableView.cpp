/*
 * Tracks which table row is under the mouse and repaints rows as that changes. viewportEvent calls
 * mouseEntered, mouseMovedTo or mouseExited first and then hands the event on to QTableView. A
 * move counts only between an enter and a leave; its point is turned into a row by rowAtPoint and
 * compared with the last one. When they differ, reloadRows repaints the row left and the row
 * reached and emits rowsReloaded.
 */
#include "widgets/HoverRowTableView.h"

#include <QAbstractItemModel>
#include <QHeaderView>
#include <QMouseEvent>

HoverRowTableView::HoverRowTableView(QWidget *parent)
    : QTableView(parent)
{
    // Without tracking, moves would arrive only while a button is held.
    setMouseTracking(true);
    viewport()->setMouseTracking(true);
    horizontalHeader()->hide();
    horizontalHeader()->setStretchLastSection(true);
    verticalHeader()->hide();
    setShowGrid(false);
    setSelectionMode(QAbstractItemView::NoSelection);
    setFocusPolicy(Qt::NoFocus);
    setFrameShape(QFrame::NoFrame);
    setVerticalScrollMode(QAbstractItemView::ScrollPerPixel);
    setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    setEditTriggers(QAbstractItemView::NoEditTriggers);
}

int HoverRowTableView::rowAtPoint(const QPoint &viewportPoint) const
{
    const int row = rowAt(viewportPoint.y());
    const int rows = model() ? model()->rowCount(rootIndex()) : 0;
    return row < 0 || row >= rows ? -1 : row;
}

void HoverRowTableView::mouseEntered()
{
    m_mouseOverTable = true;
}

void HoverRowTableView::mouseMovedTo(const QPoint &viewportPoint)
{
    if (!m_mouseOverTable)
        return;
    m_lastMousePoint = viewportPoint;
    m_mouseOverRowNum = rowAtPoint(viewportPoint);
    if (m_mouseOverRowNum == m_lastMouseOverRowNum)
        return;
    QList<int> rows;
    if (m_mouseOverRowNum >= 0)
        rows << m_mouseOverRowNum;
    if (m_lastMouseOverRowNum >= 0)
        rows << m_lastMouseOverRowNum;
    // Set before reloadRows, because slots of rowsReloaded may read the numbers. From row 2 to row
    // 3 the list is {3, 2}; from row 2 to below the rows it is {2}.
    m_lastMouseOverRowNum = m_mouseOverRowNum;
    reloadRows(rows);
}

void HoverRowTableView::mouseExited()
{
    m_mouseOverTable = false;
    QList<int> rows;
    if (m_mouseOverRowNum >= 0)
        rows << m_mouseOverRowNum;
    if (m_lastMouseOverRowNum >= 0 && m_lastMouseOverRowNum != m_mouseOverRowNum)
        rows << m_lastMouseOverRowNum;
    m_mouseOverRowNum = -1;
    m_lastMouseOverRowNum = -1;
    reloadRows(rows);
}

void HoverRowTableView::reloadRows(const QList<int> &rows)
{
    if (rows.isEmpty())
        return;
    for (const int row : rows) {
        // A remembered row can lie past the end once the model has shrunk; it is then not
        // repainted but stays in the emitted list.
        if (model() && row < model()->rowCount(rootIndex()))
            viewport()->update(visualRect(model()->index(row, 0, rootIndex())));
    }
    emit rowsReloaded(rows);
}

bool HoverRowTableView::viewportEvent(QEvent *event)
{
    switch (event->type()) {
    case QEvent::Enter:
        mouseEntered();
        break;
    case QEvent::Leave:
        mouseExited();
        break;
    case QEvent::MouseMove:
        mouseMovedTo(static_cast<QMouseEvent *>(event)->position().toPoint());
        break;
    default:
        break;
    }
    return QTableView::viewportEvent(event);
}

void HoverRowTableView::mouseDoubleClickEvent(QMouseEvent *event)
{
    event->accept();
}

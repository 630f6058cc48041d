#pragma once
// A list (a one-column QTableView) that knows which row is under the mouse.
//
// mouseOverRowNum is the row under the mouse (-1: none); delegates read it
// while they paint (isMouseOverRow()). Only the rows whose hover state
// changed are redrawn: a move from row 2 to row 3 redraws rows 2 and 3, a
// move within a row redraws nothing, a move below the last row redraws the
// row left; leaving the list redraws the hovered row and sets both numbers
// to -1. Each such redraw is announced with rowsReloaded(rows).
//
// Double clicks are not passed on (a quick second click does nothing).
// Headers and the grid are off; rows are selected by nobody.

#include <QList>
#include <QPoint>
#include <QTableView>

class HoverRowTableView : public QTableView
{
    Q_OBJECT
public:
    explicit HoverRowTableView(QWidget *parent = nullptr);

    bool mouseOverTable() const { return m_mouseOverTable; }
    int mouseOverRowNum() const { return m_mouseOverRowNum; }
    int lastMouseOverRowNum() const { return m_lastMouseOverRowNum; }
    bool isMouseOverRow(int row) const { return row >= 0 && row == m_mouseOverRowNum; }
    QPoint lastMousePoint() const { return m_lastMousePoint; }

    // What the mouse events do, callable on their own.
    void mouseEntered();
    void mouseMovedTo(const QPoint &viewportPoint);
    void mouseExited();

    // The row at a point of the viewport, -1 for none.
    int rowAtPoint(const QPoint &viewportPoint) const;

signals:
    void rowsReloaded(const QList<int> &rows);

protected:
    bool viewportEvent(QEvent *event) override;
    void mouseDoubleClickEvent(QMouseEvent *event) override;

private:
    void reloadRows(const QList<int> &rows);

    bool m_mouseOverTable = false;
    int m_mouseOverRowNum = -1;
    int m_lastMouseOverRowNum = -1;
    QPoint m_lastMousePoint;
};

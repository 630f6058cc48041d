/*
 * A table that keeps its row heights, its spinner and the end of its scroll bar in step with the
 * model, the scroll position and the bottom inset. Changes in the model apply the heights first
 * and then place the spinner, whose spot depends on them. Scrolling and new geometry place it
 * again, and mouse moves repaint the Remove button that is entered or left.
 */
#include "screens/HomeListView.h"

#include "screens/HomeRowDelegate.h"
#include "screens/models/ZanListModel.h"

#include <QHeaderView>
#include <QMouseEvent>
#include <QScrollBar>

#include <algorithm>

HomeListView::HomeListView(QWidget *parent)
    : HoverRowTableView(parent)
{
    verticalHeader()->setSectionResizeMode(QHeaderView::Fixed);
    // Keeps the style's own minimum section size from raising a smaller height that the model
    // gives.
    verticalHeader()->setMinimumSectionSize(1);
    verticalHeader()->setDefaultSectionSize(HomeRow::rowHeight);
    // Qt lays out a container around the scroll bar, not the bar itself, so the container is what
    // is watched and cut back.
    if (QWidget *bar = verticalScrollBar()->parentWidget(); bar && bar != this)
        bar->installEventFilter(this);
}

void HomeListView::setRowModel(ZanListModel *model, HomeRowDelegate *delegate)
{
    m_model = model;
    m_delegate = delegate;
    setItemDelegate(delegate);
    setModel(model);
    // Connected after setModel(), so the header has handled the same signal first and has its
    // sections ready to be resized.
    const auto structureChanged = [this] {
        applyRowHeights();
        placeSpinner();
    };
    connect(model, &QAbstractItemModel::rowsInserted, this, structureChanged);
    connect(model, &QAbstractItemModel::rowsRemoved, this, structureChanged);
    connect(model, &QAbstractItemModel::rowsMoved, this, structureChanged);
    connect(model, &QAbstractItemModel::modelReset, this, structureChanged);
    connect(model, &QAbstractItemModel::dataChanged, this, structureChanged);
}

void HomeListView::applyRowHeights()
{
    if (!m_model)
        return;
    QHeaderView *rows = verticalHeader();
    const int count = m_model->rowCount();
    for (int i = 0; i < count; ++i) {
        const int height = m_model->row(i)->height;
        if (rows->sectionSize(i) != height)
            rows->resizeSection(i, height);
    }
}

void HomeListView::setSpinner(QWidget *spinner)
{
    m_spinner = spinner;
    if (spinner) {
        // As a child of the viewport the spinner shares visualRect()'s coordinates and is clipped
        // with the rows. It lets the mouse through to the row beneath.
        spinner->setParent(viewport());
        spinner->setAttribute(Qt::WA_TransparentForMouseEvents);
    }
    placeSpinner();
}

void HomeListView::placeSpinner()
{
    if (!m_spinner)
        return;
    const int row = m_model ? m_model->spinnerRow() : -1;
    const QModelIndex index = row >= 0 ? m_model->index(row) : QModelIndex();
    const QRect rowRect = index.isValid() ? visualRect(index) : QRect();
    if (!m_delegate || !rowRect.isValid()) {
        m_spinner->hide();
        return;
    }
    // The layout is in row coordinates: for a 50 high row at y 100, the spot (18, 13) becomes (18,
    // 113).
    const QRect spot = m_delegate->rowLayout(index, rowRect.width()).spinner.translated(rowRect.topLeft());
    m_spinner->move(spot.topLeft());
    m_spinner->show();
    m_spinner->raise();
}

bool HomeListView::viewportEvent(QEvent *event)
{
    const bool handled = HoverRowTableView::viewportEvent(event);
    if (event->type() == QEvent::MouseMove && m_delegate)
        followRemoveHover(m_delegate->removeButtonAt(this, static_cast<QMouseEvent *>(event)->position().toPoint()));
    else if (event->type() == QEvent::Leave)
        followRemoveHover(QRect());
    return handled;
}

void HomeListView::followRemoveHover(const QRect &now)
{
    if (now == m_hoveredRemove)
        return;
    // Both places are repainted: the old button loses its hover colour and the new one gains it.
    // An empty rectangle repaints nothing.
    viewport()->update(m_hoveredRemove);
    viewport()->update(now);
    m_hoveredRemove = now;
}

void HomeListView::updateGeometries()
{
    // The table sets the viewport's margins for its headers; the bottom one
    // is the inset's.
    HoverRowTableView::updateGeometries();
    const QMargins margins = viewportMargins();
    // Set only when it differs, because setting margins lays the viewport out again, which can
    // lead back here.
    if (margins.bottom() != m_bottomInset)
        setViewportMargins(margins.left(), margins.top(), margins.right(), m_bottomInset);
    keepScrollBarAboveInset();
    placeSpinner();
}

// The scroll area lays its bars out along its whole height, whatever the
// viewport's margins; the vertical one is cut back to end with the viewport,
// each time it is laid out.
bool HomeListView::eventFilter(QObject *watched, QEvent *event)
{
    const bool moved = event->type() == QEvent::Resize || event->type() == QEvent::Move;
    if (moved && watched == verticalScrollBar()->parentWidget())
        keepScrollBarAboveInset();
    return HoverRowTableView::eventFilter(watched, event);
}

void HomeListView::keepScrollBarAboveInset()
{
    QWidget *bar = verticalScrollBar()->parentWidget();
    if (!bar || bar == this)
        return;
    // With a height of 400, no frame and an inset of 60, the bar must end at 340. Once it does,
    // the move or resize event caused by the cut changes nothing more.
    const int end = height() - frameWidth() - m_bottomInset;
    const QRect frame = bar->geometry();
    if (frame.bottom() + 1 > end)
        bar->setGeometry(frame.x(), frame.y(), frame.width(), std::max(0, end - frame.y()));
}

void HomeListView::scrollContentsBy(int dx, int dy)
{
    // The base scrolls first, so that visualRect() gives the row's new place.
    HoverRowTableView::scrollContentsBy(dx, dy);
    placeSpinner();
}

void HomeListView::setBottomInset(int height)
{
    m_bottomInset = qMax(0, height);
    updateGeometries();
}

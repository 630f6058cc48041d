#include "screens/services/ChatListView.h"

#include <QResizeEvent>
#include <QScrollBar>

ChatListView::ChatListView(QWidget *parent)
    : QListView(parent)
{
    setResizeMode(QListView::Adjust);
    setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    setVerticalScrollMode(QAbstractItemView::ScrollPerPixel);
    QScrollBar *bar = verticalScrollBar();
    connect(bar, &QScrollBar::valueChanged, this, [this, bar](int value) { m_showsEnd = value == bar->maximum(); });
    connect(bar, &QScrollBar::rangeChanged, this, [this, bar](int, int maximum) {
        if (m_showsEnd)
            bar->setValue(maximum);
    });
}

// QListView lays a top-to-bottom list out again only when its height
// changes; the rows' heights here follow its width too. The viewport's
// resizes come here as well.
void ChatListView::resizeEvent(QResizeEvent *event)
{
    QListView::resizeEvent(event);
    if (event->oldSize().width() != event->size().width())
        scheduleDelayedItemsLayout();
}

#include "screens/services/ChatListView.h"

#include <QResizeEvent>

ChatListView::ChatListView(QWidget *parent)
    : QListView(parent)
{
    setResizeMode(QListView::Adjust);
    setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    setVerticalScrollMode(QAbstractItemView::ScrollPerPixel);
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

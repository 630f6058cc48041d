/*
 * Accepts drags as copies, then sorts a drop's URLs into files and folders and calls the handler.
 */
#include "widgets/DragDropView.h"

#include <QDragEnterEvent>
#include <QDropEvent>
#include <QFileInfo>
#include <QMimeData>

DragDropView::DragDropView(QWidget *parent)
    : QWidget(parent)
{
    setAcceptDrops(true);
}

DragDropView::Split DragDropView::splitExisting(const QList<QUrl> &urls)
{
    Split split;
    for (const QUrl &url : urls) {
        if (!url.isLocalFile())
            continue;
        const QString path = url.toLocalFile();
        if (path.isEmpty())
            continue;
        const QFileInfo info(path);
        // Folders are tested first because exists() is true for them as well. Both tests follow
        // symbolic links, so a link to a folder counts as a folder and a dangling link is left
        // out.
        if (info.isDir())
            split.folders.append(QUrl::fromLocalFile(path));
        else if (info.exists())
            split.files.append(QUrl::fromLocalFile(path));
    }
    return split;
}

void DragDropView::dragEnterEvent(QDragEnterEvent *event)
{
    event->setDropAction(Qt::CopyAction);
    event->accept();
}

void DragDropView::dragMoveEvent(QDragMoveEvent *event)
{
    event->setDropAction(Qt::CopyAction);
    event->accept();
}

void DragDropView::dropEvent(QDropEvent *event)
{
    const Split split = splitExisting(event->mimeData() ? event->mimeData()->urls() : QList<QUrl>{});
    event->setDropAction(Qt::CopyAction);
    event->accept();
    // The handler runs even when both lists are empty.
    if (dropHandler)
        dropHandler(split.files, split.folders);
}

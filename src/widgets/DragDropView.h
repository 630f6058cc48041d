#pragma once
// A view that takes files and folders dragged onto it from the file manager.
//
// Every drag is welcome (the view answers each with the generic copy
// action) and every drop is accepted, also when nothing usable came with it.
// Of a drop, only local paths that exist when it lands are handed on:
// folders to one list, other files to the other, each in the order of the
// drag. Items that are no local file (web links, text) and paths that are
// gone are left out.
//
// Children that take no drops of their own pass theirs on to their parents,
// so a drop view that holds a screen's content receives every drop over it
// while clicks and scrolling still reach the content.

#include <QList>
#include <QUrl>
#include <QWidget>

#include <functional>

class QMimeData;

class DragDropView : public QWidget
{
    Q_OBJECT
public:
    // The file list first, the folder list second; both may be empty.
    using DropHandler = std::function<void(const QList<QUrl> &files, const QList<QUrl> &folders)>;

    explicit DragDropView(QWidget *parent = nullptr);

    DropHandler dropHandler;

    struct Split
    {
        QList<QUrl> files;
        QList<QUrl> folders;
    };
    // What a drop of these URLs hands on, read from the file system now.
    static Split splitExisting(const QList<QUrl> &urls);

protected:
    void dragEnterEvent(QDragEnterEvent *event) override;
    void dragMoveEvent(QDragMoveEvent *event) override;
    void dropEvent(QDropEvent *event) override;
};

// The drop view: what a drop hands on (existing files and folders, split,
// in the order of the drag) and that every drag and drop is accepted.

#include "widgets/DragDropView.h"

#include <QApplication>
#include <QDir>
#include <QDragEnterEvent>
#include <QDropEvent>
#include <QFile>
#include <QMimeData>
#include <QTemporaryDir>
#include <QTest>

using namespace Qt::StringLiterals;

namespace {

struct Calls
{
    int count = 0;
    QList<QUrl> files;
    QList<QUrl> folders;
};

void watch(DragDropView &view, Calls &calls)
{
    view.dropHandler = [&calls](const QList<QUrl> &files, const QList<QUrl> &folders) {
        ++calls.count;
        calls.files = files;
        calls.folders = folders;
    };
}

// Drags `mime` over `target` and drops it there, as the window system
// does, and tells whether the drop was accepted.
bool drop(QWidget &target, QMimeData *mime)
{
    QDragEnterEvent enter(QPoint(5, 5), Qt::CopyAction | Qt::MoveAction, mime, Qt::LeftButton, Qt::NoModifier);
    enter.ignore();
    QCoreApplication::sendEvent(&target, &enter);
    QDropEvent event(QPointF(5, 5), Qt::CopyAction | Qt::MoveAction, mime, Qt::LeftButton, Qt::NoModifier);
    event.ignore();
    QCoreApplication::sendEvent(&target, &event);
    return event.isAccepted();
}

QUrl fileUrl(const QString &path)
{
    return QUrl::fromLocalFile(path);
}

} // namespace

class TestDragDropView : public QObject
{
    Q_OBJECT
private slots:
    void init();
    void splitsFilesAndFoldersInDragOrder();
    void leavesOutVanishedPathsAndNonFiles();
    void acceptsADropWithoutHandler();
    void welcomesEveryDrag();
    void takesTheDropsOfItsContent();

private:
    QString makeFile(const QString &name);
    QTemporaryDir m_dir;
};

void TestDragDropView::init()
{
    QVERIFY(m_dir.isValid());
}

QString TestDragDropView::makeFile(const QString &name)
{
    const QString path = m_dir.filePath(name);
    QFile file(path);
    if (!file.open(QIODevice::WriteOnly))
        return {};
    file.write("x");
    return path;
}

void TestDragDropView::splitsFilesAndFoldersInDragOrder()
{
    const QString b = makeFile(u"b.txt"_s);
    const QString a = makeFile(u"a.txt"_s);
    QVERIFY(QDir(m_dir.path()).mkdir(u"folder"_s));
    const QString folder = m_dir.filePath(u"folder"_s);

    DragDropView view;
    Calls calls;
    watch(view, calls);
    auto *mime = new QMimeData;
    mime->setUrls({fileUrl(b), fileUrl(folder), fileUrl(a)});
    QVERIFY(drop(view, mime));
    delete mime;

    QCOMPARE(calls.count, 1);
    QCOMPARE(calls.files, (QList<QUrl>{fileUrl(b), fileUrl(a)}));
    QCOMPARE(calls.folders, QList<QUrl>{fileUrl(folder)});
}

void TestDragDropView::leavesOutVanishedPathsAndNonFiles()
{
    const QString kept = makeFile(u"kept.bin"_s);
    const QString gone = makeFile(u"gone.bin"_s);
    QVERIFY(QFile::remove(gone));

    DragDropView view;
    Calls calls;
    watch(view, calls);
    QMimeData mixed;
    mixed.setUrls({QUrl(u"https://example.org/file.txt"_s), fileUrl(gone), fileUrl(kept)});
    QVERIFY(drop(view, &mixed));
    QCOMPARE(calls.count, 1);
    QCOMPARE(calls.files, QList<QUrl>{fileUrl(kept)});
    QVERIFY(calls.folders.isEmpty());

    // Only vanished paths: the handler still hears of the drop, with nothing.
    QMimeData onlyGone;
    onlyGone.setUrls({fileUrl(gone), fileUrl(m_dir.filePath(u"never/was"_s))});
    QVERIFY(drop(view, &onlyGone));
    QCOMPARE(calls.count, 2);
    QVERIFY(calls.files.isEmpty());
    QVERIFY(calls.folders.isEmpty());

    // Text without any URL: accepted, nothing handed on.
    QMimeData text;
    text.setText(u"just words"_s);
    QVERIFY(drop(view, &text));
    QCOMPARE(calls.count, 3);
    QVERIFY(calls.files.isEmpty());
}

void TestDragDropView::acceptsADropWithoutHandler()
{
    DragDropView view;
    QMimeData mime;
    mime.setUrls({fileUrl(makeFile(u"c.txt"_s))});
    QVERIFY(drop(view, &mime));
}

void TestDragDropView::welcomesEveryDrag()
{
    DragDropView view;
    QVERIFY(view.acceptDrops());
    QMimeData text;
    text.setText(u"anything"_s);
    QDragEnterEvent enter(QPoint(3, 3), Qt::MoveAction | Qt::CopyAction, &text, Qt::LeftButton, Qt::NoModifier);
    enter.ignore();
    QCoreApplication::sendEvent(&view, &enter);
    QVERIFY(enter.isAccepted());
    QCOMPARE(enter.dropAction(), Qt::CopyAction);
}

void TestDragDropView::takesTheDropsOfItsContent()
{
    // Content inside the view takes no drops of its own: a drop over it
    // reaches the view, while clicks stay with the content.
    DragDropView view;
    auto *content = new QWidget(&view);
    content->setGeometry(10, 10, 50, 50);
    Calls calls;
    watch(view, calls);
    QMimeData mime;
    const QString file = makeFile(u"d.txt"_s);
    mime.setUrls({fileUrl(file)});
    QVERIFY(drop(*content, &mime));
    QCOMPARE(calls.count, 1);
    QCOMPARE(calls.files, QList<QUrl>{fileUrl(file)});
}

QTEST_MAIN(TestDragDropView)
#include "test_drag_drop_view.moc"

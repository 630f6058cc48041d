#include "app/MainWindowController.h"

#include "platform/MainQueue.h"
#include "platform/NotificationCenter.h"
#include "core/AppNotifications.h"
#include "widgets/AppImages.h"
#include "widgets/WindowPlacement.h"
#include "screens/BaseTopBarViewController.h"

#include <QCloseEvent>
#include <QResizeEvent>
#include <QScreen>
#include <QScrollArea>

#include <algorithm>

namespace {

// A frameless scroll area that shows `content` at the area's size, or at
// the content's minimum where the area is smaller.
QScrollArea *makeScrollContainer(QWidget *content)
{
    auto *area = new QScrollArea;
    area->setObjectName(QStringLiteral("rootScroller"));
    area->setFrameShape(QFrame::NoFrame);
    area->setFocusPolicy(Qt::NoFocus);
    area->setWidgetResizable(true);
    area->setWidget(content);
    return area;
}

} // namespace

MainWindowController::MainWindowController(const SceneRegistry &scenes, QWidget *parent)
    : QMainWindow(parent)
{
    setObjectName(QStringLiteral("MainWindow"));
    setWindowTitle(QStringLiteral("ZAN Connect"));
    setWindowIcon(AppImages::icon(AppImages::applicationIcon));
    m_root = new BaseTopBarViewController(scenes);
    m_root->setObjectName(QStringLiteral("root"));
    m_root->resize(defaultWidth, defaultHeight);
    m_root->loadViewIfNeeded();
    // The root never gets smaller than its minimum; on a screen too small
    // for that the window is smaller, and the root scrolls in it.
    m_root->setMinimumSize(minimumWidth, minimumHeight);
    setCentralWidget(makeScrollContainer(m_root));
    WindowPlacement::placeOnScreen(this, QSize(defaultWidth, defaultHeight), QSize(minimumWidth, minimumHeight));
}

MainWindowController::~MainWindowController() = default;

PresentationStack *MainWindowController::contentStack() const
{
    return m_root ? m_root->contentStack() : nullptr;
}

void MainWindowController::resizeEvent(QResizeEvent *event)
{
    fitRootBesideMenuBar();
    QMainWindow::resizeEvent(event);
    // While the root scrolls down, the scroll bar takes from its width:
    // the window grows by that where the screen has room, so the root keeps
    // its minimum width and needs no scrolling across.
    MainQueue::async([this] { makeRoomForScrollBar(); }, this);
}

void MainWindowController::fitRootBesideMenuBar()
{
    // The window's minimum holds the menu bar too, so that at its minimum
    // the root fits without scrolling; only a smaller window scrolls it.
    const QWidget *bar = menuWidget();
    const int barHeight = bar && !bar->isHidden() ? bar->sizeHint().height() : 0;
    m_root->setMinimumSize(minimumWidth, std::max(0, minimumHeight - barHeight));
}

void MainWindowController::makeRoomForScrollBar()
{
    auto *scroller = qobject_cast<QScrollArea *>(centralWidget());
    if (!scroller || isMaximized() || isFullScreen() || !isVisible())
        return;
    const int missing = m_root->minimumWidth() - scroller->viewport()->width();
    if (missing <= 0)
        return;
    const QRect available = screen() ? screen()->availableGeometry() : QRect();
    if (frameGeometry().width() + missing > available.width())
        return;
    resize(width() + missing, height());
}

void MainWindowController::closeEvent(QCloseEvent *event)
{
    // Posted while the window is still visible: the delegate's accessory policy remembers only
    // visible main windows for showing again.
    windowWillClose();
    // Accepted: the window hides and stays, to be brought back later.
    event->accept();
}

void MainWindowController::windowWillClose()
{
    NotificationCenter::defaultCenter().post(AppNotifications::MainWindowWillClose, this);
}

#include "app/MainWindowController.h"

#include "core/AppNotifications.h"
#include "platform/NotificationCenter.h"
#include "screens/BaseTopBarViewController.h"
#include "widgets/AppImages.h"
#include "widgets/WindowPlacement.h"

#include <QCloseEvent>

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
    setCentralWidget(m_root);
    setMinimumSize(minimumWidth, minimumHeight);
    WindowPlacement::placeOnScreen(this, QSize(defaultWidth, defaultHeight));
}

MainWindowController::~MainWindowController() = default;

PresentationStack *MainWindowController::contentStack() const
{
    return m_root ? m_root->contentStack() : nullptr;
}

void MainWindowController::closeEvent(QCloseEvent *event)
{
    windowWillClose();
    // Accepted: the window hides and stays, to be brought back later.
    event->accept();
}

void MainWindowController::windowWillClose()
{
    NotificationCenter::defaultCenter().post(AppNotifications::MainWindowWillClose, this);
}

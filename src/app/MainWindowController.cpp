#include "app/MainWindowController.h"

#include "core/AppNotifications.h"
#include "platform/NotificationCenter.h"
#include "screens/PresentationStack.h"
#include "screens/SceneRegistry.h"
#include "widgets/AppImages.h"

#include <QCloseEvent>
#include <QCoreApplication>

namespace {

// The window's content: the stack of screens, with Home at its bottom.
QWidget *makeContent(QWidget *parent, PresentationStack *&stack)
{
    auto *content = new QWidget(parent);
    content->setObjectName(QStringLiteral("contentContainer"));
    content->resize(MainWindowController::defaultWidth, MainWindowController::defaultHeight);
    stack = new PresentationStack(content, content);
    if (ViewController *home = SceneRegistry::instantiate(QStringLiteral("Home")))
        stack->setRoot(home);
    return content;
}

} // namespace

MainWindowController::MainWindowController(QWidget *parent)
    : QMainWindow(parent)
{
    setObjectName(QStringLiteral("MainWindow"));
    setWindowTitle(QStringLiteral("ZAN Connect"));
    setWindowIcon(AppImages::icon(AppImages::applicationIcon));
    setCentralWidget(makeContent(this, m_contentStack));
    resize(defaultWidth, defaultHeight);
}

MainWindowController::~MainWindowController() = default;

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

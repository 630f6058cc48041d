#include "app/AppMenuBar.h"

#include "widgets/AppShortcuts.h"
#include "app/AppDelegate.h"

#include <QAction>
#include <QApplication>
#include <QEvent>
#include <QMainWindow>
#include <QMenu>
#include <QPointer>

namespace {

// The application's shortcuts reach their actions from each of its windows
// (the services windows too, and while the main window is in the tray), so
// every one goes through the same action and the same check.
void setApplicationShortcut(QAction *action, const QKeySequence &shortcut)
{
    action->setShortcut(shortcut);
    action->setShortcutContext(Qt::ApplicationShortcut);
}

// Watches the application's events for the first showing of each window,
// which then carries the shortcut actions; every other event passes at the
// cost of a look at its type. Its own object, so that the menu bar's
// filtering (which puts itself on the application while Alt is down, and
// takes itself off again) neither sees every event nor takes this one off.
class ShortcutCarrier : public QObject
{
public:
    ShortcutCarrier(QList<QAction *> actions, QObject *parent)
        : QObject(parent)
    {
        for (QAction *action : actions)
            m_actions.append(action);
    }

    bool eventFilter(QObject *watched, QEvent *event) override
    {
        if (event->type() != QEvent::Show || !watched->isWidgetType())
            return false;
        auto *widget = static_cast<QWidget *>(watched);
        if (widget->isWindow() && widget->windowType() == Qt::Window)
            carry(widget);
        return false;
    }

private:
    void carry(QWidget *window)
    {
        const QList<QAction *> carried = window->actions();
        for (QAction *action : std::as_const(m_actions)) {
            if (action && !carried.contains(action))
                window->addAction(action);
        }
    }

    QList<QPointer<QAction>> m_actions;
};

} // namespace

AppMenuBar::AppMenuBar(AppDelegate &delegate, QMainWindow &window)
    : QMenuBar(&window)
{
    AppDelegate *target = &delegate;
    m_applicationMenu = addMenu(tr("&File"));
    QMenu *menu = m_applicationMenu;

    QAction *join = menu->addAction(tr("&Join a ZAN…"), target, &AppDelegate::joinZAN);
    setApplicationShortcut(join, AppShortcuts::joinZan());
    join->setObjectName(QStringLiteral("joinZAN"));
    menu->addSeparator();
    menu->addAction(tr("Show &Log File"), target, &AppDelegate::showLogFile)
        ->setObjectName(QStringLiteral("showLogFile"));
    menu->addAction(tr("Log &Model"), target, &AppDelegate::logPrintModel)
        ->setObjectName(QStringLiteral("logPrintModel"));
    menu->addAction(tr("&Get Model"), target, &AppDelegate::getModel)->setObjectName(QStringLiteral("getModel"));
    menu->addAction(tr("&Refresh"), target, &AppDelegate::refresh)->setObjectName(QStringLiteral("refresh"));
    menu->addAction(tr("&Try to Connect"), target, &AppDelegate::tryConnect)
        ->setObjectName(QStringLiteral("tryConnect"));
    menu->addSeparator();
    QAction *quit = menu->addAction(tr("&Quit"), target, &AppDelegate::quitCheck);
    setApplicationShortcut(quit, AppShortcuts::quit());
    quit->setMenuRole(QAction::QuitRole);
    quit->setObjectName(QStringLiteral("quitCheck"));

    // On the window, in no menu: only the shortcut reaches it.
    m_secretDebug = new QAction(&window);
    m_secretDebug->setObjectName(QStringLiteral("secretDebug"));
    setApplicationShortcut(m_secretDebug, secretDebugShortcut());
    connect(m_secretDebug, &QAction::triggered, target, &AppDelegate::secretDebug);
    window.addAction(m_secretDebug);

    window.setMenuBar(this);

    // A shortcut counts only where its action is on a visible widget; each
    // window of the application carries the actions from its first showing.
    qApp->installEventFilter(new ShortcutCarrier({join, quit, m_secretDebug}, this));
}

AppMenuBar::~AppMenuBar() = default;

QKeySequence AppMenuBar::secretDebugShortcut()
{
    return QKeySequence(Qt::CTRL | Qt::ALT | Qt::SHIFT | Qt::Key_D);
}

#include "app/AppMenuBar.h"

#include "app/AppDelegate.h"
#include "widgets/AppShortcuts.h"

#include <QAction>
#include <QMainWindow>
#include <QMenu>

AppMenuBar::AppMenuBar(AppDelegate &delegate, QMainWindow &window)
    : QMenuBar(&window)
{
    AppDelegate *target = &delegate;
    m_applicationMenu = addMenu(tr("&File"));
    QMenu *menu = m_applicationMenu;

    QAction *join = menu->addAction(tr("&Join…"), target, &AppDelegate::joinZAN);
    join->setShortcut(AppShortcuts::joinZan());
    join->setObjectName(QStringLiteral("joinZAN"));
    menu->addSeparator();
    menu->addAction(tr("Show &Log File"), target, &AppDelegate::showLogFile)->setObjectName(QStringLiteral("showLogFile"));
    menu->addAction(tr("Log &Model"), target, &AppDelegate::logPrintModel)->setObjectName(QStringLiteral("logPrintModel"));
    menu->addAction(tr("&Get Model"), target, &AppDelegate::getModel)->setObjectName(QStringLiteral("getModel"));
    menu->addAction(tr("&Refresh"), target, &AppDelegate::refresh)->setObjectName(QStringLiteral("refresh"));
    menu->addAction(tr("&Try to Connect"), target, &AppDelegate::tryConnect)->setObjectName(QStringLiteral("tryConnect"));
    menu->addSeparator();
    QAction *quit = menu->addAction(tr("&Quit"), target, &AppDelegate::quitCheck);
    quit->setShortcut(AppShortcuts::quit());
    quit->setMenuRole(QAction::QuitRole);
    quit->setObjectName(QStringLiteral("quitCheck"));

    // On the window, in no menu: only the shortcut reaches it.
    m_secretDebug = new QAction(&window);
    m_secretDebug->setObjectName(QStringLiteral("secretDebug"));
    m_secretDebug->setShortcut(secretDebugShortcut());
    m_secretDebug->setShortcutContext(Qt::WindowShortcut);
    connect(m_secretDebug, &QAction::triggered, target, &AppDelegate::secretDebug);
    window.addAction(m_secretDebug);

    window.setMenuBar(this);
}

AppMenuBar::~AppMenuBar() = default;

QKeySequence AppMenuBar::secretDebugShortcut()
{
    return QKeySequence(Qt::CTRL | Qt::ALT | Qt::SHIFT | Qt::Key_D);
}

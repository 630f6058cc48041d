#pragma once
// The application's menu bar on the main window, bound to the delegate's
// menu actions, and the hidden debug switch (a shortcut on the window that
// no menu shows). Their shortcuts work from every window of the
// application, the main window shown or not: a small filter on the
// application hands the actions to each window as it is first shown, and
// looks at nothing else. The menu bar's own filtering (its window, and the
// Alt key while it is pressed there) stays Qt's and sees only what Qt
// gives it.

#include <QMenuBar>

class AppDelegate;
class QAction;
class QMainWindow;
class QMenu;

class AppMenuBar : public QMenuBar
{
    Q_OBJECT
public:
    // Builds the menus and installs them as the window's menu bar; the
    // hidden shortcut goes on the window.
    AppMenuBar(AppDelegate &delegate, QMainWindow &window);
    ~AppMenuBar() override;

    QMenu *applicationMenu() const { return m_applicationMenu; }
    QAction *secretDebugAction() const { return m_secretDebug; }

    static QKeySequence secretDebugShortcut();

private:
    QMenu *m_applicationMenu = nullptr;
    QAction *m_secretDebug = nullptr;
};

#pragma once
// The application's menu bar on the main window, bound to the delegate's
// menu actions, and the hidden debug switch (a shortcut on the window that
// no menu shows). Their shortcuts work from every window of the
// application, the main window shown or not.

#include <QList>
#include <QMenuBar>
#include <QPointer>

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

protected:
    bool eventFilter(QObject *watched, QEvent *event) override;

private:
    void carryShortcuts(QWidget *window);

    QList<QPointer<QAction>> m_shortcutActions;
    QMenu *m_applicationMenu = nullptr;
    QAction *m_secretDebug = nullptr;
};

// The application delegate, windows and activation: the activation policy,
// the main window closing, bringing the application forward and reopening.

#include "app/AppDelegate.h"

#include "platform/SystemLog.h"
#include "app/AppWindows.h"
#include "app/MainWindowController.h"

#include <QWidget>

namespace {

// A minimized window needs showNormal, since show would leave it minimized. Raising changes the
// stacking and activating asks for the keyboard focus, so both are called.
void bringForward(QWidget *window)
{
    if (window->isMinimized())
        window->showNormal();
    else
        window->show();
    window->raise();
    window->activateWindow();
}

} // namespace

// --- Windows and activation --------------------------------------------------------

void AppDelegate::setActivationPolicy(ActivationPolicy policy)
{
    // A repeated policy changes nothing; in particular, a second Accessory does not add to the
    // list of hidden windows.
    if (policy == m_activationPolicy)
        return;
    m_activationPolicy = policy;
    if (policy == ActivationPolicy::Accessory) {
        // Only the main window goes: services windows stay open.
        const QList<QWidget *> windows = AppWindows::list();
        for (QWidget *window : windows) {
            // Windows that were already hidden are not recorded, so a later return to Regular does
            // not show them.
            if (!window->isVisible() || !qobject_cast<MainWindowController *>(window))
                continue;
            m_hiddenByPolicy.append(window);
            window->hide();
        }
        return;
    }
    // The list is emptied before the windows are shown, so the next switch to Accessory starts
    // afresh. Its entries are QPointers: a window destroyed while hidden reads as null and is
    // skipped below.
    const QList<QPointer<QWidget>> hidden = std::exchange(m_hiddenByPolicy, {});
    for (const QPointer<QWidget> &window : hidden) {
        if (window && window->isHidden())
            window->show();
    }
}

void AppDelegate::gotMainWindowWillClose()
{
    setActivationPolicy(ActivationPolicy::Accessory);
}

// The first window of the list ends in front.
void AppDelegate::activateApp()
{
    // Walked from the back, because each window brought forward covers the one before: for A, B, C
    // the order is C, B, A, and A ends on top.
    const QList<QWidget *> windows = AppWindows::list();
    for (auto it = windows.crbegin(); it != windows.crend(); ++it)
        bringForward(*it);
    setActivationPolicy(ActivationPolicy::Regular);
}

void AppDelegate::bringMainWindowForward()
{
    // Set first, so the windows hidden by the policy are back before the main one is raised. If
    // the list has no main window, this is the only effect.
    setActivationPolicy(ActivationPolicy::Regular);
    const QList<QWidget *> windows = AppWindows::list();
    for (QWidget *window : windows) {
        if (qobject_cast<MainWindowController *>(window)) {
            bringForward(window);
            return;
        }
    }
}

// The argument only reaches the log; the first window comes forward either way, and the result is
// false in both cases.
bool AppDelegate::applicationShouldHandleReopen(bool hasVisibleWindows)
{
    const QString line = QStringLiteral("App:: reopen, visible windows: ")
                         + (hasVisibleWindows ? QStringLiteral("true") : QStringLiteral("false"));
    SystemLog::write(line);
    AppDelegate::log(line);
    const QList<QWidget *> windows = AppWindows::list();
    if (!windows.isEmpty())
        bringForward(windows.first());
    setActivationPolicy(ActivationPolicy::Regular);
    return false;
}

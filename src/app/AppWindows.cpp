/*
 * Derives the application's window list from Qt afresh at each call and keeps no state of its own.
 * Top-level widgets are filtered by window type and flags, then sorted by the position of their
 * platform windows. The visibility test and the log description build on such a list. The pointers
 * are borrowed, so a caller should not keep them past the life of the widgets.
 */
#include "app/AppWindows.h"

#include <QApplication>
#include <QHash>
#include <QStringList>
#include <QWidget>
#include <QWindow>

#include <algorithm>
#include <limits>

namespace {

bool isApplicationWindow(const QWidget *widget)
{
    if (!widget->isWindow())
        return false;
    const Qt::WindowType type = widget->windowType();
    // The type is compared whole, so popups, tools, tool tips and splash screens fail although
    // they are top-level too.
    if (type != Qt::Window && type != Qt::Dialog)
        return false;
    // Surfaces that the window manager does not manage are no windows of ours.
    return !widget->windowFlags().testFlag(Qt::BypassWindowManagerHint)
           && !widget->windowFlags().testFlag(Qt::X11BypassWindowManagerHint);
}

} // namespace

QList<QWidget *> AppWindows::list()
{
    QList<QWidget *> windows;
    const QWidgetList tops = QApplication::topLevelWidgets();
    for (QWidget *widget : tops) {
        if (isApplicationWindow(widget))
            windows.append(widget);
    }
    // The platform windows are kept in the order of their making; a widget
    // that has none yet was never shown and goes last, in a stable order.
    const QWindowList platformWindows = QGuiApplication::topLevelWindows();
    // Maps each platform window to its position, so the sort need not search the list at every
    // comparison.
    QHash<const QWindow *, qsizetype> rank;
    rank.reserve(platformWindows.size());
    for (qsizetype i = 0; i < platformWindows.size(); ++i)
        rank.insert(platformWindows.at(i), i);
    const auto rankOf = [&rank](const QWidget *widget) {
        // A widget without a platform window has a null handle, which is not in the map and gets
        // the largest rank. With platform windows P and Q, widgets holding Q, none and P rank 1,
        // maximum and 0, and come out as P, Q, none.
        return rank.value(widget->windowHandle(), std::numeric_limits<qsizetype>::max());
    };
    std::stable_sort(windows.begin(), windows.end(),
                     [&rankOf](const QWidget *a, const QWidget *b) { return rankOf(a) < rankOf(b); });
    return windows;
}

bool AppWindows::anyVisible()
{
    // An empty list gives false.
    const QList<QWidget *> windows = list();
    return std::any_of(windows.cbegin(), windows.cend(), [](const QWidget *w) { return w->isVisible(); });
}

QString AppWindows::description(const QList<QWidget *> &windows)
{
    QStringList entries;
    entries.reserve(windows.size());
    for (const QWidget *window : windows) {
        // All three texts go into one arg call, which replaces the markers in a single pass; a
        // title that itself contains %3 is therefore left as it is.
        entries << QStringLiteral("%1 \"%2\"%3")
                       .arg(QString::fromLatin1(window->metaObject()->className()), window->windowTitle(),
                            window->isVisible() ? QStringLiteral(" visible") : QString());
    }
    return QLatin1Char('(') + entries.join(QStringLiteral(", ")) + QLatin1Char(')');
}

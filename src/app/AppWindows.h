#pragma once
// The application's window list: its top-level windows (no menus, tool
// tips or other transient surfaces), in the order in which they were made.

#include <QList>
#include <QString>

class QWidget;

namespace AppWindows {
QList<QWidget *> list();
bool anyVisible();
// "(MainWindowController "ZAN Connect" visible, ...)", for log lines.
QString description(const QList<QWidget *> &windows);
} // namespace AppWindows

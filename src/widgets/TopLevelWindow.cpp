/*
 * Creates a top-level window widget and, with the first one, installs an accessibility factory
 * that gives such windows the window role.
 */
#include "widgets/TopLevelWindow.h"

#include <QAccessible>
#include <QAccessibleWidget>

namespace {

QAccessibleInterface *windowAccessible(const QString &className, QObject *object)
{
    // Qt also asks with the names of base classes, so a derived window matches too; null leaves
    // the object to other factories.
    if (className != QLatin1StringView("TopLevelWindow") || !object || !object->isWidgetType())
        return nullptr;
    // A window's accessible name is its title.
    return new QAccessibleWidget(static_cast<QWidget *>(object), QAccessible::Window);
}

} // namespace

TopLevelWindow::TopLevelWindow(QWidget *parent)
    : QWidget(parent, Qt::Window)
{
    static const bool installed = [] {
        QAccessible::installFactory(windowAccessible);
        return true;
    }();
    Q_UNUSED(installed);
}

/*
 * Builds each shortcut on request and renders one as text in the platform's native notation.
 */
#include "widgets/AppShortcuts.h"

namespace AppShortcuts {

QKeySequence joinZan()
{
    return QKeySequence(Qt::CTRL | Qt::Key_N);
}

QKeySequence quit()
{
    return QKeySequence(Qt::CTRL | Qt::Key_Q);
}

QString label(const QKeySequence &shortcut)
{
    return shortcut.toString(QKeySequence::NativeText);
}

} // namespace AppShortcuts

#pragma once
// The application's keyboard shortcuts, in one place: the menu bar binds
// them and the side menu shows them, in the platform's own words
// (label(): "Ctrl+N" here, the platform's glyphs where it has them).

#include <QKeySequence>
#include <QString>

namespace AppShortcuts {

// Join a ZAN.
QKeySequence joinZan();
// Quit, through the quit check.
QKeySequence quit();

// How the platform writes a shortcut in a menu.
QString label(const QKeySequence &shortcut);

} // namespace AppShortcuts

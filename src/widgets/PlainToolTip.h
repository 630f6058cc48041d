#pragma once
// A tool tip that shows a text from outside (the agent, a peer) as plain
// text. Qt shows a tool tip as rich text when it looks like markup, so the
// text is escaped and handed over as rich text; line feeds stay line breaks.

#include <QString>

QString plainToolTip(const QString &text);

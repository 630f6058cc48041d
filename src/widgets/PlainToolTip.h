#pragma once
// A tool tip that shows a text from outside (the agent, a peer) as plain
// text. Qt shows a tool tip as rich text when it looks like markup, so the
// text is escaped and handed over as rich text; line feeds stay line breaks.
//
// Qt lays a rich-text tip out at a width of its own choosing, which breaks
// even a short text over two lines; a text whose every line fits within
// wrapWidth() pixels of the tool-tip font is therefore kept unbroken, its
// lines as they are. A longer one is wrapped at words.

#include <QString>

QString plainToolTip(const QString &text);

namespace PlainToolTip {
// The widest line, in pixels of the tool-tip font, that a tip keeps unbroken.
int wrapWidth();
} // namespace PlainToolTip

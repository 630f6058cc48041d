#pragma once
// Paragraph styles shared by the screens.

#include <QTextOption>

namespace ParagraphStyles {

// Centred paragraphs that wrap at word boundaries; a new object on every
// call, free to change. QTextLayout and QTextDocument take it whole
// (setTextOption / setDefaultTextOption); a QLabel takes its alignment().
QTextOption centerAlign();

} // namespace ParagraphStyles

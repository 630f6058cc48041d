#pragma once
// A text that a remote peer or the agent gave (a file name, a camera's
// name, a chat message), made fit to be shown: control characters and the
// invisible direction overrides (which can make "exe.txt" read as
// "txt.exe") become U+FFFD. Show the result as plain text.

#include <QString>

namespace PeerText {

inline constexpr qsizetype defaultMaxLength = 1000;

// For one line of a label: line breaks become U+FFFD too, and a text past
// `maxLength` characters is cut with "…".
QString forLine(const QString &text, qsizetype maxLength = defaultMaxLength);

// For a text of many lines (a chat message), whole: every line break (LF,
// CR, CRLF, U+2028, U+2029) becomes one U+2028, the line separator that
// QTextLayout breaks lines at; tabs stay.
QString forLines(const QString &text);

} // namespace PeerText

#pragma once
// A text that a remote peer or the agent gave (a file name, a camera's
// name), made fit for one line of a label: control characters and the
// invisible direction overrides (which can make "exe.txt" read as
// "txt.exe") become U+FFFD, and a text past `maxLength` characters is cut
// with "…". Show the result as plain text.

#include <QString>

namespace PeerText {

inline constexpr qsizetype defaultMaxLength = 1000;

QString forLine(const QString &text, qsizetype maxLength = defaultMaxLength);

} // namespace PeerText

#pragma once
// Shows a file in the user's file manager: the file is selected in its
// folder through the freedesktop FileManager1 interface; where no file
// manager answers, the folder is opened. The file itself is never opened.

#include <QString>

namespace FileReveal {
void reveal(const QString &filePath);
} // namespace FileReveal

#pragma once
// Shows a file in the user's file manager: the file is selected in its
// folder through the freedesktop FileManager1 interface; where no file
// manager answers, the folder is opened. The file itself is never opened,
// whatever it is.
//
// Tests install a responder that sees each request in place of the file
// manager.

#include <QString>

#include <functional>

namespace FileReveal {

// Selects the file in its folder.
void reveal(const QString &filePath);
// Opens a folder.
void showFolder(const QString &folderPath);

enum class Request { revealFile, showFolder };
using Responder = std::function<void(Request request, const QString &path)>;
// Replaces the file manager; an empty responder restores it.
void setResponder(Responder responder);

} // namespace FileReveal

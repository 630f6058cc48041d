#pragma once
// Where a file that a remote peer offers lands: always directly in the
// user's Downloads folder, under a name made safe from the peer's word.
//
// The peer's name keeps only its last component (after "/" and "\"), loses
// its control characters, its format characters (direction marks,
// zero-width characters, byte-order marks), line and paragraph separators,
// the characters drawn blank (Hangul fillers, variation selectors, the blank
// braille pattern...) and noncharacters, and the spaces and dots at either
// end; an empty result becomes "download"; the
// name is capped at 255 bytes of whole UTF-8 characters (the extension kept
// where it fits). A taken name gets "(1) ",
// "(2) "... in front. The empty target is created exclusively, without
// following a link, so a name taken or planted meanwhile is never opened.

#include <QString>

#include <optional>

namespace DownloadFolder {

inline constexpr int maximumNameBytes = 255;
inline constexpr int maximumTries = 10000;

// The name of a remote peer's file on this machine.
QString safeFileName(const QString &remoteName);

// The safe name with "(n) " in front (none for n = 0), within 255 bytes.
QString candidateName(const QString &safeName, int n);

struct Result
{
    std::optional<QString> path; // none on failure
    QString error;               // why, for the log and the user
};

// The first free path for the peer's name in folder. With createFile the
// folder is made when missing and the path is created as an empty file.
Result freePath(const QString &folder, const QString &remoteName, bool createFile);

} // namespace DownloadFolder

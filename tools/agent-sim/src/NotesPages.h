#pragma once
// The pages of the stand-in agent's web server, in its own words: release
// notes in English and Simplified Chinese, the page that stands in for the
// download, and the page for an unknown address. Every page is complete
// UTF-8 HTML that a plain text browser shows well (no scripts, no images).

#include <QByteArray>
#include <QString>

namespace sim::NotesPages {

// The notes of an upgrade to `version` (already safe: letters, digits, dots
// and dashes); `chinese` picks the Simplified Chinese page.
QByteArray releaseNotes(const QString &version, bool chinese);
QByteArray download();
QByteArray notFound();
QByteArray badRequest();
QByteArray methodNotAllowed();

} // namespace sim::NotesPages

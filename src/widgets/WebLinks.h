#pragma once
// Links from outside (the agent's upgrade and release-notes addresses, links
// inside the release notes) are opened or loaded only when they are web
// addresses: http or https with a host. A camera's links may also be
// streams: rtsp or rtsps with a host. Everything else is refused.
//
// open() and openWebOrStream() hand a checked link to the desktop (the
// user's browser or player); tests replace the opener to see what would be
// opened.

#include <QString>
#include <QUrl>

#include <functional>
#include <optional>

namespace WebLinks {

// The link as a URL when it is an http or https address with a host.
std::optional<QUrl> webURL(const QString &link);
bool isWebURL(const QUrl &url);
// An rtsp or rtsps address with a host.
bool isStreamURL(const QUrl &url);

// Opens a web URL in the user's browser; false (and nothing opened) for any
// other URL.
bool open(const QUrl &url);
// Opens a web or stream URL with the desktop's handler; false (and nothing
// opened) for any other URL.
bool openWebOrStream(const QUrl &url);

using Opener = std::function<void(const QUrl &)>;
// Replaces the desktop's opener (an empty one restores it).
void setOpener(Opener opener);

} // namespace WebLinks

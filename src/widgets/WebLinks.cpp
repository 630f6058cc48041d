/*
 * Checks a URL's scheme and host before handing it on, to the one opener that setOpener() stores
 * or, without one, to the desktop.
 */
#include "widgets/WebLinks.h"

#include <QDesktopServices>

namespace {
WebLinks::Opener &currentOpener()
{
    static WebLinks::Opener opener;
    return opener;
}

bool hasSchemeAndHost(const QUrl &url, QLatin1StringView first, QLatin1StringView second)
{
    const QString scheme = url.scheme().toLower();
    return url.isValid() && (scheme == first || scheme == second) && !url.host().isEmpty();
}

void handToDesktop(const QUrl &url)
{
    // An empty std::function tests false, so QDesktopServices is used until setOpener() stores a
    // callable.
    if (const WebLinks::Opener &opener = currentOpener())
        opener(url);
    else
        QDesktopServices::openUrl(url);
}
} // namespace

namespace WebLinks {

bool isWebURL(const QUrl &url)
{
    return hasSchemeAndHost(url, QLatin1StringView("http"), QLatin1StringView("https"));
}

bool isStreamURL(const QUrl &url)
{
    return hasSchemeAndHost(url, QLatin1StringView("rtsp"), QLatin1StringView("rtsps"));
}

std::optional<QUrl> webURL(const QString &link)
{
    // StrictMode leaves a malformed link invalid instead of repairing it, so the check below
    // refuses it. A bare "example.com" parses but has no scheme, and is refused too.
    const QUrl url(link.trimmed(), QUrl::StrictMode);
    if (!isWebURL(url))
        return std::nullopt;
    return url;
}

bool open(const QUrl &url)
{
    if (!isWebURL(url))
        return false;
    handToDesktop(url);
    return true;
}

bool openWebOrStream(const QUrl &url)
{
    if (!isWebURL(url) && !isStreamURL(url))
        return false;
    handToDesktop(url);
    return true;
}

void setOpener(Opener opener)
{
    currentOpener() = std::move(opener);
}

} // namespace WebLinks

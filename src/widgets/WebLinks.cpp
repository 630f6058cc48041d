/*
 * Lets only web URLs through to the desktop or to a replacement opener. open() repeats the test
 * that webURL() makes, so a QUrl built elsewhere is tested too.
 */
#include "widgets/WebLinks.h"

#include <QDesktopServices>

namespace {
WebLinks::Opener &currentOpener()
{
    static WebLinks::Opener opener;
    return opener;
}
} // namespace

namespace WebLinks {

bool isWebURL(const QUrl &url)
{
    const QString scheme = url.scheme().toLower();
    return url.isValid() && (scheme == QLatin1StringView("http") || scheme == QLatin1StringView("https"))
        && !url.host().isEmpty();
}

std::optional<QUrl> webURL(const QString &link)
{
    // Strict parsing rejects a malformed link instead of repairing it; outer spaces are trimmed
    // first.
    const QUrl url(link.trimmed(), QUrl::StrictMode);
    if (!isWebURL(url))
        return std::nullopt;
    return url;
}

bool open(const QUrl &url)
{
    if (!isWebURL(url))
        return false;
    if (const Opener &opener = currentOpener())
        opener(url);
    else
        QDesktopServices::openUrl(url);
    // Says the URL passed the check; the desktop's own result is not reported.
    return true;
}

void setOpener(Opener opener)
{
    currentOpener() = std::move(opener);
}

} // namespace WebLinks

/*
 * Turns the link templates a peer advertises for its cameras into the texts shown and the URLs a
 * click may open. camerasOf() reads the camera records from the service details; shownLinks() then
 * takes each template through fillIn(), urlOf() and PeerText::forLine(). No state is kept, and
 * opensOnClick() is a separate test on the URL, so a shown link may still be one that does not
 * open.
 */
#include "screens/services/CameraLinks.h"

#include "model/ServiceRecords.h"
#include "widgets/PeerText.h"
#include "widgets/WebLinks.h"

#include <QJsonArray>

namespace CameraLinks {

namespace {
// Longer links are shown cut (and are not opened).
constexpr qsizetype maxLinkLength = 2000;
} // namespace

QString endpoint(const QString &peerAddress, const QString &port)
{
    return peerAddress + u':' + port;
}

QString fillIn(const QString &linkTemplate, const QString &endpoint)
{
    QString text = linkTemplate;
    return text.replace(QStringLiteral("<endpoint>"), endpoint);
}

QUrl urlOf(const QString &linkText)
{
    if (linkText.trimmed().isEmpty())
        return {};
    // StrictMode refuses bad characters where the default mode would repair them. The untrimmed
    // text is parsed; trimming serves the blank test only.
    QUrl url(linkText, QUrl::StrictMode);
    return url.isValid() ? url : QUrl();
}

bool opensOnClick(const QUrl &url)
{
    return WebLinks::isWebURL(url) || WebLinks::isStreamURL(url);
}

QList<ShownLink> shownLinks(const QStringList &linkTemplates, const QString &peerAddress, const QString &port)
{
    const QString address = endpoint(peerAddress, port);
    QList<ShownLink> shown;
    for (const QString &linkTemplate : linkTemplates) {
        const QString text = fillIn(linkTemplate, address);
        const QUrl url = urlOf(text);
        if (!url.isValid())
            continue;
        const QString line = PeerText::forLine(text, maxLinkLength);
        // forLine() alters a text when it marks characters or cuts it at 2000; any difference
        // leaves the URL empty, so a click cannot open something other than the line reads.
        shown.append({line, line == text ? url : QUrl()});
    }
    return shown;
}

QList<ShownLink> shownLinks(const IOTCamera &camera, const QString &peerAddress)
{
    QStringList templates;
    templates.reserve(camera.links.size());
    // A null entry becomes an empty template, which urlOf() turns down, so it shows no link.
    for (const auto &link : camera.links)
        templates << (link ? link->link : QString());
    return shownLinks(templates, peerAddress, camera.port);
}

QList<std::shared_ptr<IOTCamera>> camerasOf(const std::optional<QJsonObject> &details)
{
    QList<std::shared_ptr<IOTCamera>> cameras;
    if (!details)
        return cameras;
    const QJsonValue list = details->value(QStringLiteral("cameras"));
    if (!list.isArray())
        return cameras;
    for (const QJsonValue &element : list.toArray()) {
        if (!element.isObject())
            continue;
        std::shared_ptr<IOTCamera> camera = MappedObject::make<IOTCamera>(element.toObject());
        if (!camera->links.isEmpty())
            cameras.append(camera);
    }
    return cameras;
}

} // namespace CameraLinks

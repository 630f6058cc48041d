#pragma once
// The rules for the links a remote peer's cameras advertise. A link is a
// template in which "<endpoint>" stands for the camera's address on the
// peer: the peer's address, ":" and the camera's port.
//
// The templates come from the peer, so they are outside input: a filled-in
// link is shown when it is a well-formed URL, and it is only ever opened
// when it is a web or stream link (WebLinks: an absolute http, https, rtsp
// or rtsps URL with a host).

#include <QJsonObject>
#include <QList>
#include <QString>
#include <QStringList>
#include <QUrl>

#include <memory>
#include <optional>

class IOTCamera;

namespace CameraLinks {

// The peer's address, ":" and the port ("" stays "", so "10.0.0.1:" or ":80").
QString endpoint(const QString &peerAddress, const QString &port);

// The template with every "<endpoint>" replaced by `endpoint`.
QString fillIn(const QString &linkTemplate, const QString &endpoint);

// The URL of a filled-in link, or an invalid URL when the text is not a
// well-formed one (empty, blanks, bad escapes, ...).
QUrl urlOf(const QString &linkText);

// Whether a click on a shown link opens it: web and stream links with a host.
bool opensOnClick(const QUrl &url);

struct ShownLink
{
    QString text; // exactly as shown and copied
    QUrl url;     // what a click may open; empty for a link that hides characters
};

// The links a camera shows, in order: every template filled in, those that
// make no valid URL left out, so the shown ones stack without gaps. A link
// with invisible characters (direction overrides) is shown with them
// marked, and never opened: what it reads would not be what it opens.
QList<ShownLink> shownLinks(const QStringList &linkTemplates, const QString &peerAddress, const QString &port);
QList<ShownLink> shownLinks(const IOTCamera &camera, const QString &peerAddress);

// The cameras of an IoT-camera service's details: the objects of its
// "cameras" list that have at least one link, in order. Anything else
// (no details, no list, elements that are no object) gives no camera.
QList<std::shared_ptr<IOTCamera>> camerasOf(const std::optional<QJsonObject> &details);

} // namespace CameraLinks

/*
 * Turns a peer message into a JSON object, and from that into two texts: the compact bytes to send
 * and a masked line for logs. Both go through asDictionary(), so they carry the same members. The
 * bytes come out only after each key and text in the object, at any depth, has passed the UTF-16
 * check; the log text skips that check and masks a copy of the details instead.
 */
#include "link/PeerMessage.h"

#include "platform/SystemLog.h"
#include "protocol/ProtocolNames.h"

#include <QJsonArray>
#include <QJsonDocument>
#include <QUrl>

namespace {

bool isWellFormed(const QString &text)
{
    return QStringView(text).isValidUtf16();
}

// Objects and values nest in each other, so the two checks call each other and this one must be
// declared ahead.
bool isWellFormed(const QJsonValue &value);

bool isWellFormed(const QJsonObject &object)
{
    for (auto it = object.constBegin(); it != object.constEnd(); ++it) {
        if (!isWellFormed(it.key()) || !isWellFormed(it.value()))
            return false;
    }
    return true;
}

bool isWellFormed(const QJsonValue &value)
{
    switch (value.type()) {
    case QJsonValue::String:
        return isWellFormed(value.toString());
    case QJsonValue::Object:
        return isWellFormed(value.toObject());
    case QJsonValue::Array: {
        const QJsonArray array = value.toArray();
        for (const QJsonValue &element : array) {
            if (!isWellFormed(element))
                return false;
        }
        return true;
    }
    default:
        return true;
    }
}

} // namespace

QJsonObject PeerMessage::asDictionary() const
{
    QJsonObject object;
    if (type)
        object.insert(QStringLiteral("type"), *type);
    if (name)
        object.insert(QStringLiteral("name"), *name);
    if (id)
        object.insert(QStringLiteral("id"), *id);
    if (timestamp != 0)
        object.insert(QStringLiteral("timestamp"), qint64(timestamp));
    // Written even when unset, as {}, while the members above are then left out.
    object.insert(QStringLiteral("details"), details.value_or(QJsonObject()));
    return object;
}

std::optional<QByteArray> PeerMessage::jsonString() const
{
    const QJsonObject object = asDictionary();
    if (!isWellFormed(object)) {
        StandardOutput::write(QStringLiteral("PeerMessage:: exception serializing peer message ")
                              + QStringLiteral("a text is not valid UTF-16"));
        return std::nullopt;
    }
    return QJsonDocument(object).toJson(QJsonDocument::Compact);
}

QString PeerMessage::maskedLink(const QString &link)
{
    const QUrl url(link, QUrl::TolerantMode);
    if (!url.isValid() || url.host().isEmpty())
        return QStringLiteral("…");
    QString shown = url.scheme().isEmpty() ? url.host() : url.scheme() + QStringLiteral("://") + url.host();
    if (url.port() >= 0)
        shown += QLatin1Char(':') + QString::number(url.port());
    return shown + QStringLiteral("/…");
}

QString PeerMessage::loggableText() const
{
    // The masks go into a copy, so the message itself keeps its real link and text.
    PeerMessage copy = *this;
    if (copy.details) {
        QJsonObject masked = *copy.details;
        if (name == CommandName::invite && masked.contains(QStringLiteral("url")))
            masked.insert(QStringLiteral("url"), maskedLink(masked.value(QStringLiteral("url")).toString()));
        if (masked.value(QStringLiteral("command")).toString() == DetailsCommand::chatText) {
            QJsonObject params = masked.value(QStringLiteral("params")).toObject();
            if (params.contains(QStringLiteral("message"))) {
                // Counts UTF-16 units: "hello" is logged as "<5 characters>", and a value that is
                // not a string counts as 0.
                const qsizetype length = params.value(QStringLiteral("message")).toString().size();
                params.insert(QStringLiteral("message"), QStringLiteral("<%1 characters>").arg(length));
                masked.insert(QStringLiteral("params"), params);
            }
        }
        copy.details = masked;
    }
    return QString::fromUtf8(QJsonDocument(copy.asDictionary()).toJson(QJsonDocument::Compact));
}

/*
 * Folds successive services changes into one kept state and writes that state back as JSON for
 * comparison. The first change is taken whole; each later one first drops the records of peers
 * that left the list, then overlays the records it carries, one whole record at a time. The peers,
 * when given, are a full list rather than a difference, and the active flag is replaced by every
 * change.
 */
#include "ReferenceModels.h"

using namespace Qt::StringLiterals;

QStringList textsOf(const QJsonValue &value)
{
    QStringList list;
    for (const QJsonValue &item : value.toArray())
        list.append(item.toString());
    return list;
}

namespace {

QMap<QString, QJsonObject> records(const QJsonValue &value)
{
    QMap<QString, QJsonObject> map;
    const QJsonObject object = value.toObject();
    for (auto it = object.begin(); it != object.end(); ++it) {
        // Entries that are not objects are dropped, not kept as empty records.
        if (it.value().isObject())
            map.insert(it.key(), it.value().toObject());
    }
    return map;
}

QStringList minus(const QStringList &a, const QStringList &b)
{
    QStringList out;
    for (const QString &item : a) {
        if (!b.contains(item))
            out.append(item);
    }
    return out;
}

QJsonObject mapJson(const QMap<QString, QJsonObject> &map)
{
    QJsonObject object;
    for (auto it = map.cbegin(); it != map.cend(); ++it)
        object.insert(it.key(), it.value());
    return object;
}

} // namespace

void ReferenceServices::merge(const QJsonObject &details)
{
    // An absent list and an empty one differ: absent stays nullopt, [] becomes an empty list.
    const std::optional<QStringList> changePeers =
        details.value(u"peers"_s).isArray() ? std::optional(textsOf(details.value(u"peers"_s))) : std::nullopt;
    const QMap<QString, QJsonObject> changeInfo = records(details.value(u"info"_s));
    const QMap<QString, QJsonObject> changeStatus = records(details.value(u"status"_s));
    if (!received) {
        received = true;
        peers = changePeers;
        info = changeInfo;
        status = changeStatus;
        active = details.value(u"active"_s).toBool();
        return;
    }
    // With kept peers a and b and a change listing b, a is missing; a change without a list makes
    // both missing.
    QStringList missing;
    if (peers && changePeers)
        missing = minus(*peers, *changePeers);
    else if (peers)
        missing = *peers;
    peers = changePeers;
    for (const QString &id : std::as_const(missing)) {
        info.remove(id);
        status.remove(id);
    }
    // Comes after the removal, so a record carried for a peer that just left is still kept.
    for (auto it = changeStatus.cbegin(); it != changeStatus.cend(); ++it)
        status.insert(it.key(), it.value());
    for (auto it = changeInfo.cbegin(); it != changeInfo.cend(); ++it)
        info.insert(it.key(), it.value());
    active = details.value(u"active"_s).toBool();
}

QJsonObject ReferenceServices::asJson() const
{
    return QJsonObject{{u"peers"_s, peers ? QJsonValue(QJsonArray::fromStringList(*peers)) : QJsonValue()},
                       {u"info"_s, mapJson(info)},
                       {u"status"_s, mapJson(status)},
                       {u"active"_s, active}};
}

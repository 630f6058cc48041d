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
        if (it.value().isObject())
            map.insert(it.key(), it.value().toObject());
    }
    return map;
}

void copyFields(QJsonObject &kept, const QJsonObject &received)
{
    for (auto it = received.begin(); it != received.end(); ++it)
        kept.insert(it.key(), it.value());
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

void ReferenceNetwork::merge(QJsonObject details)
{
    for (const QString &key : {u"brokers"_s, u"zans"_s, u"peers"_s}) {
        if (details.value(key).isString())
            details.insert(key, QJsonObject());
    }
    const QMap<QString, QJsonObject> changeBrokers = records(details.value(u"brokers"_s));
    const QMap<QString, QJsonObject> changeZans = records(details.value(u"zans"_s));
    const QMap<QString, QJsonObject> changePeers = records(details.value(u"peers"_s));
    const QJsonObject changeGlobal = details.value(u"global"_s).toObject();

    invites = details.value(u"invites"_s).isArray() ? std::optional(details.value(u"invites"_s).toArray())
                                                     : std::nullopt;
    QStringList removedZans;
    QStringList removedPeers;
    if (changeGlobal.value(u"brokers"_s).isArray()) {
        const QStringList missing = minus(textsOf(global.value(u"brokers"_s)), textsOf(changeGlobal.value(u"brokers"_s)));
        for (const QString &id : missing) {
            if (!brokers || !brokers->contains(id))
                continue;
            const QJsonObject broker = brokers->take(id);
            if (!broker.value(u"zans"_s).isArray())
                continue;
            for (const QString &zanId : textsOf(broker.value(u"zans"_s))) {
                if (zans.contains(zanId) && zans.value(zanId).value(u"peers"_s).isArray())
                    removedPeers += textsOf(zans.value(zanId).value(u"peers"_s));
            }
            removedZans += textsOf(broker.value(u"zans"_s));
        }
    }
    copyFields(global, changeGlobal);
    if (!changeBrokers.isEmpty()) {
        if (!brokers)
            brokers.emplace();
        for (auto it = changeBrokers.cbegin(); it != changeBrokers.cend(); ++it) {
            if (brokers->contains(it.key())) {
                QJsonObject &kept = (*brokers)[it.key()];
                removedZans += minus(textsOf(kept.value(u"zans"_s)), textsOf(it.value().value(u"zans"_s)));
                copyFields(kept, it.value());
            } else {
                brokers->insert(it.key(), it.value());
            }
        }
    }
    for (const QString &id : std::as_const(removedZans))
        zans.remove(id);
    for (auto it = changeZans.cbegin(); it != changeZans.cend(); ++it) {
        if (zans.contains(it.key())) {
            QJsonObject &kept = zans[it.key()];
            if (kept.value(u"peers"_s).isArray())
                removedPeers += minus(textsOf(kept.value(u"peers"_s)), textsOf(it.value().value(u"peers"_s)));
            copyFields(kept, it.value());
            if (!it.value().value(u"peers"_s).isArray())
                kept.insert(u"peers"_s, QJsonArray());
        } else {
            zans.insert(it.key(), it.value());
        }
    }
    for (auto it = changePeers.cbegin(); it != changePeers.cend(); ++it) {
        if (peers.contains(it.key()))
            copyFields(peers[it.key()], it.value());
        else
            peers.insert(it.key(), it.value());
    }
    for (const QString &id : std::as_const(removedPeers))
        peers.remove(id);
}

QJsonObject ReferenceNetwork::asJson() const
{
    QJsonObject object{{u"global"_s, global}, {u"zans"_s, mapJson(zans)}, {u"peers"_s, mapJson(peers)}};
    object.insert(u"brokers"_s, brokers ? QJsonValue(mapJson(*brokers)) : QJsonValue());
    object.insert(u"invites"_s, invites ? QJsonValue(*invites) : QJsonValue());
    return object;
}

void ReferenceServices::merge(const QJsonObject &details)
{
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

#include "model/NetworkModel.h"

#include "platform/LogSink.h"
#include "platform/SystemLog.h"
#include "protocol/AgentText.h"

#include <QJsonArray>
#include <QSet>

#include <algorithm>
#include <utility>
#include <vector>

namespace {

// Ids quoted in diagnostics are cut short: they come from the agent.
constexpr qsizetype quotedIdLimit = 100;

QString quotedId(const QString &id)
{
    if (id.size() <= quotedIdLimit)
        return QLatin1Char('"') + id + QLatin1Char('"');
    return QLatin1Char('"') + id.left(quotedIdLimit) + QStringLiteral("…\"");
}

QString jsonTypeName(const QJsonValue &value)
{
    switch (value.type()) {
    case QJsonValue::Null:
        return QStringLiteral("null");
    case QJsonValue::Bool:
        return QStringLiteral("a Boolean");
    case QJsonValue::Double:
        return QStringLiteral("a number");
    case QJsonValue::String:
        return QStringLiteral("a text");
    case QJsonValue::Array:
        return QStringLiteral("a list");
    case QJsonValue::Object:
        return QStringLiteral("an object");
    case QJsonValue::Undefined:
        break;
    }
    return QStringLiteral("nothing");
}

void reportSkipped(const QString &line, LogSink *log)
{
    SystemLog::write(line);
    if (log)
        log->log(line);
}

// Reads an object of records keyed by id. Entries whose value is not an
// object are skipped one by one; a value that is not an object at all is
// skipped whole.
template <typename R>
RecordMap<R> readRecords(const QJsonValue &value, const QString &key, LogSink *log)
{
    RecordMap<R> records;
    if (!value.isObject()) {
        reportSkipped(QStringLiteral("NetworkModel:: skipped \"%1\": %2 in place of an object of records")
                          .arg(key, jsonTypeName(value)),
                      log);
        return records;
    }
    const QJsonObject object = value.toObject();
    // QJsonObject's own order depends on how each key was written.
    std::vector<std::pair<QString, QJsonValue>> entries;
    entries.reserve(size_t(object.size()));
    for (auto it = object.constBegin(); it != object.constEnd(); ++it)
        entries.emplace_back(it.key(), it.value());
    std::stable_sort(entries.begin(), entries.end(),
                     [](const auto &a, const auto &b) { return precedesInFillOrder(a.first, b.first); });
    records.reserve(object.size());
    for (const auto &[id, entry] : entries) {
        if (!entry.isObject()) {
            reportSkipped(QStringLiteral("NetworkModel:: skipped %1 of \"%2\": %3 in place of an object")
                              .arg(quotedId(id), key, jsonTypeName(entry)),
                          log);
            continue;
        }
        records.insert(id, MappedObject::make<R>(entry.toObject()));
    }
    return records;
}

template <typename R>
QJsonObject recordsToJson(const RecordMap<R> &records)
{
    QJsonObject json;
    for (auto it = records.cbegin(); it != records.cend(); ++it)
        json.insert(it.key(), it.value() ? QJsonValue(it.value()->toJson()) : QJsonValue());
    return json;
}

QSet<QString> toSet(const std::optional<QStringList> &list)
{
    return list ? QSet<QString>(list->cbegin(), list->cend()) : QSet<QString>();
}

} // namespace

const MappedFields &NetworkModel::mappedFields() const
{
    static const MappedFields table(
        {MappedFields::field("global", &NetworkModel::global), MappedFields::field("invites", &NetworkModel::invites)});
    return table;
}

NetworkModel::NetworkModel()
    : global(std::make_shared<Global>())
{
}

NetworkModel::NetworkModel(LogSink *log)
    : NetworkModel()
{
    m_log = log;
}

std::shared_ptr<NetworkModel> NetworkModel::fromJson(const QJsonObject &json, LogSink *log)
{
    auto model = std::make_shared<NetworkModel>(log);
    model->fill(json);
    return model;
}

void NetworkModel::log(const QString &line) const
{
    if (m_log)
        m_log->log(line);
}

QString NetworkModel::formatIdList(const QStringList &ids)
{
    QString text = QStringLiteral("[");
    for (qsizetype i = 0; i < ids.size(); ++i) {
        if (i > 0)
            text += QStringLiteral(", ");
        text += QLatin1Char('"') + ids.at(i) + QLatin1Char('"');
    }
    text += QLatin1Char(']');
    return text;
}

void NetworkModel::setValueForUndefinedKey(const QJsonValue &value, const QString &key)
{
    const bool isRecordSet = key == RecordSetKey::brokers || key == RecordSetKey::zans || key == RecordSetKey::peers;
    if (isRecordSet) {
        if (value.isUndefined() || value.isNull())
            return;
        if (key == RecordSetKey::brokers) {
            RecordMap<Broker> read = readRecords<Broker>(value, key, m_log);
            // The dictionary comes into being with its first broker.
            if (!read.isEmpty())
                brokers = std::move(read);
        } else if (key == RecordSetKey::zans) {
            zans = readRecords<ZAN>(value, key, m_log);
        } else {
            peers = readRecords<Peer>(value, key, m_log);
        }
        return;
    }
    const QString line = QStringLiteral("\n⚠️ --> NetworkModel:: Couldn't set value for key \"") + AgentText::quoted(key)
        + QStringLiteral("\"\n");
    StandardOutput::write(line);
    log(line);
}

void NetworkModel::writeExtraJson(QJsonObject &json) const
{
    if (brokers)
        json.insert(RecordSetKey::brokers, recordsToJson(*brokers));
    json.insert(RecordSetKey::zans, recordsToJson(zans));
    json.insert(RecordSetKey::peers, recordsToJson(peers));
}

void NetworkModel::collectPeersOfZan(const QString &zanId, QStringList &collected) const
{
    const auto zan = zans.value(zanId);
    if (zan && zan->peers)
        collected.append(*zan->peers);
}

QStringList NetworkModel::removeUnlistedPeers(const QStringList &collected)
{
    QStringList removed;
    if (collected.isEmpty())
        return removed;
    QSet<QString> candidates;
    for (const QString &id : collected) {
        if (peers.contains(id))
            candidates.insert(id);
    }
    // A device can be a member of several ZANs: it stays while any of them
    // lists it.
    for (auto it = zans.cbegin(); it != zans.cend() && !candidates.isEmpty(); ++it) {
        const auto &zan = it.value();
        if (!zan || !zan->peers)
            continue;
        for (const QString &id : *zan->peers)
            candidates.remove(id);
    }
    for (const QString &id : collected) {
        if (candidates.remove(id)) {
            peers.remove(id);
            removed.append(id);
        }
    }
    return removed;
}

ModelChanges NetworkModel::merge(const NetworkModel &change)
{
    ModelChanges changes;
    // 1. The invite list is replaced as a whole.
    invites = change.invites;

    // 2. Brokers that the change's global broker list no longer names.
    const Global emptyGlobal;
    const Global &changeGlobal = change.global ? *change.global : emptyGlobal;
    if (!global)
        global = std::make_shared<Global>();
    QStringList missingBrokers;
    if (changeGlobal.brokers && global->brokers) {
        const QSet<QString> listed = toSet(changeGlobal.brokers);
        QSet<QString> seen;
        for (const QString &id : *global->brokers) {
            if (!listed.contains(id) && !seen.contains(id)) {
                seen.insert(id);
                missingBrokers.append(id);
            }
        }
    }

    // 3. Each missing broker goes, with its ZANs and their peers.
    log(QStringLiteral("missing brokers ") + formatIdList(missingBrokers));
    QStringList removedZans;
    QStringList collectedPeers;
    for (const QString &id : missingBrokers) {
        if (!brokers)
            break;
        const auto found = brokers->find(id);
        if (found == brokers->end())
            continue;
        const std::shared_ptr<Broker> broker = found.value();
        brokers->erase(found);
        changes.brokers.removed.append(id);
        if (!broker || !broker->zans)
            continue;
        for (const QString &zanId : *broker->zans)
            collectPeersOfZan(zanId, collectedPeers);
        removedZans.append(*broker->zans);
    }

    // 4. The global record.
    changes.global = global->merge(changeGlobal);

    // 5. Brokers: merged in place, or added. A ZAN that leaves a broker's
    // list goes, and its peers are collected like those of any removed ZAN.
    // A received broker without a list keeps its ZANs (and its list).
    if (change.brokers) {
        if (!brokers)
            brokers.emplace();
        for (auto it = change.brokers->cbegin(); it != change.brokers->cend(); ++it) {
            const std::shared_ptr<Broker> &received = it.value();
            if (!received)
                continue;
            const std::shared_ptr<Broker> kept = brokers->value(it.key());
            if (kept) {
                if (kept->zans && received->zans) {
                    const QSet<QString> stillListed = toSet(received->zans);
                    for (const QString &zanId : *kept->zans) {
                        if (!stillListed.contains(zanId)) {
                            removedZans.append(zanId);
                            collectPeersOfZan(zanId, collectedPeers);
                        }
                    }
                }
                if (kept->merge(*received))
                    changes.brokers.changed.append(it.key());
            } else {
                log(QStringLiteral("Model adding broker ") + it.key());
                brokers->insert(it.key(), received);
                changes.brokers.added.append(it.key());
            }
        }
    }

    // 6. The ZANs that went.
    log(QStringLiteral("missing zans ") + formatIdList(removedZans));
    for (const QString &zanId : removedZans) {
        if (zans.remove(zanId))
            changes.zans.removed.append(zanId);
    }

    // 7. ZANs: merged in place (the peer list is replaced), or added.
    for (auto it = change.zans.cbegin(); it != change.zans.cend(); ++it) {
        const std::shared_ptr<ZAN> &received = it.value();
        if (!received)
            continue;
        const std::shared_ptr<ZAN> kept = zans.value(it.key());
        if (kept) {
            if (kept->peers) {
                if (received->peers) {
                    const QSet<QString> stillListed = toSet(received->peers);
                    for (const QString &peerId : *kept->peers) {
                        if (!stillListed.contains(peerId))
                            collectedPeers.append(peerId);
                    }
                } else {
                    collectedPeers.append(*kept->peers);
                }
            }
            if (kept->merge(*received))
                changes.zans.changed.append(it.key());
        } else {
            log(QStringLiteral("Model adding ZAN ") + it.key());
            zans.insert(it.key(), received);
            changes.zans.added.append(it.key());
        }
    }

    // 8. Peers: merged in place, or added.
    for (auto it = change.peers.cbegin(); it != change.peers.cend(); ++it) {
        const std::shared_ptr<Peer> &received = it.value();
        if (!received)
            continue;
        const std::shared_ptr<Peer> kept = peers.value(it.key());
        if (kept) {
            if (kept->merge(*received))
                changes.peers.changed.append(it.key());
        } else {
            log(QStringLiteral("Model adding peer ") + it.key());
            peers.insert(it.key(), received);
            changes.peers.added.append(it.key());
        }
    }

    // 9. The collected peers that no ZAN lists any more.
    const QStringList removedPeers = removeUnlistedPeers(collectedPeers);
    log(QStringLiteral("missing peers ") + formatIdList(removedPeers));
    changes.peers.removed = removedPeers;
    return changes;
}

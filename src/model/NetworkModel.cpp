/*
 * Turns the agent's JSON into a model and folds one model into another. The field table holds just
 * the global record and the invites, so the record sets come in through setValueForUndefinedKey()
 * and readRecords(). merge() works from the top down: a broker that goes takes its ZANs along, and
 * a ZAN that goes or shrinks gives up peers. Their ids gather in a Leaving value while the old
 * records can still be read. The ZANs are removed midway, the peers at the end, when the merged
 * ZANs can tell which are still listed.
 */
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
    // Mostly it is the fill order already: checking costs less than sorting.
    const auto byId = [](const auto &a, const auto &b) { return precedesInFillOrder(a.first, b.first); };
    if (!std::is_sorted(entries.cbegin(), entries.cend(), byId))
        std::stable_sort(entries.begin(), entries.end(), byId);
    // QHash does not iterate in sorted order, but where ids collide its order depends on the order
    // of insertion. Filling it from the sorted entries keeps that independent of the order in the
    // JSON object.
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

bool ModelChanges::addsOrRemoves() const
{
    for (const Ids *ids : {&brokers, &zans, &peers}) {
        if (!ids->added.isEmpty() || !ids->removed.isEmpty())
            return true;
    }
    return false;
}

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

// The sink is set before fill(), so that lines about skipped entries and unknown keys reach it.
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

// Null or undefined leaves the set as it was. Another value that is not an object is reported by
// readRecords() and read as an empty set, which replaces `zans` or `peers` but leaves `brokers`
// alone.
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
    const QString line = QStringLiteral("\n⚠️ --> NetworkModel:: Couldn't set value for key \"")
                         + AgentText::quoted(key) + QStringLiteral("\"\n");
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

// Looks the ZAN up in this model, so it has to run before removeZans() takes the record away. An
// unknown id adds nothing. A peer of two leaving ZANs is appended twice, which
// removeUnlistedPeers() copes with.
void NetworkModel::collectPeersOfZan(const QString &zanId, QStringList &collected) const
{
    const auto zan = zans.value(zanId);
    if (zan && zan->peers)
        collected.append(*zan->peers);
}

// Starts from the collected ids that have a record, strikes out those that a remaining ZAN lists,
// and removes the rest. With p1, p2, p1 collected and a ZAN that lists p2, the candidates p1 and
// p2 shrink to p1, and the result is p1, once.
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

// An added record is not copied: afterwards both models hold the same object. A null received
// record is passed over; a null kept one counts as missing, so its id is filled and reported as
// added.
template <typename R, typename BeforeMerge>
void NetworkModel::mergeRecords(RecordMap<R> &kept, const RecordMap<R> &received, const QString &addingLine,
                                ModelChanges::Ids &ids, BeforeMerge beforeMerge)
{
    for (auto it = received.cbegin(); it != received.cend(); ++it) {
        const std::shared_ptr<R> &record = it.value();
        if (!record)
            continue;
        const std::shared_ptr<R> twin = kept.value(it.key());
        if (twin) {
            beforeMerge(std::as_const(*twin), std::as_const(*record));
            if (twin->merge(*record))
                ids.changed.append(it.key());
        } else {
            log(addingLine + it.key());
            kept.insert(it.key(), record);
            ids.added.append(it.key());
        }
    }
}

// Tells whether the received list differs from the kept one. Order counts: two differing invites
// that swap places are a difference. A change without invites clears the kept list, which is
// reported if there was one.
bool NetworkModel::replaceInvites(const std::optional<InviteList> &received)
{
    // The invite list is replaced as a whole.
    bool same = invites.has_value() == received.has_value();
    if (same && invites) {
        same = invites->size() == received->size();
        for (qsizetype i = 0; same && i < invites->size(); ++i) {
            const auto &kept = invites->at(i);
            const auto &next = received->at(i);
            same = kept == next || (kept && next && kept->toJson() == next->toJson());
        }
    }
    invites = received;
    return !same;
}

// If either side has no list, no broker is missing, but a received empty list makes all kept ids
// missing. Kept b1, b2, b2 against received b1, b3 gives b2 once; b3 plays no part. `global` must
// not be null here, which merge() sees to beforehand.
QStringList NetworkModel::missingBrokers(const Global &changeGlobal) const
{
    QStringList missing;
    if (!changeGlobal.brokers || !global->brokers)
        return missing;
    const QSet<QString> listed = toSet(changeGlobal.brokers);
    QSet<QString> seen;
    for (const QString &id : *global->brokers) {
        if (!listed.contains(id) && !seen.contains(id)) {
            seen.insert(id);
            missing.append(id);
        }
    }
    return missing;
}

// The ids come from the global list, so a broker may have no record here; it is then passed over
// and not reported as removed.
void NetworkModel::removeBrokers(const QStringList &ids, ModelChanges &changes, Leaving &leaving)
{
    log(QStringLiteral("missing brokers ") + formatIdList(ids));
    for (const QString &id : ids) {
        if (!brokers)
            break;
        const auto found = brokers->find(id);
        if (found == brokers->end())
            continue;
        // This copy of the pointer keeps the record alive past the erase, as its ZAN list is still
        // read below.
        const std::shared_ptr<Broker> broker = found.value();
        brokers->erase(found);
        changes.brokers.removed.append(id);
        if (!broker || !broker->zans)
            continue;
        for (const QString &zanId : *broker->zans)
            collectPeersOfZan(zanId, leaving.peers);
        leaving.zans.append(*broker->zans);
    }
}

void NetworkModel::mergeBrokers(const RecordMap<Broker> &received, ModelChanges &changes, Leaving &leaving)
{
    if (!brokers)
        brokers.emplace();
    // A ZAN that leaves a broker's list goes, and its peers are collected
    // like those of any removed ZAN. A received broker without a list keeps
    // its ZANs (and its list).
    mergeRecords(*brokers, received, QStringLiteral("Model adding broker "), changes.brokers,
                 [this, &leaving](const Broker &kept, const Broker &next) {
                     // A list that is present but empty does not end here: it makes each kept ZAN
                     // leave. Kept z1, z2 against received z2, z3 collects z1 and its peers.
                     if (!kept.zans || !next.zans)
                         return;
                     const QSet<QString> stillListed = toSet(next.zans);
                     for (const QString &zanId : *kept.zans) {
                         if (!stillListed.contains(zanId)) {
                             leaving.zans.append(zanId);
                             collectPeersOfZan(zanId, leaving.peers);
                         }
                     }
                 });
}

// The line logs the ids as collected, while `removed` takes just those that had a record, each
// once: z1, z1, z9 without a record for z9 gives z1.
void NetworkModel::removeZans(const QStringList &ids, ModelChanges &changes)
{
    log(QStringLiteral("missing zans ") + formatIdList(ids));
    for (const QString &zanId : ids) {
        if (zans.remove(zanId))
            changes.zans.removed.append(zanId);
    }
}

void NetworkModel::mergeZans(const RecordMap<ZAN> &received, ModelChanges &changes, QStringList &leavingPeers)
{
    // The merge replaces a kept ZAN's peer list: the peers it no longer
    // lists are collected (all of them when the received ZAN has no list).
    mergeRecords(zans, received, QStringLiteral("Model adding ZAN "), changes.zans,
                 [&leavingPeers](const ZAN &kept, const ZAN &next) {
                     if (!kept.peers)
                         return;
                     if (!next.peers) {
                         leavingPeers.append(*kept.peers);
                         return;
                     }
                     const QSet<QString> stillListed = toSet(next.peers);
                     for (const QString &peerId : *kept.peers) {
                         if (!stillListed.contains(peerId))
                             leavingPeers.append(peerId);
                     }
                 });
}

// A ZAN that moves from one broker's list to another's in a single change is removed with the
// first, then added again by mergeZans() if the change carries its record. Its id is then in both
// `removed` and `added`. Without that record it stays gone.
ModelChanges NetworkModel::merge(const NetworkModel &change)
{
    ModelChanges changes;
    changes.invites = replaceInvites(change.invites);

    const Global emptyGlobal;
    const Global &changeGlobal = change.global ? *change.global : emptyGlobal;
    if (!global)
        global = std::make_shared<Global>();
    Leaving leaving;
    // Each broker that the change's global broker list no longer names
    // goes, with its ZANs and their peers.
    removeBrokers(missingBrokers(changeGlobal), changes, leaving);
    // This overwrites the kept broker list, so missingBrokers() has to compare the two lists
    // first.
    changes.global = global->merge(changeGlobal);
    if (change.brokers)
        mergeBrokers(*change.brokers, changes, leaving);
    // Removal comes before mergeZans(), or a ZAN that the change brings again would be dropped
    // after its merge.
    removeZans(leaving.zans, changes);
    mergeZans(change.zans, changes, leaving.peers);
    // The peers are merged before the unlisted ones go, so a collected peer that no ZAN lists is
    // removed even when this change carries its record, and its id can be in `changed` and
    // `removed` at once. A received peer that was not collected stays, listed or not.
    mergeRecords(peers, change.peers, QStringLiteral("Model adding peer "), changes.peers,
                 [](const Peer &, const Peer &) {});

    // The collected peers that no ZAN lists any more.
    changes.peers.removed = removeUnlistedPeers(leaving.peers);
    log(QStringLiteral("missing peers ") + formatIdList(changes.peers.removed));
    return changes;
}

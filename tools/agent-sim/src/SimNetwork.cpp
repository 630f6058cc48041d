/*
 * Holds the simulated brokers, ZANs and peers as JSON records in maps by id and builds
 * model-change details from them. Edits change the records at once and note in a ModelChange what
 * the client must be told; partialChange later looks the noted ids up, so it carries the state at
 * that moment, not at the time of the edit. The hierarchy lives only in lists of ids, a broker's
 * "zans" and a ZAN's "peers", so maps and lists must change together.
 */
#include "SimNetwork.h"

#include "SimWire.h"

#include "protocol/Enumerations.h"

using namespace Qt::StringLiterals;

namespace sim {

void ModelChange::add(const ModelChange &other)
{
    for (const QString &key : other.globalKeys)
        addGlobal(key);
    brokers.unite(other.brokers);
    zans.unite(other.zans);
    peers.unite(other.peers);
}

void ModelChange::addGlobal(const QString &key)
{
    if (!globalKeys.contains(key))
        globalKeys.append(key);
}

// Copies the records, so later edits leave the Scenario as it was loaded.
SimNetwork::SimNetwork(const Scenario &scenario)
    : global(scenario.global)
    , brokers(scenario.brokers)
    , zans(scenario.zans)
    , peers(scenario.peers)
    , invites(scenario.invites)
{
}

namespace {

QJsonValue mapValue(const QMap<QString, QJsonObject> &map)
{
    if (map.isEmpty())
        return u""_s;
    QJsonObject object;
    for (auto it = map.cbegin(); it != map.cend(); ++it)
        object.insert(it.key(), it.value());
    return object;
}

} // namespace

QJsonObject SimNetwork::fullChange() const
{
    return QJsonObject{{u"global"_s, global},
                       {u"brokers"_s, mapValue(brokers)},
                       {u"zans"_s, mapValue(zans)},
                       {u"peers"_s, mapValue(peers)},
                       {u"invites"_s, invites}};
}

// Ids in the change may be stale: records that are gone are skipped, and a map with nothing left
// is omitted, not sent as "" as in fullChange. Naming ZAN z1 with peers p1 and p2 carries three
// records: z1, p1 and p2. A broker does not bring the records of its ZANs; those must be named
// themselves.
QJsonObject SimNetwork::partialChange(const ModelChange &change) const
{
    QJsonObject details{{u"invites"_s, invites}};
    if (!change.globalKeys.isEmpty()) {
        QJsonObject carried;
        for (const QString &key : change.globalKeys) {
            if (global.contains(key))
                carried.insert(key, global.value(key));
        }
        details.insert(u"global"_s, carried);
    }
    QJsonObject carriedBrokers;
    for (const QString &id : change.brokers) {
        if (brokers.contains(id))
            carriedBrokers.insert(id, brokers.value(id));
    }
    if (!carriedBrokers.isEmpty())
        details.insert(u"brokers"_s, carriedBrokers);
    QSet<QString> peerIds = change.peers;
    QJsonObject carriedZans;
    for (const QString &id : change.zans) {
        if (!zans.contains(id))
            continue;
        carriedZans.insert(id, zans.value(id));
        for (const QString &peerId : zanPeers(id))
            peerIds.insert(peerId);
    }
    if (!carriedZans.isEmpty())
        details.insert(u"zans"_s, carriedZans);
    QJsonObject carriedPeers;
    for (const QString &id : std::as_const(peerIds)) {
        if (peers.contains(id))
            carriedPeers.insert(id, peers.value(id));
    }
    if (!carriedPeers.isEmpty())
        details.insert(u"peers"_s, carriedPeers);
    return details;
}

QString SimNetwork::peerIdForAddress(const QString &address) const
{
    // Without this, an empty address could match a peer that has no "ip".
    if (address.isEmpty())
        return {};
    for (auto it = peers.cbegin(); it != peers.cend(); ++it) {
        if (textOf(it.value(), u"ip"_s) == address)
            return it.key();
    }
    return {};
}

// An id beats an address, and an address beats a name: "p2" finds the peer with that id even if p1
// is named "p2". Among equal names the lowest id wins, as QMap iterates by key.
QString SimNetwork::findPeer(const QString &designation) const
{
    if (peers.contains(designation))
        return designation;
    if (const QString byAddress = peerIdForAddress(designation); !byAddress.isEmpty())
        return byAddress;
    for (auto it = peers.cbegin(); it != peers.cend(); ++it) {
        if (textOf(it.value(), u"name"_s).compare(designation, Qt::CaseInsensitive) == 0)
            return it.key();
    }
    return {};
}

QString SimNetwork::findBroker(const QString &designation) const
{
    if (brokers.contains(designation))
        return designation;
    for (auto it = brokers.cbegin(); it != brokers.cend(); ++it) {
        if (textOf(it.value(), u"name"_s).compare(designation, Qt::CaseInsensitive) == 0)
            return it.key();
    }
    return {};
}

bool SimNetwork::isPeerOnline(const QString &peerId) const
{
    return textOf(peers.value(peerId), u"status"_s) == GeneralStatus::connected;
}

QStringList SimNetwork::zanPeers(const QString &zanId) const
{
    return textList(zans.value(zanId).value(u"peers"_s));
}

QString SimNetwork::peerName(const QString &peerId) const
{
    return textOf(peers.value(peerId), u"name"_s, peerId);
}

QString SimNetwork::globalText(const QString &key) const
{
    return textOf(global, key);
}

void SimNetwork::setGlobal(const QString &key, const QString &value, ModelChange *change)
{
    global.insert(key, value);
    change->addGlobal(key);
}

namespace {

// Sets fields of one record, when it exists, and marks it as changed.
void setRecordFields(QMap<QString, QJsonObject> &records, const QString &id, const QJsonObject &fields,
                     QSet<QString> &changed)
{
    // Uses find because operator[] would create an empty record for an unknown id; such a call
    // changes and marks nothing.
    const auto record = records.find(id);
    if (record == records.end())
        return;
    for (auto it = fields.begin(); it != fields.end(); ++it)
        record->insert(it.key(), it.value());
    changed.insert(id);
}

} // namespace

void SimNetwork::setPeerField(const QString &peerId, const QString &key, const QString &value, ModelChange *change)
{
    setRecordFields(peers, peerId, QJsonObject{{key, value}}, change->peers);
}

void SimNetwork::setBrokerFields(const QString &brokerId, const QJsonObject &fields, ModelChange *change)
{
    setRecordFields(brokers, brokerId, fields, change->brokers);
}

void SimNetwork::setZanFields(const QString &zanId, const QJsonObject &fields, ModelChange *change)
{
    setRecordFields(zans, zanId, fields, change->zans);
}

// The removed broker is not marked in the change; the client learns of it from the global
// "brokers" list, which is marked instead. An unknown id gives an empty list and leaves the change
// alone.
QStringList SimNetwork::removeBroker(const QString &brokerId, ModelChange *change)
{
    QStringList removedPeers;
    if (!brokers.contains(brokerId))
        return removedPeers;
    // Read before the broker goes, just as each ZAN's peers are read before that ZAN goes.
    const QStringList zanIds = textList(brokers.value(brokerId).value(u"zans"_s));
    brokers.remove(brokerId);
    // The client drops the broker's ZANs and every peer those ZANs list.
    for (const QString &zanId : zanIds) {
        for (const QString &peerId : zanPeers(zanId)) {
            // remove gives the number of entries taken out, so a peer listed by two ZANs is
            // returned only once.
            if (peers.remove(peerId) > 0)
                removedPeers.append(peerId);
        }
        zans.remove(zanId);
        // An earlier edit may have marked these ids in the same change; there is no record left to
        // carry for them.
        change->zans.remove(zanId);
    }
    for (const QString &peerId : std::as_const(removedPeers))
        change->peers.remove(peerId);
    change->brokers.remove(brokerId);
    QJsonArray ids;
    for (auto it = brokers.cbegin(); it != brokers.cend(); ++it)
        ids.append(it.key());
    global.insert(u"brokers"_s, ids);
    change->addGlobal(u"brokers"_s);
    return removedPeers;
}

// A record already under this id is replaced whole. The global list is rebuilt from the map, so
// its ids stand in key order, not in the order of adding.
void SimNetwork::addBroker(const QString &brokerId, const QJsonObject &record, ModelChange *change)
{
    QJsonObject broker = record;
    broker.insert(u"id"_s, brokerId);
    if (!broker.value(u"zans"_s).isArray())
        broker.insert(u"zans"_s, QJsonArray());
    brokers.insert(brokerId, broker);
    QJsonArray ids;
    for (auto it = brokers.cbegin(); it != brokers.cend(); ++it)
        ids.append(it.key());
    global.insert(u"brokers"_s, ids);
    change->addGlobal(u"brokers"_s);
    change->brokers.insert(brokerId);
}

// The id must be new to the broker, as it is appended to the broker's list without a look at what
// is there. With an unknown broker the ZAN is still stored and marked, but put in no list.
void SimNetwork::addZan(const QString &brokerId, const QString &zanId, const QJsonObject &record, ModelChange *change)
{
    QJsonObject zan = record;
    zan.insert(u"id"_s, zanId);
    if (!zan.value(u"peers"_s).isArray())
        zan.insert(u"peers"_s, QJsonArray());
    zans.insert(zanId, zan);
    change->zans.insert(zanId);
    if (brokers.contains(brokerId)) {
        QJsonArray list = brokers[brokerId].value(u"zans"_s).toArray();
        list.append(zanId);
        brokers[brokerId].insert(u"zans"_s, list);
        change->brokers.insert(brokerId);
    }
}

// Marks the ZAN as well as the peer, so partialChange carries the ZAN's longer list and with it
// the records of all its peers.
void SimNetwork::addPeer(const QString &zanId, const QString &peerId, const QJsonObject &record, ModelChange *change)
{
    QJsonObject peer = record;
    peer.insert(u"id"_s, peerId);
    peers.insert(peerId, peer);
    change->peers.insert(peerId);
    if (zans.contains(zanId)) {
        QJsonArray list = zans[zanId].value(u"peers"_s).toArray();
        list.append(peerId);
        zans[zanId].insert(u"peers"_s, list);
        change->zans.insert(zanId);
    }
}

// An id must be free in all three maps, not just in one. With "zan" and "zan-2" taken the result
// is "zan-3". Nothing is reserved: a second call gives the same id until a record is added under
// it.
QString SimNetwork::uniqueId(const QString &stem) const
{
    auto taken = [this](const QString &id) { return brokers.contains(id) || zans.contains(id) || peers.contains(id); };
    if (!taken(stem))
        return stem;
    for (int n = 2;; ++n) {
        const QString candidate = u"%1-%2"_s.arg(stem).arg(n);
        if (!taken(candidate))
            return candidate;
    }
}

} // namespace sim

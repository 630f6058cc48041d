#pragma once
// The simulated network and the "model-change" details made from it.
//
// The client merges every change into its model: it replaces its invite list
// with the change's (so every change carries "invites"), replaces a ZAN's peer
// list whenever the ZAN is carried (so a carried ZAN always has its "peers"),
// drops a broker's ZANs that a carried broker no longer lists (so a carried
// broker always has its "zans"), and removes brokers missing from a carried
// global "brokers" list (so that list is always carried whole). The builder
// here keeps to those rules.

#include "Scenario.h"

#include <QJsonArray>
#include <QJsonObject>
#include <QMap>
#include <QSet>
#include <QString>
#include <QStringList>

namespace sim {

// What a partial change carries.
struct ModelChange {
    QStringList globalKeys; // fields of the global record; "brokers" carries the whole list
    QSet<QString> brokers;
    QSet<QString> zans; // a carried ZAN brings its peers along
    QSet<QString> peers;

    void add(const ModelChange &other);
    void addGlobal(const QString &key);
};

class SimNetwork
{
public:
    explicit SimNetwork(const Scenario &scenario);

    // Everything, as sent on a new connection and for "get-model"/"refresh".
    // An empty map goes out as "", which the client reads as an empty object.
    QJsonObject fullChange() const;
    // The records named by the change, and always the invite list.
    QJsonObject partialChange(const ModelChange &change) const;

    QString peerIdForAddress(const QString &address) const;
    // A peer by id, address or name (names ignore case); empty when unknown.
    QString findPeer(const QString &designation) const;
    // A broker by id or name.
    QString findBroker(const QString &designation) const;
    bool isPeerOnline(const QString &peerId) const;
    QStringList zanPeers(const QString &zanId) const;
    QString peerName(const QString &peerId) const;

    QString globalText(const QString &key) const;
    void setGlobal(const QString &key, const QString &value, ModelChange *change);
    void setPeerField(const QString &peerId, const QString &key, const QString &value, ModelChange *change);
    void setBrokerFields(const QString &brokerId, const QJsonObject &fields, ModelChange *change);
    void setZanFields(const QString &zanId, const QJsonObject &fields, ModelChange *change);

    // Removes a broker with its ZANs and their peers; gives the removed peers.
    QStringList removeBroker(const QString &brokerId, ModelChange *change);
    void addBroker(const QString &brokerId, const QJsonObject &record, ModelChange *change);
    // Adds a ZAN to a broker.
    void addZan(const QString &brokerId, const QString &zanId, const QJsonObject &record, ModelChange *change);
    void addPeer(const QString &zanId, const QString &peerId, const QJsonObject &record, ModelChange *change);

    QString uniqueId(const QString &stem) const;

    QJsonObject global;
    QMap<QString, QJsonObject> brokers;
    QMap<QString, QJsonObject> zans;
    QMap<QString, QJsonObject> peers;
    QJsonArray invites;
};

} // namespace sim

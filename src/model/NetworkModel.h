#pragma once
// The client's picture of the agent's network: brokers, ZANs and peers by
// id, the global record and the invite list.
//
// The same class serves twice: every "model-change" of the agent is read into
// a fresh NetworkModel (the change), and the data manager keeps one
// long-lived NetworkModel (the kept model) into which each change is folded
// with merge(). Records are shared, and merged in place, so whoever holds a
// kept record sees its new values.

#include "model/MappedObject.h"
#include "model/NetworkRecords.h"

#include <QHash>
#include <QList>
#include <QString>
#include <QStringList>

#include <memory>
#include <optional>

template <typename R>
using RecordMap = QHash<QString, std::shared_ptr<R>>;

// A change's record set is filled in the order of its ids' UTF-16 code units
// (QString's operator<), whichever reading made it: how the agent wrote an
// id (raw or escaped) must not change the order in which the merge meets
// the records and logs them.
inline bool precedesInFillOrder(const QString &a, const QString &b)
{
    return a < b;
}

using InviteList = QList<std::shared_ptr<Invite>>;

class LogSink;

// The keys of a change's record sets: objects of records by id.
namespace RecordSetKey {
inline constexpr QLatin1String brokers("brokers");
inline constexpr QLatin1String zans("zans");
inline constexpr QLatin1String peers("peers");
} // namespace RecordSetKey

// Which kept records a merge added, changed in place or removed, by id: what
// the list models need to refresh only their changed rows.
struct ModelChanges
{
    struct Ids
    {
        QStringList added;
        QStringList changed;
        QStringList removed;
        bool isEmpty() const { return added.isEmpty() && changed.isEmpty() && removed.isEmpty(); }
    };
    Ids brokers;
    Ids zans;
    Ids peers;
    // A value of the global record changed.
    bool global = false;
    // The invite list is not what it was: it came, went, or an invite's
    // values differ.
    bool invites = false;

    // Records of some kind came or went.
    bool addsOrRemoves() const;
};

class NetworkModel : public MappedObject
{
    ZAN_MAPPED_OBJECT(NetworkModel)
public:
    NetworkModel();
    // A model that writes its merge and reading lines to `log` (may be null).
    explicit NetworkModel(LogSink *log);
    // A change read from the agent's JSON, reporting to `log`.
    static std::shared_ptr<NetworkModel> fromJson(const QJsonObject &json, LogSink *log);

    // Absent until a change brings at least one broker.
    std::optional<RecordMap<Broker>> brokers;
    RecordMap<ZAN> zans;
    RecordMap<Peer> peers;
    // Never null: a model starts with a global record whose fields are absent.
    std::shared_ptr<Global> global;
    std::optional<InviteList> invites;

    // Folds a change into this (kept) model. The change's records may be
    // adopted as they are, so the change should be dropped afterwards.
    //
    // A peer that leaves a ZAN (or goes with its ZAN or broker) is removed
    // only when no ZAN of the merged model still lists it.
    //
    // Returns which kept records the change added, changed or removed.
    ModelChanges merge(const NetworkModel &change);

    // ["a", "b"]; [] for none.
    static QString formatIdList(const QStringList &ids);

protected:
    // "brokers", "zans" and "peers" are read here, entry by entry; anything
    // else that reaches this hook is reported and dropped.
    void setValueForUndefinedKey(const QJsonValue &value, const QString &key) override;
    void writeExtraJson(QJsonObject &json) const override;

private:
    // What a merge collects for removal: ZANs that went with their broker
    // or left a broker's list, and peers that left a ZAN or went with one.
    struct Leaving
    {
        QStringList zans;
        QStringList peers;
    };

    // The merge's steps, in their order.
    QStringList missingBrokers(const Global &changeGlobal) const;
    void removeBrokers(const QStringList &ids, ModelChanges &changes, Leaving &leaving);
    void mergeBrokers(const RecordMap<Broker> &received, ModelChanges &changes, Leaving &leaving);
    void removeZans(const QStringList &ids, ModelChanges &changes);
    void mergeZans(const RecordMap<ZAN> &received, ModelChanges &changes, QStringList &leavingPeers);
    // Merges each received record into the kept one of its id, or adds it
    // with the line `addingLine` followed by the id ("Model adding peer
    // p1"). `beforeMerge(kept, received)` sees the pair before the merge
    // changes the kept record.
    template <typename R, typename BeforeMerge>
    void mergeRecords(RecordMap<R> &kept, const RecordMap<R> &received, const QString &addingLine,
                      ModelChanges::Ids &ids, BeforeMerge beforeMerge);

    bool replaceInvites(const std::optional<InviteList> &received);
    void collectPeersOfZan(const QString &zanId, QStringList &collected) const;
    QStringList removeUnlistedPeers(const QStringList &collected);
    void log(const QString &line) const;

    LogSink *m_log = nullptr;
};

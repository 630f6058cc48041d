#pragma once
// The devices of one ZAN as a list model: this machine's own row first, then
// the ZAN's peers, in the order the data manager gives them. Rows are keyed
// by peer id; setPeers() compares the new list with the shown one and
// reports only what changed (rows removed, inserted or moved, dataChanged of
// the rows whose shown texts changed), so a change to one peer of thousands
// costs one row. The texts of each row are taken when the list is set: the
// network model updates its records in place, so a kept record cannot tell
// what was shown before.
//
// refresh() one revision of the data manager after the last one makes only
// the rows of the peers that the revision changed, when nothing else can
// have moved: no record came or went, neither the global record nor the
// ZAN changed (the own row, the peer list), the changed peers keep their
// name (their place) and stay listed or unlisted, and the debug forms are
// as they were. Anything else reads the whole list again.

#include "model/NetworkRecords.h"

#include <QAbstractListModel>
#include <QList>

#include <memory>
#include <optional>
#include <utility>

class PeerDataManager;

class ZanPeerListModel : public QAbstractListModel
{
    Q_OBJECT
public:
    enum Role {
        PeerIdRole = Qt::UserRole + 1, // the peer's id; "" on the own row
        AddressTextRole,               // the address line
        StateImageRole,                // the image name of the row's icon
        IsOwnDeviceRole,               // bool: this machine's row
    };

    // `ownDeviceIndicator` follows this machine's name on the own row.
    explicit ZanPeerListModel(const QString &ownDeviceIndicator, QObject *parent = nullptr);

    // Shows the ZAN's devices (PeerDataManager::getZanPeers): only the
    // changed rows when the data manager's changes can tell, else the whole
    // list read afresh.
    void refresh(const PeerDataManager &dataManager, const QString &zanId);
    // Element 0 is this machine's own record, the rest the ZAN's peers; the
    // next refresh() reads the whole list.
    void setPeers(const QList<std::shared_ptr<Peer>> &peers);
    // Shows the address lines in their debug form from the next setPeers()
    // or refresh().
    void setDebug(bool debug) { m_debug = debug; }

    std::shared_ptr<Peer> peerAt(int row) const;
    // The row of the peer with this id, or -1.
    int rowOfPeer(const QString &peerId) const;

    int rowCount(const QModelIndex &parent = {}) const override;
    QVariant data(const QModelIndex &index, int role) const override;
    QHash<int, QByteArray> roleNames() const override;

private:
    struct Row
    {
        QString key;
        std::shared_ptr<Peer> peer;
        QString name;
        QString address;
        QString image;
        bool isOwnDevice = false;
        // The peer had a name when the row was made: with `name`, what
        // placed the row in the list.
        bool named = false;

        bool showsSameAs(const Row &other) const;
    };
    // What the rows were read at.
    struct Reading
    {
        const PeerDataManager *source = nullptr;
        quint64 revision = 0;
        QString zanId;
        bool debug = false;     // the address lines' form
        bool everyPeer = false; // the data manager's debug switch
    };

    Row makeRow(const std::shared_ptr<Peer> &peer, bool isOwnDevice) const;
    QList<Row> makeRows(const QList<std::shared_ptr<Peer>> &peers) const;
    // False, and nothing changed, when the last revision's changes cannot
    // tell which rows changed.
    bool refreshChangedRows(const PeerDataManager &dataManager, const QString &zanId);
    // The rows that the last revision changed, as (row, new row); nullopt
    // when some change may add, remove or move a row.
    std::optional<QList<std::pair<qsizetype, Row>>> changedRows(const PeerDataManager &dataManager) const;
    void replaceRows(QList<std::pair<qsizetype, Row>> &changed);
    bool updateInPlace(QList<Row> &newRows);
    static void makeKeysUnique(QList<Row> &rows);
    void removeRowsNotIn(const QSet<QString> &keys);
    bool needsManyMoves(const QList<Row> &newRows, const QSet<QString> &oldKeys) const;
    void placeRows(QList<Row> &&newRows, const QSet<QString> &oldKeys);

    QString m_ownDeviceIndicator;
    QList<Row> m_rows;
    std::optional<Reading> m_reading;
    bool m_debug = false;
};

#pragma once
// The devices of one ZAN as a list model: this machine's own row first, then
// the ZAN's peers, in the order the data manager gives them. Rows are keyed
// by peer id; setPeers() compares the new list with the shown one and
// reports only what changed (rows removed, inserted or moved, dataChanged of
// the rows whose shown texts changed), so a change to one peer of thousands
// costs one row. The texts of each row are taken when the list is set: the
// network model updates its records in place, so a kept record cannot tell
// what was shown before.

#include "model/NetworkRecords.h"

#include <QAbstractListModel>
#include <QList>

#include <memory>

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

    // Element 0 is this machine's own record, the rest the ZAN's peers.
    void setPeers(const QList<std::shared_ptr<Peer>> &peers);
    // Shows the address lines in their debug form from the next setPeers().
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

        bool showsSameAs(const Row &other) const;
    };

    QList<Row> makeRows(const QList<std::shared_ptr<Peer>> &peers) const;
    bool updateInPlace(QList<Row> &newRows);
    static void makeKeysUnique(QList<Row> &rows);
    void removeRowsNotIn(const QSet<QString> &keys);
    bool needsManyMoves(const QList<Row> &newRows, const QSet<QString> &oldKeys) const;
    void placeRows(QList<Row> &&newRows, const QSet<QString> &oldKeys);

    QString m_ownDeviceIndicator;
    QList<Row> m_rows;
    bool m_debug = false;
};

/*
 * Turns peer records into rows and reports how they differ from the rows shown. setPeers() drives
 * it: makeRows() takes the texts, and updateInPlace() finishes the work when keys and order are
 * unchanged. Otherwise rows that left are removed first, then the rest are moved and inserted one
 * place at a time, or the model is reset when too many are out of place. m_rows is the shown list
 * that all these steps edit, and the view learns of each edit by the matching signal.
 */
#include "screens/models/ZanPeerListModel.h"

#include "screens/models/DeviceRowRules.h"

#include <QSet>

namespace {

// The own row has no peer id; this key can be no peer's id.
const QString ownRowKey = QStringLiteral("\x01own");

// Above this many surviving rows out of place, one reset is cheaper than
// row-by-row moves.
constexpr qsizetype maxMoves = 64;

} // namespace

// The peer is compared by pointer, so a new record with the same texts still counts as a change
// and peerAt() returns the new one. The key is left out because callers compare rows of equal key.
bool ZanPeerListModel::Row::showsSameAs(const Row &other) const
{
    return name == other.name && address == other.address && image == other.image && peer == other.peer;
}

ZanPeerListModel::ZanPeerListModel(const QString &ownDeviceIndicator, QObject *parent)
    : QAbstractListModel(parent)
    , m_ownDeviceIndicator(ownDeviceIndicator)
{
}

QList<ZanPeerListModel::Row> ZanPeerListModel::makeRows(const QList<std::shared_ptr<Peer>> &peers) const
{
    QList<Row> rows;
    rows.reserve(peers.size());
    for (qsizetype i = 0; i < peers.size(); ++i) {
        const auto &peer = peers.at(i);
        // A null record gets no row, so every stored row has a peer and later code uses row.peer
        // without a check.
        if (!peer)
            continue;
        Row row;
        row.isOwnDevice = rows.isEmpty();
        row.peer = peer;
        row.key = row.isOwnDevice ? ownRowKey : peer->id.value_or(QString());
        row.name = DeviceRowRules::nameText(peer->name, row.isOwnDevice, m_ownDeviceIndicator);
        row.address = DeviceRowRules::addressText(peer->ip, peer->publicAddress, m_debug);
        row.image = row.isOwnDevice ? DeviceRowRules::ownDeviceImageName
                                    : DeviceRowRules::stateImageName(peer->status, peer->connection_type);
        rows.append(std::move(row));
    }
    return rows;
}

// Nothing is moved out of newRows until all keys have matched, so setPeers() can go on using the
// list after a false. A list that names a peer twice gives false here, and the full comparison
// handles it.
bool ZanPeerListModel::updateInPlace(QList<Row> &newRows)
{
    if (newRows.size() != m_rows.size())
        return false;
    for (qsizetype i = 0; i < newRows.size(); ++i) {
        if (newRows.at(i).key != m_rows.at(i).key)
            return false;
    }
    // The same rows in the same order (the shown keys are unique, so these
    // are too): only the rows whose texts changed are reported.
    qsizetype first = -1;
    // The loop takes one step past the end, where changed is false, to report a run that reaches
    // the last row: with rows 3 and 4 of 5 changed, the signal comes at i = 5.
    for (qsizetype i = 0; i <= newRows.size(); ++i) {
        const bool changed = i < newRows.size() && !m_rows.at(i).showsSameAs(newRows.at(i));
        if (changed) {
            m_rows[i] = std::move(newRows[i]);
            if (first < 0)
                first = i;
        } else if (first >= 0) {
            emit dataChanged(index(int(first)), index(int(i - 1)));
            first = -1;
        }
    }
    return true;
}

// The first listing keeps its key and later ones get a suffix with 1, 2 and so on, so the same
// order of listings gives the same keys next time. Peers without an id share the empty key and are
// told apart in the same way.
void ZanPeerListModel::makeKeysUnique(QList<Row> &rows)
{
    // A peer listed twice gets a key of its own for each listing.
    QHash<QString, int> seen;
    seen.reserve(rows.size());
    for (Row &row : rows) {
        const int count = seen[row.key]++;
        if (count > 0)
            row.key += QLatin1Char('\x02') + QString::number(count);
    }
}

void ZanPeerListModel::setPeers(const QList<std::shared_ptr<Peer>> &peers)
{
    QList<Row> newRows = makeRows(peers);
    if (updateInPlace(newRows))
        return;
    makeKeysUnique(newRows);
    QSet<QString> newKeys;
    newKeys.reserve(newRows.size());
    for (const Row &row : std::as_const(newRows))
        newKeys.insert(row.key);

    removeRowsNotIn(newKeys);

    // Taken after the removal, so it holds just the keys of rows that stay; a key of newRows
    // missing here means a row to insert.
    QSet<QString> oldKeys;
    oldKeys.reserve(m_rows.size());
    for (const Row &row : std::as_const(m_rows))
        oldKeys.insert(row.key);

    if (needsManyMoves(newRows, oldKeys)) {
        beginResetModel();
        m_rows = std::move(newRows);
        endResetModel();
        return;
    }
    // Shown own, A, B, C and given own, C, D, A: B is already gone, C moves from 2 to 1, D is
    // inserted at 2, and A then stands at 3.
    placeRows(std::move(newRows), oldKeys);
}

void ZanPeerListModel::removeRowsNotIn(const QSet<QString> &keys)
{
    // From the end, one removal per run of neighbouring rows.
    qsizetype end = m_rows.size();
    // Going backwards keeps the indexes still to be visited valid after a removal. If only A and E
    // of A to E stay, rows 1 to 3 go in one call.
    while (end > 0) {
        if (keys.contains(m_rows.at(end - 1).key)) {
            --end;
            continue;
        }
        qsizetype first = end - 1;
        while (first > 0 && !keys.contains(m_rows.at(first - 1).key))
            --first;
        beginRemoveRows({}, int(first), int(end - 1));
        m_rows.remove(first, end - first);
        endRemoveRows();
        end = first;
    }
}

bool ZanPeerListModel::needsManyMoves(const QList<Row> &newRows, const QSet<QString> &oldKeys) const
{
    // m_rows now holds only rows that stay; compare their order with the
    // order they take in the new list.
    qsizetype misplaced = 0;
    qsizetype k = 0;
    for (const Row &row : newRows) {
        if (!oldKeys.contains(row.key))
            continue;
        // Both lists hold each kept key once, so k stays inside m_rows. Moving the first of 100
        // kept rows to the end misplaces them all, and the count stops at the 65th.
        if (m_rows.at(k++).key != row.key && ++misplaced > maxMoves)
            return true;
    }
    return false;
}

void ZanPeerListModel::placeRows(QList<Row> &&newRows, const QSet<QString> &oldKeys)
{
    qsizetype changedFirst = -1;
    qsizetype changedLast = -1;
    auto flushChanged = [&] {
        if (changedFirst >= 0)
            emit dataChanged(index(int(changedFirst)), index(int(changedLast)));
        changedFirst = changedLast = -1;
    };
    // Joins neighbouring changes: rows 3, 4 and 7 give one signal for 3 to 4 and another for 7.
    auto noteChanged = [&](qsizetype row) {
        if (changedFirst >= 0 && row != changedLast + 1)
            flushChanged();
        if (changedFirst < 0)
            changedFirst = row;
        changedLast = row;
    };

    qsizetype i = 0;
    while (i < newRows.size()) {
        const QString &key = newRows.at(i).key;
        if (!oldKeys.contains(key)) {
            // A run of new rows, inserted at once.
            qsizetype end = i + 1;
            while (end < newRows.size() && !oldKeys.contains(newRows.at(end).key))
                ++end;
            flushChanged();
            beginInsertRows({}, int(i), int(end - 1));
            for (qsizetype k = i; k < end; ++k)
                m_rows.insert(k, std::move(newRows[k]));
            endInsertRows();
            i = end;
            continue;
        }
        if (m_rows.at(i).key != key) {
            // Every row from i on is a kept row not yet placed, so the
            // search finds it.
            qsizetype from = i + 1;
            while (m_rows.at(from).key != key)
                ++from;
            flushChanged();
            // The row moves up, so the destination i is also the index it ends at.
            beginMoveRows({}, int(from), int(from), {}, int(i));
            m_rows.move(from, i);
            endMoveRows();
        }
        if (!m_rows.at(i).showsSameAs(newRows.at(i))) {
            m_rows[i] = std::move(newRows[i]);
            noteChanged(i);
        }
        ++i;
    }
    flushChanged();
}

std::shared_ptr<Peer> ZanPeerListModel::peerAt(int row) const
{
    if (row < 0 || row >= m_rows.size())
        return nullptr;
    return m_rows.at(row).peer;
}

int ZanPeerListModel::rowOfPeer(const QString &peerId) const
{
    for (qsizetype i = 0; i < m_rows.size(); ++i) {
        // The own row is skipped, and a peer without an id matches no text, not even an empty one.
        // For a peer listed twice the first row is returned.
        if (!m_rows.at(i).isOwnDevice && m_rows.at(i).peer->id == peerId)
            return int(i);
    }
    return -1;
}

int ZanPeerListModel::rowCount(const QModelIndex &parent) const
{
    return parent.isValid() ? 0 : int(m_rows.size());
}

QVariant ZanPeerListModel::data(const QModelIndex &index, int role) const
{
    if (!checkIndex(index, CheckIndexOption::IndexIsValid | CheckIndexOption::ParentIsInvalid))
        return {};
    const Row &row = m_rows.at(index.row());
    switch (role) {
    case Qt::DisplayRole:
    case Qt::AccessibleTextRole:
        return row.name;
    case PeerIdRole:
        return row.isOwnDevice ? QString() : row.peer->id.value_or(QString());
    case AddressTextRole:
    case Qt::AccessibleDescriptionRole:
        return row.address;
    case StateImageRole:
        return row.image;
    case IsOwnDeviceRole:
        return row.isOwnDevice;
    default:
        return {};
    }
}

QHash<int, QByteArray> ZanPeerListModel::roleNames() const
{
    auto names = QAbstractListModel::roleNames();
    names.insert(PeerIdRole, "peerId");
    names.insert(AddressTextRole, "addressText");
    names.insert(StateImageRole, "stateImage");
    names.insert(IsOwnDeviceRole, "isOwnDevice");
    return names;
}

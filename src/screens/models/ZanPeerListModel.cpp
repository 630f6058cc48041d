/*
 * Shows the peers of one ZAN as a flat list whose first row is the own device, and turns each new
 * peer list into small row signals. refresh() patches single rows when the last revision allows
 * it, else it passes the whole list to setPeers(). That tries an update in place, then removes the
 * rows that left, and either resets the model, when too many rows are out of order, or places the
 * rest one by one. Rows are matched by key throughout, and m_reading, cleared by setPeers() and
 * written at the end of refresh(), tells whether the next refresh may patch.
 */
#include "screens/models/ZanPeerListModel.h"

#include "core/PeerDataManager.h"
#include "screens/models/DeviceRowRules.h"
#include "screens/models/RowRuns.h"

#include <QSet>

namespace {

// The own row has no peer id; this key can be no peer's id.
const QString ownRowKey = QStringLiteral("\x01own");

// Above this many surviving rows out of place, one reset is cheaper than
// row-by-row moves.
constexpr qsizetype maxMoves = 64;

} // namespace

// Leaves out the key, which callers match beforehand, and named, which they copy themselves. The
// peer is compared as a pointer, so a new object with the same texts still counts as a change and
// the row takes it over.
bool ZanPeerListModel::Row::showsSameAs(const Row &other) const
{
    return name == other.name && address == other.address && image == other.image && peer == other.peer;
}

ZanPeerListModel::ZanPeerListModel(const QString &ownDeviceIndicator, QObject *parent)
    : QAbstractListModel(parent)
    , m_ownDeviceIndicator(ownDeviceIndicator)
{
}

ZanPeerListModel::Row ZanPeerListModel::makeRow(const std::shared_ptr<Peer> &peer, bool isOwnDevice) const
{
    Row row;
    row.isOwnDevice = isOwnDevice;
    row.peer = peer;
    // A peer without an id gets an empty key; makeKeysUnique() tells several of them apart.
    row.key = isOwnDevice ? ownRowKey : peer->id.value_or(QString());
    row.name = DeviceRowRules::nameText(peer->name, isOwnDevice, m_ownDeviceIndicator);
    row.address = DeviceRowRules::addressText(peer->ip, peer->publicAddress, m_debug);
    row.image = isOwnDevice ? DeviceRowRules::ownDeviceImageName
                            : DeviceRowRules::stateImageName(peer->status, peer->connection_type);
    // Keeps an absent name apart from an empty one, which look alike in the row's text.
    row.named = peer->name.has_value();
    return row;
}

QList<ZanPeerListModel::Row> ZanPeerListModel::makeRows(const QList<std::shared_ptr<Peer>> &peers) const
{
    QList<Row> rows;
    rows.reserve(peers.size());
    for (const auto &peer : peers) {
        // The first peer that is not null becomes the own row, whatever its place: null, A, B
        // gives A as own device and B as a peer. The caller's list must therefore start with the
        // own device.
        if (peer)
            rows.append(makeRow(peer, rows.isEmpty()));
    }
    return rows;
}

void ZanPeerListModel::refresh(const PeerDataManager &dataManager, const QString &zanId)
{
    // setPeers() clears m_reading, so the new reading is stored after either path has finished.
    if (!refreshChangedRows(dataManager, zanId))
        setPeers(dataManager.getZanPeers(zanId));
    m_reading = Reading{&dataManager, dataManager.revision(), zanId, m_debug, dataManager.debugSwitchOn()};
}

bool ZanPeerListModel::refreshChangedRows(const PeerDataManager &dataManager, const QString &zanId)
{
    // m_debug goes into the address text of every row, so a reading made under another value
    // cannot be patched.
    if (!m_reading || m_reading->source != &dataManager || m_reading->zanId != zanId || m_reading->debug != m_debug
        || m_reading->everyPeer != dataManager.debugSwitchOn())
        return false;
    if (dataManager.revision() == m_reading->revision)
        return true;
    std::optional<QList<std::pair<qsizetype, Row>>> changed = changedRows(dataManager);
    if (!changed)
        return false;
    replaceRows(*changed);
    return true;
}

std::optional<QList<std::pair<qsizetype, ZanPeerListModel::Row>>> ZanPeerListModel::changedRows(
    const PeerDataManager &dataManager) const
{
    const std::optional<ModelChanges> &changes = dataManager.lastChanges();
    // The changes cover a single step, so a reading two or more revisions old cannot be brought up
    // to date from them.
    if (dataManager.revision() != m_reading->revision + 1 || !changes)
        return std::nullopt;
    // The own row reads the global record and the ZAN, whose peer list is
    // the row set.
    if (changes->addsOrRemoves() || changes->global || changes->zans.changed.contains(m_reading->zanId))
        return std::nullopt;

    // Keyed by address to match the rows' peers; the id is kept for the membership test at the
    // end.
    QHash<const Peer *, QString> changedPeers;
    changedPeers.reserve(changes->peers.changed.size());
    for (const QString &id : changes->peers.changed) {
        const std::shared_ptr<Peer> peer = dataManager.getPeerWithID(id);
        if (!peer)
            return std::nullopt;
        changedPeers.insert(peer.get(), id);
    }
    QList<std::pair<qsizetype, Row>> rows;
    if (changedPeers.isEmpty())
        return rows;

    QSet<const Peer *> shown;
    for (qsizetype i = 0; i < m_rows.size(); ++i) {
        const Row &row = m_rows.at(i);
        // The own row can be skipped, because a change in what it reads has already returned
        // nullopt above.
        if (row.isOwnDevice || !changedPeers.contains(row.peer.get()))
            continue;
        // A changed name moves the row (a peer row's name is the peer's name
        // as it is, "" when absent); a changed status may unlist it.
        const OptText &name = row.peer->name;
        // The row still holds the name as it was shown, while the peer holds the present one. A
        // name going from absent to "" leaves the text alike, and named is what reveals it.
        if (name.has_value() != row.named || (name && *name != row.name) || !dataManager.listsZanPeer(*row.peer))
            return std::nullopt;
        Row next = makeRow(row.peer, false);
        // A second listing of a peer has a suffix on its key that makeRow() does not add, so it
        // ends here and the whole list is read.
        if (next.key != row.key)
            return std::nullopt;
        // Noted before the comparison, since a changed peer whose row looks the same has still
        // been dealt with.
        shown.insert(row.peer.get());
        if (!next.showsSameAs(row))
            rows.append({i, std::move(next)});
    }
    if (shown.size() == changedPeers.size())
        return rows;
    // A changed peer that was not shown must stay unlisted, or not be the
    // ZAN's.
    const std::shared_ptr<ZAN> zan = dataManager.getZanWithID(m_reading->zanId);
    if (!zan)
        return std::nullopt;
    const QSet<QString> members = zan->peers ? QSet<QString>(zan->peers->cbegin(), zan->peers->cend())
                                             : QSet<QString>();
    for (auto it = changedPeers.cbegin(); it != changedPeers.cend(); ++it) {
        // All three must hold for a row to be missing: the peer has none, it would be listed now,
        // and this ZAN names it. A change to a peer of some other ZAN passes.
        if (!shown.contains(it.key()) && dataManager.listsZanPeer(*it.key()) && members.contains(it.value()))
            return std::nullopt;
    }
    return rows;
}

void ZanPeerListModel::replaceRows(QList<std::pair<qsizetype, Row>> &changed)
{
    replaceInRuns(
        changed, [this](qsizetype row, Row &&value) { m_rows[row] = std::move(value); },
        [this](qsizetype first, qsizetype last) { emit dataChanged(index(int(first)), index(int(last))); });
}

// Returns false before touching anything, so setPeers() can go on with newRows whole. Two empty
// lists count as equal and emit nothing.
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
    // Runs one step past the last row so that a run reaching the end is told too. With 5 rows and
    // changes in 1, 2 and 4, row 3 sends 1 to 2 and the extra step sends 4.
    for (qsizetype i = 0; i <= newRows.size(); ++i) {
        const bool changed = i < newRows.size() && !m_rows.at(i).showsSameAs(newRows.at(i));
        // Copied for every row, as showsSameAs() ignores it and changedRows() relies on it later.
        if (i < newRows.size())
            m_rows[i].named = newRows.at(i).named;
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

void ZanPeerListModel::makeKeysUnique(QList<Row> &rows)
{
    // A peer listed twice gets a key of its own for each listing.
    QHash<QString, int> seen;
    seen.reserve(rows.size());
    for (Row &row : rows) {
        // The first listing keeps the plain key and the later ones get the suffix 1, 2 and so on,
        // in list order.
        const int count = seen[row.key]++;
        if (count > 0)
            row.key += QLatin1Char('\x02') + QString::number(count);
    }
}

void ZanPeerListModel::setPeers(const QList<std::shared_ptr<Peer>> &peers)
{
    m_reading.reset();
    QList<Row> newRows = makeRows(peers);
    // Tried while the new keys are still plain. If a shown row has a suffixed key the lists do not
    // match, and the longer way below handles it.
    if (updateInPlace(newRows))
        return;
    makeKeysUnique(newRows);
    QSet<QString> newKeys;
    newKeys.reserve(newRows.size());
    for (const Row &row : std::as_const(newRows))
        newKeys.insert(row.key);

    // Must come before needsManyMoves() and placeRows(), which both take every row in m_rows to be
    // one that stays.
    removeRowsNotIn(newKeys);

    QSet<QString> oldKeys;
    oldKeys.reserve(m_rows.size());
    for (const Row &row : std::as_const(m_rows))
        oldKeys.insert(row.key);

    // A reset makes views drop their selection and persistent indexes, so it is kept for large
    // reorderings.
    if (needsManyMoves(newRows, oldKeys)) {
        beginResetModel();
        m_rows = std::move(newRows);
        endResetModel();
        return;
    }
    placeRows(std::move(newRows), oldKeys);
}

void ZanPeerListModel::removeRowsNotIn(const QSet<QString> &keys)
{
    // From the end, one removal per run of neighbouring rows.
    qsizetype end = m_rows.size();
    while (end > 0) {
        if (keys.contains(m_rows.at(end - 1).key)) {
            --end;
            continue;
        }
        // Widens the run upwards: of rows 0 to 5 with 2 and 3 leaving, end is 4 and first becomes
        // 2. Rows below the run are already checked, so their shifting does no harm.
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
        // k steps through the kept rows alone, so new rows between them do not count as a shift.
        // The 65th row out of place ends the count. This counts places that differ, not moves
        // needed: bringing the last of 100 rows to the top puts all 100 out of place.
        if (m_rows.at(k++).key != row.key && ++misplaced > maxMoves)
            return true;
    }
    return false;
}

void ZanPeerListModel::placeRows(QList<Row> &&newRows, const QSet<QString> &oldKeys)
{
    qsizetype changedFirst = -1;
    qsizetype changedLast = -1;
    // Emits the pending run, if there is one, and empties it; calling it with nothing pending does
    // nothing.
    auto flushChanged = [&] {
        if (changedFirst >= 0)
            emit dataChanged(index(int(changedFirst)), index(int(changedLast)));
        changedFirst = changedLast = -1;
    };
    // Extends the run when the row follows directly on it, else sends the old run and starts
    // another.
    auto noteChanged = [&](qsizetype row) {
        if (changedFirst >= 0 && row != changedLast + 1)
            flushChanged();
        if (changedFirst < 0)
            changedFirst = row;
        changedLast = row;
    };

    qsizetype i = 0;
    // On each pass the rows before i are final and equal to newRows in key and order, so i is the
    // right row number in both lists.
    while (i < newRows.size()) {
        const QString &key = newRows.at(i).key;
        if (!oldKeys.contains(key)) {
            // A run of new rows, inserted at once.
            qsizetype end = i + 1;
            while (end < newRows.size() && !oldKeys.contains(newRows.at(end).key))
                ++end;
            flushChanged();
            beginInsertRows({}, int(i), int(end - 1));
            // These can be moved out of newRows, as i jumps past the run and they are not looked
            // at again.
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
            // from is greater than i, so the row moves up and i is its final number, as Qt's
            // destination rule wants for that direction.
            beginMoveRows({}, int(from), int(from), {}, int(i));
            m_rows.move(from, i);
            endMoveRows();
        }
        // Needed for rows that look unchanged too, since those are not replaced below.
        m_rows[i].named = newRows.at(i).named;
        if (!m_rows.at(i).showsSameAs(newRows.at(i))) {
            m_rows[i] = std::move(newRows[i]);
            noteChanged(i);
        }
        ++i;
    }
    // Sends the run that was still open when the last row was reached.
    flushChanged();
}

// The own row gives its peer as well; nullptr means the number is out of range.
std::shared_ptr<Peer> ZanPeerListModel::peerAt(int row) const
{
    if (row < 0 || row >= m_rows.size())
        return nullptr;
    return m_rows.at(row).peer;
}

int ZanPeerListModel::rowOfPeer(const QString &peerId) const
{
    for (qsizetype i = 0; i < m_rows.size(); ++i) {
        // The own row is passed over, so asking for the own device's id does not find it. A peer
        // without an id matches nothing, not even an empty peerId, and of a peer listed twice the
        // first row is given.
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
    // Also turns down an index of another model or a row past the end, so at() below stays within
    // range.
    if (!checkIndex(index, CheckIndexOption::IndexIsValid | CheckIndexOption::ParentIsInvalid))
        return {};
    const Row &row = m_rows.at(index.row());
    switch (role) {
    case Qt::DisplayRole:
    case Qt::AccessibleTextRole:
        return row.name;
    // The own row and a peer without an id both give an empty string; IsOwnDeviceRole tells them
    // apart.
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
    // The base names are kept and extended, so the display role still has its usual name.
    auto names = QAbstractListModel::roleNames();
    names.insert(PeerIdRole, "peerId");
    names.insert(AddressTextRole, "addressText");
    names.insert(StateImageRole, "stateImage");
    names.insert(IsOwnDeviceRole, "isOwnDevice");
    return names;
}

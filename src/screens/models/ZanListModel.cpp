/*
 * Keeps a flat list of rows in step with the records a PeerDataManager hands out, and tells views
 * about each difference with row signals. refresh() first tries refreshChangedRows(), which
 * patches single rows in place, and falls back on refreshAll(), which builds every row and hands
 * them to setRows(). There the steps run in a fixed order, remove, move, insert, update, then the
 * spinner, and each relies on the state the one before it left. m_reading holds what the rows were
 * read at and decides which path the next refresh may take; setRows() clears it, so refresh()
 * writes it last.
 */
#include "screens/models/ZanListModel.h"

#include "core/PeerDataManager.h"
#include "screens/models/RowRuns.h"

#include <QSet>

#include <algorithm>

ZanListModel::ZanListModel(QObject *parent)
    : QAbstractListModel(parent)
{
}

int ZanListModel::rowCount(const QModelIndex &parent) const
{
    return parent.isValid() ? 0 : int(m_entries.size());
}

QVariant ZanListModel::data(const QModelIndex &index, int role) const
{
    // row() gives nullptr for a number outside the list, so a stale index yields an empty QVariant
    // instead of a read out of bounds.
    const HomeRow *r = index.isValid() ? row(index.row()) : nullptr;
    if (!r)
        return {};
    switch (role) {
    case Qt::DisplayRole:
    case FirstLineRole:
        return r->firstLine;
    case KeyRole:
        return r->key;
    case KindRole:
        return int(r->kind);
    case HeightRole:
        return r->height;
    case InErrorRole:
        return r->inError;
    case JoiningLookRole:
        return r->joiningLook;
    case ErrorLookRole:
        return r->errorLook;
    case StatusImageRole:
        return r->statusImage;
    case DisclosureRole:
        return r->disclosure;
    case SecondLineRole:
        return r->secondLine;
    case BrokerIdRole:
        // An absent id gives an invalid QVariant, which a reader can tell from an id that is
        // present but empty.
        return r->brokerIdPresent ? QVariant(r->brokerId) : QVariant();
    case HelpTagRole:
        return r->helpTag;
    case DetailRole:
        return r->detail;
    case RemoveTextRole:
        return r->removeText;
    case RemoveButtonRole:
        return r->removeButton;
    case OpenableRole:
        return r->openable;
    case SpinnerRole:
        // Compared with the cached row number: several rows may have the joining look, but one
        // number at most matches.
        return index.row() == m_spinnerRow;
    case Qt::AccessibleTextRole:
        return homeRowAccessibleText(*r);
    case Qt::AccessibleDescriptionRole:
        return homeRowAccessibleDescription(*r);
    case Qt::ToolTipRole:
        return homeRowToolTip(*r);
    default:
        return {};
    }
}

QHash<int, QByteArray> ZanListModel::roleNames() const
{
    QHash<int, QByteArray> names = QAbstractListModel::roleNames();
    names.insert({{KeyRole, "key"},
                  {KindRole, "kind"},
                  {HeightRole, "height"},
                  {InErrorRole, "inError"},
                  {JoiningLookRole, "joiningLook"},
                  {ErrorLookRole, "errorLook"},
                  {StatusImageRole, "statusImage"},
                  {DisclosureRole, "disclosure"},
                  {FirstLineRole, "firstLine"},
                  {SecondLineRole, "secondLine"},
                  {BrokerIdRole, "brokerId"},
                  {HelpTagRole, "helpTag"},
                  {DetailRole, "detail"},
                  {RemoveTextRole, "removeText"},
                  {RemoveButtonRole, "removeButton"},
                  {OpenableRole, "openable"},
                  {SpinnerRole, "spinner"}});
    return names;
}

namespace {

// The row of one record of getZANs(true), with what else it reads.
HomeRow rowOfRecord(const ZAN &record, const PeerDataManager &dataManager, bool debugSwitch)
{
    HomeRowInput input;
    input.debugSwitch = debugSwitch;
    // The kind decides what is read besides the record. Anything more read here must also be
    // covered by the tests in changedRows(), or a patched list would keep stale rows.
    const HomeRowKind kind = homeRowKind(record.id);
    // One is taken off the number of peers: a list of 4 gives a deviceCount of 3.
    if (kind == HomeRowKind::InviteError)
        input.invite = dataManager.getInvite();
    else if (kind == HomeRowKind::Zan && record.peers && record.id)
        input.deviceCount = dataManager.getZanPeers(*record.id).size() - 1;
    return makeHomeRow(record, input);
}

// A ZAN record filed under another key than its id: its row counts the
// devices of the record of that id, which no change of its own tells.
bool isMisfiled(const ZAN &record, const std::shared_ptr<ZAN> &filed, const PeerDataManager &dataManager)
{
    // Rows of the other kinds count no devices, so their filing does not matter.
    if (homeRowKind(record.id) != HomeRowKind::Zan || !record.id)
        return false;
    const std::shared_ptr<ZAN> underId = dataManager.getZanWithID(*record.id);
    // Identity is compared, not content: another object under that id, or none at all, both count
    // as misfiled.
    return underId != filed;
}

bool listsAnyOf(const ZAN &zan, const QSet<QString> &peerIds)
{
    if (!zan.peers || peerIds.isEmpty())
        return false;
    return std::any_of(zan.peers->cbegin(), zan.peers->cend(),
                       [&peerIds](const QString &id) { return peerIds.contains(id); });
}

} // namespace

void ZanListModel::refresh(const PeerDataManager &dataManager, bool debugSwitch)
{
    // Read first, because refreshAll() ends in setRows(), which clears m_reading. When the fast
    // path succeeds the old flag is kept; a set flag gets through it only while the revision is
    // unchanged, since changedRows() refuses it otherwise.
    bool misfiled = m_reading && m_reading->misfiledRecords;
    if (!refreshChangedRows(dataManager, debugSwitch))
        misfiled = refreshAll(dataManager, debugSwitch);
    // The caller's switch and the data manager's own are stored apart, as either can change
    // without the other.
    m_reading = Reading{&dataManager, dataManager.revision(), debugSwitch, dataManager.debugSwitchOn(), misfiled};
}

bool ZanListModel::refreshAll(const PeerDataManager &dataManager, bool debugSwitch)
{
    QList<std::shared_ptr<ZAN>> records = dataManager.getZANs(true);
    QList<HomeRow> rows;
    rows.reserve(records.size());
    bool misfiled = false;
    // Records are dereferenced unchecked, so the list must hold no null. Rows are made and the
    // filing checked before the records are moved away below.
    for (const auto &record : records) {
        rows.append(rowOfRecord(*record, dataManager, debugSwitch));
        misfiled = misfiled || isMisfiled(*record, record, dataManager);
    }
    setRows(std::move(rows), std::move(records));
    return misfiled;
}

bool ZanListModel::refreshChangedRows(const PeerDataManager &dataManager, bool debugSwitch)
{
    if (!m_reading || m_reading->source != &dataManager || m_reading->debugSwitch != debugSwitch
        || m_reading->everyZan != dataManager.debugSwitchOn())
        return false;
    // Rows read at revision 7 stand as they are while it is still 7; at 8 the changes are
    // examined; at 9 changedRows() gives up and the whole list is read.
    if (dataManager.revision() == m_reading->revision)
        return true;
    std::optional<QList<std::pair<int, HomeRow>>> changed = changedRows(dataManager, debugSwitch);
    if (!changed)
        return false;
    replaceRows(*changed);
    // A patched row can gain or lose the joining look without any row moving, so the spinner's
    // place is worked out again.
    placeSpinner();
    return true;
}

std::optional<QList<std::pair<int, HomeRow>>> ZanListModel::changedRows(const PeerDataManager &dataManager,
                                                                        bool debugSwitch) const
{
    const std::optional<ModelChanges> &changes = dataManager.lastChanges();
    // lastChanges() tells of one step only. With 7 stored and 9 current, whatever changed between
    // 7 and 8 would be missed.
    if (dataManager.revision() != m_reading->revision + 1 || !changes || m_reading->misfiledRecords)
        return std::nullopt;
    // The marker rows follow the brokers, the invite list and the join;
    // no row reads the global record.
    if (changes->addsOrRemoves() || !changes->brokers.changed.isEmpty() || changes->invites)
        return std::nullopt;

    // Matched by address against the records the entries hold; their shared_ptr keeps a record
    // alive, so its address cannot be reused. A record replaced by a new object matches no entry,
    // and the last loop then asks for a full read if it is listed.
    QSet<const ZAN *> changedZans;
    for (const QString &id : changes->zans.changed) {
        const std::shared_ptr<ZAN> zan = dataManager.getZanWithID(id);
        if (!zan)
            return std::nullopt;
        changedZans.insert(zan.get());
    }
    const QSet<QString> changedPeers(changes->peers.changed.cbegin(), changes->peers.changed.cend());
    QList<std::pair<int, HomeRow>> rows;
    // An empty list is a full answer, nothing to repaint, while nullopt sends the caller to read
    // everything.
    if (changedZans.isEmpty() && changedPeers.isEmpty())
        return rows;

    QSet<const ZAN *> shownChanged;
    for (int i = 0; i < m_entries.size(); ++i) {
        const Entry &entry = m_entries.at(i);
        if (entry.row.kind != HomeRowKind::Zan || !entry.record)
            continue;
        const ZAN &zan = *entry.record;
        const bool zanChanged = changedZans.contains(&zan);
        if (!zanChanged && !listsAnyOf(zan, changedPeers))
            continue;
        if (zanChanged) {
            // A changed domain moves the row; a changed status may unlist it.
            if (zan.domain != entry.domain || !dataManager.listsZan(zan))
                return std::nullopt;
            shownChanged.insert(&zan);
        }
        HomeRow next = rowOfRecord(zan, dataManager, debugSwitch);
        // A fresh key lacks the suffix that setRows() gives a repeated one, so a row keyed "a#1"
        // compares unequal to "a" and leads to a full read.
        if (next.key != entry.row.key || next.kind != entry.row.kind)
            return std::nullopt;
        if (!(next == entry.row))
            rows.append({i, std::move(next)});
    }
    // A changed ZAN that was not shown must stay unlisted.
    for (const ZAN *zan : std::as_const(changedZans)) {
        if (!shownChanged.contains(zan) && dataManager.listsZan(*zan))
            return std::nullopt;
    }
    return rows;
}

// Only the row part of an entry is replaced. Its record and domain can stay, because changedRows()
// built the new row from that same record and found the domain of a changed ZAN equal.
void ZanListModel::replaceRows(QList<std::pair<int, HomeRow>> &changed)
{
    replaceInRuns(
        changed, [this](int row, HomeRow &&value) { m_entries[row].row = std::move(value); },
        [this](int first, int last) { emit dataChanged(index(first), index(last)); });
}

void ZanListModel::setRows(QList<HomeRow> rows, QList<std::shared_ptr<ZAN>> records)
{
    // The rows may come straight from a caller, at no known revision, so the old reading no longer
    // describes them.
    m_reading.reset();
    QList<Entry> next;
    next.reserve(rows.size());
    // Keys are unique in a sane model; a repeated one (two brokers without
    // an id, say) is told apart by its place among its namesakes.
    QHash<QString, int> seen;
    QSet<QString> nextKeys;
    nextKeys.reserve(rows.size());
    for (qsizetype i = 0; i < rows.size(); ++i) {
        // Rows and records pair up by position. A row past the end of the records gets a null
        // record, which changedRows() passes over.
        Entry entry{std::move(rows[i]), i < records.size() ? std::move(records[i]) : nullptr, {}};
        if (entry.record)
            entry.domain = entry.record->domain;
        // The first of equal keys stays plain: a, a, a becomes a, a#1, a#2. The steps below find
        // rows by key alone.
        const int repeat = seen[entry.row.key]++;
        if (repeat > 0)
            entry.row.key += QStringLiteral("#") + QString::number(repeat);
        nextKeys.insert(entry.row.key);
        next.append(std::move(entry));
    }

    // Removal comes first, so that m_entries then holds just the rows that stay and the keys
    // gathered next are those found in both lists.
    removeLeft(nextKeys);
    QSet<QString> kept;
    kept.reserve(m_entries.size());
    for (const Entry &entry : std::as_const(m_entries))
        kept.insert(entry.row.key);
    moveToOrder(next, kept);
    insertNew(next, kept);
    updateChanged(next);
    placeSpinner();
}

void ZanListModel::placeSpinner()
{
    const int spinner = findSpinnerRow();
    // The new number is stored before the signals, so a view that reads SpinnerRole in reply gets
    // the new place. From 2 to 5, rows 2 and 5 are told; from -1 to 5, only 5. After removals the
    // old number may lie past the end, hence the range test.
    if (spinner != m_spinnerRow) {
        const int previous = m_spinnerRow;
        m_spinnerRow = spinner;
        for (int r : {previous, spinner}) {
            if (r >= 0 && r < m_entries.size())
                emit dataChanged(index(r), index(r), {SpinnerRole});
        }
    }
}

void ZanListModel::removeLeft(const QSet<QString> &nextKeys)
{
    // Going from the end keeps the numbers of the rows still to be checked valid. Of a b c d e
    // with b and c leaving, i stops at 2, runs down to 0, and rows 1 to 2 go in one removal.
    for (int i = int(m_entries.size()) - 1; i >= 0;) {
        if (nextKeys.contains(m_entries[i].row.key)) {
            --i;
            continue;
        }
        const int last = i;
        while (i >= 0 && !nextKeys.contains(m_entries[i].row.key))
            --i;
        const int first = i + 1;
        beginRemoveRows(QModelIndex(), first, last);
        m_entries.remove(first, last - first + 1);
        endRemoveRows();
    }
}

void ZanListModel::moveToOrder(const QList<Entry> &next, const QSet<QString> &kept)
{
    int position = 0;
    for (const Entry &wanted : next) {
        if (!kept.contains(wanted.row.key))
            continue;
        // Rows before position are already in order. A wanted row is therefore here or further
        // down, and the search needs no end test as long as every kept key is in m_entries. Shown
        // a b c and wanted c a b takes one move, 2 to 0.
        if (m_entries[position].row.key != wanted.row.key) {
            int from = position + 1;
            while (m_entries[from].row.key != wanted.row.key)
                ++from;
            // The row always moves up, so the destination Qt expects equals its final number; a
            // move down would need one more.
            beginMoveRows(QModelIndex(), from, from, QModelIndex(), position);
            m_entries.move(from, position);
            endMoveRows();
        }
        ++position;
    }
}

void ZanListModel::insertNew(QList<Entry> &next, const QSet<QString> &kept)
{
    for (int i = 0; i < next.size();) {
        if (kept.contains(next[i].row.key)) {
            ++i;
            continue;
        }
        // Everything above this point is already as in next, so a number in next is also the row
        // number to insert at.
        const int first = i;
        while (i < next.size() && !kept.contains(next[i].row.key))
            ++i;
        beginInsertRows(QModelIndex(), first, i - 1);
        // Copied rather than moved, because updateChanged() still compares every row of next, the
        // new ones included.
        for (int j = first; j < i; ++j)
            m_entries.insert(j, next[j]);
        endInsertRows();
    }
}

// Needs m_entries and next to have the same keys in the same order, which the three steps before
// it ensure.
void ZanListModel::updateChanged(QList<Entry> &next)
{
    // Every row takes its new record; the rows whose look changed are told.
    const auto take = [this, &next](int i) {
        // Taken even when the row looks the same: changedRows() finds records by address and
        // compares the domain, so an old one would mislead it.
        m_entries[i].record = std::move(next[i].record);
        m_entries[i].domain = std::move(next[i].domain);
    };
    for (int i = 0; i < next.size();) {
        if (m_entries[i].row == next[i].row) {
            take(i++);
            continue;
        }
        const int first = i;
        // The comparison runs before the row is moved out of next. Neighbouring changed rows share
        // one signal: changes in 1, 2 and 4 give 1 to 2, then 4.
        while (i < next.size() && !(m_entries[i].row == next[i].row)) {
            m_entries[i].row = std::move(next[i].row);
            take(i++);
        }
        emit dataChanged(index(first), index(i - 1));
    }
}

int ZanListModel::findSpinnerRow() const
{
    for (int i = int(m_entries.size()) - 1; i >= 0; --i) {
        if (m_entries[i].row.joiningLook)
            return i;
    }
    return -1;
}

// The pointer leads into m_entries, so it must not be kept across a refresh() or setRows().
const HomeRow *ZanListModel::row(int index) const
{
    return index >= 0 && index < m_entries.size() ? &m_entries[index].row : nullptr;
}

// nullptr can mean a number out of range or a row that was set without a record.
std::shared_ptr<ZAN> ZanListModel::record(int index) const
{
    return index >= 0 && index < m_entries.size() ? m_entries[index].record : nullptr;
}

// Compares keys as stored, suffix included: "a" finds the first of its namesakes, "a#1" the
// second.
int ZanListModel::rowOfKey(const QString &key) const
{
    for (int i = 0; i < m_entries.size(); ++i) {
        if (m_entries[i].row.key == key)
            return i;
    }
    return -1;
}

/*
 * Keeps a Qt list model in step with successive lists of transfer records. setTransfers works in
 * fixed phases: drop the rows that left, sort the rest, refresh and announce them, then insert the
 * new ones. The order matters, since sorting looks the rows up in the new list and inserting
 * relies on the kept rows already standing in its order. m_index is rebuilt at the end of each
 * phase that shifts rows. Looks are built lazily: data() asks lookOf, which combines the record's
 * facts with what take() has stored in the row.
 */
#include "screens/models/TransferListModel.h"

#include "model/TransferRecords.h"
#include "core/texts/LocalisedStrings.h"

#include <QColor>

#include <algorithm>

TransferListModel::TransferListModel(QObject *parent)
    : QAbstractListModel(parent)
{
}

TransferListModel::~TransferListModel() = default;

// Records without a file id get the empty key and therefore share one row.
QString TransferListModel::keyOf(const TransferDetails &record)
{
    return record.fileID.value_or(QString());
}

// Example: rows A B C and the new list C A D. B is removed, A C becomes C A, both take their
// records, and D is inserted as row 2.
void TransferListModel::setTransfers(const QList<std::shared_ptr<TransferDetails>> &transfers)
{
    QList<QString> order;
    QHash<QString, int> wanted; // file id → its place in the new list
    QHash<QString, std::shared_ptr<TransferDetails>> records;
    order.reserve(transfers.size());
    wanted.reserve(transfers.size());
    records.reserve(transfers.size());
    for (const std::shared_ptr<TransferDetails> &record : transfers) {
        if (!record)
            continue;
        const QString key = keyOf(*record);
        // The first occurrence fixes the place, while the insert below overwrites the record: A1,
        // B, A2 gives the order A, B with A showing A2.
        if (!wanted.contains(key)) {
            wanted.insert(key, int(order.size()));
            order.append(key);
        }
        records.insert(key, record);
    }

    removeGone(wanted);
    reorder(wanted);

    // The rows that stay take their new records; those whose report changed
    // are announced in runs.
    int runStart = -1;
    // Runs one step past the last row; that step counts as unchanged and closes a run reaching the
    // end. With four rows of which 2 and 3 changed, the run opens at 2 and step 4 announces 2 to
    // 3. The bounds test must stay ahead of take(), which would otherwise read beyond the rows.
    for (int row = 0; row <= int(m_rows.size()); ++row) {
        const bool changed = row < int(m_rows.size()) && take(m_rows[row], records.value(m_rows[row].fileID));
        if (changed && runStart < 0)
            runStart = row;
        if (!changed && runStart >= 0) {
            emit dataChanged(index(runStart), index(row - 1));
            runStart = -1;
        }
    }
    // New rows come last, so their first take() is covered by the insertion and needs no
    // dataChanged.
    insertNew(order, records);
}

// Walks from the end so that a removal does not shift the rows still to be checked. Example: in A
// x y B with x and y gone, B stays, the run grows from row 2 up to row 1, both go in one removal,
// and the walk goes on at A.
void TransferListModel::removeGone(const QHash<QString, int> &wanted)
{
    int row = int(m_rows.size()) - 1;
    while (row >= 0) {
        if (wanted.contains(m_rows[row].fileID)) {
            --row;
            continue;
        }
        const int last = row;
        while (row > 0 && !wanted.contains(m_rows[row - 1].fileID))
            --row;
        beginRemoveRows(QModelIndex(), row, last);
        m_rows.remove(row, last - row + 1);
        endRemoveRows();
        --row;
    }
    rebuildIndex();
}

// Needs removeGone to have run: a file id missing from `wanted` would read as place 0 and sort to
// the front.
void TransferListModel::reorder(const QHash<QString, int> &wanted)
{
    const auto place = [&wanted](const Row &row) { return wanted.value(row.fileID); };
    // Rows already in order return here, so views get no layout change for a plain progress
    // update.
    if (std::is_sorted(m_rows.cbegin(), m_rows.cend(), [&](const Row &a, const Row &b) { return place(a) < place(b); }))
        return;
    emit layoutAboutToBeChanged();
    // Persistent indexes are collected after layoutAboutToBeChanged, as views may create some in
    // answer to it. They hold row numbers, so their file ids are noted before the sort and looked
    // up again afterwards; `before` and `after` must match entry by entry.
    const QModelIndexList before = persistentIndexList();
    QList<QString> keys;
    keys.reserve(before.size());
    for (const QModelIndex &index : before)
        keys.append(m_rows[index.row()].fileID);
    std::stable_sort(m_rows.begin(), m_rows.end(), [&](const Row &a, const Row &b) { return place(a) < place(b); });
    // Must come before the lookups below, which would otherwise return the rows from before the
    // sort.
    rebuildIndex();
    QModelIndexList after;
    after.reserve(before.size());
    for (const QString &key : std::as_const(keys))
        after.append(index(m_index.value(key)));
    changePersistentIndexList(before, after);
    emit layoutChanged();
}

// Example: rows A C and order A N M C. A matches; N and M form a run inserted as rows 1 to 2; then
// C matches at row 3. The kept rows must already be in the new order: otherwise a run could come
// out empty and the loop would not advance.
void TransferListModel::insertNew(const QList<QString> &order,
                                  const QHash<QString, std::shared_ptr<TransferDetails>> &records)
{
    // The rows left are in the new order; the new file ids go in between,
    // a run of neighbours at a time.
    int row = 0;
    int i = 0;
    while (i < int(order.size())) {
        if (row < int(m_rows.size()) && m_rows[row].fileID == order[i]) {
            ++row;
            ++i;
            continue;
        }
        int end = i;
        // m_index still lists only the kept rows here, which is what tells new ids from old. Just
        // membership is read, since its row numbers lag behind until the rebuild at the end.
        while (end < int(order.size()) && !m_index.contains(order[end]))
            ++end;
        beginInsertRows(QModelIndex(), row, row + (end - i) - 1);
        QList<Row> added(end - i);
        for (int k = i; k < end; ++k) {
            Row &fresh = added[k - i];
            fresh.fileID = order[k];
            take(fresh, records.value(order[k]));
        }
        // Opens the gap with blank rows in one step, then moves the finished ones in.
        m_rows.insert(row, end - i, Row());
        std::move(added.begin(), added.end(), m_rows.begin() + row);
        row += end - i;
        i = end;
        endInsertRows();
    }
    rebuildIndex();
}

void TransferListModel::rebuildIndex()
{
    m_index.clear();
    m_index.reserve(m_rows.size());
    for (int row = 0; row < int(m_rows.size()); ++row)
        m_index.insert(m_rows[row].fileID, row);
}

// Record and report are compared by pointer, not content, so an update is noticed when it arrives
// as a new object. The report is remembered apart from the record because the same record may come
// back with another report.
bool TransferListModel::take(Row &row, const std::shared_ptr<TransferDetails> &record)
{
    const std::shared_ptr<FileTransferStatusInfo> info = record ? record->info : nullptr;
    if (row.record == record && row.shownInfo == info)
        return false;
    row.record = record;
    row.shownInfo = info;
    // The cached look belongs to the previous report; lookOf builds the next one on demand.
    row.look.reset();
    if (!info)
        return true;
    // What later states leave as it was.
    using S = FileTransferStatus;
    switch (info->status) {
    case S::complete:
        row.barValue = 100;
        row.detailOffset = -6;
        // Only a received file turns the reveal button on, and nothing turns it off again.
        row.revealShown = row.revealShown || !info->sending;
        break;
    case S::sending:
    case S::receiving:
        row.barValue = TransferCardLook::progressPercent(info->size_complete, info->size_total);
        break;
    case S::waiting:
        break;
    // The bar value is left alone: a transfer cancelled at 40 percent keeps 40. The red title is
    // never taken back for this row.
    case S::rejected:
    case S::error:
    case S::cancelled:
        row.detailOffset = -6;
        row.titleRed = true;
        break;
    }
    return true;
}

// Fills the row's mutable cache on first use. The four kept fields overwrite what the facts gave,
// so earlier states show through. The reference holds only until the row takes a new report or the
// rows change.
const TransferCardLook &TransferListModel::lookOf(const Row &row) const
{
    if (!row.look) {
        TransferCardLook look = row.record ? TransferCardLook::of(TransferCardFacts::of(*row.record))
                                           : TransferCardLook::of(TransferCardFacts());
        look.titleRed = row.titleRed;
        look.revealVisible = row.revealShown;
        look.detailOffset = row.detailOffset;
        look.barValue = row.barValue;
        row.look = std::move(look);
    }
    return *row.look;
}

// The list is flat: a valid parent is one of its rows, and these have no children.
int TransferListModel::rowCount(const QModelIndex &parent) const
{
    return parent.isValid() ? 0 : int(m_rows.size());
}

QVariant TransferListModel::data(const QModelIndex &index, int role) const
{
    if (!checkIndex(index, CheckIndexOption::IndexIsValid | CheckIndexOption::ParentIsInvalid))
        return {};
    const Row &row = m_rows[index.row()];
    // A row without a report counts as running, so its button is named Cancel.
    const bool running = row.shownInfo ? row.shownInfo->isRunning() : true;
    const auto cancelName = [running] {
        return running ? LocalisedStrings::cancel() : LocalisedStrings::fileTransferClearButton();
    };
    // These roles are answered before lookOf is called, so asking for them builds no look.
    switch (role) {
    case DetailsRole:
        return QVariant::fromValue(row.record);
    case FileIDRole:
        return row.fileID;
    case RunningRole:
        return running;
    case CancelNameRole:
        return cancelName();
    default:
        break;
    }
    const TransferCardLook &look = lookOf(row);
    switch (role) {
    case Qt::DisplayRole:
    case Qt::AccessibleTextRole:
    case TitleRole:
        return look.title;
    case Qt::AccessibleDescriptionRole:
        // What the row's button does, when it shows one.
        if (look.cancelVisible)
            return cancelName();
        if (look.revealVisible.value_or(false))
            return LocalisedStrings::fileTransferRevealButton();
        return look.detail;
    case DetailRole:
        return look.detail;
    case BarVisibleRole:
        return look.barVisible;
    case BarValueRole:
        return look.barValue.value_or(0);
    case SpinnerRole:
        return look.indicator == TransferCardLook::Indicator::spinner;
    case IconNameRole:
        return look.iconName;
    case CancelVisibleRole:
        return look.cancelVisible;
    case RevealVisibleRole:
        return look.revealVisible.value_or(false);
    case TitleOffsetRole:
        return look.titleOffset;
    case DetailOffsetRole:
        return look.detailOffset.value_or(initialDetailOffset);
    case BorderColourRole:
        return look.border;
    case BackgroundColourRole:
        return look.background;
    case TitleRedRole:
        return look.titleRed;
    default:
        return {};
    }
}

QHash<int, QByteArray> TransferListModel::roleNames() const
{
    // Starts from the base names so that the standard roles keep theirs.
    QHash<int, QByteArray> names = QAbstractListModel::roleNames();
    names.insert({{DetailsRole, "details"},
                  {FileIDRole, "fileID"},
                  {TitleRole, "title"},
                  {DetailRole, "detail"},
                  {BarVisibleRole, "barVisible"},
                  {BarValueRole, "barValue"},
                  {SpinnerRole, "spinner"},
                  {IconNameRole, "iconName"},
                  {CancelVisibleRole, "cancelVisible"},
                  {CancelNameRole, "cancelName"},
                  {RevealVisibleRole, "revealVisible"},
                  {TitleOffsetRole, "titleOffset"},
                  {DetailOffsetRole, "detailOffset"},
                  {BorderColourRole, "borderColour"},
                  {BackgroundColourRole, "backgroundColour"},
                  {TitleRedRole, "titleRed"},
                  {RunningRole, "running"}});
    return names;
}

int TransferListModel::rowOf(const QString &fileID) const
{
    return m_index.value(fileID, -1);
}

// A row out of range gives null, and this includes the -1 of rowOf, so the two can be chained.
std::shared_ptr<TransferDetails> TransferListModel::details(int row) const
{
    return row >= 0 && row < int(m_rows.size()) ? m_rows[row].record : nullptr;
}

// Reads the reports directly and so builds no looks. Only the waiting state counts; rows without a
// report do not.
bool TransferListModel::anySpinner() const
{
    return std::any_of(m_rows.cbegin(), m_rows.cend(), [](const Row &row) {
        return row.shownInfo && row.shownInfo->status == FileTransferStatus::waiting;
    });
}

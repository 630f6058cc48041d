#pragma once
// One transfer list of the file-transfer tab as a list model: a row per
// transfer, keyed by file id, in the order of the records it is given.
//
// setTransfers() brings the rows in step with a new list of records by
// their file ids: rows whose transfer has left the list are removed, new
// transfers are inserted where they stand, rows that moved are moved, and
// only rows whose report changed are announced as changed. So a progress
// round of a long list costs one changed range, and a row leaves nothing
// behind once its transfer has left. A file id listed twice is one row,
// at its first place, showing its last record.
//
// A row's look (TransferCardLook) is built when it is first asked for,
// that is when the row is painted, and kept until its report changes. What
// a card keeps from its earlier states (a title once red stays red, a
// reveal button once shown stays, the detail line's offset) is kept with
// the row.

#include "screens/services/TransferCardLook.h"

#include <QAbstractListModel>
#include <QHash>
#include <QList>

#include <memory>
#include <optional>

class FileTransferStatusInfo;
class TransferDetails;

class TransferListModel : public QAbstractListModel
{
    Q_OBJECT
public:
    enum Role {
        DetailsRole = Qt::UserRole + 1, // std::shared_ptr<TransferDetails>: the record shown
        FileIDRole,                     // the transfer's file id
        TitleRole,                      // the whole title line (also Qt::DisplayRole and Qt::AccessibleTextRole;
                                        // Qt::AccessibleDescriptionRole names the row's button, when it shows one)
        DetailRole,                     // the detail line
        BarVisibleRole,                 // bool
        BarValueRole,                   // int, 0 to 100
        SpinnerRole,                    // bool: the spinner runs in place of the icon
        IconNameRole,                   // the icon's image name
        CancelVisibleRole,              // bool: the X shows
        CancelNameRole,                 // the X's name: "Cancel" while running, "Clear" once finished
        RevealVisibleRole,              // bool
        TitleOffsetRole,                // int
        DetailOffsetRole,               // int
        BorderColourRole,               // QColor
        BackgroundColourRole,           // QColor
        TitleRedRole,                   // bool: the title is drawn in red
        RunningRole,                    // bool: waiting, sending or receiving
    };

    // The detail line's offset before any state sets it.
    static constexpr int initialDetailOffset = -4;

    explicit TransferListModel(QObject *parent = nullptr);
    ~TransferListModel() override;

    void setTransfers(const QList<std::shared_ptr<TransferDetails>> &transfers);

    int rowCount(const QModelIndex &parent = QModelIndex()) const override;
    QVariant data(const QModelIndex &index, int role = Qt::DisplayRole) const override;
    QHash<int, QByteArray> roleNames() const override;

    // The row of the file id, -1 when it is not listed.
    int rowOf(const QString &fileID) const;
    std::shared_ptr<TransferDetails> details(int row) const;
    bool anySpinner() const;

private:
    struct Row
    {
        QString fileID;
        std::shared_ptr<TransferDetails> record;
        std::shared_ptr<FileTransferStatusInfo> shownInfo; // the report the look was made for
        // Kept from the states the row has shown.
        bool titleRed = false;
        bool revealShown = false;
        int detailOffset = initialDetailOffset;
        int barValue = 0;
        mutable std::optional<TransferCardLook> look;
    };

    static QString keyOf(const TransferDetails &record);
    // Takes in the record's state; true when the row's look may have changed.
    static bool take(Row &row, const std::shared_ptr<TransferDetails> &record);
    const TransferCardLook &lookOf(const Row &row) const;
    void removeGone(const QHash<QString, int> &wanted);
    void reorder(const QHash<QString, int> &wanted);
    void insertNew(const QList<QString> &order, const QHash<QString, std::shared_ptr<TransferDetails>> &records);
    void rebuildIndex();

    QList<Row> m_rows;
    QHash<QString, int> m_index; // file id → row
};

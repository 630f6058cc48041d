#pragma once
// The Home list as a Qt model: one row per record of
// PeerDataManager::getZANs(true), in that order, keyed by the record's id
// (a broker's id for its error row). Each refresh is diffed against the
// rows shown: rows whose key left are removed, new keys inserted, rows that
// changed their place moved, and rows whose look changed reported with
// dataChanged; a refresh never resets the model.
//
// A refresh one revision of the data manager after the last one makes
// only the rows of the ZANs that the revision changed, and of the ZANs that
// list a changed peer, when nothing else can have moved: no record came or
// went, no broker or invite changed (the marker rows), the changed ZANs
// keep their domain (their place) and stay listed or unlisted, and the
// debug switch is as it was, and every listed ZAN record is filed under its
// own id (a record filed under another key counts the devices of the record
// of its id). Anything else reads the whole list again.
//
// QtCore only: the delegate paints from the roles below. A screen reader
// hears a row's texts (Qt::AccessibleTextRole) and the names of the buttons
// painted on it (Qt::AccessibleDescriptionRole); a failed invite's whole
// message is also its tool tip (Qt::ToolTipRole).

#include "screens/models/HomeRow.h"

#include <QAbstractListModel>
#include <QList>

#include <memory>
#include <optional>
#include <utility>

class PeerDataManager;

class ZanListModel : public QAbstractListModel
{
    Q_OBJECT
public:
    enum Role {
        KeyRole = Qt::UserRole + 1,
        KindRole,
        HeightRole,
        InErrorRole,
        JoiningLookRole,
        ErrorLookRole,
        StatusImageRole,
        DisclosureRole,
        FirstLineRole, // also Qt::DisplayRole
        SecondLineRole,
        BrokerIdRole,
        HelpTagRole,
        DetailRole,
        RemoveTextRole,
        RemoveButtonRole,
        OpenableRole,
        SpinnerRole, // the one row that holds the spinner
    };

    explicit ZanListModel(QObject *parent = nullptr);

    int rowCount(const QModelIndex &parent = QModelIndex()) const override;
    QVariant data(const QModelIndex &index, int role = Qt::DisplayRole) const override;
    QHash<int, QByteArray> roleNames() const override;

    // Shows the data manager's list: only its changed rows when they can
    // tell, else the whole list read afresh.
    void refresh(const PeerDataManager &dataManager, bool debugSwitch);
    // Shows these records (made from getZANs(true)) with their rows; the
    // next refresh reads the whole list.
    void setRows(QList<HomeRow> rows, QList<std::shared_ptr<ZAN>> records);

    const HomeRow *row(int index) const;
    std::shared_ptr<ZAN> record(int index) const;
    // The row that shows the spinner: the last one with the joining look;
    // -1 for none.
    int spinnerRow() const { return m_spinnerRow; }
    // The row of a key, -1 for none.
    int rowOfKey(const QString &key) const;

private:
    struct Entry
    {
        HomeRow row;
        std::shared_ptr<ZAN> record;
        // The record's domain when the row was made: its place in the list.
        OptText domain;
    };
    // What the rows were read at.
    struct Reading
    {
        const PeerDataManager *source = nullptr;
        quint64 revision = 0;
        bool debugSwitch = false;
        bool everyZan = false;        // the data manager's debug switch
        bool misfiledRecords = false; // a listed ZAN record filed under another key than its id
    };

    // True when a listed ZAN record is filed under another key than its id.
    bool refreshAll(const PeerDataManager &dataManager, bool debugSwitch);
    // False, and nothing changed, when the last revision's changes cannot
    // tell which rows changed.
    bool refreshChangedRows(const PeerDataManager &dataManager, bool debugSwitch);
    // The rows that the last revision changed, as (row, new row); nullopt
    // when some change may add, remove or move a row.
    std::optional<QList<std::pair<int, HomeRow>>> changedRows(const PeerDataManager &dataManager,
                                                              bool debugSwitch) const;
    void replaceRows(QList<std::pair<int, HomeRow>> &changed);
    void placeSpinner();
    void removeLeft(const QSet<QString> &nextKeys);
    void moveToOrder(const QList<Entry> &next, const QSet<QString> &kept);
    void insertNew(QList<Entry> &next, const QSet<QString> &kept);
    void updateChanged(QList<Entry> &next);
    int findSpinnerRow() const;

    QList<Entry> m_entries;
    std::optional<Reading> m_reading;
    int m_spinnerRow = -1;
};

#pragma once
// One transfer list of the file-transfer tab: a card per transfer, in the
// order of `transfers`, 58 apart (52-high cards with a 6-point gap below).
//
// The list is a model (TransferListModel, keyed by file id) shown by a list
// view whose delegate paints the cards, so a long list costs what its
// visible cards cost, a transfer that stays keeps its row across updates,
// and a transfer that leaves takes its row with it. A file id listed twice
// shows one card. The cards act on their transfers through the services
// hub the list is made with: the X asks before it cancels a running
// transfer and clears a finished one at once; reveal shows the received
// file in the file manager and never opens it. After either act on the
// hub's records, transfersActedOn() asks the tab to read them again.

#include "screens/services/TransferRowDelegate.h"

#include <QList>
#include <QPointer>
#include <QWidget>

#include <memory>

class QModelIndex;
class ServicesManager;
class TransferDetails;
class TransferListModel;
class TransferListView;

class TransferTableViewController : public QWidget
{
    Q_OBJECT
public:
    static constexpr int rowHeight = TransferRowDelegate::rowHeight;

    explicit TransferTableViewController(ServicesManager *hub, QWidget *parent = nullptr);
    ~TransferTableViewController() override;

    // The list's set-up; the constructor runs it.
    void viewDidLoad();

    const QList<std::shared_ptr<TransferDetails>> &transfers() const { return m_transfers; }
    // Every assignment runs updateTransfers().
    void setTransfers(const QList<std::shared_ptr<TransferDetails>> &transfers);
    void updateTransfers();

    int numberOfRows() const;
    TransferListModel *model() const { return m_model; }
    TransferListView *transferTable() const { return m_transferTable; }

    // The X and the reveal button of a row.
    void onCancel(int row);
    void onReveal(int row);

signals:
    // A transfer was cleared, or its cancel confirmed: the hub's records
    // may have changed.
    void transfersActedOn();

private:
    void scheduleSpinnerStep();

    QPointer<ServicesManager> m_hub;
    TransferListModel *m_model = nullptr;
    TransferListView *m_transferTable = nullptr;
    QList<std::shared_ptr<TransferDetails>> m_transfers;
    bool m_spinnerScheduled = false;
};

#pragma once
// One transfer list of the file-transfer tab: a card per transfer, in the
// order of `transfers`, 58 apart (52-high cards with a 6-point gap below).
//
// Cards are kept by file id for the life of the list, so a transfer that
// stays in the list keeps its card (and the card's state) across updates;
// a card whose transfer has left the list is hidden, not destroyed. A file
// id listed twice shows one card. The cards act on their transfers through
// the services hub the list is made with.

#include <QHash>
#include <QList>
#include <QPointer>
#include <QWidget>

#include <memory>

class QScrollArea;
class QVBoxLayout;
class ServicesManager;
class TransferDetails;
class TransferProgressViewController;

class TransferTableViewController : public QWidget
{
    Q_OBJECT
public:
    static constexpr int rowHeight = 58;

    explicit TransferTableViewController(ServicesManager *hub, QWidget *parent = nullptr);
    ~TransferTableViewController() override;

    // The list's set-up; the constructor runs it.
    void viewDidLoad();

    const QList<std::shared_ptr<TransferDetails>> &transfers() const { return m_transfers; }
    // Every assignment runs updateTransfers().
    void setTransfers(const QList<std::shared_ptr<TransferDetails>> &transfers);
    void updateTransfers();

    const QList<TransferProgressViewController *> &transferViews() const { return m_transferViews; }
    const QHash<QString, TransferProgressViewController *> &viewMap() const { return m_viewMap; }
    int numberOfRows() const { return int(m_transferViews.size()); }

private:
    void reloadTable();

    QPointer<ServicesManager> m_hub;
    QScrollArea *m_transferTable = nullptr;
    QWidget *m_rows = nullptr;
    QVBoxLayout *m_rowLayout = nullptr;
    QList<std::shared_ptr<TransferDetails>> m_transfers;
    QList<TransferProgressViewController *> m_transferViews;
    QList<TransferProgressViewController *> m_shownViews; // in the layout, in order
    QHash<QString, TransferProgressViewController *> m_viewMap;
};

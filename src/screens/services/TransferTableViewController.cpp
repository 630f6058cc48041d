#include "screens/services/TransferTableViewController.h"

#include "model/TransferRecords.h"
#include "services/ServicesManager.h"
#include "screens/services/TransferProgressViewController.h"
#include "widgets/style/AppColours.h"
#include "widgets/style/Background.h"

#include <QScrollArea>
#include <QSet>
#include <QVBoxLayout>

using namespace Qt::StringLiterals;

namespace {

constexpr int rowGap = TransferTableViewController::rowHeight - TransferProgressViewController::cardHeight;

} // namespace

TransferTableViewController::TransferTableViewController(ServicesManager *hub, QWidget *parent)
    : QWidget(parent)
    , m_hub(hub)
{
    viewDidLoad();
}

TransferTableViewController::~TransferTableViewController() = default;

void TransferTableViewController::viewDidLoad()
{
    auto *layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    m_transferTable = new QScrollArea(this);
    m_transferTable->setFrameShape(QFrame::NoFrame);
    m_transferTable->setWidgetResizable(true);
    m_transferTable->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    layout->addWidget(m_transferTable);

    m_rows = new QWidget;
    m_rowLayout = new QVBoxLayout(m_rows);
    m_rowLayout->setContentsMargins(0, 0, 0, 0);
    m_rowLayout->setSpacing(rowGap);
    m_rowLayout->addStretch(1);
    m_transferTable->setWidget(m_rows);
    Background::fill(m_transferTable->viewport(), AppColours::viewBackgroundColour());
    Background::fill(m_rows, AppColours::viewBackgroundColour());
    Background::fill(this, AppColours::viewBackgroundColour());
    reloadTable();
}

void TransferTableViewController::setTransfers(const QList<std::shared_ptr<TransferDetails>> &transfers)
{
    m_transfers = transfers;
    updateTransfers();
}

void TransferTableViewController::updateTransfers()
{
    m_transferViews.clear();
    QSet<TransferProgressViewController *> shown;
    for (const std::shared_ptr<TransferDetails> &record : std::as_const(m_transfers)) {
        if (!record)
            continue;
        const QString fileID = record->fileID.value_or(QString());
        TransferProgressViewController *card = m_viewMap.value(fileID);
        if (!card) {
            card = new TransferProgressViewController(m_hub, m_rows);
            m_viewMap.insert(fileID, card);
        }
        card->details = record;
        card->detailsChanged();
        if (!shown.contains(card)) {
            shown.insert(card);
            m_transferViews.append(card);
        }
    }
    reloadTable();
}

void TransferTableViewController::reloadTable()
{
    if (!m_rowLayout || m_shownViews == m_transferViews)
        return;
    // Every card leaves the layout; those of the list come back in order.
    for (TransferProgressViewController *card : std::as_const(m_viewMap)) {
        m_rowLayout->removeWidget(card);
        card->hide();
    }
    int index = 0;
    for (TransferProgressViewController *card : std::as_const(m_transferViews)) {
        m_rowLayout->insertWidget(index++, card);
        card->show();
    }
    m_shownViews = m_transferViews;
}

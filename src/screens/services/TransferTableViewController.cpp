/*
 * Shows a list of transfers and turns clicks on its cards into actions. setTransfers() keeps the
 * records and hands them to the model, which the view reads; a click comes back as a row, by which
 * onCancel() and onReveal() look up the record in the model. Clearing and cancelling are left to
 * the hub. A chain of timed steps turns the spinners, started by an update and ending by itself
 * once no card waits.
 */
#include "screens/services/TransferTableViewController.h"

#include "platform/MainQueue.h"
#include "model/TransferRecords.h"
#include "core/texts/LocalisedStrings.h"
#include "services/ServicesManager.h"
#include "widgets/Alert.h"
#include "widgets/FileReveal.h"
#include "widgets/Spinner.h"
#include "widgets/style/AppColours.h"
#include "widgets/style/Background.h"
#include "screens/models/TransferListModel.h"
#include "screens/services/TransferListView.h"

#include <QFileInfo>
#include <QVBoxLayout>

using namespace Qt::StringLiterals;

TransferTableViewController::TransferTableViewController(ServicesManager *hub, QWidget *parent)
    : QWidget(parent)
    , m_hub(hub)
{
    // Makes the model and the view before a caller can reach the widget: setTransfers(),
    // numberOfRows() and the click handlers use them without a null check.
    viewDidLoad();
}

TransferTableViewController::~TransferTableViewController() = default;

void TransferTableViewController::viewDidLoad()
{
    auto *layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    m_model = new TransferListModel(this);
    m_transferTable = new TransferListView(this);
    m_transferTable->setModel(m_model);
    layout->addWidget(m_transferTable);
    // The list paints its viewport in its palette's base colour.
    QPalette palette = m_transferTable->palette();
    palette.setColor(QPalette::Base, AppColours::viewBackgroundColour());
    m_transferTable->setPalette(palette);
    Background::fill(m_transferTable->viewport(), AppColours::viewBackgroundColour());
    Background::fill(this, AppColours::viewBackgroundColour());

    connect(m_transferTable, &TransferListView::cancelClicked, this,
            [this](const QModelIndex &index) { onCancel(index.row()); });
    connect(m_transferTable, &TransferListView::revealClicked, this,
            [this](const QModelIndex &index) { onReveal(index.row()); });
}

void TransferTableViewController::setTransfers(const QList<std::shared_ptr<TransferDetails>> &transfers)
{
    m_transfers = transfers;
    updateTransfers();
}

void TransferTableViewController::updateTransfers()
{
    m_model->setTransfers(m_transfers);
    // Comes after the model has the new records, since the model is asked whether a card waits.
    scheduleSpinnerStep();
}

int TransferTableViewController::numberOfRows() const
{
    return m_model->rowCount();
}

// The spinners of waiting cards step together, while any card waits.
void TransferTableViewController::scheduleSpinnerStep()
{
    // At most one step is pending. Without the flag, two quick updates would start two chains and
    // the spinners would turn twice as fast.
    if (m_spinnerScheduled || !m_model->anySpinner())
        return;
    m_spinnerScheduled = true;
    MainQueue::after(
        Spinner::stepIntervalMs,
        [this] {
            // Lowered before the call that ends this block, which would otherwise return at its
            // guard and stop the chain after one step.
            m_spinnerScheduled = false;
            TransferRowDelegate *delegate = m_transferTable->rowDelegate();
            // The phase runs from 0 to spokes - 1, then starts again at 0. It moves on while the
            // list is hidden too; just the repaint is skipped.
            delegate->setSpinnerPhase((delegate->spinnerPhase() + 1) % Spinner::spokes);
            if (m_transferTable->isVisible())
                m_transferTable->updateSpinners();
            scheduleSpinnerStep();
        },
        this);
}

void TransferTableViewController::onCancel(int row)
{
    const std::shared_ptr<TransferDetails> details = m_model->details(row);
    if (!details || !details->info)
        return;
    // The ids are copied out before the alert: the list may change while it is up, and the row
    // could then mean another transfer.
    const TransferFileID fileID = details->idOfFile();
    const PeerAddress peerIP = details->addressOfPeer();
    const PeerID peerID = details->idOfPeer();

    if (!details->info->isRunning()) {
        if (m_hub)
            m_hub->clearFileTransfer(fileID, peerIP, peerID);
        emit transfersActedOn();
        return;
    }

    AlertRequest request;
    request.iconName = u"ft-alert-send-icon"_s;
    request.messageText = LocalisedStrings::fileTransferCancelAlertTitle();
    request.informativeText = LocalisedStrings::fileTransferCancelAlertBody();
    request.buttonTitles = {LocalisedStrings::errorAlertDismiss(), LocalisedStrings::cancel()};
    // The widget may be destroyed while the alert is up, so self is tested before m_hub or another
    // member is touched.
    QPointer<TransferTableViewController> self(this);
    const int answer = Alert::run(request, window());
    if (!self || answer != Alert::firstButton)
        return;
    // The transfer may have ended while the question was up: the hub acts
    // on it as it stands now (a finished one it clears).
    if (m_hub)
        m_hub->cancelFileTransfer(fileID, peerIP, peerID);
    emit transfersActedOn();
}

void TransferTableViewController::onReveal(int row)
{
    const std::shared_ptr<TransferDetails> details = m_model->details(row);
    if (!details)
        return;
    // An unset path and an empty one are treated alike: both fall through to the folder.
    if (details->downloadFile && !details->downloadFile->isEmpty()) {
        FileReveal::reveal(*details->downloadFile);
        return;
    }
    // No target file: the Downloads folder itself is shown, when there is one.
    const QString downloads = m_hub ? m_hub->downloadPath() : QString();
    if (!downloads.isEmpty() && QFileInfo(downloads).isDir())
        FileReveal::showFolder(downloads);
}

// The services hub: transfer records, offered files and the Downloads folder.

#include "services/ServicesManager.h"

#include "platform/LogSink.h"
#include "platform/SystemLog.h"
#include "model/NetworkRecords.h"
#include "link/PeerClient.h"
#include "core/PeerDataManager.h"
#include "core/texts/LocalisedStrings.h"
#include "services/DownloadFolder.h"
#include "services/OfferPrompt.h"
#include "services/ServicesUi.h"

#include <QDir>
#include <QFileInfo>
#include <QUrl>

namespace {

// Shown when the model has no such peer or the peer has no name.
const QString unknownPeerName = QStringLiteral("Peer");

} // namespace

// Every entry of the kept model, also those the latest change did not carry:
// records brought up to date, "clear" for each completed transfer, one
// prompt per offered file that was never prompted.
void ServicesManager::runTransferPass()
{
    if (!m_model)
        return;
    // Both lists are filled across all peers first and acted on after the loop, so no link call or
    // prompt is made while the status map is being walked.
    QList<std::shared_ptr<TransferDetails>> completed;
    QList<std::shared_ptr<TransferDetails>> waiting;
    for (auto it = m_model->status.cbegin(); it != m_model->status.cend(); ++it) {
        const auto &entry = it.value();
        if (!entry)
            continue;
        if (const auto transfers = entry->reportedTransfers())
            updateTransfers(it.key(), *entry, *transfers, completed, waiting);
    }

    for (const auto &record : std::as_const(completed)) {
        // This goes straight to the link and not through this class's clearFileTransfer, so the
        // record stays in m_transferMap and can still be listed. The request is repeated on each
        // pass while the model reports the transfer as complete.
        if (m_link)
            m_link->clearFileTransfer(record->idOfFile(), record->addressOfPeer());
    }
    for (const auto &offer : std::as_const(waiting)) {
        // The key pairs peer and file id, so the same file id offered by two peers gives two
        // prompts. It is inserted before prompting, so a later pass does not queue the offer again
        // while the first question still waits.
        const OfferKey key(offer->idOfPeer(), offer->idOfFile());
        if (m_notifiedAcceptTransfers.contains(key))
            continue;
        m_notifiedAcceptTransfers.insert(key);
        promptForOffer(offer);
    }
}

void ServicesManager::updateTransfers(const QString &key, const PeerServiceStatus &entry,
                                      const PeerServiceStatus::ReportedTransfers &transfers,
                                      QList<std::shared_ptr<TransferDetails>> &completed,
                                      QList<std::shared_ptr<TransferDetails>> &waiting)
{
    // An entry without a peer id takes the map key as its own. One that names a different peer is
    // skipped whole, so past this check peerID and key are equal and its transfers cannot land
    // under another peer.
    const QString peerID = entry.peer_id.value_or(key);
    if (!entry.ip || entry.ip->isEmpty() || peerID != key) {
        SystemLog::write(QStringLiteral("ServicesManager:: transfers of ") + key
                         + QStringLiteral(" skipped: the entry has no address or names another peer"));
        return;
    }
    const QString &peerIP = *entry.ip;
    const auto peer = peerWithID(peerID);
    const QString peerName = peer && peer->name ? *peer->name : unknownPeerName;

    // A reference into the map, so the appends below are kept; the brackets create an empty list
    // for a peer seen for the first time.
    QList<std::shared_ptr<TransferDetails>> &records = m_transferMap[key];
    // Maps a file id to positions in records, as several records may share one id. Positions stay
    // valid because this method only appends to records.
    QHash<QString, QList<qsizetype>> byFileID;
    for (qsizetype i = 0; i < records.size(); ++i)
        byFileID[records[i]->fileID.value_or(QString())].append(i);
    // One waiting offer per file id: a later element replaces an earlier one.
    QHash<QString, qsizetype> waitingIndex;

    for (const auto &report : transfers.reports) {
        const auto matches = byFileID.constFind(report->file_id);
        if (matches != byFileID.cend()) {
            for (const qsizetype i : matches.value()) {
                // The existing record is updated in place, not replaced, so the downloadFile set
                // by acceptFileTransfer survives and holders of the shared pointer see the new
                // state.
                records[i]->info = report;
                records[i]->checkComplete();
            }
        } else {
            auto record = TransferDetails::with(report, peerIP, peerID, peerName);
            record->checkComplete();
            // The position is taken before the append: with two records present the new one gets
            // index 2. A later report with the same file id in this list then updates it instead
            // of adding another.
            byFileID[report->file_id].append(records.size());
            records.append(record);
        }
        // Waiting and not sending means a file offered to this side; isOfferWaiting tests the same
        // condition and has to stay in step with it.
        if (report->status == FileTransferStatus::waiting && !report->sending) {
            auto offer = TransferDetails::with(report, peerIP, peerID, peerName);
            offer->checkComplete();
            // The index is local to this peer, but waiting is shared by all. If it already holds 3
            // offers from others, the first one here is stored at 3, and a second report of that
            // file id overwrites waiting[3].
            if (const auto at = waitingIndex.constFind(report->file_id); at != waitingIndex.cend()) {
                waiting[at.value()] = offer;
            } else {
                waitingIndex.insert(report->file_id, waiting.size());
                waiting.append(offer);
            }
        }
        if (report->status == FileTransferStatus::complete)
            completed.append(TransferDetails::with(report, peerIP, peerID, peerName));
    }
    if (transfers.notObjects > 0)
        SystemLog::write(
            QStringLiteral("ServicesManager:: %1 transfers of %2 are not objects").arg(transfers.notObjects).arg(key));
}

void ServicesManager::promptForOffer(const std::shared_ptr<TransferDetails> &offer)
{
    // Queued through ask, so the answer may come long after the pass that found the offer;
    // answerOffer therefore checks the model again before anything is sent.
    ask([this, offer] {
        if (!m_env.ui || !offer->info || !offer->fileID || !offer->peerIP)
            return;
        const FileOfferAnswer answer = m_env.ui->askAboutFileOffer(OfferPrompt::question(offer));
        if (debug()) {
            const QString name = DownloadFolder::safeFileName(offer->info->filename);
            log((answer == FileOfferAnswer::Accept ? QStringLiteral("Accepted transer: ")
                                                   : QStringLiteral("Rejected transer: "))
                + name);
        }
        answerOffer(*offer, answer);
    });
}

QList<std::shared_ptr<TransferDetails>> ServicesManager::getFileTransferDetails(const QString &forPeerID) const
{
    // The list is a copy, but its elements are shared pointers to the records that later passes
    // update. An unknown peer id gives an empty list.
    return m_transferMap.value(forPeerID);
}

void ServicesManager::sendFile(const QUrl &file, const std::shared_ptr<Peer> &toPeer)
{
    if (toPeer && m_link)
        m_link->transferFile(file, *toPeer);
}

void ServicesManager::acceptFileTransfer(const TransferFileID &fileID, const PeerID &peerID, const PeerAddress &peerIP,
                                         const QString &theFile)
{
    // Only a file made in the Downloads folder is ever named to the agent.
    const QString folder = downloadPath();
    // The parent folder must match exactly: with /home/u/Downloads, /home/u/Downloads/a.txt passes
    // while /home/u/Downloads/sub/a.txt and /home/u/Downloads/../a.txt are refused. The empty
    // folder is tested first because QDir of an empty path means the current directory, which
    // would otherwise count as the allowed one.
    if (folder.isEmpty()
        || QDir::cleanPath(QFileInfo(theFile).absolutePath()) != QDir::cleanPath(QDir(folder).absolutePath())) {
        log(QStringLiteral("ServicesManager:: not accepted: the target is outside the Downloads folder"));
        if (m_link)
            m_link->rejectFileTransfer(fileID, peerIP);
        return;
    }
    // value returns a copy of the list, yet the write reaches the kept records because the
    // elements are shared pointers.
    for (const auto &record : m_transferMap.value(peerID.text())) {
        if (record->fileID == fileID.text())
            record->downloadFile = theFile;
    }
    if (m_link)
        m_link->acceptFileTransfer(peerIP, fileID, theFile);
}

void ServicesManager::clearFileTransfer(const TransferFileID &fileID, const PeerAddress &peerIP, const PeerID &peerID)
{
    // Uses find and not the brackets, so clearing for an unknown peer adds no empty entry. The
    // link is asked to clear even if no record matched.
    if (const auto entry = m_transferMap.find(peerID.text()); entry != m_transferMap.end()) {
        entry.value().removeIf(
            [&fileID](const std::shared_ptr<TransferDetails> &record) { return record->fileID == fileID.text(); });
    }
    if (m_link)
        m_link->clearFileTransfer(fileID, peerIP);
}

void ServicesManager::cancelFileTransfer(const TransferFileID &fileID, const PeerAddress &peerIP, const PeerID &peerID)
{
    std::shared_ptr<FileTransferStatusInfo> report;
    // If several records share the file id, the last one with info decides.
    for (const auto &record : m_transferMap.value(peerID.text())) {
        if (record->fileID == fileID.text() && record->info)
            report = record->info;
    }
    if (!report) {
        log(QStringLiteral("ServicesManager:: transfer ") + fileID.text()
            + QStringLiteral(" is no longer listed: not cancelled"));
        return;
    }
    // A transfer that is not running has nothing to cancel, so it is cleared instead, which also
    // removes its record. For a running one the record stays and later passes update it.
    if (!report->isRunning()) {
        clearFileTransfer(fileID, peerIP, peerID);
        return;
    }
    SystemLog::write(QStringLiteral("Cancel transfer"));
    if (m_link)
        m_link->cancelFileTransfer(fileID, peerIP);
}

QString ServicesManager::downloadPath() const
{
    // An empty result means that no folder is set; acceptFileTransfer refuses on it.
    const QString folder = m_env.downloadsFolder();
    if (folder.isEmpty())
        log(QStringLiteral("Exception loading downloads directory ") + QStringLiteral("no Downloads folder is set"));
    return folder;
}

std::optional<QString> ServicesManager::downloadPath(const QString &withFile, bool createFile) const
{
    // nullopt tells the caller that no path could be had; the reason goes to the log and not to
    // the caller.
    const DownloadFolder::Result result = DownloadFolder::freePath(downloadPath(), withFile, createFile);
    if (result.path && createFile)
        log(*result.path + QStringLiteral(" created ok - true"));
    if (!result.path)
        log(QStringLiteral("ServicesManager:: no place in Downloads for ") + DownloadFolder::safeFileName(withFile)
            + QStringLiteral(": ") + result.error);
    return result.path;
}

// The transfer as the kept model reports it now, or none when the model no
// longer lists it for that peer.
std::shared_ptr<FileTransferStatusInfo> ServicesManager::reportedTransfer(const PeerID &peerID,
                                                                          const TransferFileID &fileID) const
{
    // A transfer the agent gave no id is not one it can be answered about.
    if (fileID.isEmpty())
        return nullptr;
    // Asks the model and not m_transferMap, whose records can outlast the model's listing.
    const auto entry = m_model ? m_model->status.value(peerID.text()) : nullptr;
    const auto transfers = entry ? entry->reportedTransfers() : std::nullopt;
    if (!transfers)
        return nullptr;
    std::shared_ptr<FileTransferStatusInfo> found;
    for (const auto &report : transfers->reports) {
        if (report->file_id == fileID.text())
            found = report; // a later element replaces an earlier one
    }
    return found;
}

bool ServicesManager::isOfferWaiting(const TransferDetails &offer) const
{
    // Both ids are checked before idOfPeer and idOfFile are used; an offer lacking either counts
    // as not waiting.
    if (!offer.peerID || !offer.fileID)
        return false;
    const auto report = reportedTransfer(offer.idOfPeer(), offer.idOfFile());
    return report && report->status == FileTransferStatus::waiting && !report->sending;
}

void ServicesManager::answerOffer(const TransferDetails &offer, FileOfferAnswer answer)
{
    if (!offer.peerIP || !offer.fileID)
        return;
    // The offer may have been withdrawn or settled while the prompt was open; then neither an
    // accept nor a reject is sent.
    if (!isOfferWaiting(offer)) {
        log(QStringLiteral("ServicesManager:: the offer of file ") + *offer.fileID
            + QStringLiteral(" is no longer waiting: nothing was sent"));
        return;
    }
    if (answer == FileOfferAnswer::Accept)
        receiveOfferedFile(offer, OfferRoute::prompt);
    else if (m_link)
        m_link->rejectFileTransfer(offer.idOfFile(), offer.addressOfPeer());
}

void ServicesManager::receiveOfferedFile(const TransferDetails &offer, OfferRoute route)
{
    // Whether the offer still waits is not tested here; on the prompt route answerOffer has done
    // so before calling.
    if (!offer.info || !offer.peerID || !offer.peerIP) {
        log(QStringLiteral("ServicesManager:: an offer without its peer or transfer was ignored"));
        return;
    }
    const TransferFileID fileID(offer.info->file_id);
    // Passing true asks for the file to be created along with the choice of its name. The path
    // then goes to acceptFileTransfer, which checks its folder once more.
    const std::optional<QString> target = downloadPath(offer.info->filename, true);
    if (!target) {
        // The offer is rejected so that the sender gets an answer. tellUser queues its notice, so
        // on the prompt route it appears after the current question has finished.
        if (m_link)
            m_link->rejectFileTransfer(fileID, offer.addressOfPeer());
        tellUser(LocalisedStrings::fileTransferSaveFailedTitle(), LocalisedStrings::fileTransferSaveFailedBody());
        return;
    }
    // From the prompt the target is written only for debugging; a click
    // writes it always.
    if (route == OfferRoute::notificationClick || debug())
        log(QStringLiteral("download to: ") + *target);
    if (route == OfferRoute::prompt) {
        if (const auto peer = peerWithID(*offer.peerID))
            openServicesForPeer(peer, ServiceType::FileTransfer);
    }
    acceptFileTransfer(fileID, offer.idOfPeer(), offer.addressOfPeer(), *target);
}

void ServicesManager::tellUser(const QString &title, const QString &message)
{
    // Title and message are captured by value, because the alert runs after this method has
    // returned. There is one button, so the result is not read.
    ask([this, title, message] {
        if (!m_env.ui)
            return;
        ServicesAlertRequest request;
        request.messageText = title;
        request.informativeText = message;
        request.buttonTitles = {LocalisedStrings::errorAlertDismiss()};
        m_env.ui->runAlert(request);
    });
}

RemainingTimeWords ServicesManager::remainingTimeWords()
{
    // The values are matched to the fields by position, so their order must follow the declaration
    // of RemainingTimeWords.
    return {LocalisedStrings::fileTransferLessThan(), LocalisedStrings::fileTransferAbout(),
            LocalisedStrings::fileTransferSeconds(), LocalisedStrings::fileTransferMinute(),
            LocalisedStrings::fileTransferMinutePlural()};
}

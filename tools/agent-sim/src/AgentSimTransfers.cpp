// The stand-in agent: file transfers both ways, their progress and the
// files it offers.

#include "AgentSim.h"

#include "AgentSimWords.h"

#include "protocol/AgentErrorCodes.h"
#include "protocol/Enumerations.h"
#include "protocol/ProtocolNames.h"

#include <QFileInfo>
#include <QHash>

using namespace Qt::StringLiterals;

namespace sim {

// ---------------------------------------------------------------------------
// Transfers

bool AgentSim::Transfer::moving() const
{
    // A waiting transfer does not count, so it neither keeps the timer running nor gets bytes from
    // tickTransfers.
    return status == fileStatus(FileTransferStatus::sending) || status == fileStatus(FileTransferStatus::receiving);
}

// Ids are looked up within one peer's session only. The pointer stays good while other transfers
// are added, because the list holds owning pointers, but not once this transfer is cleared.
AgentSim::Transfer *AgentSim::findTransfer(const QString &peerId, const QString &fileId)
{
    for (auto &transfer : session(peerId).transfers) {
        if (transfer->id == fileId)
            return transfer.get();
    }
    return nullptr;
}

QJsonObject AgentSim::transferObject(const Transfer &transfer) const
{
    const qint64 rate = m_scenario.timing.transferBytesPerSecond;
    const bool moving = transfer.moving();
    // endedAt freezes the elapsed time of an ended transfer; a negative value means it has not
    // ended, just as a negative startedAt means no bytes ever moved.
    const qint64 until = transfer.endedAt >= 0 ? transfer.endedAt : now();
    // Clock time is multiplied by the simulation's speed and turned into seconds: 3000 ms at speed
    // 2 gives 6.
    const qint64 elapsed = transfer.startedAt < 0 ? 0 : qint64(double(until - transfer.startedAt) * m_speed / 1000);
    return QJsonObject{{u"file_id"_s, transfer.id},
                       {u"status"_s, transfer.status},
                       {u"errorCode"_s, transfer.errorCode},
                       {u"sending"_s, transfer.sending},
                       {u"filename"_s, transfer.filename},
                       {u"path"_s, transfer.path},
                       {u"size_complete"_s, transfer.done},
                       {u"size_total"_s, transfer.total},
                       {u"elapsed"_s, elapsed},
                       {u"remaining"_s, moving ? (transfer.total - transfer.done + rate - 1) / rate : 0},
                       {u"bps"_s, moving ? rate : 0}};
}

// Only ends the transfer and records the code. As with finishTransfer, telling the client and
// updating the timer are left to the caller.
void AgentSim::failTransfer(Transfer &transfer, const QString &errorCode, const QString &why)
{
    log(u"transfer %1 failed with code %2: %3"_s.arg(transfer.id, errorCode, why));
    transfer.errorCode = errorCode;
    finishTransfer(transfer, fileStatus(FileTransferStatus::error));
}

void AgentSim::finishTransfer(Transfer &transfer, const QString &status)
{
    transfer.status = status;
    // Fixes the elapsed time that transferObject reports. The count of bytes done is kept, so a
    // cancelled transfer still shows how far it got.
    transfer.endedAt = now();
    // Only a receiving transfer has a writer. Bytes already written stay in the target file, also
    // after a failure or a cancel.
    if (transfer.writer) {
        transfer.writer->flush();
        transfer.writer->close();
    }
    transfer.reader.reset();
    transfer.writer.reset();
}

// Derives the timer from the transfers themselves, so it can be called after any change and as
// often as wanted.
void AgentSim::updateTransferTimer()
{
    bool moving = false;
    for (const auto &[peerId, peerSession] : m_sessions) {
        for (const auto &transfer : peerSession.transfers)
            moving = moving || transfer->moving();
    }
    // Starting a timer that already runs would begin its interval anew and delay the next tick for
    // the other transfers.
    if (moving && !m_transferTimer.isActive())
        m_transferTimer.start();
    else if (!moving)
        m_transferTimer.stop();
}

// The status must already be sending or receiving, because updateTransferTimer decides by it;
// called earlier, this would not start the timer.
void AgentSim::startMoving(Transfer &transfer)
{
    transfer.startedAt = now();
    updateTransferTimer();
}

void AgentSim::onFileCommand(const QString &peerId, const QString &command, const QJsonObject &params)
{
    // Handled apart from the table below because a send creates its transfer, so there is no id to
    // look up yet.
    if (command == DetailsCommand::fileSend) {
        onFileSend(peerId, params);
        return;
    }
    // Every other command names one of the peer's transfers.
    using Handler = void (AgentSim::*)(const QString &peerId, Transfer &transfer, const QJsonObject &params);
    static const QHash<QString, Handler> handlers{
        {DetailsCommand::fileReceive, &AgentSim::onFileReceive},
        {DetailsCommand::fileClear, &AgentSim::onFileClear},
        {DetailsCommand::fileCancel, &AgentSim::onFileCancel},
    };
    const QString fileId = textOf(params, u"file-id"_s);
    // The transfer is looked up before the command is, so an unknown command with an unknown id is
    // logged as a missing transfer.
    Transfer *transfer = findTransfer(peerId, fileId);
    if (!transfer) {
        log(u"no transfer \"%1\" with %2"_s.arg(fileId.left(40), m_network.peerName(peerId)));
        return;
    }
    // The iterator points at a member function pointer, hence the double dereference in the call.
    // The transfer must not be used after that call, as onFileClear destroys it.
    const auto handler = handlers.constFind(command);
    if (handler == handlers.cend()) {
        log(u"unknown file-transfer command \"%1\""_s.arg(command.left(30)));
        return;
    }
    (this->**handler)(peerId, *transfer, params);
}

// Creates the transfer in every case, even for a bad path, so the client sees the failure as an
// entry with an error code. A good one waits for the peer's decision with its file already open.
void AgentSim::onFileSend(const QString &peerId, const QJsonObject &params)
{
    const QString path = textOf(params, u"file"_s);
    auto transfer = std::make_unique<Transfer>();
    transfer->id = u"ft-%1"_s.arg(++m_transferCount);
    transfer->sending = true;
    transfer->path = path;
    transfer->filename = QFileInfo(path).fileName();
    transfer->status = fileStatus(FileTransferStatus::waiting);
    transfer->errorCode = transferError(FileTransferError::none);
    // Done before the checks because the model has details only for connected peers; a failed
    // transfer would otherwise stay invisible.
    connectServices(peerId);
    log(u"sending %1 to %2 as %3"_s.arg(transfer->filename.isEmpty() ? u"(no file)"_s : transfer->filename,
                                        m_network.peerName(peerId), transfer->id));
    const QFileInfo info(path);
    // The first failing test picks the code, so a folder is reported as a folder even when the
    // peer is offline.
    if (path.isEmpty() || !info.exists()) {
        failTransfer(*transfer, transferError(FileTransferError::fileDoesNoteExist), u"no such file"_s);
    } else if (info.isDir()) {
        failTransfer(*transfer, transferError(FileTransferError::folderNotImplemented), u"folders are not sent"_s);
    } else if (!profile(peerId).offers(fileService()) || !m_network.isPeerOnline(peerId)) {
        failTransfer(*transfer, transferError(FileTransferError::systemError), u"the peer takes no files"_s);
    } else {
        auto reader = std::make_unique<QFile>(path);
        if (!info.isFile() || !reader->open(QIODevice::ReadOnly)) {
            failTransfer(*transfer, transferError(FileTransferError::fileNotReadable), u"cannot read the file"_s);
        } else {
            // The size is fixed now. If the file shrinks later, tickTransfers notices the
            // shortfall; if it grows, the extra bytes are not read.
            transfer->total = reader->size();
            transfer->reader = std::move(reader);
        }
    }
    // The object itself does not move when its owning pointer goes into the list, so this pointer
    // remains valid.
    Transfer *raw = transfer.get();
    session(peerId).transfers.push_back(std::move(transfer));
    sendServiceModel({peerId});
    if (raw->status != fileStatus(FileTransferStatus::waiting))
        return;
    // The id is captured instead of the pointer, since the transfer may be gone by the time the
    // decision comes.
    const QString id = raw->id;
    later(m_scenario.timing.fileDecisionMs, [this, peerId, id] {
        Transfer *waiting = findTransfer(peerId, id);
        // A cancel or a disconnect during the wait has already ended the transfer, and the
        // decision must not revive it.
        if (!waiting || waiting->status != fileStatus(FileTransferStatus::waiting))
            return;
        if (!profile(peerId).acceptsFiles) {
            log(u"%1 refused %2"_s.arg(m_network.peerName(peerId), waiting->id));
            finishTransfer(*waiting, fileStatus(FileTransferStatus::rejected));
        } else {
            log(u"%1 takes %2 (%3 bytes)"_s.arg(m_network.peerName(peerId), waiting->id).arg(waiting->total));
            // Set before startMoving, which needs a moving status to start the timer.
            waiting->status = fileStatus(FileTransferStatus::sending);
            startMoving(*waiting);
        }
        sendServiceModel({peerId});
    });
}

// Answers an offer made by offerFile. An accept without a usable target ends the offer with an
// error, and since it is then no longer waiting, it cannot be accepted again with another path.
void AgentSim::onFileReceive(const QString &peerId, Transfer &transfer, const QJsonObject &params)
{
    if (transfer.sending || transfer.status != fileStatus(FileTransferStatus::waiting)) {
        log(u"transfer %1 is not an offer waiting for an answer"_s.arg(transfer.id));
        return;
    }
    const std::optional<bool> accept = boolOf(params, u"accept"_s);
    if (!accept) {
        log(u"file-receive for %1 without \"accept\"; ignored"_s.arg(transfer.id));
        return;
    }
    if (!*accept) {
        log(u"offer %1 refused"_s.arg(transfer.id));
        finishTransfer(transfer, fileStatus(FileTransferStatus::rejected));
        sendServiceModel({peerId});
        return;
    }
    // The client makes an empty file for the bytes; nothing else is written.
    const QString target = textOf(params, u"file"_s);
    const QFileInfo info(target);
    // Stored before the checks, so a failed transfer still reports the path that was asked for.
    transfer.path = target;
    // exists() follows links and is false for a dangling one. The extra isSymLink test lets such a
    // link through to the next branch, where it is refused as a link and not as a missing file.
    if (target.isEmpty() || (!info.exists() && !info.isSymLink())) {
        failTransfer(transfer, transferError(FileTransferError::fileDoesNoteExist),
                     u"the target file does not exist"_s);
    } else if (info.isSymLink()) {
        failTransfer(transfer, transferError(FileTransferError::fileNotWritable), u"the target is a symbolic link"_s);
    } else if (info.isDir()) {
        failTransfer(transfer, transferError(FileTransferError::folderNotImplemented), u"the target is a folder"_s);
    } else if (!info.isFile()) {
        failTransfer(transfer, transferError(FileTransferError::fileNotWritable),
                     u"the target is not a regular file"_s);
    } else if (info.size() != 0) {
        // Only an empty file is accepted, so existing content is not overwritten.
        failTransfer(transfer, transferError(FileTransferError::fileExists), u"the target file is not empty"_s);
    } else {
        auto writer = std::make_unique<QFile>(target);
        auto reader = std::make_unique<QFile>(transfer.sourcePath);
        // ExistingOnly makes the open fail if the file vanished after the checks, instead of
        // creating a new one.
        if (!writer->open(QIODevice::WriteOnly | QIODevice::ExistingOnly)) {
            failTransfer(transfer, transferError(FileTransferError::fileNotWritable),
                         u"cannot write the target file"_s);
        } else if (!transfer.sourcePath.isEmpty() && !reader->open(QIODevice::ReadOnly)) {
            writer->close();
            failTransfer(transfer, transferError(FileTransferError::systemError), u"the offered file went away"_s);
        } else {
            log(u"receiving %1 (%2 bytes) into %3"_s.arg(transfer.id).arg(transfer.total).arg(target));
            transfer.writer = std::move(writer);
            if (!transfer.sourcePath.isEmpty())
                transfer.reader = std::move(reader);
            transfer.status = fileStatus(FileTransferStatus::receiving);
            startMoving(transfer);
        }
    }
    // Reached by failures and success alike, so the client learns the result either way.
    sendServiceModel({peerId});
}

void AgentSim::onFileClear(const QString &peerId, Transfer &transfer, const QJsonObject &)
{
    if (isRunning(transfer.status)) {
        log(u"transfer %1 is still running; not cleared"_s.arg(transfer.id));
        return;
    }
    // Copied first because the erase destroys the transfer. Comparing against transfer.id inside
    // the erase would read freed memory.
    const QString id = transfer.id;
    std::erase_if(session(peerId).transfers, [&id](const auto &item) { return item->id == id; });
    log(u"transfer %1 cleared"_s.arg(id));
    sendServiceModel({peerId}, false, true);
}

// Works for both directions and also for a transfer still waiting. The file is closed at once, by
// finishTransfer.
void AgentSim::onFileCancel(const QString &peerId, Transfer &transfer, const QJsonObject &)
{
    if (!isRunning(transfer.status)) {
        log(u"transfer %1 has ended; nothing to cancel"_s.arg(transfer.id));
        return;
    }
    log(u"transfer %1 cancelled at %2 of %3 bytes"_s.arg(transfer.id).arg(transfer.done).arg(transfer.total));
    finishTransfer(transfer, fileStatus(FileTransferStatus::cancelled));
    updateTransferTimer();
    sendServiceModel({peerId});
}

namespace {

// Made-up content of an offered file: readable text, the same every time.
QByteArray madeUpBytes(qint64 offset, qint64 length)
{
    static const QByteArray pattern =
        "ZAN Connect demo file. The quick brown fox jumps over the lazy dog. 0123456789\n";
    QByteArray bytes;
    bytes.reserve(length);
    // Starting at the offset makes the chunks join up without a break whatever their size. The
    // pattern has 79 bytes, so offset 100 starts at position 21: a length of 100 takes 58 bytes to
    // the end of the pattern, then 42 from its start.
    qint64 position = offset % pattern.size();
    while (bytes.size() < length) {
        const qint64 take = std::min<qint64>(pattern.size() - position, length - bytes.size());
        bytes.append(pattern.constData() + position, take);
        position = 0;
    }
    return bytes;
}

} // namespace

// Moves each running transfer on by one chunk, then sends a single model for all the peers
// touched. Bytes of a sending transfer are read and counted but written nowhere, as it has no
// writer.
void AgentSim::tickTransfers()
{
    // The share of one tick: 100000 bytes per second with ticks of 250 ms give 25000. The division
    // can come out as 0 for slow rates, and without the minimum of 1 such a transfer would never
    // advance.
    const qint64 chunk = std::max<qint64>(1, m_scenario.timing.transferBytesPerSecond * m_scenario.timing.transferTickMs
                                                 / 1000);
    QSet<QString> touched;
    for (auto &[peerId, peerSession] : m_sessions) {
        for (auto &transfer : peerSession.transfers) {
            if (!transfer->moving())
                continue;
            // Noted before the bytes move, so a transfer that fails in this tick is reported too.
            touched.insert(peerId);
            // Capped at what is left, so the total is never passed. An empty file wants 0 bytes,
            // passes the checks below and completes on its first tick.
            const qint64 want = std::min(chunk, transfer->total - transfer->done);
            // Bytes come from the real file, or are made up for an offer without one.
            const QByteArray bytes = transfer->reader ? transfer->reader->read(want)
                                                      : madeUpBytes(transfer->done, want);
            if (bytes.size() < want) {
                failTransfer(*transfer, transferError(FileTransferError::wrongSize),
                             u"the file is shorter than announced"_s);
                continue;
            }
            if (transfer->writer && transfer->writer->write(bytes) != bytes.size()) {
                failTransfer(*transfer, transferError(FileTransferError::fileNotWritable),
                             transfer->writer->errorString());
                continue;
            }
            transfer->done += bytes.size();
            if (transfer->done >= transfer->total) {
                log(u"transfer %1 complete (%2 bytes)"_s.arg(transfer->id).arg(transfer->done));
                finishTransfer(*transfer, fileStatus(FileTransferStatus::complete));
            }
        }
    }
    if (!touched.isEmpty())
        sendServiceModel(touched, false, true);
    // Stops the timer once the last moving transfer has ended.
    updateTransferTimer();
}

// Runs a control command and returns its answer as text starting with "ok" or "error". The checks
// come before connectServices, so a refused command connects nobody and adds no transfer.
QString AgentSim::offerFile(const ControlCommand &command)
{
    const QString peerId = m_network.findPeer(command.peer);
    if (peerId.isEmpty())
        return u"error: no peer \"%1\""_s.arg(command.peer);
    if (!m_network.isPeerOnline(peerId))
        return u"error: %1 is offline"_s.arg(m_network.peerName(peerId));
    if (!profile(peerId).offers(fileService()))
        return u"error: %1 offers no file transfer"_s.arg(m_network.peerName(peerId));
    if (!servicesRunning())
        return u"error: services are not running"_s;
    // findTransfer returns the first match, so a second transfer with the same id could not be
    // reached by any command.
    if (!command.fileId.isEmpty() && findTransfer(peerId, command.fileId))
        return u"error: %1 already has a transfer %2"_s.arg(m_network.peerName(peerId), command.fileId);
    auto transfer = std::make_unique<Transfer>();
    transfer->id = command.fileId.isEmpty() ? u"ft-%1"_s.arg(++m_transferCount) : command.fileId;
    transfer->sending = false;
    transfer->status = fileStatus(FileTransferStatus::waiting);
    transfer->errorCode = transferError(FileTransferError::none);
    if (!command.file.isEmpty()) {
        const QFileInfo info(command.file);
        if (!info.isFile() || !info.isReadable())
            return u"error: cannot read %1"_s.arg(command.file);
        // The file is only measured here and opened when the client accepts. onFileReceive deals
        // with it having gone by then.
        transfer->sourcePath = info.absoluteFilePath();
        transfer->filename = info.fileName();
        transfer->total = info.size();
    } else {
        // Just the last part of the given name is used: "a/b.txt" becomes "b.txt".
        transfer->filename = command.name.isEmpty() ? u"meeting-notes.txt"_s : QFileInfo(command.name).fileName();
        // A negative size means none was given and yields 49152 bytes; 0 is kept and offers an
        // empty file.
        transfer->total = command.size >= 0 ? command.size : 48 * 1024;
    }
    // A hostile peer's name, sent as it is: the client must keep it in
    // its Downloads folder. Nothing here ever writes by this name.
    if (command.filename)
        transfer->filename = *command.filename;
    // The id and the text are taken now, because the transfer is moved into the session before the
    // answer is returned.
    const QString id = transfer->id;
    const QString shown = u"%1 offers %2 (%3 bytes) as %4"_s.arg(m_network.peerName(peerId), transfer->filename)
                              .arg(transfer->total)
                              .arg(id);
    connectServices(peerId);
    session(peerId).transfers.push_back(std::move(transfer));
    sendServiceModel({peerId});
    return u"ok: "_s + shown;
}

} // namespace sim

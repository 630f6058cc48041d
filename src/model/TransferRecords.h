#pragma once
// The records of one file transfer: FileTransferStatusInfo is a transfer as
// the agent reports it (one element of a peer's "transfers" list under
// service "5"); TransferDetails is the application's own record of it, with
// the peer, the local target file and the time it was first seen finished.
//
// Sizes are 64-bit; a size the mapper cannot read as a whole number keeps its
// default. A TransferDetails reads back from its own JSON text (toJson()),
// the form a delivered notification carries.

#include "protocol/AgentErrorCodes.h"
#include "protocol/Enumerations.h"
#include "model/MappedObject.h"
#include "model/TransferIds.h"

#include <QDateTime>
#include <QMetaType>

#include <memory>
#include <optional>

class FileTransferStatusInfo : public MappedObject
{
    ZAN_MAPPED_OBJECT(FileTransferStatusInfo)
public:
    QString file_id;
    FileTransferStatus status = FileTransferStatus::waiting;
    FileTransferError errorCode = FileTransferError::none;
    bool sending = false;
    QString filename;
    QString path;
    // A size the report leaves out, or gives in a form that cannot be a
    // whole number of bytes (null, a text, a fraction, past 64 bits), stays
    // unknownSize, which is no real size and so is never shown.
    static constexpr qint64 unknownSize = -1;
    qint64 size_complete = unknownSize;
    qint64 size_total = unknownSize;
    qint64 elapsed = 0;
    qint64 remaining = 0;
    qint64 bps = 0;

    // size_total (useTotal) or size_complete in bytes, KB, MB, GB or TB, in
    // powers of 1000: "999 bytes", "1.00 KB", "1000.00 KB" (999,999 bytes);
    // the number and its unit joined by a no-break space, so that no line
    // breaks between them.
    QString sizeString(bool useTotal) const;
    static QString sizeText(qint64 bytes);

    // A size the agent can mean: 0 up to a petabyte. Anything else (a
    // negative size, a counter gone wild) is left out wherever sizes show.
    static constexpr qint64 maximumRealSize = 1'000'000'000'000'000;
    static bool isRealSize(qint64 bytes) { return bytes >= 0 && bytes <= maximumRealSize; }
    bool hasRealSize(bool useTotal) const { return isRealSize(useTotal ? size_total : size_complete); }

    // Waiting, sending or receiving: the transfer has not ended yet.
    static bool isRunning(FileTransferStatus status)
    {
        return status == FileTransferStatus::waiting || status == FileTransferStatus::sending
               || status == FileTransferStatus::receiving;
    }
    bool isRunning() const { return isRunning(status); }
};

// The words of a remaining-time text, in the user's language.
struct RemainingTimeWords
{
    QString lessThan;     // "Less than"
    QString about;        // "About"
    QString seconds;      // "seconds"
    QString minute;       // "minute"
    QString minutePlural; // "minutes"
};

class TransferDetails : public MappedObject
{
    ZAN_MAPPED_OBJECT(TransferDetails)
public:
    std::optional<QString> peerName;
    std::optional<QString> peerID;
    std::optional<QString> peerIP;
    std::optional<QString> fileID;
    std::optional<QString> downloadFile;
    std::optional<QDateTime> completeDate;
    std::shared_ptr<FileTransferStatusInfo> info;

    // fileID, peerID and peerIP as the transfer operations take them; an
    // absent field gives an empty text.
    TransferFileID idOfFile() const { return TransferFileID(fileID.value_or(QString())); }
    PeerID idOfPeer() const { return PeerID(peerID.value_or(QString())); }
    PeerAddress addressOfPeer() const { return PeerAddress(peerIP.value_or(QString())); }

    static std::shared_ptr<TransferDetails> with(const std::shared_ptr<FileTransferStatusInfo> &info,
                                                 const QString &peerIP, const QString &peerID, const QString &peerName);

    // Stamps completeDate (MainQueue's clock) the first time the transfer is
    // seen complete, in error or rejected.
    void checkComplete();

    // "Less than 5 seconds", "Less than 1 minute", "About 3 minutes".
    QString remainingString(const RemainingTimeWords &words) const;
    static QString remainingText(qint64 seconds, const RemainingTimeWords &words);

protected:
    void setValueForUndefinedKey(const QJsonValue &value, const QString &key) override;
    void writeExtraJson(QJsonObject &json) const override;
};

Q_DECLARE_METATYPE(std::shared_ptr<TransferDetails>)

#include "model/TransferRecords.h"

#include "platform/MainQueue.h"

#include <cmath>

// --- FileTransferStatusInfo ----------------------------------------------------------

const MappedFields &FileTransferStatusInfo::mappedFields() const
{
    using R = FileTransferStatusInfo;
    static const MappedFields table({
        MappedFields::field("file_id", &R::file_id),
        MappedFields::enumField("status", &R::status, FileTransferStatusText),
        MappedFields::enumField("errorCode", &R::errorCode, FileTransferErrorText),
        MappedFields::field("sending", &R::sending),
        MappedFields::field("filename", &R::filename),
        MappedFields::field("path", &R::path),
        MappedFields::field("size_complete", &R::size_complete),
        MappedFields::field("size_total", &R::size_total),
        MappedFields::field("elapsed", &R::elapsed),
        MappedFields::field("remaining", &R::remaining),
        MappedFields::field("bps", &R::bps),
    });
    return table;
}

QString FileTransferStatusInfo::sizeString(bool useTotal) const
{
    return sizeText(useTotal ? size_total : size_complete);
}

QString FileTransferStatusInfo::sizeText(qint64 bytes)
{
    if (bytes < 1000)
        return QString::number(bytes) + QChar(QChar::Nbsp) + QLatin1String("bytes");
    const double x = double(bytes);
    struct Unit
    {
        double divisor;
        const char *name;
    };
    static constexpr Unit units[] = {{1e3, "KB"}, {1e6, "MB"}, {1e9, "GB"}, {1e12, "TB"}};
    for (const Unit &unit : units) {
        if (x / unit.divisor < 1000 || unit.divisor == 1e12)
            return QString::number(x / unit.divisor, 'f', 2) + QChar(QChar::Nbsp) + QLatin1String(unit.name);
    }
    return {};
}

// --- TransferDetails ------------------------------------------------------------------

const MappedFields &TransferDetails::mappedFields() const
{
    using R = TransferDetails;
    static const MappedFields table({
        MappedFields::field("peerName", &R::peerName),
        MappedFields::field("peerID", &R::peerID),
        MappedFields::field("peerIP", &R::peerIP),
        MappedFields::field("fileID", &R::fileID),
        MappedFields::field("downloadFile", &R::downloadFile),
        MappedFields::field("info", &R::info),
    });
    return table;
}

void TransferDetails::setValueForUndefinedKey(const QJsonValue &value, const QString &key)
{
    if (key != QLatin1String("completeDate") || !value.isString())
        return;
    // A date that does not parse leaves completeDate untouched, so the record is not taken for
    // finished because of bad text. The format matches the one writeExtraJson uses.
    const QDateTime date = QDateTime::fromString(value.toString(), Qt::ISODateWithMs);
    if (date.isValid())
        completeDate = date;
}

void TransferDetails::writeExtraJson(QJsonObject &json) const
{
    if (completeDate)
        json.insert(QStringLiteral("completeDate"), completeDate->toString(Qt::ISODateWithMs));
}

std::shared_ptr<TransferDetails> TransferDetails::with(const std::shared_ptr<FileTransferStatusInfo> &info,
                                                       const QString &peerIP, const QString &peerID,
                                                       const QString &peerName)
{
    auto record = std::make_shared<TransferDetails>();
    // The status object is shared, not copied, so later updates made to that object are visible
    // through this record.
    record->info = info;
    record->peerIP = peerIP;
    record->peerID = peerID;
    record->peerName = peerName;
    // Without a status object fileID stays absent, which differs from an empty id.
    if (info)
        record->fileID = info->file_id;
    return record;
}

void TransferDetails::checkComplete()
{
    // An existing date is kept, so repeated calls do not move the finish time.
    if (completeDate || !info)
        return;
    switch (info->status) {
    case FileTransferStatus::complete:
    case FileTransferStatus::error:
    case FileTransferStatus::rejected:
        completeDate = MainQueue::now();
        break;
    // Any other status leaves the date unset, and a later call can still stamp it.
    default:
        break;
    }
}

QString TransferDetails::remainingString(const RemainingTimeWords &words) const
{
    // Without a status object the time counts as 0, which gives the "less than 5 seconds" text.
    return remainingText(info ? info->remaining : 0, words);
}

QString TransferDetails::remainingText(qint64 seconds, const RemainingTimeWords &words)
{
    if (seconds < 6)
        return words.lessThan + QStringLiteral(" 5 ") + words.seconds;
    if (seconds <= 60)
        return words.lessThan + QStringLiteral(" 1 ") + words.minute;
    // Rounds to the nearest minute, halves upwards: 61 to 89 seconds give 1 and the singular word,
    // 90 gives 2 and the plural. Only this branch lowers the case of the unit.
    const auto minutes = static_cast<long long>(std::round(double(seconds) / 60.0));
    const QString &unit = minutes < 2 ? words.minute : words.minutePlural;
    return words.about + QLatin1Char(' ') + QString::number(minutes) + QLatin1Char(' ') + unit.toLower();
}

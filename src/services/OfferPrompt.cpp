#include "services/OfferPrompt.h"

#include "core/texts/LocalisedStrings.h"
#include "model/TransferRecords.h"
#include "services/DownloadFolder.h"

QString OfferPrompt::informativeText(const TransferDetails &offer)
{
    QString text = offer.peerName.value_or(QStringLiteral("Peer")) + QLatin1Char(' ')
        + LocalisedStrings::fileTransferWouldLikeToSendYou() + QLatin1Char(' ');
    if (!offer.info)
        return text + QLatin1Char('?');
    const FileTransferStatusInfo &transfer = *offer.info;
    text += DownloadFolder::safeFileName(transfer.filename);
    if (transfer.hasRealSize(true))
        text += QStringLiteral(" (") + transfer.sizeString(true) + QLatin1Char(')');
    return text + QLatin1Char('?');
}

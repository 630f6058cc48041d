/*
 * Turns a peer's offer into the texts of a question and passes the offer along with it, so that
 * the answer can be matched to it.
 */
#include "services/OfferPrompt.h"

#include "model/TransferRecords.h"
#include "core/texts/LocalisedStrings.h"
#include "services/DownloadFolder.h"

FileOfferQuestion OfferPrompt::question(std::shared_ptr<const TransferDetails> offer)
{
    FileOfferQuestion question;
    question.messageText = LocalisedStrings::fileTransferAcceptAlertTitle();
    if (offer)
        question.informativeText = informativeText(*offer);
    question.acceptTitle = LocalisedStrings::fileTransferAccept();
    question.declineTitle = LocalisedStrings::fileTransferReject();
    // Moved last, since the text above still reads the offer; a null offer leaves informativeText
    // empty.
    question.offer = std::move(offer);
    return question;
}

QString OfferPrompt::informativeText(const TransferDetails &offer)
{
    QString text = offer.peerName.value_or(QStringLiteral("Peer")) + QLatin1Char(' ')
                   + LocalisedStrings::fileTransferWouldLikeToSendYou() + QLatin1Char(' ');
    if (!offer.info)
        return text + QLatin1Char('?');
    const FileTransferStatusInfo &transfer = *offer.info;
    // The peer's own spelling is not shown. The saved file may still get a number in front when
    // the name is taken.
    text += DownloadFolder::safeFileName(transfer.filename);
    if (transfer.hasRealSize(true))
        text += QStringLiteral(" (") + transfer.sizeString(true) + QLatin1Char(')');
    return text + QLatin1Char('?');
}

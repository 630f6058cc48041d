/*
 * Turns a transfer record into the texts, colours and visible parts of its card, in two steps.
 * TransferCardFacts::of() copies what the card needs out of the record, with the peer's name and
 * the file name made fit for one line. TransferCardLook::of() then works from those facts alone:
 * it sets the look by direction first and lets the status override parts of it. Both return plain
 * values and change nothing in the record.
 */
#include "screens/services/TransferCardLook.h"

#include "model/TransferRecords.h"
#include "core/texts/LocalisedStrings.h"
#include "services/ServicesManager.h"
#include "widgets/PeerText.h"
#include "widgets/style/AppColours.h"

#include <QLocale>

#include <algorithm>

using namespace Qt::StringLiterals;

namespace {

// Localised words are put in the middle of titles, where a leading capital would look out of
// place.
QString lower(const QString &text)
{
    return text.toLower();
}

QString upper(const QString &text)
{
    return text.toUpper();
}

const QString sendIcon = QStringLiteral("ft-send-icon");
const QString receiveIcon = QStringLiteral("ft-receive-icon");
const QString errorSendIcon = QStringLiteral("ft-error-send-icon");
const QString errorReceiveIcon = QStringLiteral("ft-error-receive-icon");

// The sizes done and in all, when both can be shown, then the time left.
QString runningDetail(const TransferCardFacts &f)
{
    // Goes by the status, not by the `sending` fact that TransferCardLook::of() uses for the
    // direction.
    const bool sending = f.status == FileTransferStatus::sending;
    const QString timeLeft = sending ? f.remainingText
                                     : LocalisedStrings::fileTransferEstimatedTimeRemaing() + u' ' + f.remainingText;
    if (f.doneText.isEmpty() || f.totalText.isEmpty())
        return timeLeft;
    // Sending "3 MB" of "10 MB" with "2 min" left reads "3 MB of 10 MB - 2 min". When receiving, a
    // space replaces the dash and the localised label comes before the time.
    return f.doneText + u" of "_s + f.totalText + (sending ? u" - "_s : u" "_s) + timeLeft;
}

} // namespace

TransferCardFacts TransferCardFacts::of(const TransferDetails &record)
{
    TransferCardFacts facts;
    facts.peerName = PeerText::forLine(record.peerName.value_or(QString()));
    facts.completeDate = record.completeDate;
    // A record without info keeps the default status, direction and sizes, and its texts stay
    // empty.
    if (const auto &info = record.info) {
        facts.status = info->status;
        facts.sending = info->sending;
        facts.fileName = PeerText::forLine(info->filename);
        facts.sizeComplete = info->size_complete;
        facts.sizeTotal = info->size_total;
        // A size that is not real leaves its text empty, which makes runningDetail() show the time
        // left alone. The argument false asks for the size done, true for the whole size.
        if (info->hasRealSize(false))
            facts.doneText = info->sizeString(false);
        if (info->hasRealSize(true))
            facts.totalText = info->sizeString(true);
        facts.remainingText = record.remainingString(ServicesManager::remainingTimeWords());
    }
    return facts;
}

int TransferCardLook::progressPercent(qint64 sizeComplete, qint64 sizeTotal)
{
    // An unknown or empty total gives 0 and avoids a division by zero.
    if (sizeTotal <= 0)
        return 0;
    // Converted to double before dividing, since whole numbers would give 0 until the end. The
    // result is cut, not rounded: 199 of 200 is 99.5 and shows 99. More done than the total stays
    // at 100, a negative count at 0.
    const double percent = double(sizeComplete) / double(sizeTotal) * 100.0;
    return int(std::clamp(percent, 0.0, 100.0));
}

// A missing or invalid date gives the bare word. Otherwise the time is turned into local time and
// shown on a 12-hour clock, so 14:07 reads 2:07 with the locale's afternoon mark.
QString TransferCardLook::completedText(const std::optional<QDateTime> &completeDate)
{
    if (!completeDate || !completeDate->isValid())
        return QStringLiteral("Completed");
    return QStringLiteral("Completed ")
           + QLocale().toString(completeDate->toLocalTime(), QStringLiteral("dd/MM/yyyy h:mm AP"));
}

TransferCardLook TransferCardLook::of(const TransferCardFacts &f)
{
    namespace LS = LocalisedStrings;
    using S = FileTransferStatus;

    TransferCardLook look;
    const bool out = f.sending;
    // These settings depend on the direction alone and hold for each status that does not replace
    // them below.
    look.iconName = out ? sendIcon : receiveIcon;
    look.border = out ? AppColours::transferViewSendBorder() : AppColours::transferViewReceiveBorder();
    look.background = out ? AppColours::transferViewSendBackground() : AppColours::transferViewReceiveBackground();
    look.barVisible = true;

    const QString &file = f.fileName;
    const QString &peer = f.peerName;
    switch (f.status) {
    case S::complete:
        look.title = out ? file + u" sent "_s + lower(LS::to()) + u' ' + peer
                         : u"Received "_s + file + u' ' + lower(LS::from()) + u' ' + peer;
        look.detail = completedText(f.completeDate);
        look.barValue = 100;
        // The bar is hidden although its value is full; the detail line tells the completion
        // instead.
        look.barVisible = false;
        look.cancelVisible = false;
        // Only a received file can be revealed.
        if (!out)
            look.revealVisible = true;
        look.titleOffset = -10;
        look.detailOffset = -6;
        return look;
    // Both running states share the bar, the detail and the cancel button; only the title differs.
    case S::sending:
    case S::receiving:
        if (f.status == S::sending)
            look.title = LS::copying() + u"  "_s + file + u"  "_s + LS::to() + u' ' + peer;
        else
            look.title = u"Receiving "_s + file + u' ' + lower(LS::from()) + u' ' + peer;
        look.detail = runningDetail(f);
        look.barValue = progressPercent(f.sizeComplete, f.sizeTotal);
        look.cancelVisible = true;
        look.titleOffset = -2;
        return look;
    case S::waiting:
        look.title = u"Wating for "_s + peer + u" to accept "_s + file;
        look.barVisible = false;
        // No progress exists until the peer accepts, so a spinner stands in for the bar and the
        // detail keeps its default.
        look.indicator = Indicator::spinner;
        look.cancelVisible = true;
        look.titleOffset = -15;
        return look;
    case S::rejected:
    case S::error:
    case S::cancelled:
        // A rejection names who refused what: for an outgoing file the peer comes first, for an
        // incoming one the file and then its sender. Errors and cancellations share the other
        // form, an upper-case word followed by the direction and the file, without the peer.
        if (f.status == S::rejected)
            look.title = out ? peer + u' ' + lower(LS::fileTransferRejected()) + u' ' + file
                             : LS::fileTransferRejected() + u' ' + file + u' ' + lower(LS::from()) + u' ' + peer;
        else
            look.title = upper(f.status == S::error ? LS::error() : LS::fileTransferCancelled()) + u' '
                         + (out ? LS::copying() : LS::fileTransferReceiving()) + u' ' + file;
        look.barVisible = false;
        // From here on the error icon and colours replace those chosen by direction at the top;
        // the icon still tells sending from receiving.
        look.iconName = out ? errorSendIcon : errorReceiveIcon;
        look.cancelVisible = true;
        look.titleOffset = -10;
        look.detailOffset = -6;
        look.border = AppColours::transferViewErrorBorder();
        look.background = AppColours::transferViewErrorBackground();
        look.titleRed = true;
        return look;
    }
    // Reached only by a status without a case: the card then has the direction's icon and colours,
    // a visible bar and no title set here.
    return look;
}

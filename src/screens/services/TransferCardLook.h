#pragma once
// What a transfer card shows for a transfer's state and direction: the
// title and detail lines, the icon or spinner, the progress bar, the
// buttons, the two line offsets and the colours. A pure function of the
// transfer's facts; the card only applies the result.

#include "protocol/Enumerations.h"

#include <QColor>
#include <QDateTime>
#include <QString>

#include <optional>

class TransferDetails;

struct TransferCardFacts
{
    // The facts of a transfer record; peer-given texts made fit for a line.
    static TransferCardFacts of(const TransferDetails &record);

    FileTransferStatus status = FileTransferStatus::waiting;
    bool sending = false;
    QString fileName;
    QString peerName;
    qint64 sizeComplete = 0;
    qint64 sizeTotal = 0;
    QString doneText;      // the size done, as a size text; "" when it cannot be true
    QString totalText;     // the total size, as a size text; "" when it cannot be true
    QString remainingText; // the time left, in words
    std::optional<QDateTime> completeDate;
};

struct TransferCardLook
{
    enum class Indicator {
        icon,    // the icon shows; the spinner stops
        spinner, // the icon hides; the spinner runs (a running one carries on)
    };

    QString title;
    QString detail;
    bool barVisible = false;
    std::optional<int> barValue; // none: left as it was
    Indicator indicator = Indicator::icon;
    QString iconName;
    bool cancelVisible = false;
    std::optional<bool> revealVisible; // none: left as it was
    int titleOffset = 0;
    std::optional<int> detailOffset; // none: left as it was
    QColor border;
    QColor background;
    bool titleRed = false; // true: the title turns red (nothing turns it back)

    static TransferCardLook of(const TransferCardFacts &facts);

    // The bar's value of a running transfer: done / total as a percentage,
    // 0 when the total is 0 or less, kept within 0 to 100.
    static int progressPercent(qint64 sizeComplete, qint64 sizeTotal);

    // The completion time as the card words it (dd/MM/yyyy h:mm and the
    // locale's AM/PM marker).
    static QString completedText(const std::optional<QDateTime> &completeDate);
};

#pragma once
// How the file-transfer tab splits a peer's transfers into its two lists:
// running ones (waiting, sending, receiving) in the hub's order, finished
// ones newest first by completion date, stably, the undated ones last in
// the hub's order; and which of the two lists is brought to the front.

#include "protocol/Enumerations.h"

#include <QDateTime>
#include <QList>

#include <optional>

namespace TransferGroups {

struct Entry
{
    FileTransferStatus status = FileTransferStatus::waiting;
    std::optional<QDateTime> completeDate;
};

struct Split
{
    QList<int> active;    // indices into the entries
    QList<int> completed; // indices into the entries
};
Split split(const QList<Entry> &entries);

// The tab to select after a refresh (0 active, 1 completed), given the one
// selected now.
int selectedTab(int currentTab, qsizetype activeCount, qsizetype completedCount);

} // namespace TransferGroups

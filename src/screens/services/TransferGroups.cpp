/*
 * Divides entries by whether their status is running, handing back indices so the caller's list
 * stays untouched, and picks the tab to bring forward.
 */
#include "screens/services/TransferGroups.h"

#include "model/TransferRecords.h"

#include <algorithm>

namespace TransferGroups {

Split split(const QList<Entry> &entries)
{
    Split result;
    for (int i = 0; i < entries.size(); ++i)
        (FileTransferStatusInfo::isRunning(entries[i].status) ? result.active : result.completed).append(i);
    auto dated = [&entries](int i) {
        const auto &date = entries[i].completeDate;
        return date && date->isValid();
    };
    std::stable_sort(result.completed.begin(), result.completed.end(), [&](int a, int b) {
        if (dated(a) != dated(b))
            return dated(a);
        // Both entries are dated or both undated here, so testing a covers b before the
        // dereference; two undated ones compare equal and keep their input order.
        return dated(a) && *entries[a].completeDate > *entries[b].completeDate;
    });
    return result;
}

int selectedTab(int currentTab, qsizetype activeCount, qsizetype completedCount)
{
    if (activeCount == 0 && completedCount > 0)
        return 1;
    if (activeCount > 0)
        return 0;
    return currentTab;
}

} // namespace TransferGroups

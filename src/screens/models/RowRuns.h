#pragma once
// Changed rows of a list model, handed over in their order as (row, value)
// pairs: each value is moved into its row by `store(row, value)`, and
// `report(first, last)` is called once for each run of neighbouring rows,
// so a model says one dataChanged a run.

#include <QList>

#include <utility>

template <class Index, class Value, class Store, class Report>
void replaceInRuns(QList<std::pair<Index, Value>> &changed, Store store, Report report)
{
    for (qsizetype i = 0; i < changed.size();) {
        const Index first = changed.at(i).first;
        Index last = first;
        store(first, std::move(changed[i].second));
        for (++i; i < changed.size() && changed.at(i).first == last + 1; ++i) {
            last = changed.at(i).first;
            store(last, std::move(changed[i].second));
        }
        report(first, last);
    }
}

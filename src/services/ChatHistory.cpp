/*
 * Keeps a bounded queue of events in which m_first is the number of the event at index 0, so
 * number minus m_first gives an index.
 */
#include "services/ChatHistory.h"

#include <algorithm>

ChatHistory::ChatHistory(qsizetype capacity)
    : m_capacity(std::max<qsizetype>(1, capacity))
{
}

void ChatHistory::append(std::shared_ptr<ServiceEvent> event)
{
    m_events.append(std::move(event));
    dropPastCapacity();
}

void ChatHistory::setCapacity(qsizetype capacity)
{
    m_capacity = std::max<qsizetype>(1, capacity);
    dropPastCapacity();
}

void ChatHistory::dropPastCapacity()
{
    // With 7 events and a capacity of 5, the excess is 2: two events go and m_first rises by 2, so
    // the rest keep their numbers.
    const qsizetype excess = m_events.size() - m_capacity;
    if (excess <= 0)
        return;
    // Removing at the front of a QList moves its start, it copies nothing.
    m_events.remove(0, excess);
    m_first += excess;
}

QList<std::shared_ptr<ServiceEvent>> ChatHistory::eventsFrom(qint64 number) const
{
    // With m_first 10 and 5 events kept, 12 gives index 2, 3 gives 0 (all of them) and 20 gives 5
    // (an empty list).
    const qint64 from = std::clamp(number - m_first, qint64(0), qint64(m_events.size()));
    return m_events.mid(qsizetype(from));
}

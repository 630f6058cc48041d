#pragma once
// One address's chat events, oldest first, with a bound: past its capacity
// the oldest event goes. Every event is numbered in arrival order from 0,
// and the numbers stay with the events, so a reader that has shown the
// events up to a number takes only the newer ones (eventsFrom) and can tell
// how many of the oldest have gone meanwhile (firstNumber).

#include "model/ServiceEvent.h"

#include <QList>

#include <memory>

class ChatHistory
{
public:
    // The newest events kept for a peer's address.
    static constexpr qsizetype maxEvents = 5000;

    explicit ChatHistory(qsizetype capacity = maxEvents);

    // Appends the event, dropping the oldest ones past the capacity.
    void append(std::shared_ptr<ServiceEvent> event);
    // A smaller capacity drops the oldest events at once.
    void setCapacity(qsizetype capacity);
    qsizetype capacity() const { return m_capacity; }

    // The number of the oldest kept event, and one past the newest.
    qint64 firstNumber() const { return m_first; }
    qint64 endNumber() const { return m_first + m_events.size(); }
    qsizetype size() const { return m_events.size(); }
    bool isEmpty() const { return m_events.isEmpty(); }

    const QList<std::shared_ptr<ServiceEvent>> &events() const { return m_events; }
    // The kept events numbered `number` and later (every kept one when
    // `number` is older than the oldest kept).
    QList<std::shared_ptr<ServiceEvent>> eventsFrom(qint64 number) const;

private:
    void dropPastCapacity();

    QList<std::shared_ptr<ServiceEvent>> m_events;
    qint64 m_first = 0;
    qsizetype m_capacity;
};

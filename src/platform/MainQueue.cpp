/*
 * Runs blocks later through a replaceable backend. MainQueue's static calls and MainQueueTimer go
 * to whichever backend is set: by default one built on Qt's event loop, or a ManualMainQueue,
 * which keeps blocks sorted by due time and runs them from advance(). Timers are known to a
 * backend by number, so a block can be cancelled without sharing a pointer to it.
 */
#include "platform/MainQueue.h"

#include <QCoreApplication>
#include <QMetaObject>
#include <QTimer>

namespace {

class EventLoopBackend final : public MainQueue::Backend
{
public:
    void async(QObject *context, MainQueue::Block block) override
    {
        // Without a context the application object stands in; before it exists or after it is
        // gone, the block is dropped.
        QObject *target = context ? context : QCoreApplication::instance();
        if (!target)
            return;
        QMetaObject::invokeMethod(target, std::move(block), Qt::QueuedConnection);
    }

    void after(int milliseconds, QObject *context, MainQueue::Block block) override
    {
        QObject *target = context ? context : QCoreApplication::instance();
        if (!target)
            return;
        // Precise timers: a 100 ms or 2 s delay should be what it says.
        QTimer::singleShot(milliseconds, Qt::PreciseTimer, target, std::move(block));
    }

    void schedule(quint64 id, int milliseconds, QObject *context, MainQueue::Block block) override
    {
        QObject *target = context ? context : QCoreApplication::instance();
        if (!target)
            return;
        auto *timer = new QTimer(target);
        timer->setSingleShot(true);
        timer->setTimerType(Qt::PreciseTimer);
        // The entry goes before the block runs, so a cancel() of this id from inside the block
        // finds nothing. deleteLater() keeps the timer alive until the block has returned.
        QObject::connect(timer, &QTimer::timeout, timer, [this, id, timer, block = std::move(block)] {
            m_timers.erase(id);
            timer->deleteLater();
            block();
        });
        m_timers[id] = timer;
        timer->start(milliseconds);
    }

    void cancel(quint64 id) override
    {
        const auto found = m_timers.find(id);
        if (found == m_timers.end())
            return;
        // The timer is a child of its target, so it is null here if the target was destroyed
        // first; then there is just the entry to drop.
        if (QTimer *timer = found->second) {
            timer->stop();
            timer->deleteLater();
        }
        m_timers.erase(found);
    }

    qint64 nowMs() const override { return QDateTime::currentMSecsSinceEpoch(); }

private:
    std::map<quint64, QPointer<QTimer>> m_timers;
};

EventLoopBackend &eventLoopBackend()
{
    static EventLoopBackend backend;
    return backend;
}

MainQueue::Backend *g_backend = nullptr;

} // namespace

void MainQueue::setBackend(Backend *backend)
{
    // Affects later calls only: blocks already queued stay with the backend that took them.
    g_backend = backend;
}

MainQueue::Backend &MainQueue::backend()
{
    return g_backend ? *g_backend : eventLoopBackend();
}

void MainQueue::async(Block block, QObject *context)
{
    backend().async(context, std::move(block));
}

void MainQueue::after(int milliseconds, Block block, QObject *context)
{
    backend().after(milliseconds, context, std::move(block));
}

qint64 MainQueue::nowMs()
{
    return backend().nowMs();
}

QDateTime MainQueue::now()
{
    return QDateTime::fromMSecsSinceEpoch(nowMs());
}

ManualMainQueue::ManualMainQueue(qint64 startMs)
    : m_now(startMs)
{
}

ManualMainQueue::~ManualMainQueue() = default;

void ManualMainQueue::async(QObject *context, MainQueue::Block block)
{
    after(0, context, std::move(block));
}

void ManualMainQueue::after(int milliseconds, QObject *context, MainQueue::Block block)
{
    Pending pending{context, context != nullptr, std::move(block)};
    // The sequence number breaks ties. At time 1000, delays of 50, 20 and 50 get the keys (1050,
    // 0), (1020, 1) and (1050, 2), and run in the order 20, first 50, second 50. A negative delay
    // counts as 0.
    m_blocks.emplace(std::make_pair(m_now + std::max(0, milliseconds), m_sequence++), std::move(pending));
}

void ManualMainQueue::schedule(quint64 id, int milliseconds, QObject *context, MainQueue::Block block)
{
    const Key key(m_now + std::max(0, milliseconds), m_sequence++);
    m_blocks.emplace(key, Pending{context, context != nullptr, std::move(block), id});
    m_cancellable[id] = key;
}

void ManualMainQueue::cancel(quint64 id)
{
    const auto found = m_cancellable.find(id);
    if (found == m_cancellable.end())
        return;
    m_blocks.erase(found->second);
    m_cancellable.erase(found);
}

void ManualMainQueue::advance(qint64 milliseconds)
{
    const qint64 target = m_now + std::max<qint64>(0, milliseconds);
    while (!m_blocks.empty() && m_blocks.begin()->first.first <= target) {
        // Taken out of the map before it runs, so the block may schedule or cancel others freely.
        // The clock then stands at the block's due time: in advance(50) from 1000, a block due at
        // 1020 that asks for 10 ms more gets 1030 and still runs in this call.
        auto node = m_blocks.extract(m_blocks.begin());
        m_now = std::max(m_now, node.key().first);
        Pending &pending = node.mapped();
        if (pending.id != 0)
            m_cancellable.erase(pending.id);
        // hasContext tells a context that has been destroyed from one that was never given; both
        // read as null.
        if (pending.hasContext && !pending.context)
            continue;
        pending.block();
    }
    m_now = target;
}

void MainQueueTimer::start(int milliseconds, MainQueue::Block block)
{
    stop();
    // Shared by all timers, so no two wait under the same id. Counting starts at 1 because 0 means
    // that nothing is waiting.
    static quint64 lastId = 0;
    m_id = ++lastId;
    MainQueue::backend().schedule(m_id, milliseconds, m_context, [this, block = std::move(block)] {
        // Cleared before the call, so that the block may start() this timer again; clearing it
        // afterwards would wipe out the new id.
        m_id = 0;
        block();
    });
}

void MainQueueTimer::stop()
{
    if (m_id == 0)
        return;
    MainQueue::backend().cancel(m_id);
    m_id = 0;
}

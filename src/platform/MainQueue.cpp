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

    qint64 nowMs() const override { return QDateTime::currentMSecsSinceEpoch(); }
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
    m_blocks.emplace(std::make_pair(m_now + std::max(0, milliseconds), m_sequence++), std::move(pending));
}

void ManualMainQueue::advance(qint64 milliseconds)
{
    const qint64 target = m_now + std::max<qint64>(0, milliseconds);
    while (!m_blocks.empty() && m_blocks.begin()->first.first <= target) {
        auto node = m_blocks.extract(m_blocks.begin());
        m_now = std::max(m_now, node.key().first);
        Pending &pending = node.mapped();
        if (pending.hasContext && !pending.context)
            continue;
        pending.block();
    }
    m_now = target;
}

#pragma once
// Blocks on the main thread: async() runs a block after the current event,
// after() runs it a number of milliseconds later. Blocks tied to a context
// object are dropped when that object is destroyed first.
//
// The schedule and the clock are replaceable, so that tests can run seconds
// of timers without waiting (see ManualMainQueue).

#include <QDateTime>
#include <QObject>
#include <QPointer>

#include <functional>
#include <map>

class MainQueue
{
public:
    using Block = std::function<void()>;

    class Backend
    {
    public:
        virtual ~Backend() = default;
        virtual void async(QObject *context, Block block) = 0;
        virtual void after(int milliseconds, QObject *context, Block block) = 0;
        // Like after(), for a block that cancel() may take back before it
        // runs; id is unique among all backends. Unknown ids are ignored.
        virtual void schedule(quint64 id, int milliseconds, QObject *context, Block block) = 0;
        virtual void cancel(quint64 id) = 0;
        virtual qint64 nowMs() const = 0;
    };

    static void async(Block block, QObject *context = nullptr);
    static void after(int milliseconds, Block block, QObject *context = nullptr);

    // Wall-clock time in milliseconds since the epoch, as the backend sees it.
    static qint64 nowMs();
    static QDateTime now();

    // Replaces the backend (nullptr restores the real one). The caller keeps
    // ownership of the backend.
    static void setBackend(Backend *backend);
    static Backend &backend();
};

// One block at a time, some milliseconds later: start() replaces the block
// that waits, so however often it is restarted, one timer is armed. The
// block waits no longer than the timer lives, or its context.
class MainQueueTimer
{
public:
    explicit MainQueueTimer(QObject *context = nullptr)
        : m_context(context)
    {
    }
    ~MainQueueTimer() { stop(); }
    MainQueueTimer(const MainQueueTimer &) = delete;
    MainQueueTimer &operator=(const MainQueueTimer &) = delete;

    void start(int milliseconds, MainQueue::Block block);
    void stop();
    bool isActive() const { return m_id != 0; }

private:
    QObject *m_context;
    quint64 m_id = 0;
};

// A deterministic schedule with a clock that only moves when told to.
// Blocks due at the same time run in the order in which they were scheduled.
class ManualMainQueue : public MainQueue::Backend
{
public:
    explicit ManualMainQueue(qint64 startMs = 1'700'000'000'000);
    ~ManualMainQueue() override;

    void async(QObject *context, MainQueue::Block block) override;
    void after(int milliseconds, QObject *context, MainQueue::Block block) override;
    void schedule(quint64 id, int milliseconds, QObject *context, MainQueue::Block block) override;
    void cancel(quint64 id) override;
    qint64 nowMs() const override { return m_now; }

    // Moves the clock forward, running every block that falls due on the way
    // (including blocks that those blocks schedule), in order.
    void advance(qint64 milliseconds);
    // Runs every block that is due now.
    void runDue() { advance(0); }
    int pendingCount() const { return int(m_blocks.size()); }

private:
    struct Pending
    {
        QPointer<QObject> context;
        bool hasContext = false;
        MainQueue::Block block;
        quint64 id = 0;
    };
    using Key = std::pair<qint64, quint64>;
    qint64 m_now;
    quint64 m_sequence = 0;
    std::multimap<Key, Pending> m_blocks;
    std::map<quint64, Key> m_cancellable;
};

// Installs a ManualMainQueue for the lifetime of the guard.
class ScopedManualMainQueue
{
public:
    ScopedManualMainQueue() { MainQueue::setBackend(&queue); }
    ~ScopedManualMainQueue() { MainQueue::setBackend(nullptr); }
    ScopedManualMainQueue(const ScopedManualMainQueue &) = delete;
    ScopedManualMainQueue &operator=(const ScopedManualMainQueue &) = delete;
    ManualMainQueue queue;
};

#pragma once
// Where a component writes its lines for the application's log file. The
// maker of a component hands it one (the application's Logger); a component
// without one writes no log-file lines.

#include <QString>

class LogSink
{
public:
    virtual ~LogSink() = default;
    virtual void log(const QString &line) = 0;

    // Lines logged while a batch lives may collect and be written together
    // when the outermost batch ends. A null sink makes a batch that does
    // nothing.
    class Batch
    {
    public:
        explicit Batch(LogSink *sink)
            : m_sink(sink)
        {
            if (m_sink)
                m_sink->beginBatch();
        }
        ~Batch()
        {
            if (m_sink)
                m_sink->endBatch();
        }
        Batch(const Batch &) = delete;
        Batch &operator=(const Batch &) = delete;

    private:
        LogSink *m_sink;
    };

protected:
    virtual void beginBatch() { }
    virtual void endBatch() { }

    LogSink() = default;
    LogSink(const LogSink &) = default;
    LogSink &operator=(const LogSink &) = default;
};

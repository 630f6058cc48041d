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

protected:
    LogSink() = default;
    LogSink(const LogSink &) = default;
    LogSink &operator=(const LogSink &) = default;
};

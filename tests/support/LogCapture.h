#pragma once
// Captures the two diagnostic outlets besides the log file, the system log
// and standard output, for the lifetime of the guard; both go back to their
// streams when it ends.

#include "platform/SystemLog.h"

#include <QStringList>

class LogCapture
{
public:
    LogCapture()
    {
        SystemLog::setSink([this](const QString &line) { systemLog << line; });
        StandardOutput::setSink([this](const QString &line) { standardOutput << line; });
    }
    ~LogCapture()
    {
        SystemLog::setSink(nullptr);
        StandardOutput::setSink(nullptr);
    }
    LogCapture(const LogCapture &) = delete;
    LogCapture &operator=(const LogCapture &) = delete;

    // How often the system log got exactly this line.
    int systemLogCount(const QString &line) const { return int(systemLog.count(line)); }
    void clear()
    {
        systemLog.clear();
        standardOutput.clear();
    }

    QStringList systemLog;
    QStringList standardOutput;
};

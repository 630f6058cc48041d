#pragma once
// Ending a program that a test started.

#include <QProcess>

#include <csignal>

#include <sys/types.h>

// SIGTERM first, as a user's session would; a kill when it does not end.
inline void stopProcess(QProcess &process)
{
    if (process.state() == QProcess::NotRunning)
        return;
    ::kill(pid_t(process.processId()), SIGTERM);
    if (!process.waitForFinished(5000)) {
        process.kill();
        process.waitForFinished(2000);
    }
}

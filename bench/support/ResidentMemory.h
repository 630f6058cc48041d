#pragma once
// What the benchmarks read of the process's memory, from /proc: the
// resident set now, and its peak. A reading that /proc cannot give is 0.

#include <QByteArray>
#include <QFile>
#include <QList>

#include <malloc.h>
#include <unistd.h>

namespace ResidentMemory {

// Resident bytes now.
inline qint64 bytes()
{
    QFile statm(QStringLiteral("/proc/self/statm"));
    if (!statm.open(QIODevice::ReadOnly))
        return 0;
    const QList<QByteArray> fields = statm.readAll().split(' ');
    return fields.size() > 1 ? fields.at(1).toLongLong() * ::sysconf(_SC_PAGESIZE) : 0;
}

// Resident MB now.
inline double mb()
{
    return double(bytes()) / (1024.0 * 1024.0);
}

// Resident MB once the allocator has handed back what it holds free, so
// that the figure shows what is kept rather than what was once used.
inline double trimmedMb()
{
    malloc_trim(0);
    return mb();
}

// The peak of the resident set so far, in MB.
inline double peakMb()
{
    QFile status(QStringLiteral("/proc/self/status"));
    if (!status.open(QIODevice::ReadOnly))
        return 0;
    const QByteArray field = QByteArrayLiteral("VmHWM:");
    for (const QByteArray &line : status.readAll().split('\n')) {
        if (line.startsWith(field))
            return line.mid(field.size()).trimmed().split(' ').value(0).toDouble() / 1024.0;
    }
    return 0;
}

} // namespace ResidentMemory

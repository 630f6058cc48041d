/*
 * Sends diagnostic lines to a replaceable sink or, while none is set, to standard error or
 * standard output. The two outlets have separate sinks, so replacing one leaves the other alone.
 */
#include "platform/SystemLog.h"

#include <cstdio>

namespace {

std::function<void(const QString &)> &systemSink()
{
    // Created on first use, so that logging also works during the start-up of other static
    // objects.
    static std::function<void(const QString &)> sink;
    return sink;
}

std::function<void(const QString &)> &stdoutSink()
{
    static std::function<void(const QString &)> sink;
    return sink;
}

void writeLine(std::FILE *stream, const QString &text)
{
    const QByteArray bytes = text.toUtf8();
    std::fwrite(bytes.constData(), 1, size_t(bytes.size()), stream);
    std::fputc('\n', stream);
    // Flushed per line, so that a later crash does not lose it in the buffer.
    std::fflush(stream);
}

} // namespace

void SystemLog::write(const QString &text)
{
    if (systemSink())
        systemSink()(text);
    else
        writeLine(stderr, text);
}

void SystemLog::setSink(std::function<void(const QString &)> sink)
{
    systemSink() = std::move(sink);
}

void StandardOutput::write(const QString &text)
{
    if (stdoutSink())
        stdoutSink()(text);
    else
        writeLine(stdout, text);
}

void StandardOutput::setSink(std::function<void(const QString &)> sink)
{
    stdoutSink() = std::move(sink);
}

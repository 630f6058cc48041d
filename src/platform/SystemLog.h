#pragma once
// The two diagnostic outlets besides the log file: the system log (standard
// error, one record per call) and standard output. Tests can capture either.

#include <QString>

#include <functional>

namespace SystemLog {
void write(const QString &text);
// Replaces where the lines go (nullptr restores standard error).
void setSink(std::function<void(const QString &)> sink);
} // namespace SystemLog

namespace StandardOutput {
void write(const QString &text);
void setSink(std::function<void(const QString &)> sink);
} // namespace StandardOutput

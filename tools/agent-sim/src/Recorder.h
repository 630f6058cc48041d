#pragma once
// --record: every line the client sent, with a time stamp, one JSON object a
// line. Invite links and chat texts are redacted as in the log.

#include <QByteArray>
#include <QFile>
#include <QString>

namespace sim {

class Recorder
{
public:
    bool open(const QString &path, QString *error);
    bool isOpen() const { return m_file.isOpen(); }
    void recordLine(int connection, const QByteArray &line);
    void recordDropped(int connection, int lines);
    void close();

private:
    void write(const QByteArray &jsonLine);
    QFile m_file;
};

} // namespace sim

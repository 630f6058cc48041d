#pragma once
// Reads control lines from standard input without blocking the event loop.
// Standard input may be a terminal, a pipe, a file, /dev/null or closed: at
// its end the reader just stops.

#include <QByteArray>
#include <QObject>
#include <QString>

class QSocketNotifier;

namespace sim {

class StdinReader : public QObject
{
    Q_OBJECT
public:
    explicit StdinReader(QObject *parent = nullptr);
    // False when there is no standard input to read.
    bool start();

signals:
    void lineRead(const QString &line);
    void finished();

private:
    void readAvailable();

    QSocketNotifier *m_notifier = nullptr;
    QByteArray m_buffer;
};

} // namespace sim

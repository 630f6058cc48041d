/*
 * Collects standard input in a buffer whenever the notifier reports data, emits lineRead() for
 * each full line, and emits finished() once at the end of input or on a read error.
 */
#include "StdinReader.h"

#include <QSocketNotifier>

#include <cerrno>

#include <fcntl.h>
#include <unistd.h>

namespace sim {

namespace {
constexpr qsizetype maxControlLine = 1024 * 1024;
}

StdinReader::StdinReader(QObject *parent)
    : QObject(parent)
{
}

bool StdinReader::start()
{
    if (::fcntl(STDIN_FILENO, F_GETFD) == -1)
        return false; // closed
    m_notifier = new QSocketNotifier(STDIN_FILENO, QSocketNotifier::Read, this);
    connect(m_notifier, &QSocketNotifier::activated, this, &StdinReader::readAvailable);
    return true;
}

void StdinReader::readAvailable()
{
    char chunk[4096];
    const ssize_t got = ::read(STDIN_FILENO, chunk, sizeof chunk);
    if (got < 0 && (errno == EAGAIN || errno == EINTR))
        return;
    if (got <= 0) {
        // At end of input the descriptor stays readable, so an enabled notifier would fire without
        // pause. A last line without LF is still delivered, before finished().
        m_notifier->setEnabled(false);
        if (!m_buffer.isEmpty())
            emit lineRead(QString::fromUtf8(m_buffer));
        m_buffer.clear();
        emit finished();
        return;
    }
    m_buffer.append(chunk, got);
    qsizetype lf;
    while ((lf = m_buffer.indexOf('\n')) >= 0) {
        const QByteArray line = m_buffer.left(lf);
        // Removed before the signal goes out, so slots run with the buffer already past this line.
        m_buffer.remove(0, lf + 1);
        emit lineRead(QString::fromUtf8(line));
    }
    if (m_buffer.size() > maxControlLine)
        m_buffer.clear();
}

} // namespace sim

#include "link/MessageFramer.h"

#include <cstring>

namespace {

// Finds line ends in one piece of input. The next LF and the next CR are
// each remembered until the reading passes them, so every byte is searched
// at most once for each, whatever mix of line ends the piece holds.
class LineEnds
{
public:
    explicit LineEnds(const char *end)
        : m_end(end)
    {
    }

    // The first CR or LF in [p, end), or end.
    const char *next(const char *p)
    {
        if (!m_lf || m_lf < p)
            m_lf = find(p, '\n');
        if (!m_cr || m_cr < p)
            m_cr = find(p, '\r');
        return m_lf < m_cr ? m_lf : m_cr;
    }

private:
    const char *find(const char *p, char c) const
    {
        const void *found = std::memchr(p, c, size_t(m_end - p));
        return found ? static_cast<const char *>(found) : m_end;
    }

    const char *m_end;
    const char *m_lf = nullptr;
    const char *m_cr = nullptr;
};

} // namespace

void MessageFramer::reset()
{
    m_message.clear();
    m_discarded = 0;
    m_lineHasContent = false;
    m_afterCR = false;
    m_discarding = false;
}

void MessageFramer::appendContent(const char *begin, qsizetype length, const std::function<void(qsizetype)> &onOverflow)
{
    if (length <= 0)
        return;
    m_lineHasContent = true;
    if (m_discarding) {
        m_discarded += length;
        return;
    }
    if (m_message.size() + length > m_limit) {
        m_discarded = m_message.size() + length;
        m_message = QByteArray();
        m_discarding = true;
        if (onOverflow)
            onOverflow(m_discarded);
        return;
    }
    m_message.append(begin, length);
}

void MessageFramer::feed(const char *data, qsizetype size, const std::function<void(QByteArray &&)> &onMessage,
                         const std::function<void(qsizetype)> &onOverflow)
{
    const char *p = data;
    const char *const end = data + size;
    LineEnds lineEnds(end);
    while (p < end) {
        if (m_afterCR) {
            m_afterCR = false;
            if (*p == '\n') { // the LF of a CRLF pair
                ++p;
                continue;
            }
        }
        const char *lineEnd = lineEnds.next(p);
        appendContent(p, lineEnd - p, onOverflow);
        if (lineEnd == end)
            break; // the line goes on in the next piece
        m_afterCR = *lineEnd == '\r';
        p = lineEnd + 1;
        if (m_lineHasContent) {
            m_lineHasContent = false;
            continue;
        }
        // An empty line ends the message.
        if (m_discarding) {
            m_discarding = false;
            m_discarded = 0;
            continue;
        }
        QByteArray message = std::move(m_message);
        m_message = QByteArray();
        onMessage(std::move(message));
    }
}

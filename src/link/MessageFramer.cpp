#include "link/MessageFramer.h"

#include <cstring>

namespace {

// The first CR or LF in [p, end), or end.
const char *findLineEnd(const char *p, const char *end)
{
    const auto n = size_t(end - p);
    const void *lf = std::memchr(p, '\n', n);
    const char *stop = lf ? static_cast<const char *>(lf) : end;
    const void *cr = std::memchr(p, '\r', size_t(stop - p));
    return cr ? static_cast<const char *>(cr) : stop;
}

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
    while (p < end) {
        if (m_afterCR) {
            m_afterCR = false;
            if (*p == '\n') { // the LF of a CRLF pair
                ++p;
                continue;
            }
        }
        const char *lineEnd = findLineEnd(p, end);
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

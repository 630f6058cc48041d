#pragma once
// Splits the agent's byte stream into messages. Lines end at LF, CR or CRLF
// (nothing else: U+0085, U+2028 and U+2029 may stand raw inside JSON strings);
// the non-empty lines of a message are joined without separators and an empty
// line ends the message. Framing works on bytes, so a UTF-8 sequence cut by a
// read boundary arrives whole, and every byte is looked at exactly once, so
// the cost stays linear in what the agent sends however it is cut up.

#include <QByteArray>

#include <functional>

class MessageFramer
{
public:
    static constexpr qsizetype defaultLimit = 64 * 1024 * 1024;

    explicit MessageFramer(qsizetype limit = defaultLimit)
        : m_limit(limit)
    {
    }

    // Feeds the next bytes. onMessage receives each completed message's text
    // (possibly empty, for an empty line with nothing collected before it);
    // onOverflow is told when a message grew past the limit and was dropped.
    void feed(const char *data, qsizetype size, const std::function<void(QByteArray &&)> &onMessage,
              const std::function<void(qsizetype dropped)> &onOverflow);

    // Forgets any partial message (a new connection starts afresh).
    void reset();

private:
    void appendContent(const char *begin, qsizetype length, const std::function<void(qsizetype)> &onOverflow);

    QByteArray m_message;
    qsizetype m_limit;
    qsizetype m_discarded = 0;
    bool m_lineHasContent = false;
    bool m_afterCR = false;
    bool m_discarding = false;
};

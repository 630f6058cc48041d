/*
 * Turns a message into one line of text by walking its bytes forward, token by token, with a
 * nesting depth as the only structure it tracks. Brackets, colons and commas are copied, while
 * strings and scalars become lengths or kinds. On the way the scanner remembers the latest key,
 * which lets it pick out the top level's type and name. Those two are filled in by the scan
 * itself, so the line is put together after it.
 */
#include "link/MessageOutline.h"

#include <algorithm>
#include <string_view>

namespace {

// Keys are shown only when they look like the protocol's words; any other
// key is written as its length, like a string value.
constexpr qsizetype longestShownKey = 32;
// How deep the outline follows nested objects and lists.
constexpr int deepestShown = 6;

// ASCII only, so the Latin-1 conversions of accepted words below give back exactly the same
// characters.
bool isWordByte(char c)
{
    return (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z') || (c >= '0' && c <= '9') || c == '_' || c == '-'
           || c == '.';
}

bool isWord(std::string_view text)
{
    if (text.empty() || qsizetype(text.size()) > longestShownKey)
        return false;
    for (const char c : text) {
        if (!isWordByte(c))
            return false;
    }
    return true;
}

// Holds views into the message and no copy of it, so the message must outlive the scanner.
class Scanner
{
public:
    explicit Scanner(const QByteArray &message)
        : m_text(message.constData(), size_t(message.size()))
    {
    }

    // Scans the whole text, so that a "type" and "name" after a long value
    // are found too; the outline itself stops growing at its limit.
    QString outline()
    {
        while (m_at < m_text.size())
            step();
        if (m_out.size() > MessageOutline::limit) {
            m_out.truncate(MessageOutline::limit);
            m_out += QStringLiteral("…");
        }
        return m_out;
    }

    // The top level's "type" and "name", when they are plain words.
    QString type() const { return m_type; }
    QString name() const { return m_name; }

private:
    void step()
    {
        const char c = m_text[m_at++];
        switch (c) {
        case ' ':
        case '\t':
        case '\r':
        case '\n':
            return;
        case '{':
        case '[':
            // Counted before the test here and uncounted after it at the closing bracket, so both
            // ends of a pair are judged at the same depth. Seven opening "[" give "[[[[[[…": the
            // seventh leaves the mark, and deeper ones add nothing.
            ++m_depth;
            if (shown())
                put(QLatin1Char(c));
            else if (m_depth == deepestShown + 1)
                put(QStringLiteral("…"));
            return;
        case '}':
        case ']':
            if (shown())
                put(QLatin1Char(c));
            --m_depth;
            return;
        case ':':
        case ',':
            if (shown())
                put(QLatin1Char(c));
            return;
        case '"':
            string();
            return;
        default:
            // Gives back the byte already taken, so that the token starts with it; otherwise
            // "true" would be read as "rue" and shown as "<3 other>".
            --m_at;
            scalar();
            return;
        }
    }

    bool shown() const { return m_depth <= deepestShown; }

    template <typename T>
    void put(const T &text)
    {
        // At exactly 400 characters one more piece is still let in: the size above the limit is
        // what tells outline() that something was cut.
        if (m_out.size() <= MessageOutline::limit)
            m_out += text;
    }

    // A string's contents, escapes skipped, up to its closing quote or the
    // end of the text.
    void string()
    {
        const size_t start = m_at;
        // An escape is skipped as a pair, so an escaped quote does not end the string. A backslash
        // as the last byte carries m_at past the end, hence the min() below.
        while (m_at < m_text.size() && m_text[m_at] != '"')
            m_at += m_text[m_at] == '\\' ? 2 : 1;
        const size_t end = std::min(m_at, m_text.size());
        const std::string_view contents = m_text.substr(start, end - start);
        m_at = end + 1;
        const bool isKey = nextIsColon();
        // A key that is no plain word clears the remembered one. In {"type":1,"a b":"x"} the "x"
        // would otherwise be noted as the type.
        if (isKey)
            m_lastKey = isWord(contents) ? contents : std::string_view();
        else if (m_depth == 1 && isWord(contents))
            noteTopLevel(contents);
        if (!shown())
            return;
        if (isKey && isWord(contents))
            put(QLatin1Char('"') + QLatin1String(contents.data(), qsizetype(contents.size())) + QLatin1Char('"'));
        else
            put(QStringLiteral("<%1>").arg(contents.size()));
    }

    void noteTopLevel(std::string_view value)
    {
        const QString word = QString::fromLatin1(value.data(), qsizetype(value.size()));
        // The first usable value wins; a repeated key does not replace it.
        if (m_lastKey == "type" && m_type.isEmpty())
            m_type = word;
        else if (m_lastKey == "name" && m_name.isEmpty())
            m_name = word;
    }

    bool nextIsColon() const
    {
        size_t at = m_at;
        while (at < m_text.size()
               && (m_text[at] == ' ' || m_text[at] == '\t' || m_text[at] == '\r' || m_text[at] == '\n'))
            ++at;
        return at < m_text.size() && m_text[at] == ':';
    }

    // A number, a literal or anything else up to the next token: its kind only.
    void scalar()
    {
        const size_t start = m_at;
        while (m_at < m_text.size() && !isDelimiter(m_text[m_at]))
            ++m_at;
        if (m_at == start)
            ++m_at;
        const std::string_view token = m_text.substr(start, m_at - start);
        if (!shown())
            return;
        if (token == "true" || token == "false")
            put(QStringLiteral("bool"));
        else if (token == "null")
            put(QStringLiteral("null"));
        else if (isNumber(token))
            put(QStringLiteral("number"));
        else
            put(QStringLiteral("<%1 other>").arg(token.size()));
    }

    // The same bytes that step() has cases for, so a scalar ends where step() can take over.
    static bool isDelimiter(char c)
    {
        return c == ' ' || c == '\t' || c == '\r' || c == '\n' || c == '{' || c == '}' || c == '[' || c == ']'
               || c == ':' || c == ',' || c == '"';
    }

    // Looks at the bytes and not at the grammar, so "1-2" counts as a number too.
    static bool isNumber(std::string_view token)
    {
        for (const char c : token) {
            if (!((c >= '0' && c <= '9') || c == '-' || c == '+' || c == '.' || c == 'e' || c == 'E'))
                return false;
        }
        return !token.empty();
    }

    std::string_view m_text;
    size_t m_at = 0;
    int m_depth = 0;
    std::string_view m_lastKey;
    QString m_out;
    QString m_type;
    QString m_name;
};

} // namespace

QString MessageOutline::of(const QByteArray &message)
{
    Scanner scanner(message);
    // Must come before type() and name() are read: they are empty until the scan has run.
    const QString shape = scanner.outline();
    QString line = QStringLiteral("%1 bytes").arg(message.size());
    if (!scanner.type().isEmpty())
        line += QStringLiteral(", type \"%1\"").arg(scanner.type());
    if (!scanner.name().isEmpty())
        line += QStringLiteral(", name \"%1\"").arg(scanner.name());
    if (!shape.isEmpty())
        line += QStringLiteral(": ") + shape;
    return line;
}

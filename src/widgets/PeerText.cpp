#include "widgets/PeerText.h"

#include <algorithm>

namespace {

bool isLineBreak(char32_t c)
{
    return c == '\n' || c == '\r' || c == 0x2028 || c == 0x2029;
}

bool isHidden(char32_t c)
{
    if (c < 0x20 || (c >= 0x7f && c < 0xa0))
        return true;
    if (c == 0x2028 || c == 0x2029) // line and paragraph separators
        return true;
    return (c >= 0x202a && c <= 0x202e) || (c >= 0x2066 && c <= 0x2069) || c == 0x200e || c == 0x200f
           || c == 0x061c; // direction marks and overrides
}

// Calls `take` with each character of the text (a surrogate pair as one
// code point, its two units at `at`) until it answers false; a lone
// surrogate comes as U+FFFD.
template <typename Take>
void forEachCharacter(const QString &text, Take take)
{
    for (auto it = text.cbegin(); it != text.cend(); ++it) {
        if (it->isHighSurrogate() && it + 1 != text.cend() && (it + 1)->isLowSurrogate()) {
            const char32_t c = QChar::surrogateToUcs4(*it, *(it + 1));
            if (!take(c, it, 2))
                return;
            ++it;
        } else if (!take(it->isSurrogate() ? char32_t(QChar::ReplacementCharacter) : char32_t(it->unicode()), it,
                         it->isSurrogate() ? 0 : 1)) {
            return;
        }
    }
}

// Appends the character as shown: hidden ones as U+FFFD.
void appendShown(QString &shown, char32_t c, QString::const_iterator at, int units)
{
    if (units == 0 || isHidden(c))
        shown += QChar(QChar::ReplacementCharacter);
    else
        shown.append(&*at, units);
}

} // namespace

QString PeerText::forLine(const QString &text, qsizetype maxLength)
{
    QString line;
    line.reserve(std::min(text.size(), maxLength + 1));
    qsizetype kept = 0;
    forEachCharacter(text, [&](char32_t c, QString::const_iterator at, int units) {
        if (kept >= maxLength) {
            line += QChar(0x2026);
            return false;
        }
        appendShown(line, c, at, units);
        ++kept;
        return true;
    });
    return line;
}

QString PeerText::forLines(const QString &text)
{
    QString lines;
    lines.reserve(text.size());
    bool afterCr = false;
    forEachCharacter(text, [&](char32_t c, QString::const_iterator at, int units) {
        const bool crlf = afterCr && c == '\n';
        afterCr = c == '\r';
        if (crlf)
            return true;
        if (isLineBreak(c))
            lines += QChar(QChar::LineSeparator);
        else if (c == '\t')
            lines += QLatin1Char('\t');
        else
            appendShown(lines, c, at, units);
        return true;
    });
    return lines;
}

/*
 * Walks the text once in UTF-16 units, copying or replacing as it goes, so the original string
 * stays untouched. The limit counts code points: a surrogate pair adds two units to the line but
 * one to the count.
 */
#include "widgets/PeerText.h"

#include <algorithm>

namespace {

bool isHidden(char32_t c)
{
    if (c < 0x20 || (c >= 0x7f && c < 0xa0))
        return true;
    if (c == 0x2028 || c == 0x2029)                        // line and paragraph separators
        return true;
    return (c >= 0x202a && c <= 0x202e) || (c >= 0x2066 && c <= 0x2069) || c == 0x200e || c == 0x200f
        || c == 0x061c;                                    // direction marks and overrides
}

} // namespace

QString PeerText::forLine(const QString &text, qsizetype maxLength)
{
    QString line;
    line.reserve(std::min(text.size(), maxLength + 1));
    qsizetype kept = 0;
    for (auto it = text.cbegin(); it != text.cend(); ++it) {
        // Checked before a character is taken, so a text of exactly maxLength gets no ellipsis:
        // with 3, "abc" stays whole and "abcd" becomes "abc…".
        if (kept >= maxLength) {
            line += QChar(0x2026);
            break;
        }
        char32_t c = it->unicode();
        if (it->isHighSurrogate() && it + 1 != text.cend() && (it + 1)->isLowSurrogate()) {
            c = QChar::surrogateToUcs4(*it, *(it + 1));
            line += *it;
            // Steps over the low half here, so the loop does not meet it as a lone surrogate.
            line += *++it;
        } else if (it->isSurrogate()) {
            line += QChar(QChar::ReplacementCharacter);
        } else {
            line += isHidden(c) ? QChar(QChar::ReplacementCharacter) : *it;
        }
        ++kept;
    }
    return line;
}

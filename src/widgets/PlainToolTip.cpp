/*
 * Turns a text into tool-tip markup in one of two forms: a preformatted paragraph when every line
 * fits, or a block that Qt may wrap.
 */
#include "widgets/PlainToolTip.h"

#include <QFontMetrics>
#include <QStringList>
#include <QToolTip>

namespace {

bool fitsUnbroken(const QString &text)
{
    const QFontMetrics metrics(QToolTip::font());
    const int limit = PlainToolTip::wrapWidth();
    const QStringList lines = text.split(QLatin1Char('\n'));
    for (const QString &line : lines) {
        if (metrics.horizontalAdvance(line) > limit)
            return false;
    }
    return true;
}

} // namespace

namespace PlainToolTip {

int wrapWidth()
{
    // About sixty characters of the tip's font.
    return QFontMetrics(QToolTip::font()).averageCharWidth() * 60;
}

} // namespace PlainToolTip

QString plainToolTip(const QString &text)
{
    if (text.isEmpty())
        return {};
    const QString escaped = text.toHtmlEscaped();
    // Widths are measured on the raw text, as escaping makes four characters out of one shown "<".
    if (fitsUnbroken(text))
        return QLatin1String("<p style=\"white-space:pre\">") + escaped + QLatin1String("</p>");
    QString wrapped = escaped;
    // The breaks go in after escaping, or their tags would be shown as text.
    wrapped.replace(QLatin1Char('\n'), QLatin1String("<br>"));
    return QLatin1String("<qt>") + wrapped + QLatin1String("</qt>");
}

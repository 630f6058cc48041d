/*
 * Sets up labels that show text literally, and shortens text that is too wide or too tall for its
 * place. The label makers build on one another: plain look first, then font and colour, then
 * wrapping. Shortening either elides one line to a label's present width or searches for the
 * longest name that keeps a wrapped sentence within a height.
 */
#include "widgets/style/TextField.h"

#include "widgets/PlainToolTip.h"
#include "widgets/style/TextMeasure.h"

#include <QLabel>
#include <QPalette>
#include <QTextBoundaryFinder>

namespace TextField {

void setFittedText(QLabel *label, const QString &text)
{
    // Measured with the label's present font and width, so set both first; a later resize does not
    // cut the text anew.
    const QString shown = label->fontMetrics().elidedText(text, Qt::ElideRight, label->contentsRect().width());
    label->setText(shown);
    label->setAccessibleName(text);
    // An empty tool tip clears the one left by an earlier, longer text.
    label->setToolTip(shown == text ? QString() : plainToolTip(text));
}

namespace {

void makePlain(QLabel *label)
{
    label->setTextFormat(Qt::PlainText);
    label->setTextInteractionFlags(Qt::NoTextInteraction);
    label->setFrameShape(QFrame::NoFrame);
    label->setAutoFillBackground(false);
    QPalette palette = label->palette();
    palette.setColor(QPalette::Window, Qt::transparent);
    label->setPalette(palette);
}

} // namespace

void style(QLabel *label, const QFont &font, const QColor &colour)
{
    makePlain(label);
    label->setFont(font);
    setTextColour(label, colour);
}

QLabel *label(const QString &text, QWidget *parent)
{
    auto *label = new QLabel(parent);
    makePlain(label);
    label->setText(text);
    label->adjustSize();
    return label;
}

QLabel *label(const QString &text, const QFont &font, const QColor &colour, QWidget *parent)
{
    QLabel *made = label(text, parent);
    made->setFont(font);
    setTextColour(made, colour);
    // The size taken in label() was for the default font, so it is taken again.
    made->adjustSize();
    return made;
}

QLabel *centredLabel(const QString &text, const QFont &font, const QColor &colour, QWidget *parent)
{
    QLabel *made = label(text, font, colour, parent);
    made->setAlignment(Qt::AlignHCenter | Qt::AlignTop);
    // Wrapping comes after the last adjustSize(), so the label keeps its unwrapped size until
    // given another.
    made->setWordWrap(true);
    return made;
}

QString fitNameInSentence(const QString &sentence, const QString &name, const QFont &font, qreal width, qreal maxHeight)
{
    const auto join = [&sentence](const QString &shownName) { return sentence + QLatin1Char(' ') + shownName; };
    const auto fits = [&](const QString &text) { return TextMeasure::textHeight(text, font, width) <= maxHeight; };
    if (fits(join(name)))
        return join(name);
    // The places a cut may fall, between graphemes.
    QList<qsizetype> cuts;
    QTextBoundaryFinder graphemes(QTextBoundaryFinder::Grapheme, name);
    // Position 0 and the end of the name are left out, so an empty or one-grapheme name yields no
    // cuts.
    for (qsizetype at = graphemes.toNextBoundary(); at > 0 && at < name.size(); at = graphemes.toNextBoundary())
        cuts.append(at);
    const auto cutAt = [&](qsizetype n) { return join(name.left(cuts[n]).trimmed() + QChar(0x2026)); };
    // The longest cut that fits: fitting is monotone in the kept length.
    qsizetype low = 0;
    // Cuts below low fit and those from high on do not. For "Anna" the cuts are 1, 2, 3: if "An…"
    // fits, low becomes 2; if "Ann…" does not, high becomes 2, and cutAt(1) gives "An…".
    qsizetype high = cuts.size();
    while (low < high) {
        const qsizetype mid = (low + high) / 2;
        if (fits(cutAt(mid)))
            low = mid + 1;
        else
            high = mid;
    }
    return low == 0 ? join(QString(QChar(0x2026))) : cutAt(low - 1);
}

void setTextColour(QWidget *widget, const QColor &colour)
{
    if (!widget)
        return;
    // Text too: a widget inside an item view (an index widget) draws its
    // text in the Text role, which it takes from the view's viewport.
    QPalette palette = widget->palette();
    palette.setColor(QPalette::WindowText, colour);
    palette.setColor(QPalette::Text, colour);
    widget->setPalette(palette);
}

} // namespace TextField

/*
 * Remembers the whole text and fits it again whenever the text or the size changes, because a cut
 * text could not grow back from what the label shows.
 */
#include "widgets/FittedLabel.h"

#include "widgets/style/TextField.h"

FittedLabel::FittedLabel(QWidget *parent)
    : QLabel(parent)
{
    setTextFormat(Qt::PlainText);
}

FittedLabel::FittedLabel(const QFont &font, const QColor &colour, QWidget *parent)
    : FittedLabel(parent)
{
    TextField::style(this, font, colour);
}

void FittedLabel::setFullText(const QString &text)
{
    m_fullText = text;
    TextField::setFittedText(this, m_fullText);
}

void FittedLabel::resizeEvent(QResizeEvent *event)
{
    QLabel::resizeEvent(event);
    TextField::setFittedText(this, m_fullText);
}

#include "screens/services/LinkField.h"

#include "platform/SystemLog.h"
#include "widgets/WebLinks.h"
#include "widgets/style/AppColours.h"
#include "screens/services/CameraLinks.h"

#include <QMouseEvent>
#include <QPainter>
#include <QStyle>

using namespace Qt::StringLiterals;

LinkField::LinkField(const QUrl &linkUrl, const QString &text, QWidget *parent)
    : QLabel(parent)
    , url(linkUrl)
{
    // Plain text keeps any markup in the link's text from being interpreted.
    setTextFormat(Qt::PlainText);
    setTextInteractionFlags(Qt::NoTextInteraction);
    setText(text);
    setAccessibleName(text);
    QPalette palette = this->palette();
    // The look is settled once, here. Changing the public url later alters what a click does, but
    // not the style.
    if (opensOnClick()) {
        QFont underlined = font();
        underlined.setUnderline(true);
        setFont(underlined);
        palette.setColor(QPalette::WindowText, palette.color(QPalette::Link));
        setCursor(Qt::PointingHandCursor);
    } else {
        palette.setColor(QPalette::WindowText, AppColours::darkTextColour());
    }
    setPalette(palette);
}

bool LinkField::opensOnClick() const
{
    return url && CameraLinks::opensOnClick(*url);
}

QString LinkField::shownText() const
{
    return fontMetrics().elidedText(text(), Qt::ElideMiddle, contentsRect().width());
}

void LinkField::paintEvent(QPaintEvent *)
{
    QPainter painter(this);
    style()->drawItemText(&painter, contentsRect(), int(alignment()), palette(), isEnabled(), shownText(),
                          foregroundRole());
}

void LinkField::resizeEvent(QResizeEvent *event)
{
    QLabel::resizeEvent(event);
    // Whether the text is cut depends on the width, so the tip is set anew at each resize.
    setToolTip(shownText() == text() ? QString() : text());
}

void LinkField::mousePressEvent(QMouseEvent *event)
{
    // Taken here, so the click is not passed on to the row.
    event->accept();
}

void LinkField::mouseReleaseEvent(QMouseEvent *event)
{
    event->accept();
    SystemLog::write(u"link field mouse up"_s);
    if (event->button() != Qt::LeftButton || !rect().contains(event->position().toPoint()))
        return;
    if (opensOnClick())
        WebLinks::openWebOrStream(*url);
}

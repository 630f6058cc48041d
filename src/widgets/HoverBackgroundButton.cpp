/*
 * Paints a rounded background, an image and a title in that order, all from stored fields.
 * Hovering works by overwriting the current background colour, so whatever the owner set before is
 * not remembered.
 */
#include "widgets/HoverBackgroundButton.h"

#include "widgets/AppImages.h"
#include "widgets/style/AppColours.h"

#include <QIcon>
#include <QPainter>
#include <QPainterPath>

HoverBackgroundButton::HoverBackgroundButton(QWidget *parent)
    : QAbstractButton(parent)
{
    setFocusPolicy(Qt::NoFocus);
}

HoverBackgroundButton *HoverBackgroundButton::blueButton(QWidget *parent)
{
    auto *button = new HoverBackgroundButton(parent);
    // Both colours are needed: the background is what shows until the mouse first enters, the off
    // colour what returns when it leaves.
    button->setMouseOffColour(AppColours::buttonBlue());
    button->setBackgroundColour(AppColours::buttonBlue());
    button->setMouseOverColour(AppColours::buttonDarkBlue());
    button->setCornerRadius(3);
    return button;
}

void HoverBackgroundButton::setBackgroundColour(const QColor &colour)
{
    m_background = colour;
    update();
}

void HoverBackgroundButton::setCornerRadius(qreal radius)
{
    m_cornerRadius = radius;
    update();
}

void HoverBackgroundButton::setTitleColour(const QColor &colour)
{
    m_titleColour = colour;
    update();
}

void HoverBackgroundButton::setImageName(const QString &name)
{
    m_image = name;
    update();
}

QSize HoverBackgroundButton::sizeHint() const
{
    // The text is centred, so this leaves 8 pixels at each side and 4 above and below: a 40 by 14
    // title asks for 56 by 22.
    return QSize(fontMetrics().horizontalAdvance(text()) + 16, fontMetrics().height() + 8);
}

void HoverBackgroundButton::enterEvent(QEnterEvent *event)
{
    if (m_mouseOverColour)
        setBackgroundColour(*m_mouseOverColour);
    QAbstractButton::enterEvent(event);
}

void HoverBackgroundButton::leaveEvent(QEvent *event)
{
    // Applied even when no over colour is set, so a background without a matching off colour turns
    // transparent at the first leave.
    setBackgroundColour(m_mouseOffColour);
    QAbstractButton::leaveEvent(event);
}

void HoverBackgroundButton::paintEvent(QPaintEvent *)
{
    QPainter painter(this);
    painter.setRenderHint(QPainter::Antialiasing);
    // Set before the first drawing call, so background, image and title all fade together.
    if (!isEnabled())
        painter.setOpacity(0.5);
    if (m_background.alpha() > 0) {
        QPainterPath path;
        path.addRoundedRect(QRectF(rect()), m_cornerRadius, m_cornerRadius);
        painter.fillPath(path, m_background);
    }
    if (!m_image.isEmpty()) {
        const QIcon image = AppImages::icon(m_image);
        image.paint(&painter, rect(), Qt::AlignCenter);
    }
    if (!text().isEmpty()) {
        painter.setPen(m_titleColour);
        painter.setFont(font());
        painter.drawText(rect(), Qt::AlignCenter | Qt::TextSingleLine, text());
    }
}

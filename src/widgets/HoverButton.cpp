/*
 * Keeps one current image name and repaints when it changes; the mouse events only choose which
 * name that is. Enter and leave switch it unconditionally, while moves and releases go through
 * showMouseOverImageIfSet(), which needs an image already on show. The handlers then call the base
 * class, so pressing and clicking stay QAbstractButton's. paintEvent() looks a set name up through
 * AppImages and lays the image out before the title, which starts where the image ends.
 */
#include "widgets/HoverButton.h"

#include "widgets/AppImages.h"

#include <QEnterEvent>
#include <QIcon>
#include <QPainter>

namespace {
constexpr int imageTitleGap = 2;
}

HoverButton::HoverButton(QWidget *parent)
    : QAbstractButton(parent)
{
    // Without tracking, Qt sends move events only while a mouse button is held.
    setMouseTracking(true);
    setFocusPolicy(Qt::NoFocus);
    setCursor(Qt::ArrowCursor);
    m_titleColour = palette().color(QPalette::ButtonText);
}

void HoverButton::setImageName(const QString &name)
{
    if (m_image == name)
        return;
    m_image = name;
    update();
}

void HoverButton::setMouseOffImage(const QString &name)
{
    m_mouseOffImage = name;
    if (m_image.isEmpty())
        setImageName(name);
}

void HoverButton::setTitleColour(const QColor &colour)
{
    m_titleColour = colour;
    update();
}

QSize HoverButton::sizeHint() const
{
    // The image is taken as a square of the button's present height: 20 high with a title 50 wide
    // gives 20 + 50 + 2 = 72.
    const int titleWidth = text().isEmpty() ? 0 : fontMetrics().horizontalAdvance(text()) + imageTitleGap;
    return QSize(height() + titleWidth, std::max(height(), fontMetrics().height()));
}

void HoverButton::enterEvent(QEnterEvent *event)
{
    m_mouseOver = true;
    setImageName(m_mouseOverImage);
    QAbstractButton::enterEvent(event);
}

void HoverButton::leaveEvent(QEvent *event)
{
    m_mouseOver = false;
    setImageName(m_mouseOffImage);
    QAbstractButton::leaveEvent(event);
}

void HoverButton::mouseMoveEvent(QMouseEvent *event)
{
    showMouseOverImageIfSet();
    QAbstractButton::mouseMoveEvent(event);
}

void HoverButton::mouseReleaseEvent(QMouseEvent *event)
{
    showMouseOverImageIfSet();
    QAbstractButton::mouseReleaseEvent(event);
}

void HoverButton::showMouseOverImageIfSet()
{
    if (!m_image.isEmpty() && !m_mouseOverImage.isEmpty() && m_mouseOverImage != m_image)
        setImageName(m_mouseOverImage);
}

void HoverButton::paintEvent(QPaintEvent *)
{
    QPainter painter(this);
    painter.setRenderHint(QPainter::Antialiasing);
    painter.setRenderHint(QPainter::SmoothPixmapTransform);
    if (!isEnabled())
        painter.setOpacity(0.5);

    const QRect bounds = rect();
    int titleLeft = 0;
    const QIcon image = m_image.isEmpty() ? QIcon() : AppImages::icon(m_image);
    if (!image.isNull()) {
        // Proportional scaling into the button's height (the whole button
        // when there is no title).
        const QSize available = text().isEmpty() ? bounds.size() : QSize(bounds.height(), bounds.height());
        // This size fixes the proportions only: 64 x 32 in a 20 x 20 square scales to 20 x 10,
        // drawn from y = 5.
        const QSize natural = image.actualSize(QSize(1024, 1024));
        const QSize scaled = natural.isEmpty() ? available : natural.scaled(available, Qt::KeepAspectRatio);
        const int x = text().isEmpty() ? (bounds.width() - scaled.width()) / 2 : 0;
        const QRect target(QPoint(x, (bounds.height() - scaled.height()) / 2), scaled);
        image.paint(&painter, target, Qt::AlignCenter, QIcon::Normal);
        // QRect::right() is left + width - 1, so 1 is added back: an image 20 wide puts the title
        // at 22.
        titleLeft = target.right() + 1 + imageTitleGap;
    }
    if (!text().isEmpty()) {
        painter.setPen(m_titleColour);
        painter.setFont(font());
        const QRect titleRect(titleLeft, 0, bounds.width() - titleLeft, bounds.height());
        painter.drawText(titleRect, Qt::AlignVCenter | Qt::AlignLeft | Qt::TextSingleLine, text());
    }
}

/*
 * Paints a rounded panel in one background colour and switches that colour as the mouse enters and
 * leaves. The events feed mouseEntered, mouseExited and mouseMoved, which keep m_mouseOver and
 * pass the matching colour to show; show stores it and asks for a repaint, and paintEvent draws
 * what is stored.
 */
#include "widgets/HoverView.h"

#include <QMouseEvent>
#include <QPainter>

HoverView::HoverView(QWidget *parent)
    : QWidget(parent)
{
    // Lets mouseMoved run without a button held.
    setMouseTracking(true);
    setAttribute(Qt::WA_Hover);
}

void HoverView::setOffColour(const QColor &colour)
{
    m_offColour = colour;
    if (!m_mouseOver)
        show(colour);
}

void HoverView::setHoverColour(const QColor &colour)
{
    m_hoverColour = colour;
    if (m_mouseOver)
        show(colour);
}

void HoverView::setCornerRadius(qreal radius)
{
    m_cornerRadius = radius;
    update();
}

void HoverView::mouseEntered()
{
    m_mouseOver = true;
    show(m_hoverColour);
}

void HoverView::mouseExited()
{
    m_mouseOver = false;
    show(m_offColour);
}

void HoverView::mouseMoved()
{
    if (!m_mouseOver)
        mouseEntered();
}

void HoverView::enterEvent(QEnterEvent *event)
{
    QWidget::enterEvent(event);
    mouseEntered();
}

void HoverView::leaveEvent(QEvent *event)
{
    QWidget::leaveEvent(event);
    mouseExited();
}

void HoverView::mouseMoveEvent(QMouseEvent *event)
{
    mouseMoved();
    QWidget::mouseMoveEvent(event);
}

void HoverView::show(const QColor &colour)
{
    // An equal colour costs no repaint, for instance when hover and off colour are the same.
    if (m_background == colour)
        return;
    m_background = colour;
    update();
}

void HoverView::paintEvent(QPaintEvent *)
{
    QPainter painter(this);
    painter.setRenderHint(QPainter::Antialiasing);
    painter.setPen(Qt::NoPen);
    painter.setBrush(m_background);
    painter.drawRoundedRect(QRectF(rect()), m_cornerRadius, m_cornerRadius);
}

#include "widgets/FocusOnEnable.h"

#include <QApplication>
#include <QEvent>

FocusOnEnable::FocusOnEnable(QWidget *widget)
    : QObject(widget)
    , m_widget(widget)
{
    widget->installEventFilter(this);
    connect(qApp, &QApplication::focusChanged, this, &FocusOnEnable::noteFocusMove);
}

bool FocusOnEnable::eventFilter(QObject *watched, QEvent *event)
{
    if (watched != m_widget)
        return QObject::eventFilter(watched, event);
    if (event->type() == QEvent::EnabledChange) {
        if (m_widget->isEnabled()) {
            takeFocusUnlessMoved();
        } else {
            m_userFocus = nullptr;
            m_pending = false;
        }
    } else if (event->type() == QEvent::Show && m_pending && m_widget->isEnabled()) {
        takeFocusUnlessMoved();
    }
    return QObject::eventFilter(watched, event);
}

void FocusOnEnable::noteFocusMove(QWidget *old, QWidget *now)
{
    if (m_widget->isEnabled() || !old || !now || now == m_widget)
        return;
    QWidget *window = m_widget->window();
    if (old->window() != window || now->window() != window)
        return;
    // Off a widget that can no longer hold it, Qt moves the focus itself.
    if (!old->isVisible() || !old->isEnabled())
        return;
    m_userFocus = now;
}

void FocusOnEnable::takeFocusUnlessMoved()
{
    m_pending = !m_widget->isVisible();
    if (m_pending)
        return;
    QWidget *current = m_widget->window()->focusWidget();
    if (m_userFocus && current == m_userFocus && current->isVisible() && current->isEnabled())
        return;
    // In a window that is not active this is the focus it takes when it is.
    m_widget->setFocus(Qt::OtherFocusReason);
}

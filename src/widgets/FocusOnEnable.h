#pragma once
// Gives a widget the keyboard focus when it becomes enabled (an input that
// stays disabled until a call is on, say), unless the user has put the
// focus elsewhere in its window since it was disabled: a click or a Tab
// onto another widget of that window. The focus that Qt moves on its own
// (off a widget being disabled or hidden, or back to a window that is
// activated) is not the user's. A widget enabled while it is not visible
// (its window not shown yet, another tab showing) takes the focus when it
// shows.

#include <QObject>
#include <QPointer>
#include <QWidget>

class FocusOnEnable : public QObject
{
    Q_OBJECT
public:
    // Watches the widget, and is its child.
    explicit FocusOnEnable(QWidget *widget);

protected:
    bool eventFilter(QObject *watched, QEvent *event) override;

private:
    void noteFocusMove(QWidget *old, QWidget *now);
    void takeFocusUnlessMoved();

    QWidget *m_widget;
    // Where the user put the focus while the widget was disabled.
    QPointer<QWidget> m_userFocus;
    // Enabled while not visible: the focus is taken when it shows.
    bool m_pending = false;
};

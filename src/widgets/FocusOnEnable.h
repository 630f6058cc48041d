#pragma once
// Gives a widget the keyboard focus when it becomes enabled (an input that
// stays disabled until a call is on, say), unless the user has put the
// focus elsewhere in its window since it was disabled: a click or a Tab
// onto another widget of that window. The focus that Qt moves on its own
// (off a widget being disabled or hidden, or back to a window that is
// activated) is not the user's. Nothing happens while the widget is not
// visible (another tab shows).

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
};

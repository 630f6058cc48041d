#pragma once
// The white of a popover: fills its bounds with white. A Popover lays one
// under its content over its whole frame, arrow included (the popover's
// shape cuts the arrow out of it).

#include <QWidget>

class PopoverBackgroundView : public QWidget
{
    Q_OBJECT
public:
    using QWidget::QWidget;

protected:
    void paintEvent(QPaintEvent *event) override;
};

#pragma once
// The thin border that ViewDebug::showSubBorders() lays over a widget: a
// transparent child that draws the frame of its parent and keeps to its size.

#include <QWidget>

class SubBorderOverlay : public QWidget
{
    Q_OBJECT
public:
    explicit SubBorderOverlay(QWidget *target);

protected:
    bool eventFilter(QObject *watched, QEvent *event) override;
    void paintEvent(QPaintEvent *event) override;

private:
    void raiseLater();
};

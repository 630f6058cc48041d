#pragma once
// A transparent layer that swallows the mouse: presses, moves, enters and
// leaves go nowhere, and nothing beneath it can be clicked. A release calls
// clickHandler (when set); that is the one thing a click on it does.
// Screens lay one behind their content (clicks on the bare background), and
// over a whole screen to shut it off (the error and power overlays).

#include <QWidget>

#include <functional>

class ClickCapture : public QWidget
{
    Q_OBJECT
public:
    explicit ClickCapture(QWidget *parent = nullptr);

    std::function<void()> clickHandler;

    // The fill behind the layer's children; none (transparent) at first.
    void setBackgroundColour(const QColor &colour);
    QColor backgroundColour() const { return m_background; }

protected:
    void paintEvent(QPaintEvent *event) override;
    void mousePressEvent(QMouseEvent *event) override;
    void mouseReleaseEvent(QMouseEvent *event) override;
    void mouseDoubleClickEvent(QMouseEvent *event) override;
    void mouseMoveEvent(QMouseEvent *event) override;
    void wheelEvent(QWheelEvent *event) override;

private:
    QColor m_background = Qt::transparent;
};

#pragma once
// A panel whose background follows the mouse: hoverColour while the mouse is
// inside, offColour otherwise (defaults: white and gray). Setting a colour
// repaints at once only when it is the one on show, so a panel under the
// mouse that gets new colours shows its new hover colour straight away. A
// panel the mouse is already inside when it appears turns to its hover
// colour on the first movement. Corners are rounded by cornerRadius.

#include <QColor>
#include <QWidget>

class HoverView : public QWidget
{
    Q_OBJECT
public:
    explicit HoverView(QWidget *parent = nullptr);

    QColor offColour() const { return m_offColour; }
    void setOffColour(const QColor &colour);
    QColor hoverColour() const { return m_hoverColour; }
    void setHoverColour(const QColor &colour);
    bool isMouseOver() const { return m_mouseOver; }
    // The colour on show.
    QColor backgroundColour() const { return m_background; }
    void setCornerRadius(qreal radius);

    // What the mouse events do, callable on their own.
    void mouseEntered();
    void mouseExited();
    void mouseMoved();

protected:
    void enterEvent(QEnterEvent *event) override;
    void leaveEvent(QEvent *event) override;
    void mouseMoveEvent(QMouseEvent *event) override;
    void paintEvent(QPaintEvent *event) override;

private:
    void show(const QColor &colour);

    QColor m_offColour = Qt::white;
    QColor m_hoverColour = Qt::gray;
    QColor m_background = Qt::white;
    bool m_mouseOver = false;
    qreal m_cornerRadius = 0;
};

#pragma once
// A plain rectangle of one colour (dividers, bars, panels).

#include <QColor>
#include <QWidget>

class ColourView : public QWidget
{
    Q_OBJECT
public:
    explicit ColourView(const QColor &colour, QWidget *parent = nullptr);

    QColor colour() const { return m_colour; }
    void setColour(const QColor &colour);
    void setCornerRadius(qreal radius);

protected:
    void paintEvent(QPaintEvent *event) override;

private:
    QColor m_colour;
    qreal m_cornerRadius = 0;
};

#pragma once
// A borderless button that paints a rounded background of its own colour,
// with a centred title (and/or a centred image), and swaps that colour while
// the mouse is over it: the entering mouse sets mouseOverColour (only when it
// is set), the leaving mouse mouseOffColour (clear unless set). Moves and
// releases change nothing. The first background is the owner's to set
// (usually the same as mouseOffColour).

#include <QAbstractButton>
#include <QColor>

#include <optional>

class HoverBackgroundButton : public QAbstractButton
{
    Q_OBJECT
public:
    explicit HoverBackgroundButton(QWidget *parent = nullptr);
    // The app's blue push button: blue, darker blue under the mouse,
    // corners of 3 points. Font, title colour and text are the caller's.
    static HoverBackgroundButton *blueButton(QWidget *parent = nullptr);

    std::optional<QColor> mouseOverColour() const { return m_mouseOverColour; }
    void setMouseOverColour(const std::optional<QColor> &colour) { m_mouseOverColour = colour; }
    QColor mouseOffColour() const { return m_mouseOffColour; }
    void setMouseOffColour(const QColor &colour) { m_mouseOffColour = colour; }

    QColor backgroundColour() const { return m_background; }
    void setBackgroundColour(const QColor &colour);
    void setCornerRadius(qreal radius);
    void setTitleColour(const QColor &colour);
    // An image drawn centred, scaled proportionally into the button.
    void setImageName(const QString &name);
    QString imageName() const { return m_image; }

    QSize sizeHint() const override;

protected:
    void enterEvent(QEnterEvent *event) override;
    void leaveEvent(QEvent *event) override;
    void paintEvent(QPaintEvent *event) override;

private:
    std::optional<QColor> m_mouseOverColour;
    QColor m_mouseOffColour = Qt::transparent;
    QColor m_background = Qt::transparent;
    QColor m_titleColour = Qt::white;
    QString m_image;
    qreal m_cornerRadius = 0;
};

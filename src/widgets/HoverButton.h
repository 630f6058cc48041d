#pragma once
// A borderless image button that swaps its image while the mouse is over it.
//
// Images are named (AppImages looks them up): the entering mouse shows
// mouseOverImage (none when that is unset), the leaving mouse mouseOffImage.
// A move or a release shows mouseOverImage when the button shows an image and
// mouseOverImage is set and differs from it. Setting mouseOffImage also shows
// it when the button has no image yet. The image is scaled proportionally
// into the button (beside the title, when the button has one: image left,
// title right). A disabled button draws dimmed.
//
// An image-only button must be given an accessible name by its owner.

#include <QAbstractButton>
#include <QColor>

class HoverButton : public QAbstractButton
{
    Q_OBJECT
public:
    explicit HoverButton(QWidget *parent = nullptr);

    QString imageName() const { return m_image; }
    void setImageName(const QString &name);

    QString mouseOverImage() const { return m_mouseOverImage; }
    void setMouseOverImage(const QString &name) { m_mouseOverImage = name; }
    QString mouseOffImage() const { return m_mouseOffImage; }
    void setMouseOffImage(const QString &name);

    void setTitleColour(const QColor &colour);

    bool isMouseOver() const { return m_mouseOver; }

    QSize sizeHint() const override;

protected:
    void enterEvent(QEnterEvent *event) override;
    void leaveEvent(QEvent *event) override;
    void mouseMoveEvent(QMouseEvent *event) override;
    void mouseReleaseEvent(QMouseEvent *event) override;
    void paintEvent(QPaintEvent *event) override;

private:
    void showMouseOverImageIfSet();

    QString m_image;
    QString m_mouseOverImage;
    QString m_mouseOffImage;
    QColor m_titleColour;
    bool m_mouseOver = false;
};

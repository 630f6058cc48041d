#pragma once
// An image view for the application's named images, drawn to fill the
// view (keeping the image's proportions unless `stretch`), at an opacity.

#include <QWidget>

class PictureView : public QWidget
{
    Q_OBJECT
public:
    explicit PictureView(const QString &imageName, QWidget *parent = nullptr);

    QString imageName() const { return m_imageName; }
    void setImageName(const QString &name);
    void setOpacity(qreal opacity);
    qreal opacity() const { return m_opacity; }
    void setStretch(bool stretch);

protected:
    void paintEvent(QPaintEvent *event) override;

private:
    QString m_imageName;
    qreal m_opacity = 1.0;
    bool m_stretch = false;
};

// A band filled with a vertical two-colour gradient, `from` at the top edge
// and `to` at the bottom edge. Clicks pass through it.
class GradientBand : public QWidget
{
    Q_OBJECT
public:
    GradientBand(const QColor &from, const QColor &to, QWidget *parent = nullptr);

protected:
    void paintEvent(QPaintEvent *event) override;

private:
    QColor m_from;
    QColor m_to;
};

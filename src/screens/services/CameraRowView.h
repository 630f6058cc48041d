#pragma once
// The row of one camera: the camera picture (its hover form while the
// mouse is over the row), the name, the location and the description, all
// plain text, and a one-point line along the bottom edge. The labels start
// dark, stay dark while hovered and turn light when the mouse leaves.

#include <QPointer>
#include <QString>
#include <QWidget>

class PictureView;
class QLabel;

class CameraRowView : public QWidget
{
    Q_OBJECT
public:
    static constexpr int rowHeight = 150;

    explicit CameraRowView(QWidget *parent = nullptr);

    void setTitle(const QString &title);
    void setLocation(const QString &location);
    void setCameraDescription(const QString &description);
    // A view laid over the whole row (the camera's links); the row keeps it
    // at its own size.
    void setLinksView(QWidget *view);

    PictureView *icon() const { return m_icon; }
    QLabel *titleLabel() const { return m_titleLabel; }
    QLabel *locationLabel() const { return m_locationLabel; }
    QLabel *descriptionLabel() const { return m_descriptionLabel; }

    static const QString image;
    static const QString imageHover;

protected:
    void enterEvent(QEnterEvent *event) override;
    void leaveEvent(QEvent *event) override;
    void resizeEvent(QResizeEvent *event) override;

private:
    void setup();
    void setLabelColour(const QColor &colour);

    QWidget *m_background = nullptr;
    PictureView *m_icon = nullptr;
    QLabel *m_titleLabel = nullptr;
    QLabel *m_locationLabel = nullptr;
    QLabel *m_descriptionLabel = nullptr;
    QWidget *m_line = nullptr;
    QWidget *m_linksView = nullptr;
};

#pragma once
// The row of one camera: the camera picture (its hover form while the
// mouse is over the row), the name, the location and the description, all
// plain text (the name and the location on one line each, cut with "…"
// where the row is too narrow), a one-point line along the bottom edge, and the camera's
// links. The labels start dark, stay dark while hovered and turn light when
// the mouse leaves.
//
// The links stand from the row's bottom edge up, 20 apart, each a copy
// button at x 80 and its link at x 100, the link as wide as its text up to
// the row's right edge (a longer one is cut in the middle). The row is 150
// high, and taller when its links would reach up into the texts above them:
// every link stays inside the row and clear of the texts.

#include "widgets/FittedLabel.h"

#include <QList>
#include <QPointer>
#include <QString>
#include <QWidget>

class LinkField;
class PictureView;
class QLabel;

class CameraRowView : public QWidget
{
    Q_OBJECT
public:
    static constexpr int rowHeight = 150;
    static constexpr int linkHeight = 20;
    // The bottom of the texts (the description), from the row's top.
    static constexpr int textsBottom = 15 + 20 + 20 + 40;

    // The row's height with `links` links.
    static int heightForLinks(qsizetype links);

    explicit CameraRowView(QWidget *parent = nullptr);

    void setTitle(const QString &title);
    void setLocation(const QString &location);
    void setCameraDescription(const QString &description);
    // Adds the next link, above those already there, with its copy button;
    // the row takes both and grows when it must.
    void addLink(LinkField *field, QWidget *copyButton);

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
    FittedLabel *m_titleLabel = nullptr;
    FittedLabel *m_locationLabel = nullptr;
    QLabel *m_descriptionLabel = nullptr;
    QWidget *m_line = nullptr;
    struct Link
    {
        QPointer<LinkField> field;
        QPointer<QWidget> copyButton;
    };
    QList<Link> m_links;
};

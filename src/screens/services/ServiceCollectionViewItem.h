#pragma once
// One tile of the service grid: a HoverView with the service's image, its
// title and a subtitle under it. A release of the mouse inside the tile (or
// Space/Return while it has the focus) emits clicked(); the grid decides
// what that does. While it has the keyboard's focus a white ring is drawn
// just inside its edge, so that a user moving with Tab sees where it is.

#include "widgets/HoverView.h"

#include <optional>

class QLabel;

class ServiceCollectionViewItem : public HoverView
{
    Q_OBJECT
public:
    static constexpr int tileWidth = 150;
    static constexpr int tileHeight = 150;
    static constexpr int iconSide = 64;

    explicit ServiceCollectionViewItem(QWidget *parent = nullptr);

    std::optional<QString> serviceTitle() const { return m_serviceTitle; }
    void setServiceTitle(const std::optional<QString> &title);
    std::optional<QString> subTitle() const { return m_subTitle; }
    void setSubTitle(const std::optional<QString> &subtitle);
    // The image's name; none shows no image.
    void setIconName(const std::optional<QString> &name);
    std::optional<QString> iconName() const { return m_iconName; }

    QLabel *serviceTitleField() const { return m_titleField; }
    QLabel *subTitleField() const { return m_subTitleField; }
    QLabel *icon() const { return m_icon; }

    QSize sizeHint() const override { return {tileWidth, tileHeight}; }

signals:
    void clicked();

protected:
    void mouseReleaseEvent(QMouseEvent *event) override;
    void keyPressEvent(QKeyEvent *event) override;
    void resizeEvent(QResizeEvent *event) override;
    void focusInEvent(QFocusEvent *event) override;
    void focusOutEvent(QFocusEvent *event) override;
    void paintEvent(QPaintEvent *event) override;

private:
    void layoutFields();

    QLabel *m_titleField = nullptr;
    QLabel *m_subTitleField = nullptr;
    QLabel *m_icon = nullptr;
    std::optional<QString> m_serviceTitle;
    std::optional<QString> m_subTitle;
    std::optional<QString> m_iconName;
};

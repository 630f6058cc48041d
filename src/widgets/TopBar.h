#pragma once
// The 60-point bar across the top of the main window and of every services
// window: a left and a right container sideWidth wide, a middle container
// between them holding the centred title (22 semibold) and detail (13
// semibold) labels, a one-point divider along the bottom and another along
// the top.
//
// setLeftView()/setRightView() centre a view in their container; a right
// view wider than its container widens it, flush with the bar's right edge,
// and the widened width survives later layouts (setting a narrower view
// narrows it again, to no less than sideWidth); the labels then keep clear
// of it on both sides. The labels show plain text on one line, cut with "…"
// where it is too long (the whole text in their tool tip).

#include "widgets/FittedLabel.h"

#include <QPointer>
#include <QWidget>

#include <functional>

class QLabel;

class TopBar : public QWidget
{
    Q_OBJECT
public:
    // The height of every top bar.
    static constexpr int barHeight = 60;

    explicit TopBar(const QRect &frame = QRect(0, 0, 480, barHeight), QWidget *parent = nullptr);

    QWidget *leftContainer() const { return m_left; }
    QWidget *middleContainer() const { return m_middle; }
    QWidget *rightContainer() const { return m_right; }
    QLabel *titleLabel() const { return m_title; }
    QLabel *detailLabel() const { return m_detail; }
    qreal sideWidth() const { return m_sideWidth; }

    // Stored for the bar's owner; the bar itself never calls them.
    std::function<void()> leftViewClickHandler;
    std::function<void()> rightViewClickHandler;

    void setLeftView(QWidget *view);
    void setRightView(QWidget *view);
    void setTitleText(const QString &text);
    void setDetailText(const QString &text);

protected:
    void resizeEvent(QResizeEvent *event) override;
    void paintEvent(QPaintEvent *event) override;

private:
    void layoutContainers();
    void layoutLabels();

    QWidget *m_left = nullptr;
    QWidget *m_middle = nullptr;
    QWidget *m_right = nullptr;
    FittedLabel *m_title = nullptr;
    FittedLabel *m_detail = nullptr;
    QWidget *m_topDivider = nullptr;
    QWidget *m_bottomDivider = nullptr;
    qreal m_sideWidth = 60;
};

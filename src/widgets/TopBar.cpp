/*
 * Builds a bar from three containers side by side, two labels and two dividers, and lays the
 * containers and labels out again as its size or right view changes. The constructor fixes the
 * labels' y positions and heights; later layouts change only their x and width. resizeEvent()
 * reaches layoutLabels() through layoutContainers(), while setRightView() calls it directly. The
 * right container's current width is the only record of how far a view has widened it.
 */
#include "widgets/TopBar.h"

#include "widgets/Autoresizing.h"
#include "widgets/ColourView.h"
#include "widgets/FittedLabel.h"
#include "widgets/Frames.h"
#include "widgets/style/AppColours.h"
#include "widgets/style/AppFonts.h"

#include <QLabel>
#include <QPainter>

#include <algorithm>

namespace {


FittedLabel *barLabel(const QFont &font, const QColor &colour, QWidget *parent)
{
    auto *label = new FittedLabel(font, colour, parent);
    label->setAlignment(Qt::AlignHCenter | Qt::AlignVCenter);
    return label;
}

void centreIn(QWidget *view, QWidget *container)
{
    // Divided as reals, so an odd difference keeps its half: a view 31 wide in a container 60 wide
    // gets x 14.5.
    const QRectF frame(QPointF((container->width() - view->width()) / 2.0,
                               (container->height() - view->height()) / 2.0),
                       QSizeF(view->size()));
    view->setParent(container);
    Frames::setFrame(view, frame);
    // QWidget::setParent() hides the widget, so even a view that was visible has to be shown
    // again.
    view->show();
}

} // namespace

TopBar::TopBar(const QRect &frame, QWidget *parent)
    : QWidget(parent)
{
    setGeometry(frame);
    const qreal w = frame.width();
    const qreal h = frame.height();

    m_left = new QWidget(this);
    Frames::setFrame(m_left, QRectF(0, 0, m_sideWidth, h));
    m_middle = new QWidget(this);
    Frames::setFrame(m_middle, QRectF(m_sideWidth, 0, w - 2 * m_sideWidth, h));
    m_right = new QWidget(this);
    Frames::setFrame(m_right, QRectF(w - m_sideWidth, 0, m_sideWidth, h));

    const qreal middleWidth = m_middle->width();
    const qreal middleHeight = m_middle->height();
    m_title = barLabel(AppFonts::topBarTitle(), AppColours::defaultTextColour(), m_middle);
    m_title->setObjectName(QStringLiteral("topBarTitle"));
    // In a bar 60 high the title gets y 22 and the detail, 15 high, y 7, so the two frames touch.
    const QRectF titleFrame(0, middleHeight - 28 - 10, middleWidth, 28);
    Frames::setFrame(m_title, titleFrame);
    m_detail = barLabel(AppFonts::topBarDetail(), AppColours::defaultLightTextColour(), m_middle);
    m_detail->setObjectName(QStringLiteral("topBarDetail"));
    Frames::setFrame(m_detail, QRectF(0, titleFrame.y() - 15, middleWidth, 15));

    m_topDivider = new ColourView(AppColours::toolbarDivider(), this);
    Frames::setFrame(m_topDivider, QRectF(0, barHeight - 1, w, 1));
    // layoutContainers() leaves the dividers alone; they rely on this mask to follow the bar's
    // width.
    Autoresizing::setMask(m_topDivider, Autoresizing::FlexibleWidth);
    m_bottomDivider = new ColourView(AppColours::barDivider(), this);
    Frames::setFrame(m_bottomDivider, QRectF(0, 0, w, 1));
    Autoresizing::setMask(m_bottomDivider, Autoresizing::FlexibleWidth);
}

void TopBar::setLeftView(QWidget *view)
{
    // Unlike the right container, this one keeps its width however wide the view is.
    if (view)
        centreIn(view, m_left);
}

void TopBar::setRightView(QWidget *view)
{
    if (!view)
        return;
    // The container takes the view's width, never less than the side
    // width; so a view given again narrower narrows it again.
    const QRectF container = Frames::frame(m_right);
    // With a side width of 60, a view 90 wide gives 90, and one 40 wide after it brings the
    // container back to 60.
    const qreal containerWidth = std::max<qreal>(m_sideWidth, view->width());
    Frames::setFrame(m_right, QRectF(width() - containerWidth, container.y(), containerWidth, container.height()));
    centreIn(view, m_right);
    layoutLabels();
}

void TopBar::setTitleText(const QString &text)
{
    m_title->setFullText(text);
}

void TopBar::setDetailText(const QString &text)
{
    m_detail->setFullText(text);
}

void TopBar::resizeEvent(QResizeEvent *event)
{
    QWidget::resizeEvent(event);
    layoutContainers();
}

void TopBar::layoutContainers()
{
    const qreal w = width();
    const qreal h = height();
    Frames::setFrame(m_left, QRectF(0, 0, m_sideWidth, h));
    Frames::setFrame(m_middle, QRectF(m_sideWidth, 0, w - 2 * m_sideWidth, h));
    // Read back instead of reset to m_sideWidth, or a resize would undo the widening done by
    // setRightView().
    const qreal rightWidth = m_right->width();
    Frames::setFrame(m_right, QRectF(w - rightWidth, 0, rightWidth, h));
    layoutLabels();
}

// The labels span the middle, kept clear of a side container that a wide
// view widened, by as much on both sides so that they stay centred on the
// bar; a text wider than that is cut with "…".
void TopBar::layoutLabels()
{
    // A right container 90 wide overlaps the middle by 30. In a bar 480 wide the middle has 360,
    // so the labels start at 30 and are 300 wide. Where the bar is too narrow for both margins,
    // the width stops at 0.
    const qreal overlap = std::max<qreal>(0, std::max(m_left->width(), m_right->width()) - m_sideWidth);
    const qreal width = std::max<qreal>(0, m_middle->width() - 2 * overlap);
    const QRectF title = Frames::frame(m_title);
    Frames::setFrame(m_title, QRectF(overlap, title.y(), width, title.height()));
    const QRectF detail = Frames::frame(m_detail);
    Frames::setFrame(m_detail, QRectF(overlap, detail.y(), width, detail.height()));
}

void TopBar::paintEvent(QPaintEvent *)
{
    QPainter painter(this);
    painter.fillRect(rect(), AppColours::topBarBackground());
}

#include "screens/services/ServiceCollectionViewItem.h"

#include "widgets/AppImages.h"
#include "widgets/style/AppColours.h"
#include "widgets/style/AppFonts.h"
#include "widgets/style/TextField.h"

#include <QKeyEvent>
#include <QLabel>
#include <QMouseEvent>
#include <QPainter>

namespace {

QLabel *makeField(QWidget *parent, const QFont &font)
{
    QLabel *label = TextField::label(QString(), font, AppColours::whiteText(), parent);
    label->setAlignment(Qt::AlignHCenter | Qt::AlignTop);
    // Mouse events over the text go to the tile itself, so the whole area acts as one button.
    label->setAttribute(Qt::WA_TransparentForMouseEvents);
    return label;
}

} // namespace

ServiceCollectionViewItem::ServiceCollectionViewItem(QWidget *parent)
    : HoverView(parent)
{
    setCornerRadius(4);
    setFocusPolicy(Qt::StrongFocus);
    resize(tileWidth, tileHeight);
    m_icon = new QLabel(this);
    m_icon->setAlignment(Qt::AlignCenter);
    m_icon->setAttribute(Qt::WA_TransparentForMouseEvents);
    m_titleField = makeField(this, AppFonts::appSemiBoldFont(15));
    m_subTitleField = makeField(this, AppFonts::appFontWithSize(11));
    m_subTitleField->setWordWrap(true);
    // Qt holds back the resize event of a widget that is not yet shown, so the fields are placed
    // here once.
    layoutFields();
}

void ServiceCollectionViewItem::setServiceTitle(const std::optional<QString> &title)
{
    m_serviceTitle = title;
    m_titleField->setText(title.value_or(QString()));
    setAccessibleName(title.value_or(QString()));
}

void ServiceCollectionViewItem::setSubTitle(const std::optional<QString> &subtitle)
{
    m_subTitle = subtitle;
    m_subTitleField->setText(subtitle.value_or(QString()));
    setAccessibleDescription(subtitle.value_or(QString()));
}

void ServiceCollectionViewItem::setIconName(const std::optional<QString> &name)
{
    m_iconName = name;
    const QIcon image = name ? AppImages::icon(*name) : QIcon();
    // Without a name or an image the old picture is cleared. The pixel ratio keeps the icon sharp:
    // at ratio 2, up to 128 by 128 pixels are requested.
    m_icon->setPixmap(image.isNull() ? QPixmap() : image.pixmap(QSize(iconSide, iconSide), devicePixelRatioF()));
}

void ServiceCollectionViewItem::resizeEvent(QResizeEvent *event)
{
    HoverView::resizeEvent(event);
    layoutFields();
}

void ServiceCollectionViewItem::layoutFields()
{
    // In a 150 by 150 tile the icon starts at x 43 and ends at y 80, the title runs from 88 to
    // 110, and the subtitle from 112 to 146.
    const int w = width();
    m_icon->setGeometry((w - iconSide) / 2, 16, iconSide, iconSide);
    m_titleField->setGeometry(6, 88, w - 12, 22);
    m_subTitleField->setGeometry(8, 112, w - 16, height() - 116);
}

void ServiceCollectionViewItem::mouseReleaseEvent(QMouseEvent *event)
{
    // The signal goes out before the base call, so a directly connected slot must not delete the
    // tile.
    if (event->button() == Qt::LeftButton && rect().contains(event->position().toPoint()))
        emit clicked();
    HoverView::mouseReleaseEvent(event);
}

void ServiceCollectionViewItem::keyPressEvent(QKeyEvent *event)
{
    if (event->key() == Qt::Key_Space || event->key() == Qt::Key_Return || event->key() == Qt::Key_Enter) {
        emit clicked();
        // A handled key stops here; others go on to the base class.
        return;
    }
    HoverView::keyPressEvent(event);
}

void ServiceCollectionViewItem::focusInEvent(QFocusEvent *event)
{
    HoverView::focusInEvent(event);
    update();
}

void ServiceCollectionViewItem::focusOutEvent(QFocusEvent *event)
{
    HoverView::focusOutEvent(event);
    update();
}

void ServiceCollectionViewItem::paintEvent(QPaintEvent *event)
{
    HoverView::paintEvent(event);
    if (!hasFocus())
        return;
    QPainter painter(this);
    painter.setRenderHint(QPainter::Antialiasing);
    constexpr qreal ringWidth = 3;
    painter.setPen(QPen(AppColours::whiteText(), ringWidth));
    painter.setBrush(Qt::NoBrush);
    const qreal inset = ringWidth / 2;
    painter.drawRoundedRect(QRectF(rect()).adjusted(inset, inset, -inset, -inset), 4, 4);
}

/*
 * Draws transfer cards straight from a model's roles, with no widget per row. The static rect
 * functions derive places from the row's rectangle alone, and paint(), partAt() and
 * paintedButtons() share them, so what is drawn, what reacts to the pointer and what accessibility
 * reports stay in step. The hover part and spinner phase are held between calls; setting them
 * repaints nothing, which is left to the view. An accessible press leaves as a signal and is not
 * acted on here.
 */
#include "screens/services/TransferRowDelegate.h"

#include "core/texts/LocalisedStrings.h"
#include "widgets/AppImages.h"
#include "widgets/Spinner.h"
#include "widgets/style/AppColours.h"
#include "widgets/style/AppFonts.h"
#include "screens/models/TransferListModel.h"

#include <QAbstractItemView>
#include <QApplication>
#include <QPainter>
#include <QStyle>
#include <QStyleOptionProgressBar>
#include <QWidget>

using namespace Qt::StringLiterals;
using Role = TransferListModel::Role;

namespace {

// The card's own layout (left to right: icon, lines, buttons).
constexpr int iconX = 12;
// These measures are repeated in TransferProgressViewController.cpp; the two kinds of card match
// just as long as both sets change together.
constexpr int iconSize = 28;
constexpr int textX = 52;
constexpr int textRightInset = 44;
constexpr int titleHeight = 17;
constexpr int detailHeight = 13;
// The title's top edge is titleTopBase less the title offset; the detail
// line's top edge is the title's bottom edge, detailGap and the detail offset.
constexpr int titleTopBase = 4;
constexpr int detailGap = 4;
constexpr int barHeight = 6;
constexpr int barBottomInset = 8;

// The red of the system's warnings, for a failed transfer's title.
const QColor systemRed(255, 59, 48);

// The lines' fonts, made once: a font's families are chosen by asking the
// font database what each draws, too slow to do for every row painted.
const QFont &titleFont()
{
    // Built on first use rather than at start-up, as fonts need the application object to exist.
    static const QFont font = AppFonts::appFontWithSize(13);
    return font;
}

const QFont &detailFont()
{
    static const QFont font = AppFonts::appFontWithSize(10);
    return font;
}

QRect cardRect(const QRect &rowRect)
{
    // The card fills the top 52 of the row's 58; the 6 left below are the gap between cards, which
    // partAt() counts as none.
    return QRect(rowRect.left(), rowRect.top(), rowRect.width(), TransferRowDelegate::cardHeight);
}

void drawLine(QPainter *painter, const QRect &box, const QString &text, const QFont &font, const QColor &colour,
              Qt::TextElideMode elide)
{
    const QFontMetrics metrics(font);
    painter->setFont(font);
    painter->setPen(colour);
    // The text is cut to the box first, then drawn on a single line, so line breaks in it cannot
    // push it out of place.
    painter->drawText(box, Qt::AlignLeft | Qt::AlignVCenter | Qt::TextSingleLine,
                      metrics.elidedText(text, elide, box.width()));
}

void drawImage(QPainter *painter, const QRect &box, const QString &name)
{
    const QIcon image = AppImages::icon(name);
    if (!image.isNull())
        image.paint(painter, box, Qt::AlignCenter, QIcon::Normal);
}

} // namespace

TransferRowDelegate::TransferRowDelegate(QObject *parent)
    : QStyledItemDelegate(parent)
{
}

QSize TransferRowDelegate::sizeHint(const QStyleOptionViewItem &, const QModelIndex &) const
{
    return QSize(0, rowHeight);
}

QRect TransferRowDelegate::iconRect(const QRect &rowRect)
{
    const QRect card = cardRect(rowRect);
    return QRect(card.left() + iconX, card.top() + (cardHeight - iconSize) / 2, iconSize, iconSize);
}

QRect TransferRowDelegate::cancelRect(const QRect &rowRect)
{
    const QRect card = cardRect(rowRect);
    // QRect::right() is the last pixel inside, hence the + 1: a card 300 wide at left 0 has
    // right() 299, and the X starts at 300 - 14 - 16 = 270.
    return QRect(card.right() + 1 - 14 - 16, card.top() + (cardHeight - 16) / 2, 16, 16);
}

QRect TransferRowDelegate::revealRect(const QRect &rowRect)
{
    const QRect card = cardRect(rowRect);
    return QRect(card.right() + 1 - 12 - 24, card.top() + (cardHeight - 24) / 2, 24, 24);
}

TransferRowDelegate::Part TransferRowDelegate::partAt(const QRect &rowRect, const QModelIndex &index,
                                                      const QPoint &point)
{
    if (!index.isValid() || !cardRect(rowRect).contains(point))
        return Part::none;
    // The X lies over the reveal button when both show.
    if (index.data(Role::CancelVisibleRole).toBool() && cancelRect(rowRect).contains(point))
        return Part::cancel;
    if (index.data(Role::RevealVisibleRole).toBool() && revealRect(rowRect).contains(point))
        return Part::reveal;
    return Part::card;
}

QList<TransferRowDelegate::Part> TransferRowDelegate::shownButtons(const QModelIndex &index)
{
    // The order here is the numbering of the buttons: paintedButtons() lists by it and
    // pressPaintedButton() looks the number up in it, so the two must go on sharing this list.
    QList<Part> parts;
    if (index.data(Role::CancelVisibleRole).toBool())
        parts.append(Part::cancel);
    if (index.data(Role::RevealVisibleRole).toBool())
        parts.append(Part::reveal);
    return parts;
}

QList<PaintedButtons::Button> TransferRowDelegate::paintedButtons(const QAbstractItemView *view,
                                                                  const QModelIndex &index) const
{
    const QRect row = view->visualRect(index);
    QList<Button> buttons;
    for (const Part part : shownButtons(index)) {
        if (part == Part::cancel)
            buttons.append({index.data(Role::CancelNameRole).toString(), cancelRect(row)});
        else
            buttons.append({LocalisedStrings::fileTransferRevealButton(), revealRect(row)});
    }
    return buttons;
}

void TransferRowDelegate::pressPaintedButton(QAbstractItemView *, const QModelIndex &index, int button)
{
    const QList<Part> parts = shownButtons(index);
    // A number outside the buttons shown now is ignored: on a row with the X alone, 0 presses it
    // and 1 does nothing.
    if (button >= 0 && button < parts.size())
        emit buttonPressed(index, parts.at(button));
}

void TransferRowDelegate::setHover(const QModelIndex &index, Part part)
{
    // Kept as a persistent index, which follows its row when others are inserted or removed above;
    // if the row itself goes, it turns invalid and hoverPart() answers none.
    m_hoverIndex = index;
    m_hoverPart = part;
}

void TransferRowDelegate::paint(QPainter *painter, const QStyleOptionViewItem &option, const QModelIndex &index) const
{
    const QRect card = cardRect(option.rect);
    // The view paints its rows with a shared painter, so pen, brush, font and hints are put back
    // at the end.
    painter->save();
    painter->setRenderHint(QPainter::Antialiasing);
    painter->setRenderHint(QPainter::SmoothPixmapTransform);

    // The card.
    const QRectF box = QRectF(card).adjusted(0.5, 0.5, -0.5, -0.5);
    painter->setPen(QPen(index.data(Role::BorderColourRole).value<QColor>(), 1));
    painter->setBrush(index.data(Role::BackgroundColourRole).value<QColor>());
    painter->drawRoundedRect(box, 6, 6);
    // The ring marks the current card while the list has keyboard focus; its pen is 2 wide, so an
    // inset of 1 keeps it inside the card.
    if ((option.state & QStyle::State_HasFocus) && option.widget && option.widget->hasFocus()) {
        painter->setPen(QPen(option.palette.color(QPalette::Highlight), 2));
        painter->setBrush(Qt::NoBrush);
        painter->drawRoundedRect(QRectF(card).adjusted(1, 1, -1, -1), 6, 6);
    }

    // The icon, or the spinner.
    const QRect icon = iconRect(option.rect);
    // The inset of 4 turns the 28-wide icon box into a 20-wide spinner with the same centre.
    if (index.data(Role::SpinnerRole).toBool())
        Spinner::paintSpokes(*painter, QRectF(icon.adjusted(4, 4, -4, -4)), m_spinnerPhase);
    else
        drawImage(painter, icon, index.data(Role::IconNameRole).toString());

    // The lines.
    const int textWidth = std::max(0, card.width() - textX - textRightInset);
    // A positive offset moves the title up, and the detail line with it, since that is placed from
    // titleTop. For a card at 116 with offsets 0 and -4, the title starts at 120 and the detail
    // line at 137.
    const int titleTop = card.top() + titleTopBase - index.data(Role::TitleOffsetRole).toInt();
    const QRect title(card.left() + textX, titleTop, textWidth, titleHeight);
    const QRect detail(title.left(), titleTop + titleHeight + detailGap + index.data(Role::DetailOffsetRole).toInt(),
                       textWidth, detailHeight);
    const QColor titleColour = index.data(Role::TitleRedRole).toBool() ? systemRed : AppColours::darkTextColour();
    drawLine(painter, title, index.data(Role::TitleRole).toString(), titleFont(), titleColour, Qt::ElideMiddle);
    drawLine(painter, detail, index.data(Role::DetailRole).toString(), detailFont(),
             AppColours::defaultLightTextColour(), Qt::ElideRight);

    // The progress bar.
    if (index.data(Role::BarVisibleRole).toBool()) {
        QStyleOptionProgressBar bar;
        bar.rect = QRect(title.left(), card.bottom() + 1 - barBottomInset - barHeight, textWidth, barHeight);
        bar.minimum = 0;
        bar.maximum = 100;
        bar.progress = index.data(Role::BarValueRole).toInt();
        bar.textVisible = false;
        bar.state = QStyle::State_Enabled | QStyle::State_Horizontal;
        bar.palette = option.palette;
        QStyle *style = option.widget ? option.widget->style() : QApplication::style();
        style->drawControl(QStyle::CE_ProgressBar, &bar, painter, option.widget);
    }

    // The buttons.
    if (index.data(Role::RevealVisibleRole).toBool())
        drawImage(painter, revealRect(option.rect), u"ft-reveal-received-icon"_s);
    // The X is painted after the reveal button and so ends on top, matching partAt(), which tests
    // it first.
    if (index.data(Role::CancelVisibleRole).toBool()) {
        const bool over = hoverPart(index) == Part::cancel;
        drawImage(painter, cancelRect(option.rect),
                  over ? u"transfer-cancel-button-hover"_s : u"transfer-cancel-button"_s);
    }
    painter->restore();
}

/*
 * Draws the rows of the Home list and answers the mouse on their buttons, which are painted and
 * not widgets. rowLayout() turns a row's model data and width into rectangles and cut texts in row
 * coordinates. Painting, clicks, tips, the hover test and the painted-button calls all work from
 * that layout, so a button is pressed just where it is drawn. A layout is made anew for each call,
 * while images are kept by name. A press ends in pressButton(), which emits the signal for that
 * kind of button.
 */
#include "screens/HomeRowDelegate.h"

#include "core/texts/LocalisedStrings.h"
#include "widgets/AppImages.h"
#include "widgets/HoverRowTableView.h"
#include "widgets/HoverTableRowView.h"
#include "widgets/PlainToolTip.h"
#include "widgets/style/AppColours.h"
#include "widgets/style/AppFonts.h"
#include "screens/models/ZanListModel.h"

#include <QAbstractItemView>
#include <QFontMetrics>
#include <QHelpEvent>
#include <QMouseEvent>
#include <QPainter>
#include <QSvgRenderer>
#include <QToolTip>

#include <algorithm>

namespace {

constexpr int textLeft = 55; // the status box's right edge plus 5
constexpr int statusBoxSize = 40;
constexpr int spinnerSize = 24;
constexpr int emptyLabelWidth = 4; // a fitted label without text

// Rows are laid out in the frames of a view whose origin is its bottom
// left; this turns such a frame into the row's top-left coordinates.
QRect fromBottomLeft(int x, int y, int width, int height, int rowHeight)
{
    // In a row 100 high, a frame with y 13 and height 20 gets its top at 67.
    return QRect(x, rowHeight - y - height, width, height);
}

QFont brokerTitleFont()
{
    return AppFonts::appSemiBoldFont(15);
}
QFont brokerTextFont()
{
    return AppFonts::appFontWithSize(13);
}
QFont removeButtonFont()
{
    return AppFonts::appSemiBoldFont(12);
}
QFont clearButtonFont()
{
    return AppFonts::appBoldFont(14);
}

// Ascent plus descent of the font, whatever the text, so the lines of different rows fall at the
// same heights.
int fittedHeight(const QFont &font)
{
    return QFontMetrics(font).height();
}

// The 4 extra pixels match the 4 that the layouts hold back when they cut a text, so a cut text
// with its extra still fits its room.
int fittedWidth(const QString &text, const QFont &font)
{
    return text.isEmpty() ? emptyLabelWidth : QFontMetrics(font).horizontalAdvance(text) + emptyLabelWidth;
}

int kindOf(const QModelIndex &index)
{
    return index.data(ZanListModel::KindRole).toInt();
}

bool flag(const QModelIndex &index, int role)
{
    return index.data(role).toBool();
}

QString text(const QModelIndex &index, int role)
{
    return index.data(role).toString();
}

void drawText(QPainter &painter, const QRect &rect, const QFont &font, const QColor &colour, const QString &content,
              int flags = Qt::AlignLeft | Qt::AlignVCenter | Qt::TextSingleLine)
{
    // Lets paint() call this for parts that a row does not have. The painter's font and pen stay
    // changed afterwards; paint() restores them at its end.
    if (rect.isEmpty() || content.isEmpty())
        return;
    painter.setFont(font);
    painter.setPen(colour);
    painter.drawText(rect, flags, content);
}

} // namespace

HomeRowDelegate::HomeRowDelegate(QObject *parent)
    : QStyledItemDelegate(parent)
{
}

// Looks the image up by name and makes it on first use. A name without an icon is kept too, with
// an invalid size, so it is tried only once. Use the reference at once and do not hold it over a
// later call, which may insert another entry.
const HomeRowDelegate::Image &HomeRowDelegate::image(const QString &name) const
{
    auto found = m_images.find(name);
    if (found == m_images.end()) {
        Image made;
        made.icon = AppImages::icon(name);
        if (!made.icon.isNull()) {
            QSvgRenderer renderer(AppImages::resourcePath(name));
            // The SVG's own default size is the size at which the rows draw it.
            made.size = renderer.defaultSize();
        }
        found = m_images.insert(name, made);
    }
    return *found;
}

QSize HomeRowDelegate::imageSize(const QString &name) const
{
    return name.isEmpty() ? QSize() : image(name).size;
}

// Tests the looks in a fixed order: joining, failed invite, broker in error, and then the ordinary
// row. The first that fits decides, so a row with both look flags is laid out as joining.
// Rectangles that a look does not set stay empty, and paint() and placedButtons() take an empty
// one as a part that is not there.
HomeRowDelegate::Layout HomeRowDelegate::rowLayout(const QModelIndex &index, int width) const
{
    Layout layout;
    // A row without height data reads as 0 and is given 1, the same floor as in sizeHint().
    layout.height = qMax(1, index.data(ZanListModel::HeightRole).toInt());
    const int h = layout.height;
    // At a height of 50 the box has its top at 5 and covers x from 10 up to 50, which puts the
    // text 5 to its right.
    layout.statusBox = fromBottomLeft(10, (h - statusBoxSize) / 2, statusBoxSize, statusBoxSize, h);
    const QSize imageSz = imageSize(text(index, ZanListModel::StatusImageRole));
    if (!imageSz.isEmpty()) {
        layout.statusImage = QRect(QPoint(), imageSz);
        // The image is centred on the box at its own size, not scaled to it, so a larger one
        // reaches over the edges.
        layout.statusImage.moveCenter(layout.statusBox.center());
    }

    if (flag(index, ZanListModel::JoiningLookRole)) {
        const int lh = fittedHeight(AppFonts::tableRowHeading());
        layout.firstText = text(index, ZanListModel::FirstLineRole);
        layout.firstLine = fromBottomLeft(textLeft, (h - lh) / 2, qMax(0, width - textLeft - 10), lh, h);
        // Centres the spinner in the status box: in a 50 high row it starts at (18, 13).
        // HomeListView::placeSpinner() moves the real widget there.
        layout.spinner = QRect(layout.statusBox.left() + (statusBoxSize - spinnerSize) / 2,
                               layout.statusBox.top() + (statusBoxSize - spinnerSize) / 2, spinnerSize, spinnerSize);
        // Counted from the bottom, h - 1 is the topmost pixel line, so the divider runs along the
        // top of the row.
        layout.divider = fromBottomLeft(0, h - 1, width, 1, h);
        return layout;
    }
    if (flag(index, ZanListModel::ErrorLookRole)) {
        const QRect slot = fromBottomLeft(width - 55, (h - statusBoxSize) / 2, statusBoxSize, statusBoxSize, h);
        // In a row 300 wide and 50 high the slot starts at (245, 5) and the button at (255, 15).
        // The texts may run from 55 up to the slot at 245.
        layout.clearButton = QRect(slot.left() + 10, slot.top() + 10, 20, 20);
        layout.divider = fromBottomLeft(0, h - 1, width, 1, h);
        layoutTextBox(layout, index, textLeft, slot.left());
        return layout;
    }
    if (kindOf(index) == int(HomeRowKind::BrokerError)) {
        layoutBrokerRow(layout, index, width);
        return layout;
    }
    layoutZanRow(layout, index, width);
    return layout;
}

// The text ends 9 before whatever stands at the right. In a row 300 wide that is 236 when there is
// no disclosure image; with one 10 wide, which starts at 275, it is 266.
void HomeRowDelegate::layoutZanRow(Layout &layout, const QModelIndex &index, int width) const
{
    const int h = layout.height;
    int referenceX = width - 55; // the right-hand slot
    const QSize disclosureSize = imageSize(QStringLiteral("disclosure"));
    if (flag(index, ZanListModel::DisclosureRole) && !disclosureSize.isEmpty()) {
        layout.disclosure = fromBottomLeft(width - disclosureSize.width() - 15, (h - disclosureSize.height()) / 2,
                                           disclosureSize.width(), disclosureSize.height(), h);
        referenceX = layout.disclosure.left();
    }
    const int spacerX = referenceX - emptyLabelWidth - 5;
    layoutTextBox(layout, index, textLeft, spacerX);
}

void HomeRowDelegate::layoutTextBox(Layout &layout, const QModelIndex &index, int left, int right) const
{
    const int h = layout.height;
    const QFont &first = AppFonts::tableRowHeading();
    const QFont &second = AppFonts::tableRowSubHeading();
    const int h1 = fittedHeight(first);
    const int h2 = fittedHeight(second);
    const int boxWidth = qMax(0, right - left);
    const QRect box = fromBottomLeft(left, (h - (h1 + h2)) / 2, boxWidth, h1 + h2, h);
    layout.firstLine = QRect(box.left(), box.top(), boxWidth, h1);
    layout.secondLine = QRect(box.left(), box.top() + h1, boxWidth, h2);
    layout.firstText = QFontMetrics(first).elidedText(text(index, ZanListModel::FirstLineRole), Qt::ElideRight,
                                                      qMax(0, boxWidth - emptyLabelWidth));
    layout.secondText = QFontMetrics(second).elidedText(text(index, ZanListModel::SecondLineRole), Qt::ElideRight,
                                                        qMax(0, boxWidth - emptyLabelWidth));
}

// Works in distances from the bottom: the title hangs 20 below the top edge, the second line and
// the detail follow it down, and the Remove line stands up from the bottom edge. With a row 100
// high and a title 20 high, titleY is 60 and domainY is 40.
void HomeRowDelegate::layoutBrokerRow(Layout &layout, const QModelIndex &index, int width) const
{
    const int h = layout.height;
    const QFont title = brokerTitleFont();
    const QFont body = brokerTextFont();
    const int titleHeight = fittedHeight(title);
    const int helpSize = 25;
    // The title keeps room for its help button on the row.
    const int titleRoom = qMax(0, width - textLeft - 5 - helpSize - 10);
    layout.firstText = QFontMetrics(title).elidedText(text(index, ZanListModel::FirstLineRole), Qt::ElideRight,
                                                      qMax(0, titleRoom - emptyLabelWidth));
    // The width comes from the text after cutting, so the help button follows what is really
    // shown. In a row 300 wide the room is 205: a text 100 wide gives a title of 104 and a button
    // at 164, while a title that fills the room puts the button at 265, ending 10 before the edge.
    const int titleWidth = qMin(fittedWidth(layout.firstText, title), titleRoom);
    const int titleY = h - titleHeight - 20;
    layout.firstLine = fromBottomLeft(textLeft, titleY, titleWidth, titleHeight, h);
    layout.helpButton = fromBottomLeft(textLeft + titleWidth + 5, titleY - 3, helpSize, helpSize, h);

    const int domainHeight = fittedHeight(body);
    const int domainY = titleY - 20;
    const int domainRoom = qMax(0, width - textLeft - 10);
    layout.secondText = QFontMetrics(body).elidedText(text(index, ZanListModel::SecondLineRole), Qt::ElideRight,
                                                      qMax(0, domainRoom - emptyLabelWidth));
    layout.secondLine = fromBottomLeft(textLeft, domainY, domainRoom, domainHeight, h);

    const QString detail = text(index, ZanListModel::DetailRole);
    if (!detail.isEmpty()) {
        const int detailWidth = qMax(0, width - textLeft);
        // The height of 10000 leaves the width as the only limit to the wrapping. Taking the
        // measured height off domainY makes the detail's top meet the bottom of the second line.
        const QRect bounds = QFontMetrics(body).boundingRect(QRect(0, 0, detailWidth, 10000), Qt::TextWordWrap, detail);
        layout.detail = fromBottomLeft(textLeft, domainY - bounds.height(), detailWidth, bounds.height(), h);
    }

    // Must be the font in which paint() draws this label, or the button after it would stand at
    // the wrong distance.
    const QFont removeFont = brokerTitleFont();
    const QString removeText = text(index, ZanListModel::RemoveTextRole);
    const int removeHeight = fittedHeight(removeFont);
    const int removeWidth = fittedWidth(removeText, removeFont);
    layout.removeLabel = fromBottomLeft(textLeft, 13, removeWidth, removeHeight, h);
    // Without the flag the rectangle stays empty, so the button is neither drawn nor pressed.
    // After a text 60 wide it starts at 55 + 64 + 7 = 126.
    if (flag(index, ZanListModel::RemoveButtonRole))
        layout.removeButton = fromBottomLeft(textLeft + removeWidth + 7, 10, 70, 24, h);
    layout.divider = fromBottomLeft(0, h - 1, width, 1, h);
}

QSize HomeRowDelegate::sizeHint(const QStyleOptionViewItem &option, const QModelIndex &index) const
{
    return QSize(option.rect.width(), qMax(1, index.data(ZanListModel::HeightRole).toInt()));
}

// Paints from back to front: the row's look, the cell's fill, the divider, the images and then the
// texts and buttons. Each later step covers the ones before it, so their order matters.
void HomeRowDelegate::paint(QPainter *painter, const QStyleOptionViewItem &option, const QModelIndex &index) const
{
    const Layout layout = rowLayout(index, option.rect.width());
    painter->save();
    // From here on the layout's row coordinates can be used as they are; restore() at the end
    // undoes the shift for the next cell.
    painter->translate(option.rect.topLeft());
    painter->setRenderHint(QPainter::Antialiasing, false);
    const QRect row(0, 0, option.rect.width(), option.rect.height());

    // The row view.
    const auto *table = qobject_cast<const HoverRowTableView *>(option.widget);
    // In a HoverRowTableView the table decides which row is under the mouse; in another widget the
    // style's state does.
    const bool hover = table ? table->isMouseOverRow(index.row()) : bool(option.state & QStyle::State_MouseOver);
    HoverRowLook look;
    look.mouseOver = hover;
    const bool inError = flag(index, ZanListModel::InErrorRole);
    // A row in error has one colour for both states, so hovering does not change its background.
    look.hoverColour = inError ? AppColours::listRowErrorBackground() : AppColours::listRowBackgroundHover();
    look.defaultColour = inError ? AppColours::listRowErrorBackground() : AppColours::listRowBackgroundDefault();
    look.borderColour = AppColours::listRowBorder();
    look.paint(*painter, QRectF(row));

    // The cell's own background.
    const bool joining = flag(index, ZanListModel::JoiningLookRole);
    const bool errorLook = flag(index, ZanListModel::ErrorLookRole);
    const bool broker = kindOf(index) == int(HomeRowKind::BrokerError);
    // Joining is tested first, in the same order as in rowLayout(), so that the fill and the
    // layout agree.
    if (joining)
        painter->fillRect(row, AppColours::listRowJoining());
    else if (errorLook || broker)
        painter->fillRect(row, AppColours::listRowErrorBackground());
    // Drawn after the fill, which covers the whole row and would hide it.
    if (!layout.divider.isEmpty())
        painter->fillRect(layout.divider, AppColours::listRowBorder());

    const QString imageName = text(index, ZanListModel::StatusImageRole);
    if (!layout.statusImage.isEmpty())
        image(imageName).icon.paint(painter, layout.statusImage);
    if (!layout.disclosure.isEmpty())
        image(QStringLiteral("disclosure")).icon.paint(painter, layout.disclosure);

    const QColor &light = AppColours::defaultLightTextColour();
    if (broker) {
        drawText(*painter, layout.firstLine, brokerTitleFont(), AppColours::redWarningTextColour(), layout.firstText);
        drawText(*painter, layout.secondLine, brokerTextFont(), light, layout.secondText);
        drawText(*painter, layout.detail, brokerTextFont(), light, text(index, ZanListModel::DetailRole),
                 Qt::AlignLeft | Qt::AlignTop | Qt::TextWordWrap);
        drawText(*painter, layout.removeLabel, brokerTitleFont(), light, text(index, ZanListModel::RemoveTextRole));

        // Smoothing is turned on only now, for the circle and the rounded button; the straight
        // fills before it keep their sharp edges.
        painter->setRenderHint(QPainter::Antialiasing, true);
        // The circle is drawn 20 wide inside the 25 wide rectangle, while clicks and tips use the
        // full rectangle.
        const QRectF help = QRectF(layout.helpButton).adjusted(2.5, 2.5, -2.5, -2.5);
        painter->setPen(QPen(AppColours::barDivider(), 1));
        painter->setBrush(Qt::white);
        painter->drawEllipse(help);
        drawText(*painter, layout.helpButton, AppFonts::appBoldFont(13), AppColours::defaultTextColour(),
                 QStringLiteral("?"), Qt::AlignCenter);
        if (!layout.removeButton.isEmpty()) {
            painter->setPen(Qt::NoPen);
            // The button is moved into the view's coordinates before it is compared with the
            // table's last mouse point. The row must be hovered as well.
            const bool overRemove =
                hover && table
                && layout.removeButton.translated(option.rect.topLeft()).contains(table->lastMousePoint());
            painter->setBrush(overRemove ? AppColours::buttonDarkBlue() : AppColours::buttonBlue());
            painter->drawRoundedRect(QRectF(layout.removeButton), 3, 3);
            drawText(*painter, layout.removeButton, removeButtonFont(), AppColours::buttonTextWhite(),
                     LocalisedStrings::remove(), Qt::AlignCenter);
        }
    } else {
        // A joining row has just the first line, and only a failed invite has a clear button;
        // drawText() passes over the empty ones.
        drawText(*painter, layout.firstLine, AppFonts::tableRowHeading(), light, layout.firstText);
        drawText(*painter, layout.secondLine, AppFonts::tableRowSubHeading(), light, layout.secondText);
        drawText(*painter, layout.clearButton, clearButtonFont(), light, QStringLiteral("X"), Qt::AlignCenter);
    }
    painter->restore();
}

// Returns the button's rectangle in viewport coordinates, or an empty one when the point is on no
// row or beside the button. HomeListView compares successive results to see when the mouse enters
// or leaves it.
QRect HomeRowDelegate::removeButtonAt(const QAbstractItemView *view, const QPoint &viewportPoint) const
{
    const QModelIndex index = view->indexAt(viewportPoint);
    if (!index.isValid())
        return {};
    const QRect row = view->visualRect(index);
    const QRect button = rowLayout(index, row.width()).removeButton.translated(row.topLeft());
    return button.contains(viewportPoint) ? button : QRect();
}

// Lists the buttons that the row has, in a fixed order. A button's place in this list is the
// number that pressPaintedButton() takes, so a change of order changes what each number presses. A
// broker row with both of its buttons has Help as 0 and Remove as 1.
QList<HomeRowDelegate::PlacedButton> HomeRowDelegate::placedButtons(const Layout &layout)
{
    QList<PlacedButton> buttons;
    const std::pair<RowButton, QRect> all[] = {{RowButton::ClearInvite, layout.clearButton},
                                               {RowButton::Help, layout.helpButton},
                                               {RowButton::Remove, layout.removeButton}};
    for (const auto &[kind, rect] : all) {
        if (!rect.isEmpty())
            buttons.append({kind, rect});
    }
    return buttons;
}

QString HomeRowDelegate::buttonName(RowButton kind)
{
    switch (kind) {
    case RowButton::ClearInvite:
        return LocalisedStrings::clearInviteButton();
    case RowButton::Help:
        return LocalisedStrings::brokerErrorHelpButton();
    case RowButton::Remove:
        return LocalisedStrings::remove();
    }
    return {};
}

// Turns a pressed button into its signal, for mouse clicks and painted-button calls alike. The
// rectangle is needed only for Help, whose receiver places the popover by it.
void HomeRowDelegate::pressButton(RowButton kind, const QModelIndex &index, const QRect &inViewport)
{
    switch (kind) {
    case RowButton::ClearInvite:
        emit clearInviteClicked();
        return;
    case RowButton::Help:
        emit brokerHelpClicked(index.data(ZanListModel::HelpTagRole).toInt(), inViewport);
        return;
    case RowButton::Remove: {
        const QVariant brokerId = index.data(ZanListModel::BrokerIdRole);
        // A row without a broker id emits nothing. The id is sent and not the row, since rows may
        // move before the receiver acts.
        if (brokerId.isValid())
            emit removeBrokerClicked(brokerId.toString());
        return;
    }
    }
}

QList<PaintedButtons::Button> HomeRowDelegate::paintedButtons(const QAbstractItemView *view,
                                                              const QModelIndex &index) const
{
    const QRect row = view->visualRect(index);
    QList<Button> buttons;
    // Same list and order as in pressPaintedButton(), with the rectangles moved into the viewport.
    for (const PlacedButton &placed : placedButtons(rowLayout(index, row.width())))
        buttons.append({buttonName(placed.kind), placed.rect.translated(row.topLeft())});
    return buttons;
}

void HomeRowDelegate::pressPaintedButton(QAbstractItemView *view, const QModelIndex &index, int button)
{
    const QRect row = view->visualRect(index);
    const QList<PlacedButton> buttons = placedButtons(rowLayout(index, row.width()));
    // The layout is taken afresh, so a number from an earlier listing may be past the end if the
    // row has since lost a button.
    if (button < 0 || button >= buttons.size())
        return;
    pressButton(buttons.at(button).kind, index, buttons.at(button).rect.translated(row.topLeft()));
}

// Takes the left button's events that fall on a painted button and leaves all others to the base
// class. A press or double click there is only consumed; the release does the work, so one click
// acts once.
bool HomeRowDelegate::editorEvent(QEvent *event, QAbstractItemModel *model, const QStyleOptionViewItem &option,
                                  const QModelIndex &index)
{
    const QEvent::Type type = event->type();
    if (type != QEvent::MouseButtonPress && type != QEvent::MouseButtonRelease && type != QEvent::MouseButtonDblClick)
        return QStyledItemDelegate::editorEvent(event, model, option, index);
    const auto *mouse = static_cast<QMouseEvent *>(event);
    if (mouse->button() != Qt::LeftButton)
        return QStyledItemDelegate::editorEvent(event, model, option, index);
    // The mouse position and option.rect share the viewport's coordinates; the difference is the
    // point within the row.
    const QPoint at = mouse->position().toPoint() - option.rect.topLeft();
    const QList<PlacedButton> buttons = placedButtons(rowLayout(index, option.rect.width()));
    const auto hit = std::find_if(buttons.cbegin(), buttons.cend(),
                                  [&](const PlacedButton &button) { return button.rect.contains(at); });
    if (hit == buttons.cend())
        return QStyledItemDelegate::editorEvent(event, model, option, index);
    // A press on a button is the button's: the row is not selected by it.
    if (type != QEvent::MouseButtonRelease)
        return true;
    // Set before the signal goes out, so that code run by the signal already finds it true.
    m_buttonRelease = true;
    pressButton(hit->kind, index, hit->rect.translated(option.rect.topLeft()));
    return true;
}

// Shows a tip for the button under the mouse, or else for the row's text. It reports tip events as
// handled even when there is nothing to show.
bool HomeRowDelegate::helpEvent(QHelpEvent *event, QAbstractItemView *view, const QStyleOptionViewItem &option,
                                const QModelIndex &index)
{
    if (event->type() != QEvent::ToolTip)
        return QStyledItemDelegate::helpEvent(event, view, option, index);
    const QPoint at = event->pos() - option.rect.topLeft();
    const QList<PlacedButton> buttons = placedButtons(rowLayout(index, option.rect.width()));
    // Remove says its name on its face; the others name themselves in a tip.
    const auto hit = std::find_if(buttons.cbegin(), buttons.cend(), [&](const PlacedButton &button) {
        // Leaving Remove out means that the mouse over it gets the row's tip, as it does beside
        // the buttons.
        return button.kind != RowButton::Remove && button.rect.contains(at);
    });
    if (hit != buttons.cend()) {
        QToolTip::showText(event->globalPos(), buttonName(hit->kind), view);
        return true;
    }
    // Elsewhere on the row, its whole text, for a row whose text may be cut.
    const QString whole = text(index, Qt::ToolTipRole);
    // With no text for this row, a tip still open from another place is taken down. QToolTip reads
    // text that looks like markup as rich text, so the row's text goes through plainToolTip()
    // first.
    if (whole.isEmpty())
        QToolTip::hideText();
    else
        QToolTip::showText(event->globalPos(), plainToolTip(whole), view);
    return true;
}

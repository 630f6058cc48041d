#include "screens/PeerRowDelegate.h"

#include "core/texts/LocalisedStrings.h"
#include "widgets/AppImages.h"
#include "widgets/HoverRowTableView.h"
#include "widgets/HoverTableRowView.h"
#include "widgets/PeerText.h"
#include "widgets/style/AppColours.h"
#include "widgets/style/AppFonts.h"
#include "screens/models/ZanPeerListModel.h"

#include <QMouseEvent>
#include <QPainter>

#include <algorithm>

namespace {

const QString disclosureImage = QStringLiteral("disclosure");
const QString servicesImage = QStringLiteral("services-icon");
const QString servicesHoverImage = QStringLiteral("services-icon-hover");
const QString servicesOnImage = QStringLiteral("services-icon-serviceon");

// The table's spacing between rows: half of it stays free above and below
// each row's fill.
const QSizeF rowSpacing(3, 2);

int lineHeight(const QFont &font)
{
    return QFontMetrics(font).height();
}

void drawImage(QPainter *painter, const QString &name, const QRect &rect)
{
    const QIcon icon = AppImages::icon(name);
    // A name that yields no icon leaves its area unpainted.
    if (!icon.isNull())
        icon.paint(painter, rect);
}

} // namespace

PeerRowGeometry peerRowGeometry(int width, int height, bool isOwnDevice, QSize iconSize, QSize disclosureSize,
                                int nameHeight, int addressHeight)
{
    PeerRowGeometry g;
    // In a 50 high row the box starts at y 5, leaving 5 free above and below.
    g.iconBox = QRect(10, (height - 40) / 2, 40, 40);
    g.icon = QRect(QPoint(0, 0), iconSize);
    // The icon keeps its own size and is only moved: a 24 x 24 icon in the box at (10, 5) lands at
    // (18, 13).
    g.icon.moveCenter(g.iconBox.center());
    if (isOwnDevice)
        g.disclosure = QRect(width - 55, (height - 40) / 2, 40, 40);
    else
        g.disclosure = QRect(QPoint(width - disclosureSize.width() - 15, (height - disclosureSize.height()) / 2),
                             disclosureSize);
    // The control hangs off the disclosure mark, so that must be placed first. With width 300,
    // height 50 and a 10 x 16 mark, the mark is at x 275 and the control at x 238, y 14.
    g.control = QRect(g.disclosure.x() - 15 - 22, (height - 22) / 2, 22, 22);
    // The text block runs from 5 right of the icon box to 5 left of the
    // services control, so that a long name never runs under the button
    // (on the own row, which has no control, to 5 left of the anchor).
    const int left = g.iconBox.x() + g.iconBox.width() + 5;
    const int right = isOwnDevice ? g.disclosure.x() : g.control.x();
    // In the 300 wide example the text starts at 55 and gets 238 - 5 - 55 = 178; the own row gets
    // 245 - 5 - 55 = 185. A row too narrow for text gets width 0, not a negative one.
    const int textWidth = std::max(0, right - 5 - left);
    // Both lines are centred as one block: heights 18 and 15 in a 50 high row put the name at y 8
    // and the address at y 26.
    const int blockTop = (height - nameHeight - addressHeight) / 2;
    g.name = QRect(left, blockTop, textWidth, nameHeight);
    g.address = QRect(left, blockTop + nameHeight, textWidth, addressHeight);
    return g;
}

PeerRowDelegate::PeerRowDelegate(HoverRowTableView *table, ControlFor controlFor, QObject *parent)
    : QStyledItemDelegate(parent)
    , m_table(table)
    , m_viewport(table->viewport())
    , m_controlFor(std::move(controlFor))
{
    // A scrolling view gets its mouse events through its viewport, so the filter sits there and
    // not on the table. Without mouse tracking, moves would arrive only while a button is held
    // down and the hover image would not follow the mouse.
    table->viewport()->installEventFilter(this);
    table->viewport()->setMouseTracking(true);
}

QSize PeerRowDelegate::sizeHint(const QStyleOptionViewItem &option, const QModelIndex &) const
{
    return QSize(option.rect.width(), rowHeight);
}

PeerRowGeometry PeerRowDelegate::geometryFor(const QModelIndex &index, const QRect &rowRect) const
{
    // Image sizes and font heights are looked up on every call, so the layout follows a changed
    // state image without any cache to refresh.
    const bool own = index.data(ZanPeerListModel::IsOwnDeviceRole).toBool();
    const QString image = index.data(ZanPeerListModel::StateImageRole).toString();
    return peerRowGeometry(rowRect.width(), rowRect.height(), own, AppImages::naturalSize(image),
                           AppImages::naturalSize(disclosureImage), lineHeight(AppFonts::tableRowHeading()),
                           lineHeight(AppFonts::tableRowSubHeading()));
}

void PeerRowDelegate::paint(QPainter *painter, const QStyleOptionViewItem &option, const QModelIndex &index) const
{
    const QRect row = option.rect;
    const bool own = index.data(ZanPeerListModel::IsOwnDeviceRole).toBool();
    const PeerRowGeometry g = geometryFor(index, row);
    painter->save();
    painter->setRenderHint(QPainter::Antialiasing);
    painter->setClipRect(row, Qt::IntersectClip);

    HoverRowLook look;
    look.spacing = rowSpacing;
    look.hoverColour = AppColours::listRowBackgroundHover();
    look.defaultColour = own ? AppColours::listRowMyDeviceBackgroundDefault() : AppColours::listRowBackgroundDefault();
    look.borderColour = AppColours::listRowBorder();
    // This machine's row never takes the hover look.
    look.mouseOver = !own && m_table && m_table->isMouseOverRow(index.row());
    look.paint(*painter, QRectF(row));

    painter->translate(row.topLeft());
    drawImage(painter, index.data(ZanPeerListModel::StateImageRole).toString(), g.icon);
    if (!own)
        drawImage(painter, disclosureImage, g.disclosure);

    using DeviceRowRules::ServiceControl;
    const ServiceControl control = m_controlFor ? m_controlFor(index) : ServiceControl::None;
    if (control == ServiceControl::Button || control == ServiceControl::ButtonConnected) {
        const bool hovered = index.row() == m_hoveredButtonRow;
        drawImage(painter,
                  hovered                                      ? servicesHoverImage
                  : control == ServiceControl::ButtonConnected ? servicesOnImage
                                                               : servicesImage,
                  g.control);
    }

    const QColor textColour = own ? AppColours::whiteText() : AppColours::defaultLightTextColour();
    painter->setPen(textColour);
    const QFont nameFont = AppFonts::tableRowHeading();
    painter->setFont(nameFont);
    painter->drawText(g.name, Qt::AlignLeft | Qt::AlignVCenter | Qt::TextSingleLine,
                      QFontMetrics(nameFont).elidedText(PeerText::forLine(index.data().toString()), Qt::ElideRight,
                                                        g.name.width()));
    const QFont addressFont = AppFonts::tableRowSubHeading();
    painter->setFont(addressFont);
    painter->drawText(g.address, Qt::AlignLeft | Qt::AlignVCenter | Qt::TextSingleLine,
                      QFontMetrics(addressFont)
                          .elidedText(PeerText::forLine(index.data(ZanPeerListModel::AddressTextRole).toString()),
                                      Qt::ElideRight, g.address.width()));
    painter->restore();
}

QRect PeerRowDelegate::serviceButtonRect(const QModelIndex &index) const
{
    // An invalid index is an ordinary case: it is what a point below the last row gives.
    if (!m_table || !m_controlFor || !index.isValid())
        return {};
    using DeviceRowRules::ServiceControl;
    const ServiceControl control = m_controlFor(index);
    if (control != ServiceControl::Button && control != ServiceControl::ButtonConnected)
        return {};
    const QRect row = m_table->visualRect(index);
    // Moves the control from row to viewport coordinates: (238, 14) in a row whose top is at y 100
    // becomes (238, 114).
    return geometryFor(index, row).control.translated(row.topLeft());
}

int PeerRowDelegate::serviceButtonRowAt(const QPoint &viewportPoint) const
{
    if (!m_table)
        return -1;
    const QModelIndex index = m_table->indexAt(viewportPoint);
    // An empty rectangle contains no point, so a row without a button also gives -1.
    return serviceButtonRect(index).contains(viewportPoint) ? index.row() : -1;
}

QList<PaintedButtons::Button> PeerRowDelegate::paintedButtons(const QAbstractItemView *view,
                                                              const QModelIndex &index) const
{
    if (view != m_table)
        return {};
    const QRect button = serviceButtonRect(index);
    if (button.isEmpty())
        return {};
    // The single entry has position 0, the number pressPaintedButton() accepts.
    return {{LocalisedStrings::services(), button}};
}

void PeerRowDelegate::pressPaintedButton(QAbstractItemView *view, const QModelIndex &index, int button)
{
    // The button is looked up again because the row's control may have changed since the list was
    // handed out.
    if (button == 0 && view == m_table && !serviceButtonRect(index).isEmpty())
        emit serviceButtonClicked(index.row());
}

void PeerRowDelegate::setHoveredButtonRow(int row)
{
    // Mouse moves within one button stop here, so they cause no repaints.
    if (row == m_hoveredButtonRow || !m_table)
        return;
    const int old = m_hoveredButtonRow;
    m_hoveredButtonRow = row;
    // Repaints both the row the mouse left and the one it entered; -1 stands for no row and is
    // skipped.
    for (int r : {old, row}) {
        if (r >= 0)
            m_table->viewport()->update(m_table->visualRect(m_table->model()->index(r, 0)));
    }
}

bool PeerRowDelegate::eventFilter(QObject *watched, QEvent *event)
{
    static constexpr QEvent::Type handled[] = {QEvent::MouseMove, QEvent::Leave, QEvent::MouseButtonPress,
                                               QEvent::MouseButtonDblClick, QEvent::MouseButtonRelease};
    // Only the viewport's mouse events reach the table; anything else (the
    // viewport's own teardown among them) passes without touching it.
    if (watched != m_viewport || std::find(std::begin(handled), std::end(handled), event->type()) == std::end(handled)
        || !m_table)
        return QStyledItemDelegate::eventFilter(watched, event);
    switch (event->type()) {
    case QEvent::MouseMove:
        // The move is still passed on below, so the table can track its own row hover.
        setHoveredButtonRow(serviceButtonRowAt(static_cast<QMouseEvent *>(event)->position().toPoint()));
        break;
    case QEvent::Leave:
        setHoveredButtonRow(-1);
        break;
    case QEvent::MouseButtonPress:
    // Qt sends a double click in place of the second press, so without this case the second of two
    // quick clicks would go to the table.
    case QEvent::MouseButtonDblClick: {
        auto *mouse = static_cast<QMouseEvent *>(event);
        const int row = mouse->button() == Qt::LeftButton ? serviceButtonRowAt(mouse->position().toPoint()) : -1;
        if (row >= 0) {
            m_pressedButtonRow = row;
            // Consuming the press keeps the table from treating it as a click on the row.
            return true;
        }
        break;
    }
    case QEvent::MouseButtonRelease: {
        if (m_pressedButtonRow < 0)
            break;
        auto *mouse = static_cast<QMouseEvent *>(event);
        // The pressed row is cleared before the signal goes out, so a slot that runs a nested
        // event loop does not find a stale press.
        const int pressed = std::exchange(m_pressedButtonRow, -1);
        // Press and release must hit the same row's button: pressing on row 2 and releasing on row
        // 3 or beside the button emits nothing. The release is consumed either way, since the
        // table did not see the press.
        if (serviceButtonRowAt(mouse->position().toPoint()) == pressed)
            emit serviceButtonClicked(pressed);
        return true;
    }
    default:
        break;
    }
    return QStyledItemDelegate::eventFilter(watched, event);
}

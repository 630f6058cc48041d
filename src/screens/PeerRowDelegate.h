#pragma once
// Paints the device rows of a ZAN (ZanPeerListModel) in a HoverRowTableView:
// the row's background (dark for this machine, hover colour under the
// mouse, a one-point border), the state icon, the name and address lines,
// the disclosure mark, and on peer rows the services control that the
// screen's `controlFor` names: the services button (its image lit while
// the peer's services are connected, its hover image under the mouse) or
// room for the spinner, which the screen puts there as a widget.
//
// A click on the services button emits serviceButtonClicked(row) and
// reaches nothing else: the row does not open. The button is also an
// accessible push button of its row (PaintedButtons), named "Services";
// pressing it is the same as clicking it.

#include "widgets/PaintedButtons.h"
#include "screens/models/DeviceRowRules.h"

#include <QPointer>
#include <QRect>
#include <QStyledItemDelegate>

#include <functional>

class HoverRowTableView;

// Where each part of a device row goes, in the row's own coordinates.
struct PeerRowGeometry
{
    QRect iconBox;    // 40 x 40, 10 from the left
    QRect icon;       // the icon at its own size, centred in the box
    QRect disclosure; // the disclosure mark, 15 from the right (an unshown 40 x 40 anchor on the own row)
    QRect control;    // the 22 x 22 services control, 15 left of the disclosure
    QRect name;       // the name line, above, ending 5 left of the control
    QRect address;    // the address line, below it
};

PeerRowGeometry peerRowGeometry(int width, int height, bool isOwnDevice, QSize iconSize, QSize disclosureSize,
                                int nameHeight, int addressHeight);

class PeerRowDelegate : public QStyledItemDelegate, public PaintedButtons
{
    Q_OBJECT
public:
    static constexpr int rowHeight = 50;

    using ControlFor = std::function<DeviceRowRules::ServiceControl(const QModelIndex &)>;

    PeerRowDelegate(HoverRowTableView *table, ControlFor controlFor, QObject *parent = nullptr);

    QSize sizeHint(const QStyleOptionViewItem &option, const QModelIndex &index) const override;
    void paint(QPainter *painter, const QStyleOptionViewItem &option, const QModelIndex &index) const override;

    // The row's geometry at the table's current width.
    PeerRowGeometry geometryFor(const QModelIndex &index, const QRect &rowRect) const;
    // The row whose services button lies under a viewport point, or -1.
    int serviceButtonRowAt(const QPoint &viewportPoint) const;

    QList<Button> paintedButtons(const QAbstractItemView *view, const QModelIndex &index) const override;
    void pressPaintedButton(QAbstractItemView *view, const QModelIndex &index, int button) override;

signals:
    void serviceButtonClicked(int row);

protected:
    bool eventFilter(QObject *watched, QEvent *event) override;

private:
    void setHoveredButtonRow(int row);
    // The row's services button in the viewport; empty when it shows none.
    QRect serviceButtonRect(const QModelIndex &index) const;

    QPointer<HoverRowTableView> m_table;
    // The table's viewport, watched on its own: while the table is torn down
    // its viewport still sends events, and the table is no longer whole.
    QPointer<QWidget> m_viewport;
    ControlFor m_controlFor;
    int m_hoveredButtonRow = -1;
    int m_pressedButtonRow = -1;
};

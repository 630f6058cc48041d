#pragma once
// The look of one hover-aware list row, and a row widget that paints it.
//
// HoverRowLook is what a row's background is made of; a list delegate paints
// it with paint() for each row, a row widget (HoverTableRowView) in its own
// paintEvent. The fill covers the row, less half the list's row spacing above
// and below when a spacing is given; its colour is selectedColour when set,
// else hoverColour (white 245) while the mouse is over the row, else
// defaultColour (white). When isBordered, the fill's rectangle is stroked one
// pixel wide in borderColour (white 190); without a spacing the stroke runs
// round the whole row. The platform's selection highlight is never drawn.

#include <QColor>
#include <QPointer>
#include <QRectF>
#include <QSizeF>
#include <QWidget>

#include <optional>

class QAbstractButton;
class QPainter;

struct HoverRowLook
{
    bool mouseOver = false;
    std::optional<QColor> hoverColour;
    std::optional<QColor> defaultColour;
    std::optional<QColor> borderColour;
    bool isBordered = true;
    std::optional<QColor> selectedColour;
    std::optional<QSizeF> spacing;

    QRectF fillRect(const QRectF &row) const;
    // The rectangle whose outline is stroked (the fill's).
    QRectF borderRect(const QRectF &row) const { return fillRect(row); }
    QColor fillColour() const;
    QColor strokeColour() const;
    void paint(QPainter &painter, const QRectF &row) const;
};

class HoverTableRowView : public QWidget
{
    Q_OBJECT
public:
    // A row for a list whose rows are `spacing` apart (none: no spacing).
    explicit HoverTableRowView(std::optional<QSizeF> spacing = std::nullopt, QWidget *parent = nullptr);

    HoverRowLook look;

    bool mouseOver() const { return look.mouseOver; }

    // Slots for the list's own use; the row does nothing with them.
    QPointer<QAbstractButton> actionButton;
    QPointer<QWidget> loadingView;

protected:
    void paintEvent(QPaintEvent *event) override;
};

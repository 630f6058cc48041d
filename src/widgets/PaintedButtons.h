#pragma once
// Buttons that an item delegate paints on its rows, made reachable for
// screen readers. A delegate that paints buttons also derives from
// PaintedButtons and says, for a row, which buttons it shows (their names
// and where they are in the view's viewport) and what pressing one does.
//
// A view whose delegate is one of these gets its own accessible table: one
// cell per row (named by Qt::AccessibleTextRole, described by
// Qt::AccessibleDescriptionRole), and under each cell one PushButton per
// painted button, whose press action does what a click on it does.

#include <QList>
#include <QRect>
#include <QString>

class QAbstractItemView;
class QModelIndex;

class PaintedButtons
{
public:
    struct Button
    {
        QString name;
        QRect rect; // in the view's viewport
    };

    // The row's buttons in the order they are shown; none for a row without.
    virtual QList<Button> paintedButtons(const QAbstractItemView *view, const QModelIndex &index) const = 0;
    // Does what a click on the row's button number `button` (as listed by
    // paintedButtons()) does; nothing when the row has no such button.
    virtual void pressPaintedButton(QAbstractItemView *view, const QModelIndex &index, int button) = 0;

protected:
    PaintedButtons();
    ~PaintedButtons() = default;
    PaintedButtons(const PaintedButtons &) = default;
    PaintedButtons &operator=(const PaintedButtons &) = default;
};

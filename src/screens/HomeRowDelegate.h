#pragma once
// Paints the rows of the Home list (ZanListModel) and turns clicks on their
// painted buttons into signals: the failed invite's X, a broker row's help
// button and its Remove button. Geometry is laid out from the row's roles
// by rowLayout(), which painting, hit tests and tests share. The painted
// buttons are also accessible push buttons of their rows (PaintedButtons):
// pressing one does what a click on it does.
//
// The row view: normal or hover colours (error colours for rows in error)
// with a one-point border; the joining and error looks paint their own
// background over it. Texts from the agent are drawn as plain text, elided
// where they do not fit.

#include "widgets/PaintedButtons.h"

#include <QHash>
#include <QIcon>
#include <QRect>
#include <QSize>
#include <QStyledItemDelegate>

#include <utility>

class HomeRowDelegate : public QStyledItemDelegate, public PaintedButtons
{
    Q_OBJECT
public:
    // Where each element of a row goes, in the row's own coordinates
    // (top-left origin); empty rectangles are not drawn.
    struct Layout
    {
        int height = 50;
        QRect statusBox;
        QRect statusImage;
        QRect disclosure;
        QRect firstLine;
        QRect secondLine;
        QRect divider;
        QRect clearButton;  // failed invite: the X
        QRect helpButton;   // broker row
        QRect detail;       // broker row, minimum version
        QRect removeLabel;  // broker row
        QRect removeButton; // broker row
        QRect spinner;      // joining look: where the spinner goes
        QString firstText;  // elided to fit
        QString secondText;
    };

    explicit HomeRowDelegate(QObject *parent = nullptr);

    // The layout of a row at a width; `viewWidth` bounds the wrapped detail.
    Layout rowLayout(const QModelIndex &index, int width) const;
    // The size of a named image as drawn (its own size); empty when the
    // application has no image of that name.
    QSize imageSize(const QString &name) const;

    void paint(QPainter *painter, const QStyleOptionViewItem &option, const QModelIndex &index) const override;
    QSize sizeHint(const QStyleOptionViewItem &option, const QModelIndex &index) const override;

    // The Remove button's rectangle in the view's viewport when the point
    // lies on it; empty otherwise. It takes buttonDarkBlue under the mouse.
    QRect removeButtonAt(const QAbstractItemView *view, const QPoint &viewportPoint) const;

    // True once after a mouse release that one of the painted buttons took;
    // the view's clicked() for that release is then not a row click.
    bool takeButtonRelease() { return std::exchange(m_buttonRelease, false); }

    // The painted buttons' names, shown as their tool tips.
    bool helpEvent(QHelpEvent *event, QAbstractItemView *view, const QStyleOptionViewItem &option,
                   const QModelIndex &index) override;

    QList<Button> paintedButtons(const QAbstractItemView *view, const QModelIndex &index) const override;
    void pressPaintedButton(QAbstractItemView *view, const QModelIndex &index, int button) override;

signals:
    void clearInviteClicked();
    // The help button's tag and its rectangle in the view's viewport.
    void brokerHelpClicked(int tag, const QRect &buttonInViewport);
    // The broker's id, as the row showed it.
    void removeBrokerClicked(const QString &brokerId);

protected:
    bool editorEvent(QEvent *event, QAbstractItemModel *model, const QStyleOptionViewItem &option,
                     const QModelIndex &index) override;

private:
    struct Image
    {
        QIcon icon;
        QSize size;
    };
    enum class RowButton { ClearInvite, Help, Remove };
    struct PlacedButton
    {
        RowButton kind;
        QRect rect; // in the row's coordinates
    };
    // The buttons a layout shows, in the order they are shown.
    static QList<PlacedButton> placedButtons(const Layout &layout);
    static QString buttonName(RowButton kind);
    // What a click on a button does; `inViewport` is where the button is.
    void pressButton(RowButton kind, const QModelIndex &index, const QRect &inViewport);

    const Image &image(const QString &name) const;
    void layoutZanRow(Layout &layout, const QModelIndex &index, int width) const;
    void layoutTextBox(Layout &layout, const QModelIndex &index, int left, int right) const;
    void layoutBrokerRow(Layout &layout, const QModelIndex &index, int width) const;

    mutable QHash<QString, Image> m_images;
    bool m_buttonRelease = false;
};

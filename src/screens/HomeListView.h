#pragma once
// The Home list's view: a hover-aware one-column table whose rows take the
// heights the model gives (50, or 100 for a broker in error), and the one
// spinner widget kept over the status box of the row that the model names
// (ZanListModel::spinnerRow()).

#include "widgets/HoverRowTableView.h"

#include <QPointer>

class HomeRowDelegate;
class ZanListModel;

class HomeListView : public HoverRowTableView
{
    Q_OBJECT
public:
    explicit HomeListView(QWidget *parent = nullptr);

    void setRowModel(ZanListModel *model, HomeRowDelegate *delegate);
    // The widget shown in the joining row; owned by the viewport.
    void setSpinner(QWidget *spinner);
    QWidget *spinner() const { return m_spinner; }
    // Puts the spinner over its row, or hides it when no row has one.
    void placeSpinner();
    // Room kept free under the rows (the list's viewport and its scroll bar
    // end that far above the view's bottom), for what lies over the list's
    // bottom.
    void setBottomInset(int height);

protected:
    bool viewportEvent(QEvent *event) override;
    bool eventFilter(QObject *watched, QEvent *event) override;
    void updateGeometries() override;
    void scrollContentsBy(int dx, int dy) override;

private:
    void applyRowHeights();
    void keepScrollBarAboveInset();
    // Redraws the Remove button that the mouse entered or left; the table
    // itself redraws a row only when the row under the mouse changes.
    void followRemoveHover(const QRect &now);

    ZanListModel *m_model = nullptr;
    HomeRowDelegate *m_delegate = nullptr;
    QPointer<QWidget> m_spinner;
    int m_bottomInset = 0;
    QRect m_hoveredRemove; // in the viewport; empty: none
};

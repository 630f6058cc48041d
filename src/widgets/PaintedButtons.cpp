// The accessible tree of a view whose delegate paints buttons: the view as a
// table, its rows as cells, and the painted buttons as pressable children
// of their cells. Cells and buttons are not QObjects: they are registered
// with QAccessible, which owns them; a cell deletes its buttons, the table
// its cells. Everything is read from the model and the delegate when asked,
// so a kept interface never shows a stale name or place; one whose row is
// gone is no longer valid and its press does nothing.

#include "widgets/PaintedButtons.h"

#include <QAbstractItemView>
#include <QAccessible>
#include <QAccessibleWidget>
#include <QHash>
#include <QItemSelectionModel>
#include <QPersistentModelIndex>
#include <QPointer>

#include <optional>
#include <utility>

namespace {

// The cast goes from the delegate's Qt type to PaintedButtons, which is not a base of it, so it
// must be dynamic; a delegate without painted buttons gives null. The delegate is looked up per
// index, so one set for a row or column counts.
PaintedButtons *paintedButtonsOf(const QAbstractItemView *view, const QModelIndex &index)
{
    if (!view || !index.isValid())
        return nullptr;
    return dynamic_cast<PaintedButtons *>(view->itemDelegateForIndex(index));
}

// A button's place in this list is its number throughout: the key in PaintedRowCell and the value
// handed to pressPaintedButton(). A delegate of another kind gives an empty list.
QList<PaintedButtons::Button> buttonsOf(const QAbstractItemView *view, const QModelIndex &index)
{
    const PaintedButtons *painted = paintedButtonsOf(view, index);
    return painted ? painted->paintedButtons(view, index) : QList<PaintedButtons::Button>();
}

// Button rectangles and visualRect() are in viewport coordinates, while accessibility asks for
// screen ones. Only the corner is mapped; the size stays.
QRect onScreen(const QAbstractItemView *view, const QRect &inViewport)
{
    return QRect(view->viewport()->mapToGlobal(inViewport.topLeft()), inViewport.size());
}

// Partly visible counts as shown: an overlap with the viewport is enough. A row scrolled out is
// still a valid child, only marked invisible and offscreen by state().
bool shownIn(const QAbstractItemView *view, const QRect &inViewport)
{
    return view->isVisible() && view->viewport()->rect().intersects(inViewport);
}

class PaintedRowCell;

// One painted button, known only by its cell and number. It keeps no name or rectangle; text(),
// rect(), state() and doAction() go through button(), which asks the delegate afresh. The methods
// that need the cell's members are defined after PaintedRowCell.
class PaintedButtonItem : public QAccessibleInterface, public QAccessibleActionInterface
{
public:
    PaintedButtonItem(const PaintedRowCell *cell, int number)
        : m_cell(cell)
        , m_number(number)
    {
    }

    bool isValid() const override;
    QObject *object() const override { return nullptr; }
    QAccessibleInterface *childAt(int, int) const override { return nullptr; }
    QAccessibleInterface *parent() const override;
    QAccessibleInterface *child(int) const override { return nullptr; }
    int childCount() const override { return 0; }
    int indexOfChild(const QAccessibleInterface *) const override { return -1; }
    QString text(QAccessible::Text t) const override;
    void setText(QAccessible::Text, const QString &) override { }
    QRect rect() const override;
    QAccessible::Role role() const override { return QAccessible::PushButton; }
    QAccessible::State state() const override;
    // The result is a void pointer, so the cast to the action base has to happen here: with two
    // bases, that part lies at another address than the object itself.
    void *interface_cast(QAccessible::InterfaceType type) override
    {
        return type == QAccessible::ActionInterface ? static_cast<QAccessibleActionInterface *>(this) : nullptr;
    }

    QStringList actionNames() const override { return {pressAction()}; }
    void doAction(const QString &actionName) override;
    QStringList keyBindingsForAction(const QString &) const override { return {}; }

    int number() const { return m_number; }
    const PaintedRowCell *cell() const { return m_cell; }

private:
    std::optional<PaintedButtons::Button> button() const;

    const PaintedRowCell *m_cell; // the cell owns this button
    int m_number;
};

// One model cell as an accessible child of the table. The persistent index follows its row through
// inserts, removals and moves, and turns invalid when the row is removed. Button interfaces are
// made on demand by buttonItem() and live as long as the cell.
class PaintedRowCell : public QAccessibleInterface, public QAccessibleTableCellInterface
{
public:
    PaintedRowCell(QAbstractItemView *view, const QModelIndex &index)
        : m_view(view)
        , m_index(index)
    {
    }

    // The buttons hold a plain pointer to this cell, so they must go with it. They are deleted by
    // id through QAccessible, which also forgets the registration.
    ~PaintedRowCell() override
    {
        for (QAccessible::Id id : std::as_const(m_buttons))
            QAccessible::deleteAccessibleInterface(id);
    }

    QAbstractItemView *view() const { return m_view; }
    QModelIndex index() const { return m_index; }
    // Tells whether the cell still stands at a position: after a row is inserted above, the cell
    // made for row 2 has index row 3 and no longer matches row 2.
    bool isAt(const QModelIndex &index) const { return m_index.isValid() && QModelIndex(m_index) == index; }
    QList<PaintedButtons::Button> buttons() const
    {
        // An invalid cell reports no buttons, which makes its childCount() 0 and its buttons
        // invalid in turn.
        return isValid() ? buttonsOf(m_view, m_index) : QList<PaintedButtons::Button>();
    }

    bool isValid() const override { return m_view && m_index.isValid(); }
    QObject *object() const override { return nullptr; }
    QAccessibleInterface *childAt(int x, int y) const override
    {
        const QList<PaintedButtons::Button> all = buttons();
        // Where rectangles overlap, the first in the delegate's list wins.
        for (int i = 0; i < all.size(); ++i) {
            if (onScreen(m_view, all.at(i).rect).contains(x, y))
                return buttonItem(i);
        }
        return nullptr;
    }
    QAccessibleInterface *parent() const override { return QAccessible::queryAccessibleInterface(m_view.data()); }
    QAccessibleInterface *child(int index) const override
    {
        if (index < 0 || index >= buttons().size())
            return nullptr;
        return buttonItem(index);
    }
    int childCount() const override { return int(buttons().size()); }
    int indexOfChild(const QAccessibleInterface *child) const override
    {
        const auto *item = dynamic_cast<const PaintedButtonItem *>(child);
        return item && item->cell() == this && item->isValid() ? item->number() : -1;
    }
    QString text(QAccessible::Text t) const override
    {
        if (!isValid())
            return {};
        if (t == QAccessible::Name) {
            // The display text stands in only when the model gives no accessible text at all; an
            // empty string from the model is taken as the name.
            const QVariant accessible = m_index.data(Qt::AccessibleTextRole);
            return accessible.isValid() ? accessible.toString() : m_index.data(Qt::DisplayRole).toString();
        }
        if (t == QAccessible::Description)
            return m_index.data(Qt::AccessibleDescriptionRole).toString();
        return {};
    }
    void setText(QAccessible::Text, const QString &) override { }
    QRect rect() const override { return isValid() ? onScreen(m_view, m_view->visualRect(m_index)) : QRect(); }
    QAccessible::Role role() const override { return QAccessible::Cell; }
    QAccessible::State state() const override
    {
        QAccessible::State st;
        if (!isValid()) {
            st.invalid = true;
            return st;
        }
        st.invisible = !shownIn(m_view, m_view->visualRect(m_index));
        st.offscreen = st.invisible;
        if (m_view->selectionMode() != QAbstractItemView::NoSelection) {
            st.selectable = true;
            st.selected = isSelected();
        }
        return st;
    }
    void *interface_cast(QAccessible::InterfaceType type) override
    {
        return type == QAccessible::TableCellInterface ? static_cast<QAccessibleTableCellInterface *>(this) : nullptr;
    }

    bool isSelected() const override
    {
        return isValid() && m_view->selectionModel() && m_view->selectionModel()->isSelected(m_index);
    }
    QList<QAccessibleInterface *> columnHeaderCells() const override { return {}; }
    QList<QAccessibleInterface *> rowHeaderCells() const override { return {}; }
    int columnIndex() const override { return m_index.column(); }
    int rowIndex() const override { return m_index.row(); }
    int columnExtent() const override { return 1; }
    int rowExtent() const override { return 1; }
    QAccessibleInterface *table() const override { return parent(); }

private:
    // The kept interface of the button number `index`, made when first asked
    // for; the caller has checked that the row shows that button.
    QAccessibleInterface *buttonItem(int index) const
    {
        auto found = m_buttons.constFind(index);
        if (found != m_buttons.cend())
            return QAccessible::accessibleInterface(*found);
        QAccessibleInterface *made = new PaintedButtonItem(this, index);
        m_buttons.insert(index, QAccessible::registerAccessibleInterface(made));
        return made;
    }

    QPointer<QAbstractItemView> m_view;
    QPersistentModelIndex m_index;
    mutable QHash<int, QAccessible::Id> m_buttons;
};

bool PaintedButtonItem::isValid() const
{
    return button().has_value();
}

QAccessibleInterface *PaintedButtonItem::parent() const
{
    return const_cast<PaintedRowCell *>(m_cell);
}

std::optional<PaintedButtons::Button> PaintedButtonItem::button() const
{
    const QList<PaintedButtons::Button> all = m_cell->buttons();
    // With two buttons painted now, number 2 gives nothing; the same interface becomes valid again
    // once the delegate paints a third.
    if (m_number < 0 || m_number >= all.size())
        return std::nullopt;
    return all.at(m_number);
}

QString PaintedButtonItem::text(QAccessible::Text t) const
{
    const auto shown = button();
    return shown && t == QAccessible::Name ? shown->name : QString();
}

QRect PaintedButtonItem::rect() const
{
    const auto shown = button();
    return shown ? onScreen(m_cell->view(), shown->rect) : QRect();
}

QAccessible::State PaintedButtonItem::state() const
{
    QAccessible::State st;
    const auto shown = button();
    if (!shown) {
        st.invalid = true;
        return st;
    }
    st.invisible = !shownIn(m_cell->view(), shown->rect);
    st.offscreen = st.invisible;
    return st;
}

void PaintedButtonItem::doAction(const QString &actionName)
{
    // Validity is checked at the moment of the press, as the row or button may have gone since the
    // client got this interface.
    if (actionName != pressAction() || !isValid())
        return;
    if (PaintedButtons *painted = paintedButtonsOf(m_cell->view(), m_cell->index()))
        painted->pressPaintedButton(m_cell->view(), m_cell->index(), m_number);
}

// The view: a table of its model's top-level cells, nothing else.
class PaintedButtonsTable : public QAccessibleWidget, public QAccessibleTableInterface
{
public:
    explicit PaintedButtonsTable(QAbstractItemView *view)
        : QAccessibleWidget(view, QAccessible::Table)
    {
    }

    // The cells are registered separately, so deleting the table does not remove them by itself.
    ~PaintedButtonsTable() override { dropCells(); }

    QAccessibleInterface *childAt(int x, int y) const override
    {
        // indexAt() expects viewport coordinates, and the viewport may be offset from the view by
        // headers or a frame.
        const QPoint inViewport = view()->viewport()->mapFromGlobal(QPoint(x, y));
        const QModelIndex index = view()->indexAt(inViewport);
        return index.isValid() ? cellAt(index.row(), index.column()) : nullptr;
    }
    QAccessibleInterface *child(int index) const override
    {
        const int columns = columnCount();
        // Children are numbered row by row: with 3 columns, child 7 is row 7 / 3 = 2, column 7 % 3
        // = 1, and indexOfChild() gets back 2 * 3 + 1 = 7. The column check also keeps a model
        // without columns from causing a division by zero.
        return columns > 0 && index >= 0 ? cellAt(index / columns, index % columns) : nullptr;
    }
    int childCount() const override { return rowCount() * columnCount(); }
    int indexOfChild(const QAccessibleInterface *child) const override
    {
        const auto *cell = dynamic_cast<const PaintedRowCell *>(child);
        if (!cell || cell->view() != view() || !cell->isValid())
            return -1;
        return cell->rowIndex() * columnCount() + cell->columnIndex();
    }
    void *interface_cast(QAccessible::InterfaceType type) override
    {
        if (type == QAccessible::TableInterface)
            return static_cast<QAccessibleTableInterface *>(this);
        return QAccessibleWidget::interface_cast(type);
    }

    QAccessibleInterface *caption() const override { return nullptr; }
    QAccessibleInterface *summary() const override { return nullptr; }
    // Finds the model index first, then reuses the kept cell only if it still stands for that
    // index; otherwise a new one is made and registered. A position outside the model gives null.
    QAccessibleInterface *cellAt(int row, int column) const override
    {
        QAbstractItemModel *model = view()->model();
        // Positions are taken below the view's root index, as in rowCount() and columnCount(), so
        // a view rooted in a subtree exposes just that level.
        const QModelIndex index = model ? model->index(row, column, view()->rootIndex()) : QModelIndex();
        if (!index.isValid())
            return nullptr;
        const auto key = std::make_pair(row, column);
        auto found = m_cells.find(key);
        if (found != m_cells.end()) {
            auto *kept = static_cast<PaintedRowCell *>(QAccessible::accessibleInterface(*found));
            if (kept && kept->isAt(index))
                return kept;
            // The rows moved under a kept cell: it stands for another row now.
            QAccessible::deleteAccessibleInterface(*found);
            m_cells.erase(found);
        }
        auto *made = new PaintedRowCell(view(), index);
        m_cells.insert(key, QAccessible::registerAccessibleInterface(made));
        return made;
    }
    int selectedCellCount() const override { return int(selectedIndexes().size()); }
    QList<QAccessibleInterface *> selectedCells() const override
    {
        QList<QAccessibleInterface *> cells;
        for (const QModelIndex &index : selectedIndexes())
            cells << cellAt(index.row(), index.column());
        return cells;
    }
    QString columnDescription(int) const override { return {}; }
    QString rowDescription(int) const override { return {}; }
    int selectedColumnCount() const override { return 0; }
    int selectedRowCount() const override { return int(selectedRows().size()); }
    int columnCount() const override
    {
        const QAbstractItemModel *model = view()->model();
        return model ? model->columnCount(view()->rootIndex()) : 0;
    }
    int rowCount() const override
    {
        const QAbstractItemModel *model = view()->model();
        return model ? model->rowCount(view()->rootIndex()) : 0;
    }
    QList<int> selectedColumns() const override { return {}; }
    // The selection model lists a row here only when all its columns are selected, so
    // selectedRowCount() can be 0 while selectedCellCount() is not.
    QList<int> selectedRows() const override
    {
        QList<int> rows;
        if (const QItemSelectionModel *selection = view()->selectionModel()) {
            for (const QModelIndex &index : selection->selectedRows())
                rows << index.row();
        }
        return rows;
    }
    bool isColumnSelected(int) const override { return false; }
    bool isRowSelected(int row) const override
    {
        const QItemSelectionModel *selection = view()->selectionModel();
        return selection && selection->isRowSelected(row, view()->rootIndex());
    }
    // Selection belongs to the user and the screen's own rules.
    bool selectRow(int) override { return false; }
    bool selectColumn(int) override { return false; }
    bool unselectRow(int) override { return false; }
    bool unselectColumn(int) override { return false; }
    // A model change reported here empties the cache; cells are made anew from the current model
    // as they are asked for.
    void modelChange(QAccessibleTableModelChangeEvent *) override { dropCells(); }

private:
    QAbstractItemView *view() const { return static_cast<QAbstractItemView *>(widget()); }

    QModelIndexList selectedIndexes() const
    {
        const QItemSelectionModel *selection = view()->selectionModel();
        return selection ? selection->selectedIndexes() : QModelIndexList();
    }

    // Deleting a cell runs its destructor, which deletes its buttons too. The hash is cleared
    // afterwards so that cellAt() does not look up a dead id.
    void dropCells()
    {
        for (QAccessible::Id id : std::as_const(m_cells))
            QAccessible::deleteAccessibleInterface(id);
        m_cells.clear();
    }

    // Keyed by the row and column a cell was made for, which may differ from where its persistent
    // index points now; cellAt() checks this with isAt().
    mutable QHash<std::pair<int, int>, QAccessible::Id> m_cells;
};

// Only the most derived class is answered, before Qt's own item view
// interfaces are asked for the view's base classes.
QAccessibleInterface *paintedButtonsFactory(const QString &className, QObject *object)
{
    auto *view = qobject_cast<QAbstractItemView *>(object);
    if (!view || className != QLatin1StringView(object->metaObject()->className()))
        return nullptr;
    // Only the view's general delegate is tested, not one set for a row or column, and it is
    // tested when the interface is asked for, so it must be set by then to get this table.
    if (!dynamic_cast<PaintedButtons *>(view->itemDelegate()))
        return nullptr;
    return new PaintedButtonsTable(view);
}

} // namespace

PaintedButtons::PaintedButtons()
{
    // The initialiser of a local static runs once, so the first PaintedButtons made installs the
    // factory and later ones skip it. Tying this to the constructor means the factory is in place
    // before a view can have such a delegate.
    static const bool installed = [] {
        QAccessible::installFactory(paintedButtonsFactory);
        return true;
    }();
    Q_UNUSED(installed);
}

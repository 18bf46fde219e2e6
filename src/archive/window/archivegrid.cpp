// SPDX-License-Identifier: GPL-3.0-or-later
#include "archive/window/archivegrid.h"

#include <QAccessibleWidget>
#include <QHash>
#include <QHeaderView>
#include <QPointer>

namespace {

// Presents the archive table to screen readers through Qt's accessibility interfaces. A factory,
// installed with the first grid, gives the view one table object, which makes an object for a cell
// or column title when asked and caches its id until rows change, the cache grows too large or the
// table object goes. Its children are the titles and the rows that rowsInView() reports, while
// cellAt() reaches the whole model. The view overrides Qt's notifications so that moving the
// current cell, selecting and scrolling send events that agree with these children.
class GridAccessible;

// One cell, or a column's title (row -1), known by its place in the view's rows.
class GridCellAccessible : public QAccessibleInterface, public QAccessibleTableCellInterface {
  public:
    GridCellAccessible(ArchiveGrid* grid, int row, int column) : grid_(grid), row_(row), column_(column) {}

    // A title's row of -1 passes the row test even in an empty table, so titles stay valid without
    // records. The grid pointer clears itself when the view is destroyed, which makes a cell that
    // outlives it invalid.
    bool isValid() const override {
        return grid_ && grid_->model() && row_ < grid_->model()->rowCount() &&
               column_ < grid_->model()->columnCount();
    }
    QObject* object() const override { return nullptr; }
    QWindow* window() const override { return grid_ ? grid_->window()->windowHandle() : nullptr; }
    QAccessibleInterface* parent() const override { return QAccessible::queryAccessibleInterface(grid_); }
    QAccessibleInterface* child(int) const override { return nullptr; }
    int childCount() const override { return 0; }
    int indexOfChild(const QAccessibleInterface*) const override { return -1; }
    QAccessibleInterface* childAt(int, int) const override { return nullptr; }

    QString text(QAccessible::Text t) const override {
        if (!isValid() || (t != QAccessible::Name && t != QAccessible::Value)) return {};
        if (row_ < 0) return grid_->model()->headerData(column_, Qt::Horizontal).toString();
        return index().data().toString();
    }
    void setText(QAccessible::Text, const QString&) override {}
    QAccessible::Role role() const override {
        return row_ < 0 ? QAccessible::ColumnHeader : QAccessible::Cell;
    }
    QAccessible::State state() const override {
        QAccessible::State s;
        if (!isValid()) return s;
        const QRect shown = grid_->viewport()->rect();
        if (row_ < 0) {
            s.invisible = grid_->horizontalHeader()->isHidden();
            return s;
        }
        s.focusable = s.selectable = true;
        s.multiSelectable = true;
        // cellAt() also hands out cells of rows scrolled away; those are told as both invisible
        // and offscreen.
        s.invisible = !shown.intersects(grid_->visualRect(index()));
        s.offscreen = s.invisible;
        s.selected = isSelected();
        s.focused = grid_->hasFocus() && grid_->currentIndex() == index();
        return s;
    }
    QRect rect() const override {
        if (!isValid()) return {};
        if (row_ < 0) {
            const QHeaderView* titles = grid_->horizontalHeader();
            // The section position already allows for sideways scrolling, and is relative to the
            // header's viewport, not the grid's.
            const QRect r(titles->sectionViewportPosition(column_), 0, titles->sectionSize(column_),
                          titles->height());
            return QRect(titles->viewport()->mapToGlobal(r.topLeft()), r.size());
        }
        const QRect r = grid_->visualRect(index());
        return QRect(grid_->viewport()->mapToGlobal(r.topLeft()), r.size());
    }
    void* interface_cast(QAccessible::InterfaceType t) override {
        // The cast matters: the table cell part lies at another address than the object itself,
        // and a void pointer carries no type to correct it by.
        return t == QAccessible::TableCellInterface ? static_cast<QAccessibleTableCellInterface*>(this)
                                                    : nullptr;
    }

    int columnExtent() const override { return 1; }
    int rowExtent() const override { return 1; }
    QList<QAccessibleInterface*> columnHeaderCells() const override;
    QList<QAccessibleInterface*> rowHeaderCells() const override { return {}; }
    int columnIndex() const override { return column_; }
    int rowIndex() const override { return row_; }
    bool isSelected() const override {
        return row_ >= 0 && isValid() && grid_->selectionModel() &&
               grid_->selectionModel()->isSelected(index());
    }
    QAccessibleInterface* table() const override { return parent(); }

  private:
    // Callers check isValid() and leave out titles first: the grid may be gone, and row -1 has no
    // model index.
    QModelIndex index() const { return grid_->model()->index(row_, column_); }
    QPointer<ArchiveGrid> grid_;
    int row_, column_;
};

class GridAccessible : public QAccessibleWidget, public QAccessibleTableInterface {
  public:
    explicit GridAccessible(ArchiveGrid* grid) : QAccessibleWidget(grid, QAccessible::Table) {}
    // The cells are registered with Qt by id and are not children of the view, so they would stay
    // registered if not deleted here.
    ~GridAccessible() override { dropCells(); }
    ArchiveGrid* grid() const { return static_cast<ArchiveGrid*>(widget()); }

    void* interface_cast(QAccessible::InterfaceType t) override {
        if (t == QAccessible::TableInterface) return static_cast<QAccessibleTableInterface*>(this);
        return QAccessibleWidget::interface_cast(t);
    }

    // The children: the column titles, then the cells of the rows in view, row by row.
    int childCount() const override { return columnCount() * (1 + grid()->rowsInView().second); }
    // Titles take the first places. With 21 columns and row 100 first in view, child 45 gives 45 /
    // 21 - 1 = 1 and 45 % 21 = 3: row 101, column 3. An index below 21 gives row -1, a title.
    QAccessibleInterface* child(int i) const override {
        const int columns = columnCount();
        if (i < 0 || columns == 0 || i >= childCount()) return nullptr;
        const int row = i / columns - 1;
        return cell(row < 0 ? -1 : grid()->rowsInView().first + row, i % columns);
    }
    // The inverse of child(): row 101, column 3 gives (1 + 1) * 21 + 3 = 45. A cell whose row is
    // out of view is no child and gets -1.
    int indexOfChild(const QAccessibleInterface* child) const override {
        const QAccessibleTableCellInterface* c =
            const_cast<QAccessibleInterface*>(child)->tableCellInterface();
        if (!c || child->parent() != this) return -1;
        if (c->rowIndex() < 0) return c->columnIndex();
        const auto [first, count] = grid()->rowsInView();
        const int row = c->rowIndex() - first;
        return row >= 0 && row < count ? (row + 1) * columnCount() + c->columnIndex() : -1;
    }
    QAccessibleInterface* childAt(int x, int y) const override {
        const QPoint at = grid()->viewport()->mapFromGlobal(QPoint(x, y));
        const QModelIndex index = grid()->indexAt(at);
        return index.isValid() ? cell(index.row(), index.column()) : nullptr;
    }

    QAccessibleInterface* caption() const override { return nullptr; }
    QAccessibleInterface* summary() const override { return nullptr; }
    // Any cell, in view or not: a reader moving by row and column asks for the one it needs.
    QAccessibleInterface* cellAt(int row, int column) const override {
        return row >= 0 && row < rowCount() && column >= 0 && column < columnCount() ? cell(row, column)
                                                                                     : nullptr;
    }
    int columnCount() const override { return grid()->model() ? grid()->model()->columnCount() : 0; }
    int rowCount() const override { return grid()->model() ? grid()->model()->rowCount() : 0; }
    QString columnDescription(int column) const override {
        return grid()->model() ? grid()->model()->headerData(column, Qt::Horizontal).toString() : QString();
    }
    QString rowDescription(int) const override { return {}; }

    // The selection is one block of cells (ContiguousSelection): told by its size, its cells
    // given only while few.
    int selectedCellCount() const override {
        return grid()->selectionModel() ? int(grid()->selectionModel()->selectedIndexes().size()) : 0;
    }
    QList<QAccessibleInterface*> selectedCells() const override {
        QList<QAccessibleInterface*> cells;
        if (!grid()->selectionModel()) return cells;
        const QModelIndexList selected = grid()->selectionModel()->selectedIndexes();
        // Of 5,000 selected cells only the first 1,000 become objects, while selectedCellCount()
        // still says 5,000.
        for (qsizetype i = 0; i < selected.size() && i < 1000; ++i)
            cells << cell(selected[i].row(), selected[i].column());
        return cells;
    }
    int selectedColumnCount() const override { return int(selectedColumns().size()); }
    int selectedRowCount() const override { return int(selectedRows().size()); }
    // Qt lists a column here only when all its rows are selected, so a block covering part of it
    // does not count; selectedRows() works likewise.
    QList<int> selectedColumns() const override {
        QList<int> out;
        if (grid()->selectionModel())
            for (const QModelIndex& i : grid()->selectionModel()->selectedColumns())
                out << i.column();
        return out;
    }
    QList<int> selectedRows() const override {
        QList<int> out;
        if (grid()->selectionModel())
            for (const QModelIndex& i : grid()->selectionModel()->selectedRows())
                out << i.row();
        return out;
    }
    bool isColumnSelected(int column) const override {
        return grid()->selectionModel() && grid()->selectionModel()->isColumnSelected(column);
    }
    bool isRowSelected(int row) const override {
        return grid()->selectionModel() && grid()->selectionModel()->isRowSelected(row);
    }
    // Refused, as are the three below: a reader can learn the selection here but not change it.
    bool selectRow(int) override { return false; }
    bool selectColumn(int) override { return false; }
    bool unselectRow(int) override { return false; }
    bool unselectColumn(int) override { return false; }
    // Rows come, go and are sorted: the cells are made again as they are asked for.
    void modelChange(QAccessibleTableModelChangeEvent*) override { dropCells(); }

    // Does not check the range, which is left to the callers; row -1 asks for a title. The object
    // dies with the next dropCells(), so the pointer must not be kept.
    QAccessibleInterface* cell(int row, int column) const {
        // The column fills the low 16 bits and so must stay below 65,536: row 2, column 3 gives 2
        // * 65,536 + 3 = 131,075. Titles get negative keys, apart from every cell's.
        const qint64 key = (qint64(row) << 16) | column;
        if (const auto found = cells_.constFind(key); found != cells_.cend())
            return QAccessible::accessibleInterface(*found);
        // A reader that has walked many rows: the cells are made again as it asks.
        if (cells_.size() > 20000) const_cast<GridAccessible*>(this)->dropCells();
        auto* made = new GridCellAccessible(grid(), row, column);
        // Registering passes ownership to Qt, so only the id is kept.
        cells_.insert(key, QAccessible::registerAccessibleInterface(made));
        return made;
    }

  private:
    void dropCells() {
        for (const QAccessible::Id id : std::as_const(cells_))
            QAccessible::deleteAccessibleInterface(id);
        cells_.clear();
    }
    mutable QHash<qint64, QAccessible::Id> cells_;
};

// Stands here because it needs the complete GridAccessible. The cast relies on gridInterface()
// having made the parent's object. A title has no header of its own and gets an empty list.
QList<QAccessibleInterface*> GridCellAccessible::columnHeaderCells() const {
    auto* table = static_cast<GridAccessible*>(parent());
    return table && row_ >= 0 ? QList<QAccessibleInterface*>{table->cell(-1, column_)}
                              : QList<QAccessibleInterface*>{};
}

// Qt passes the class name from the meta-object, so ArchiveGrid needs its Q_OBJECT; null leaves
// other classes to other factories.
QAccessibleInterface* gridInterface(const QString& className, QObject* object) {
    if (className == QLatin1String("ArchiveGrid"))
        return new GridAccessible(static_cast<ArchiveGrid*>(object));
    return nullptr;
}

GridAccessible* accessibleOf(ArchiveGrid* grid) {
    return static_cast<GridAccessible*>(QAccessible::queryAccessibleInterface(grid));
}

} // namespace

ArchiveGrid::ArchiveGrid(QWidget* parent) : QTableView(parent) {
    static const bool installed = [] {
        QAccessible::installFactory(gridInterface);
        return true;
    }();
    (void)installed;
}

std::pair<int, int> ArchiveGrid::rowsInView() const {
    if (!model() || model()->rowCount() == 0) return {0, 0};
    const int first = std::max(0, rowAt(0));
    int last = rowAt(viewport()->height() - 1);
    // No row at the bottom edge means the rows end above it: 5 rows in a tall window give {0, 5}.
    if (last < 0) last = model()->rowCount() - 1;
    // Both ends count: rows 100 to 129 give 30. With 21 columns the cap allows at most 21 * (1 +
    // 200) = 4,221 children, well below the 20,000 cells kept in the cache.
    return {first, std::min(last - first + 1, MaxShownRows)};
}

void ArchiveGrid::currentChanged(const QModelIndex& current, const QModelIndex& previous) {
    QAbstractItemView::currentChanged(current, previous); // QTableView's adds only its own event
    // Without focus, a move of the current cell must not draw the reader to the table.
    if (!QAccessible::isActive() || !current.isValid() || !hasFocus()) return;
    QAccessibleEvent focus(accessibleOf(this)->cell(current.row(), current.column()), QAccessible::Focus);
    QAccessible::updateAccessibility(&focus);
}

void ArchiveGrid::selectionChanged(const QItemSelection& selected, const QItemSelection& deselected) {
    QAbstractItemView::selectionChanged(selected, deselected); // as above
    if (!QAccessible::isActive()) return;
    QAccessibleEvent within(this, QAccessible::SelectionWithin);
    QAccessible::updateAccessibility(&within);
}

void ArchiveGrid::scrollContentsBy(int dx, int dy) {
    // Scrolled first, so that a reader answering the event finds the new rows.
    QTableView::scrollContentsBy(dx, dy);
    // Sideways scrolling changes no children, since the columns out of view are among them too.
    if (dy == 0 || !QAccessible::isActive()) return;
    QAccessibleEvent reorder(this, QAccessible::ObjectReorder);
    QAccessible::updateAccessibility(&reorder);
}

// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// The archive's table view as a screen reader sees it. A full archive has some 70,000 rows of
// 21 columns: the table tells its size and gives any cell when asked for it by row and column,
// but its children are only the column titles and the rows in view, so that walking the window
// takes as long for a full archive as for a short one.
#include <QTableView>

class ArchiveGrid : public QTableView {
    Q_OBJECT
  public:
    explicit ArchiveGrid(QWidget* parent = nullptr);
    // The rows in view: the first and how many (at most MaxShownRows).
    std::pair<int, int> rowsInView() const;
    static constexpr int MaxShownRows = 200;

  protected:
    // The cell's own object for the reader, not its place among every cell of the table (which
    // QTableView tells, and which the children here do not follow).
    void currentChanged(const QModelIndex& current, const QModelIndex& previous) override;
    // One event for a change of selection, not one for each of thousands of cells.
    void selectionChanged(const QItemSelection& selected, const QItemSelection& deselected) override;
    void scrollContentsBy(int dx, int dy) override; // other rows in view: other children
};

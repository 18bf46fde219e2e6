// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// The archive table as the user orders and narrows it: a proxy over the one archive model,
// holding no copy of the rows. Numbers and times sort by value; the rows added for a block
// but not filled are shown only while nothing is filtered, and stay below every record in
// either sort order.
#include "archive/archivefilter.h"
#include "archive/window/archivemodel.h"

#include <QSortFilterProxyModel>
#include <vector>

class ArchiveProxyModel : public QSortFilterProxyModel {
    Q_OBJECT
  public:
    explicit ArchiveProxyModel(ArchiveTableModel* archive, QObject* parent = nullptr);

    void setFilter(const ArchiveFilter& filter);
    const ArchiveFilter& filter() const { return filter_; }
    // The source rows shown, in the order shown.
    std::vector<int> shownRows() const;
    // The rows shown that hold a record (not the empty rows left by a block).
    int shownRecords() const;
    // Lets go of the sort keys (while the table is not shown); a sort reads them again.
    void releaseSortKeys();

  signals:
    void filterApplied();

  protected:
    bool filterAcceptsRow(int sourceRow, const QModelIndex& sourceParent) const override;
    bool lessThan(const QModelIndex& left, const QModelIndex& right) const override;

  private:
    const std::vector<double>& keys(int column) const;

    const ArchiveTableModel* archive_;
    ArchiveFilter filter_;
    // One number a row for the column sorted by, read once: a sort makes about n log n
    // comparisons, and the texts of a row are costly to make. A column that sorts by its text
    // holds each row's place among the column's distinct texts, not the texts.
    mutable std::vector<double> keys_; // NaN (an empty cell) sorts first
    mutable int keyedColumn_ = -1;     // the column whose keys are held
};

// SPDX-License-Identifier: GPL-3.0-or-later
#include "archive/window/archiveproxy.h"

#include <cmath>

// Orders and narrows the archive rows without copying them. The filter decides which rows pass,
// while comparisons use keys read from the source model in one pass over the column and kept until
// another column is compared, the source resets or they are released. The key arrays are indexed
// by source row, so they must be dropped whenever the table changes.
ArchiveProxyModel::ArchiveProxyModel(ArchiveTableModel* archive, QObject* parent)
    : QSortFilterProxyModel(parent), archive_(archive), keys_(ArchiveColumns) {
    setSortRole(ArchiveSortRole);
    setSourceModel(archive);
    // Another table: its keys are read anew.
    connect(archive, &QAbstractItemModel::modelAboutToBeReset, this,
            [this] { keys_.assign(ArchiveColumns, ColumnKeys()); });
}

void ArchiveProxyModel::setFilter(const ArchiveFilter& filter) {
    filter_ = filter;
    // Rows are tested against the new filter before the signal goes out, so a listener already
    // sees the new row set.
    invalidateRowsFilter();
    emit filterApplied();
}

bool ArchiveProxyModel::filterAcceptsRow(int sourceRow, const QModelIndex&) const {
    return filter_.showsRow(archive_->table(), sourceRow);
}

const ArchiveProxyModel::ColumnKeys& ArchiveProxyModel::keys(int column) const {
    ColumnKeys& k = keys_[size_t(column)];
    if (!k.numbers.empty() || !k.texts.isEmpty()) return k;
    // Only the column sorted by keeps its keys: a full archive's are a megabyte or more each.
    if (keyedColumn_ >= 0 && keyedColumn_ != column) keys_[size_t(keyedColumn_)] = ColumnKeys();
    keyedColumn_ = column;
    const int rows = archive_->rowCount();
    const QVariant first = rows ? archive_->index(0, column).data(ArchiveSortRole) : QVariant();
    // Row 0 decides for the whole column. In a numeric column a later key that is not a double
    // still takes a slot, as NaN, so positions keep matching source rows.
    const bool numeric = first.typeId() == QMetaType::Double;
    for (int row = 0; row < rows; ++row) {
        const QVariant key = archive_->index(row, column).data(ArchiveSortRole);
        if (numeric)
            k.numbers.push_back(key.typeId() == QMetaType::Double ? key.toDouble() : std::nan(""));
        else
            k.texts.push_back(key.toString());
    }
    return k;
}

void ArchiveProxyModel::releaseSortKeys() {
    if (keyedColumn_ >= 0) keys_[size_t(keyedColumn_)] = ColumnKeys();
    keyedColumn_ = -1;
}

bool ArchiveProxyModel::lessThan(const QModelIndex& left, const QModelIndex& right) const {
    const size_t a = size_t(left.row()), b = size_t(right.row());
    // The empty rows go last whichever way the column sorts: a descending sort puts the
    // greater first, so there an empty row counts as the lesser.
    const size_t records = archive_->table().records.size();
    const bool emptyA = a >= records, emptyB = b >= records;
    if (emptyA || emptyB) {
        if (emptyA == emptyB) return false;
        return emptyA == (sortOrder() == Qt::DescendingOrder);
    }
    const ColumnKeys& k = keys(left.column());
    if (!k.numbers.empty()) {
        const double x = k.numbers[a], y = k.numbers[b];
        // A bare < with NaN gives a sort no consistent order; here NaN is less than any number and
        // equal to another NaN.
        if (std::isnan(x)) return !std::isnan(y);
        return !std::isnan(y) && x < y;
    }
    return k.texts.at(qsizetype(a)) < k.texts.at(qsizetype(b));
}

int ArchiveProxyModel::shownRecords() const {
    // A filter already drops the empty rows, so they are subtracted only without one: 40 rows of
    // which 3 are empty give 37.
    return rowCount() - (filter_.isEmpty() ? archive_->table().emptyRows : 0);
}

std::vector<int> ArchiveProxyModel::shownRows() const {
    std::vector<int> rows;
    rows.reserve(size_t(rowCount()));
    for (int row = 0; row < rowCount(); ++row)
        rows.push_back(mapToSource(index(row, 0)).row());
    return rows;
}

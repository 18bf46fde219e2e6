// SPDX-License-Identifier: GPL-3.0-or-later
#include "archive/window/archiveproxy.h"

#include "archive/archivevalues.h"

#include <QHash>
#include <algorithm>
#include <cmath>

ArchiveProxyModel::ArchiveProxyModel(ArchiveTableModel* archive, QObject* parent)
    : QSortFilterProxyModel(parent), archive_(archive) {
    setSortRole(ArchiveSortRole);
    setSourceModel(archive);
    // Another table: its keys are read anew.
    connect(archive, &QAbstractItemModel::modelAboutToBeReset, this, [this] { releaseSortKeys(); });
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

const std::vector<double>& ArchiveProxyModel::keys(int column) const {
    if (column == keyedColumn_) return keys_;
    keys_.clear(); // another column's keys: the same size, in the same memory
    const ArchiveTable& table = archive_->table();
    const size_t records = table.records.size();
    keys_.reserve(records);
    if (records && numericSortKey(table.records[0].data(), column, table.sim2InUse)) {
        for (const ArchiveRecord& r : table.records)
            keys_.push_back(numericSortKey(r.data(), column, table.sim2InUse).value_or(std::nan("")));
    } else {
        // Each row's text numbered by first appearance, then the numbers turned into the
        // texts' order: the same order as the texts', in a number a row.
        QHash<QString, int> numbers;
        for (size_t row = 0; row < records; ++row) {
            const QString text = archive_->index(int(row), column).data(ArchiveSortRole).toString();
            auto number = numbers.constFind(text);
            if (number == numbers.cend()) number = numbers.insert(text, int(numbers.size()));
            keys_.push_back(*number);
        }
        std::vector<std::pair<QString, int>> texts(numbers.keyValueBegin(), numbers.keyValueEnd());
        numbers = {};
        std::sort(texts.begin(), texts.end());
        std::vector<int> place(texts.size());
        for (size_t i = 0; i < texts.size(); ++i)
            place[size_t(texts[i].second)] = int(i);
        for (double& key : keys_)
            key = place[size_t(key)];
    }
    keyedColumn_ = column;
    return keys_;
}

void ArchiveProxyModel::releaseSortKeys() {
    std::vector<double>().swap(keys_); // clear() would keep the memory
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
    const std::vector<double>& k = keys(left.column());
    const double x = k[a], y = k[b];
    if (std::isnan(x)) return !std::isnan(y);
    return !std::isnan(y) && x < y;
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

// SPDX-License-Identifier: GPL-3.0-or-later
#include "archive/window/archivemodel.h"

#include "archive/archivevalues.h"

// Serves a table of archive records to Qt views as text, and as numeric keys under a sort role
// where a column has them. Texts are built a whole row at a time and kept until another row is
// asked for.
ArchiveTableModel::ArchiveTableModel(ArchiveTable table, Language language, QObject* parent)
    : QAbstractTableModel(parent), language_(language), table_(std::move(table)),
      titles_(archiveTitles(language)) {
    table_.records.shrink_to_fit(); // a download grows its vector by doubling
}

ArchiveTable ArchiveTableModel::replaceTable(ArchiveTable table) {
    beginResetModel();
    std::swap(table_, table);
    table_.records.shrink_to_fit();
    // Forgotten before the views read again: the same row number now means another record.
    cachedRow_ = -1;
    endResetModel();
    return table;
}

const QStringList& ArchiveTableModel::row(int r) const {
    if (r != cachedRow_) {
        cachedTexts_ = table_.rowTexts(r, language_);
        cachedRow_ = r;
    }
    return cachedTexts_;
}

QVariant ArchiveTableModel::data(const QModelIndex& index, int role) const {
    if (!index.isValid() || (role != Qt::DisplayRole && role != ArchiveSortRole)) return {};
    // A column without a numeric key falls through and sorts by its text.
    if (role == ArchiveSortRole && size_t(index.row()) < table_.records.size()) {
        const uint8_t* record = table_.records[size_t(index.row())].data();
        if (const auto key = numericSortKey(record, index.column(), table_.sim2InUse)) return *key;
    }
    return row(index.row()).value(index.column());
}

QVariant ArchiveTableModel::headerData(int section, Qt::Orientation orientation, int role) const {
    if (role != Qt::DisplayRole) return {};
    if (orientation == Qt::Horizontal) return titles_.value(section);
    return section + 1;
}

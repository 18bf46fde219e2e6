// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// The archive table as a Qt model over the downloaded records: texts are made when a row
// is shown, so a full archive costs little more than its raw records.
#include "archive/archivedownload.h"

#include <QAbstractTableModel>

// The value a column sorts by: a number for numbers and times, the text otherwise.
constexpr int ArchiveSortRole = Qt::UserRole + 1;

class ArchiveTableModel : public QAbstractTableModel {
    Q_OBJECT
  public:
    // Titles and times in `language`.
    ArchiveTableModel(ArchiveTable table, Language language, QObject* parent = nullptr);

    int rowCount(const QModelIndex& parent = {}) const override {
        return parent.isValid() ? 0 : table_.rowCount();
    }
    int columnCount(const QModelIndex& parent = {}) const override {
        return parent.isValid() ? 0 : ArchiveColumns;
    }
    QVariant data(const QModelIndex& index, int role) const override;
    QVariant headerData(int section, Qt::Orientation orientation, int role) const override;

    const ArchiveTable& table() const { return table_; }
    const QStringList& titles() const { return titles_; }
    // Shows another table (this download or the tracker's whole history); gives the old one back.
    ArchiveTable replaceTable(ArchiveTable table);

    Language language() const { return language_; }

  private:
    const QStringList& row(int r) const;

    const Language language_;
    ArchiveTable table_;
    QStringList titles_;
    mutable int cachedRow_ = -1;
    mutable QStringList cachedTexts_;
};

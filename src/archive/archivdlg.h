// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// The archive window: the downloaded records in a table that sorts and filters, exported as
// CSV from its pop-up menu.
#include "archivemodel.h"

#include <QDialog>

class ArchiveFilterBar;
class ArchiveProxyModel;
class QAction;
class QLabel;
class QTabWidget;
class QTableView;
class QTimer;

class TArchive : public QDialog {
    Q_OBJECT
  public:
    TArchive(QWidget* owner, ArchiveTable table);
    Q_INVOKABLE void retranslateUi();

    ArchiveTableModel* model() const { return model_; }
    ArchiveProxyModel* shown() const { return proxy_; }
    // Applies the filter bar now (typing applies it after a short pause).
    void applyFilter();
    QString statusText() const;

    // From top to bottom.
    ArchiveFilterBar* filterBar; // time range, sessions, delivery and a word; applied after a pause
    QTabWidget* archiveTabs;     // the views of the records; "Таблица" holds StringGrid1
    QTableView* StringGrid1;     // the table of records (21 columns); its pop-up menu exports
    QLabel* archiveStatus;       // where a partial download stopped, and how many rows a filter shows
    // The table's pop-up menu.
    QAction* Action1; // "Записать в файл": the whole archive as CSV, in download order
    QAction* exportShown; // "Записать показанные строки": the rows shown, in the order shown

  public slots:
    void Action1Execute();     // Action1: ask a .csv name (Jurnal.csv) and write the whole archive
    void exportShownExecute(); // exportShown: the same for the rows shown

  private:
    void updateStatus();

    ArchiveTableModel* model_;
    ArchiveProxyModel* proxy_;
    QTimer* filterPause_;
};

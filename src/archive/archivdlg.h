// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// The archive window: the downloaded records in a table, exported as CSV from its pop-up menu.
#include "archivemodel.h"

#include <QDialog>

class QAction;
class QTableView;

class TArchive : public QDialog {
    Q_OBJECT
  public:
    TArchive(QWidget* owner, ArchiveTable table);
    Q_INVOKABLE void retranslateUi();

    ArchiveTableModel* model() const { return model_; }
    QTableView* StringGrid1;
    QAction* Action1;

  public slots:
    void Action1Execute();

  private:
    ArchiveTableModel* model_;
};

extern TArchive* Archive;

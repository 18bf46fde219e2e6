// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// The archive window: the downloaded records in a table that sorts and filters, exported as
// CSV from its pop-up menu.
#include "archivemodel.h"

#include <QDialog>

class ArchiveCharts;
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

    ArchiveFilterBar* filterBar;
    QTabWidget* archiveTabs;
    QTableView* StringGrid1;
    ArchiveCharts* charts;
    QLabel* archiveStatus;
    QAction* Action1;     // the whole archive, in download order
    QAction* exportShown; // the rows shown, in the order shown

  public slots:
    void Action1Execute();
    void exportShownExecute();

  private:
    void updateStatus();
    // The charts and the track follow the rows shown; they are redrawn when next looked at.
    void viewsFollowRows();
    void tabShown(int index);
    bool chartsStale_ = true;

    ArchiveTableModel* model_;
    ArchiveProxyModel* proxy_;
    QTimer* filterPause_;
};

extern TArchive* Archive;

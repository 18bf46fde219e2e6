// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// The archive window: the downloaded records in a table that sorts and filters, exported as
// CSV from its pop-up menu.
#include "archive/window/archivemodel.h"
#include "io/result.h"
#include "report/reportcontent.h"

#include <functional>

#include <QDialog>
#include <functional>
#include <optional>

class ArchiveCharts;
class TrackView;
class ArchiveFilterBar;
class ArchiveProxyModel;
class QAction;
class QComboBox;
template <typename T> class QFutureWatcher;
class QLabel;
class QPushButton;
class QTabWidget;
class QTableView;
class QTimer;

class TArchive : public QDialog {
    Q_OBJECT
  public:
    // Times, column titles and the KML names are written in `language`, once.
    TArchive(QWidget* owner, ArchiveTable table, Language language);
    void retranslateUi(); // run whenever the translation changes

    ArchiveTableModel* model() const { return model_; }
    ArchiveProxyModel* shown() const { return proxy_; }
    // Applies the filter bar now (typing applies it after a short pause).
    void applyFilter();
    QString statusText() const;
    QString rowCountText() const;
    // Lets recordSet switch the views to the tracker's whole history, read when first chosen.
    // `wholeHistory` runs off the window's thread (a million records take seconds), so it opens
    // its own database connection; the table is filled when it is done. When it fails, the status
    // line says why and this download stays shown.
    void offerHistory(std::function<Result<ArchiveTable>()> wholeHistory);
    bool historyLoading() const { return loading_ != nullptr; }

    // From top to bottom.
    ArchiveFilterBar* filterBar; // time range, sessions, delivery and a word; applied after a pause
    QTabWidget* archiveTabs;     // the views of the records; "Таблица" holds StringGrid1
    QTableView* StringGrid1;     // the table of records (21 columns); its pop-up menu exports
    ArchiveCharts* charts;       // "Графики": battery, temperature and signal over time
    TrackView* track;            // "Трек": the positions; a click selects the row
    QLabel* archiveStatus;       // where a partial download stopped, what a track export wrote
    QLabel* rowCounts;           // rows shown of all rows, always
    QPushButton* exportButton;   // the exports of the table's pop-up menu, from every tab
    QComboBox* recordSet; // "Эта загрузка" or "Вся история трекера"; shown by offerHistory
    // The table's pop-up menu.
    QAction* Action1; // "Записать в файл": the whole archive as CSV, in download order
    QAction* exportShown; // "Записать показанные строки": the rows shown, in the order shown
    QAction* exportGpx; // the track of the rows shown, as GPX, KML or GeoJSON
    QAction* exportKml;
    QAction* exportGeoJson;
    QAction* reportAction; // "Отчёт…": the service report of the rows shown; hidden without facts

    // What the report says of the tracker, asked when it is made.
    void setReportFacts(std::function<ReportFacts()> facts);
    // The tracker the archive is of: its IMEI in the title and the default file names.
    void setTrackerImei(int64_t imei);

  public slots:
    void Action1Execute(); // Action1: ask a .csv name (Jurnal_<IMEI>_<date>.csv) and write the whole archive
    void exportShownExecute();    // exportShown: the same for the rows shown
    void exportTrack(int format); // a TrackFormat; says how many records had no position
    void reportExecute();         // reportAction: ask a .pdf or .html name and write the report

  signals:
    void reportSaved(const QString& path); // for the event log

  protected:
    void changeEvent(QEvent* e) override;

  private:
    QString fileName(const char* stem, const QString& suffix) const;
    int64_t imei_ = 0;
    void updateStatus();
    // The charts and the track follow the rows shown; they are redrawn when next looked at, and
    // let go of their arrays when another tab is shown.
    void viewsFollowRows();
    void tabShown(int index);
    void showRecordSet(int index); // 0 this download, 1 the whole history
    void readWholeHistory();
    void wholeHistoryRead(Result<ArchiveTable> read);
    bool chartsStale_ = true;
    bool trackStale_ = true;
    QString trackNote_; // what the last track export wrote and left out
    std::function<ReportFacts()> reportFacts_;

    ArchiveTableModel* model_;
    ArchiveProxyModel* proxy_;
    QTimer* filterPause_;
    std::function<Result<ArchiveTable>()> wholeHistory_;
    std::optional<ArchiveTable> otherTable_; // the record set not shown
    int shownSet_ = 0;
    QFutureWatcher<void>* loading_ = nullptr; // the whole history being read
    QString historyNote_;                     // why the whole history is not shown
};

// SPDX-License-Identifier: GPL-3.0-or-later
#include "archive/window/archivdlg.h"

#include "archive/archivevalues.h"
#include "archive/trackexport.h"
#include "archive/window/archivecharts.h"
#include "archive/window/archivefilterbar.h"
#include "archive/window/archivegrid.h"
#include "archive/window/archiveproxy.h"
#include "archive/window/trackview.h"
#include "language/uilanguage.h"
#include "report/window/reportflow.h"
#include "window/filedialogs.h"
#include "window/placement.h"
#include "window/windowplace.h"

#include <QAction>
#include <QComboBox>
#include <QCoreApplication>
#include <QEvent>
#include <QFutureWatcher>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QItemSelectionModel>
#include <QLabel>
#include <QMenu>
#include <QPromise>
#include <QPushButton>
#include <QSettings>
#include <QTabWidget>
#include <QTableView>
#include <QThreadPool>
#include <QTimer>
#include <QVBoxLayout>
#include <algorithm>
#ifdef __GLIBC__
#include <malloc.h>
#endif

namespace {

// Which record decided the table's SIM2 columns; empty when the caller chose them.
QString sim2Status(const ArchiveTable& table) {
    switch (table.sim2From) {
    case Sim2From::Given:
        break;
    case Sim2From::File:
        // Translated under the context "TArchive", which a free function must name itself, so
        // these texts sit with those the class passes to tr().
        return QCoreApplication::translate("TArchive", "Столбцы SIM2: по файлу %1").arg(table.sim2File);
    case Sim2From::Earlier:
        return QCoreApplication::translate("TArchive", "Столбцы SIM2: по настройкам, прочитанным ранее");
    case Sim2From::Tracker:
        return QCoreApplication::translate("TArchive", "Столбцы SIM2: по настройкам трекера");
    case Sim2From::Unread:
        return table.sim2InUse
                   ? QCoreApplication::translate(
                         "TArchive",
                         "Столбцы SIM2: настройки трекера не прочитаны; по настройкам прежнего подключения")
                   : QCoreApplication::translate("TArchive",
                                                 "Столбцы SIM2: пусты, настройки трекера не прочитаны");
    }
    return {};
}

// Names the window's place and prefixes its settings keys. A changed value would leave the saved
// layouts unread.
const QString ArchivePlace = QStringLiteral("archiveWindow");

// The window's place, its column widths and tab as the person left them last time.
void restoreArchiveLayout(TArchive* archive) {
    // The same test guards saving, so with places not kept the settings are neither read nor
    // written here.
    if (!windowPlacesKept()) return;
    restoreWindowPlace(archive, ArchivePlace);
    const QSettings settings;
    const QStringList widths = settings.value(ArchivePlace + QStringLiteral("/columns")).toStringList();
    // Widths saved for another number of columns are dropped as a whole, since they would land on
    // the wrong columns. An entry that is no number reads as 0 and leaves that column as the
    // constructor set it; a huge one is cut to 2000.
    if (widths.size() == ArchiveColumns)
        for (int c = 0; c < ArchiveColumns; ++c)
            if (const int w = widths[c].toInt(); w > 0)
                archive->StringGrid1->setColumnWidth(c, std::min(w, 2000));
    // Tab 0 is current already, and an index past the last tab is ignored. Changing the tab emits
    // currentChanged, so tabShown must be connected by now to fill the view.
    const int tab = settings.value(ArchivePlace + QStringLiteral("/tab"), 0).toInt();
    if (tab > 0 && tab < archive->archiveTabs->count()) archive->archiveTabs->setCurrentIndex(tab);
}

void saveArchiveLayout(const TArchive* archive) {
    if (!windowPlacesKept()) return;
    saveWindowPlace(archive, ArchivePlace);
    // Listed by column number, the order in which restoreArchiveLayout applies them.
    QStringList widths;
    for (int c = 0; c < ArchiveColumns; ++c)
        widths << QString::number(archive->StringGrid1->columnWidth(c));
    QSettings settings;
    settings.setValue(ArchivePlace + QStringLiteral("/columns"), widths);
    settings.setValue(ArchivePlace + QStringLiteral("/tab"), archive->archiveTabs->currentIndex());
}

} // namespace

// The order of construction matters. The models come first because the filter bar and the grid
// read from them; retranslateUi runs once all widgets and actions exist, as it gives a text to
// nearly each of them; the saved layout comes after the default size and place, so that it wins.
TArchive::TArchive(QWidget* owner, ArchiveTable table, Language language)
    : QDialog(owner,
              Qt::Dialog | Qt::WindowTitleHint | Qt::WindowCloseButtonHint | Qt::WindowMaximizeButtonHint) {
    setObjectName(QStringLiteral("TArchive"));
    QFont font(QStringLiteral("Tahoma"));
    font.setPixelSize(13);
    setFont(font);

    // The table is moved into the model, which holds it from here on: everything below reads it
    // through model_->table(), and it may be exchanged for the tracker's whole history later.
    model_ = new ArchiveTableModel(std::move(table), language, this);
    proxy_ = new ArchiveProxyModel(model_, this);

    filterBar = new ArchiveFilterBar(language, this);
    filterBar->setTimeSpan(model_->table());
    // Each change starts the wait anew, so a burst of typing filters once: changes at 0, 100 and
    // 200 ms lead to one applyFilter at 450 ms.
    filterPause_ = new QTimer(this);
    filterPause_->setSingleShot(true);
    filterPause_->setInterval(250);
    connect(filterBar, &ArchiveFilterBar::changed, filterPause_, qOverload<>(&QTimer::start));
    connect(filterPause_, &QTimer::timeout, this, &TArchive::applyFilter);
    // An explicit request does not wait; applyFilter stops the timer, so the same change is not
    // applied twice.
    connect(filterBar, &ArchiveFilterBar::applyRequested, this, &TArchive::applyFilter);

    StringGrid1 = new ArchiveGrid(this);
    StringGrid1->setObjectName(QStringLiteral("StringGrid1"));
    // Row heights are set before the rows come: set after, every row's resize would be queued
    // (a list of a full archive's rows that the view keeps for good).
    StringGrid1->verticalHeader()->setSectionResizeMode(QHeaderView::Fixed);
    StringGrid1->verticalHeader()->setDefaultSectionSize(24);
    // Also gives the view its selection model, so the connection to currentChanged further down
    // must come after this.
    StringGrid1->setModel(proxy_);
    QFont cells(QStringLiteral("Times New Roman"));
    cells.setPixelSize(13);
    StringGrid1->setFont(cells);
    StringGrid1->setEditTriggers(QAbstractItemView::NoEditTriggers);
    StringGrid1->setSelectionMode(QAbstractItemView::ContiguousSelection);
    StringGrid1->setSelectionBehavior(QAbstractItemView::SelectItems);
    StringGrid1->setShowGrid(true);
    StringGrid1->setWordWrap(false);
    StringGrid1->verticalHeader()->hide();
    QHeaderView* titles = StringGrid1->horizontalHeader();
    titles->setSectionResizeMode(QHeaderView::Interactive);
    titles->setDefaultSectionSize(70);
    // The designed widths, widened where the font in use needs more for the first rows' texts
    // (a latitude cut to "55.677..." says nothing).
    // Row by row, so that each row's texts are made once (the model keeps the last row's).
    const QFontMetrics metrics(StringGrid1->font());
    // Measuring every record of a full archive would hold up the opening, so at most the first 200
    // rows speak for the rest.
    const int sampleRows = std::min(model_->rowCount(), 200);
    int widest[ArchiveColumns] = {};
    for (int row = 0; row < sampleRows; ++row)
        for (int c = 0; c < ArchiveColumns; ++c)
            widest[c] =
                std::max(widest[c], metrics.horizontalAdvance(model_->index(row, c).data().toString()));
    // The text gets 12 pixels of margin and may widen a column to 320 at most, but a designed
    // width is never reduced. With a design of 60, a text of 75 gives 87 and one of 500 gives 320;
    // a design of 350 stays 350.
    for (int c = 0; c < ArchiveColumns; ++c)
        StringGrid1->setColumnWidth(c, std::max(ArchiveColumnWidths[c], std::min(widest[c] + 12, 320)));
    // Download order until a title is clicked; a third click returns to it.
    titles->setSortIndicator(-1, Qt::AscendingOrder);
    titles->setSortIndicatorClearable(true);
    // Qt sorts at once by the column the indicator shows, so the indicator had to be cleared
    // before this call.
    StringGrid1->setSortingEnabled(true);

    archiveTabs = new QTabWidget(this);
    archiveTabs->setObjectName(QStringLiteral("archiveTabs"));
    archiveTabs->setDocumentMode(true);
    // The tabs' order is relied on elsewhere: retranslateUi names them by index, and the settings
    // keep the index of the last one shown.
    archiveTabs->addTab(StringGrid1, QString());
    charts = new ArchiveCharts(language, this);
    archiveTabs->addTab(charts, QString());
    track = new TrackView(language, this);
    archiveTabs->addTab(track, QString());
    // Connected after the tabs are in, because adding the first one emits currentChanged too.
    connect(archiveTabs, &QTabWidget::currentChanged, this, &TArchive::tabShown);
    // The track knows records by their row in the table, the grid by their row after filter and
    // sorting, so the row is mapped back first.
    connect(
        StringGrid1->selectionModel(), &QItemSelectionModel::currentChanged, this,
        [this](const QModelIndex& current) { track->setSelectedRow(proxy_->mapToSource(current).row()); });
    // The opposite way: a table row from the track is mapped to where the grid shows it. Setting
    // the current cell also comes back through currentChanged and marks the same row in the track.
    connect(track, &TrackView::rowClicked, this, [this](int row) {
        const QModelIndex at = proxy_->mapFromSource(model_->index(row, 0));
        StringGrid1->setCurrentIndex(at);
        StringGrid1->selectRow(at.row());
        StringGrid1->scrollTo(at);
    });

    archiveStatus = new QLabel(this);
    archiveStatus->setObjectName(QStringLiteral("archiveStatus"));
    archiveStatus->setContentsMargins(6, 2, 6, 2);
    // Several notes at once (where a download stopped, what decided the SIM2 columns, a track
    // export) wrap rather than widen the window.
    archiveStatus->setWordWrap(true);
    rowCounts = new QLabel(this);
    rowCounts->setObjectName(QStringLiteral("rowCounts"));
    rowCounts->setContentsMargins(6, 2, 6, 2);
    exportButton = new QPushButton(this);
    exportButton->setObjectName(QStringLiteral("exportButton"));
    // Push buttons in a dialog are auto-default otherwise, and Enter could then open this menu.
    exportButton->setAutoDefault(false);

    auto* layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->setSpacing(0);
    layout->addWidget(filterBar);
    layout->addWidget(archiveTabs, 1);
    auto* bottom = new QHBoxLayout;
    bottom->setContentsMargins(0, 0, 6, 4);
    recordSet = new QComboBox(this);
    recordSet->setObjectName(QStringLiteral("recordSet"));
    // Entry 0 is this download, entry 1 the whole history; shownSet_ is compared with these
    // indices. retranslateUi fills in the texts.
    recordSet->addItems({QString(), QString()});
    // Stays hidden until offerHistory brings a way to read the history.
    recordSet->hide();
    // activated comes from the person's choice alone, not from setCurrentIndex, so the code can
    // put the entry back without starting another read.
    connect(recordSet, &QComboBox::activated, this, &TArchive::showRecordSet);
    bottom->addWidget(recordSet);
    bottom->addWidget(archiveStatus, 1);
    bottom->addWidget(rowCounts);
    bottom->addWidget(exportButton);
    layout->addLayout(bottom);

    Action1 = new QAction(this);
    Action1->setObjectName(QStringLiteral("Action1"));
    connect(Action1, &QAction::triggered, this, &TArchive::Action1Execute);
    exportShown = new QAction(this);
    exportShown->setObjectName(QStringLiteral("exportShown"));
    connect(exportShown, &QAction::triggered, this, &TArchive::exportShownExecute);
    const auto trackAction = [this](const char* name, TrackFormat format) {
        auto* a = new QAction(this);
        a->setObjectName(QLatin1String(name));
        // The format is captured by value, as this lambda outlives the call that made the action.
        connect(a, &QAction::triggered, this, [this, format] { exportTrack(int(format)); });
        return a;
    };
    exportGpx = trackAction("exportGpx", TrackFormat::Gpx);
    exportKml = trackAction("exportKml", TrackFormat::Kml);
    exportGeoJson = trackAction("exportGeoJson", TrackFormat::GeoJson);
    reportAction = new QAction(this);
    reportAction->setObjectName(QStringLiteral("reportAction"));
    // Shown by setReportFacts; both menus hold this same action, so it appears in both at once.
    reportAction->setVisible(false);
    connect(reportAction, &QAction::triggered, this, &TArchive::reportExecute);
    // The same exports under a button below every tab.
    auto* exports = new QMenu(exportButton);
    exports->setObjectName(QStringLiteral("exportMenu"));
    exports->addActions({Action1, exportShown});
    exports->addSeparator();
    exports->addActions({exportGpx, exportKml, exportGeoJson});
    exports->addAction(reportAction);
    exportButton->setMenu(exports);
    StringGrid1->setContextMenuPolicy(Qt::CustomContextMenu);
    connect(StringGrid1, &QWidget::customContextMenuRequested, this, [this](const QPoint& at) {
        // The menu lives for this one click, while the actions belong to the window and outlast
        // it. For a scrolling view the position given is relative to its viewport, so that is what
        // maps it to the screen.
        QMenu menu(this);
        menu.addAction(Action1);
        menu.setDefaultAction(Action1);
        menu.addAction(exportShown);
        menu.addSeparator();
        menu.addActions({exportGpx, exportKml, exportGeoJson});
        menu.addAction(reportAction);
        menu.exec(StringGrid1->viewport()->mapToGlobal(at));
    });
    retranslateUi();
    // The table alone was laid out for 1213×410; the charts need more height, so the window
    // opens taller where the screen has room, and narrower where the screen is (the table
    // scrolls sideways).
    QSize size(1213, 410);
    // The owner's screen decides, so the window is sized for the monitor the person is working on.
    // If no screen is known, 1213×410 remains.
    if (const QScreen* screen = owner ? owner->screen() : this->screen())
        size = fitOnScreen({1213, 720}, {640, 410}, screen->availableGeometry(), AssumedFrame).size();
    resize(size);
    centreOnOwner(this, owner);
    restoreArchiveLayout(this);
    // Connected last; finished comes however the dialog is ended, the title bar's close button
    // included.
    connect(this, &QDialog::finished, this, [this] { saveArchiveLayout(this); });
}

void TArchive::retranslateUi() {
    setWindowTitle(tr("Архив"));
    Action1->setText(tr("Записать в файл"));
    exportShown->setText(tr("Записать показанные строки"));
    exportGpx->setText(tr("Записать трек в GPX"));
    exportKml->setText(tr("Записать трек в KML"));
    exportGeoJson->setText(tr("Записать трек в GeoJSON"));
    reportAction->setText(tr("Отчёт…"));
    // The indices follow the addTab calls in the constructor.
    archiveTabs->setTabText(0, tr("&Таблица"));
    archiveTabs->setTabText(1, tr("&Графики"));
    archiveTabs->setTabText(2, tr("Тр&ек"));
    exportButton->setText(tr("&Записать"));
    recordSet->setItemText(0, tr("Эта загрузка"));
    recordSet->setItemText(1, tr("Вся история трекера"));
    recordSet->setAccessibleName(tr("Записи"));
    // A screen reader here reads a list by its current entry: the hint says what it chooses.
    recordSet->setToolTip(tr("Записи в таблице: эта загрузка или всё, что история хранит об этом трекере"));
    StringGrid1->setAccessibleName(tr("Таблица записей"));
    StringGrid1->horizontalHeader()->setAccessibleName(tr("Заголовки столбцов"));
    track->setAccessibleName(tr("Трек"));
    charts->retranslateUi();
    filterBar->retranslateUi();
    // The status line and the counts are put together from translated pieces, so they are built
    // again rather than set here.
    updateStatus();
}

// Reached from the timer, from an explicit request and after the table was exchanged.
void TArchive::applyFilter() {
    // Otherwise a change still waiting would filter the same rows a second time.
    filterPause_->stop();
    // The filter goes in before the rest, because the counts and the views ask the proxy for the
    // rows that pass.
    proxy_->setFilter(filterBar->filter());
    updateStatus();
    viewsFollowRows();
}

void TArchive::viewsFollowRows() {
    // Only marks the charts and the track; tabShown then refills the one on show, if any. A hidden
    // one waits until its tab is opened, so filtering with the table in front does not build
    // either.
    chartsStale_ = trackStale_ = true;
    tabShown(archiveTabs->currentIndex());
}

// Lets go of the hidden views' data first and fills the shown view afterwards, so that two full
// sets need not be in memory together. A stale flag means the view must be filled before it is
// looked at: going from the charts to the track empties the charts, sets chartsStale_, then fills
// the track and clears trackStale_.
void TArchive::tabShown(int index) {
    // A view's arrays (the sort keys, a full archive's series, its track) are kept only while
    // it is shown: they are read again from the records when needed next.
    if (archiveTabs->widget(index) != StringGrid1) proxy_->releaseSortKeys();
    // The flag keeps a view that is already emptied from being emptied again at each change of
    // tab.
    if (archiveTabs->widget(index) != charts && !chartsStale_) {
        charts->setSeries(ArchiveSeries());
        chartsStale_ = true;
    }
    if (archiveTabs->widget(index) != track && !trackStale_) {
        track->setRows(model_->table(), {});
        trackStale_ = true;
    }
#ifdef __GLIBC__
    malloc_trim(0); // what was let go goes back to the system, not only to the heap
#endif
    // A view that is not stale is left alone, so calling this again for the same tab costs no new
    // pass over the records.
    if (archiveTabs->widget(index) == charts && chartsStale_) {
        charts->setSeries(archiveSeries(model_->table(), proxy_->shownRows()));
        chartsStale_ = false;
    }
    if (archiveTabs->widget(index) == track && trackStale_) {
        track->setRows(model_->table(), proxy_->shownRows());
        trackStale_ = false;
    }
}

QString TArchive::statusText() const {
    return archiveStatus->text();
}

QString TArchive::rowCountText() const {
    return rowCounts->text();
}

// Builds the whole line anew from the current state, so it has to be called after a change to the
// table, the filter, loading_ or one of the notes.
void TArchive::updateStatus() {
    QStringList parts;
    // Block 0 is a real block, so a negative number is what stands for "did not happen", here and
    // for a cancelled download.
    if (model_->table().failedBlock >= 0)
        parts << tr("Остановлено на блоке %1: трекер не ответил").arg(model_->table().failedBlock);
    if (model_->table().stoppedBlock >= 0)
        parts << tr("Отменено на блоке %1").arg(model_->table().stoppedBlock);
    if (const QString sim2 = sim2Status(model_->table()); !sim2.isEmpty()) parts << sim2;
    if (loading_) parts << tr("Читается вся история…");
    if (!historyNote_.isEmpty()) parts << historyNote_;
    if (!trackNote_.isEmpty()) parts << trackNote_;
    archiveStatus->setText(parts.join(QStringLiteral(". ")));
    rowCounts->setText(
        tr("Показано записей: %1 из %2").arg(proxy_->shownRecords()).arg(model_->table().records.size()));
}

void TArchive::offerHistory(std::function<Result<ArchiveTable>()> wholeHistory) {
    // An empty function takes the offer back: the list is hidden and showRecordSet does nothing.
    // The function is run on a pool thread, so it must not touch widgets.
    wholeHistory_ = std::move(wholeHistory);
    recordSet->setVisible(bool(wholeHistory_));
}

void TArchive::showRecordSet(int index) {
    if (!wholeHistory_) return;
    // A note about an earlier failed read ends with the next choice.
    historyNote_.clear();
    // Both sets are in memory once the history has been read: the one not shown waits in
    // otherTable_, and choosing it swaps the two without reading again.
    if (index != shownSet_ && otherTable_) {
        otherTable_ = model_->replaceTable(std::move(*otherTable_));
        shownSet_ = index;
        // Precedes applyFilter, so that the filter taken from the bar is already that of the new
        // table's time span.
        filterBar->setTimeSpan(model_->table());
        applyFilter();
        return;
    }
    // Chosen again while it is read: the one reading goes on.
    if (index != shownSet_ && !loading_) readWholeHistory();
    updateStatus();
}

void TArchive::readWholeHistory() {
    // The worker keeps what it shares with the window alive by itself: the window may close
    // while it reads, and its answer then goes nowhere.
    auto promise = std::make_shared<QPromise<void>>();
    // Empty until the worker has an answer. The finished handler reads it without a test, which
    // holds because the worker fills it before it finishes the promise.
    auto read = std::make_shared<std::optional<Result<ArchiveTable>>>();
    loading_ = new QFutureWatcher<void>(this);
    // Connected before setFuture so that the signal cannot be missed. The watcher is the window's
    // child: if the window goes first, so does this handler, and `this` is not used after that.
    connect(loading_, &QFutureWatcherBase::finished, this, [this, read] {
        // Deleted later, not now, since this runs inside the watcher's own signal.
        loading_->deleteLater();
        // Cleared before the answer is handled: updateStatus takes a set loading_ to mean that the
        // reading still goes on.
        loading_ = nullptr;
        wholeHistoryRead(std::move(**read));
    });
    loading_->setFuture(promise->future());
    promise->start();
    // Captures a copy of the function and no `this`, as the window may be gone by the time it
    // runs.
    QThreadPool::globalInstance()->start([promise, read, work = wholeHistory_] {
        // The order is binding: finish() is what lets the window look at the answer.
        read->emplace(work());
        promise->finish();
    });
}

// Back in the window's thread, with three outcomes: the read failed, the person has gone back to
// the set on show, or the history is still wanted and replaces the table.
void TArchive::wholeHistoryRead(Result<ArchiveTable> read) {
    if (!read) {
        // This download stays: nothing of it is lost.
        historyNote_ = tr("Вся история не прочитана: %1").arg(read.reason());
        // Puts the list back to what the table really shows; this does not call showRecordSet.
        recordSet->setCurrentIndex(shownSet_);
        updateStatus();
        return;
    }
    if (recordSet->currentIndex() == shownSet_) {
        otherTable_ = std::move(*read); // chosen back meanwhile: kept for the next choice
        updateStatus();
        return;
    }
    // The table shown so far becomes the spare one, so going back to the download later is a swap
    // as well.
    otherTable_ = model_->replaceTable(std::move(*read));
    shownSet_ = recordSet->currentIndex();
    filterBar->setTimeSpan(model_->table());
    // Brings the status line up to date too, so no separate call is needed.
    applyFilter();
}

void TArchive::changeEvent(QEvent* e) {
    // Qt sends this event when a translator is installed or removed, so an open window changes its
    // language at once.
    if (e->type() == QEvent::LanguageChange) retranslateUi();
    QDialog::changeEvent(e);
}

// Writes the whole table whatever the filter hides; exportShownExecute writes the rows that pass
// it.
void TArchive::Action1Execute() {
    const QString path =
        askSaveFile(this, tr("Файлы CSV (*.csv)"), QStringLiteral("csv"), fileName("Jurnal", "csv"));
    // An empty path means no file was chosen. The text is made after this, so a cancelled dialog
    // costs nothing.
    if (path.isEmpty()) return;
    writeFileOrReport(this, path, archiveCsv(model_->table(), model_->language()));
}

void TArchive::exportShownExecute() {
    const QString path =
        askSaveFile(this, tr("Файлы CSV (*.csv)"), QStringLiteral("csv"), fileName("Jurnal", "csv"));
    if (path.isEmpty()) return;
    writeFileOrReport(this, path, archiveCsv(model_->table(), proxy_->shownRows(), model_->language()));
}

void TArchive::setTrackerImei(int64_t imei) {
    // Kept for the file names as well; zero or less counts as unknown and gives the plain title.
    imei_ = imei;
    setWindowTitle(imei_ > 0 ? tr("Архив — IMEI %1").arg(imei_) : tr("Архив"));
}

QString TArchive::fileName(const char* stem, const QString& suffix) const {
    // The last argument is the name without a tracker in it, such as "Jurnal.csv".
    return trackerFileName(QLatin1String(stem), imei_, suffix, QLatin1String(stem) + '.' + suffix);
}

void TArchive::setReportFacts(std::function<ReportFacts()> facts) {
    // Kept as a function and called for each report, so the facts are those of that moment and not
    // of the window's opening.
    reportFacts_ = std::move(facts);
    reportAction->setVisible(bool(reportFacts_));
}

void TArchive::reportExecute() {
    if (!reportFacts_) return;
    const QString saved =
        saveReport(this, model_->table(), proxy_->shownRows(), reportFacts_(), model_->language());
    // An empty path means that no report was saved, and then no signal is sent.
    if (!saved.isEmpty()) emit reportSaved(saved);
}

void TArchive::exportTrack(int format) {
    // The number must be one of TrackFormat's values; the three track actions pass theirs.
    const auto f = TrackFormat(format);
    const QString suffix = QLatin1String(trackSuffix(f));
    const QString filter = f == TrackFormat::Gpx   ? tr("Файлы GPX (*.gpx)")
                           : f == TrackFormat::Kml ? tr("Файлы KML (*.kml)")
                                                   : tr("Файлы GeoJSON (*.geojson)");
    const QString path = askSaveFile(this, filter, suffix, fileName("Track", suffix));
    if (path.isEmpty()) return;
    // The rows are those the filter shows. Their sorting in the grid does not matter, since
    // trackFile puts the positions in time order.
    const TrackFile file = trackFile(f, model_->table(), proxy_->shownRows(), model_->language());
    // After a failed write the note of the last successful export stays as it was.
    if (!writeFileOrReport(this, path, file.bytes)) return;
    trackNote_ =
        tr("Трек записан: точек %1, записей без координат пропущено: %2").arg(file.points).arg(file.leftOut);
    updateStatus();
}

// SPDX-License-Identifier: GPL-3.0-or-later
// The Track tab, the exports and the memory of the archive window, each beside its baseline:
// the track drawn with every point, the exports beside `cp` of their own output, and the
// memory a row costs with every tab opened.
#include "archive/archivejson.h"
#include "archive/trackexport.h"
#include "archive/window/archivdlg.h"
#include "archive/window/archiveproxy.h"
#include "archive/window/trackview.h"
#include "fullarchive.h"
#include "heapuse.h"
#include "io/filewrite.h"

#include <QBuffer>
#include <QCoreApplication>
#include <QDir>
#include <QImage>
#include <QKeyEvent>
#include <QPainter>
#include <QProcess>
#include <QSqlDatabase>
#include <QSqlQuery>
#include <QTabWidget>
#include <QTableView>
#include <QTemporaryDir>
#include <QThread>
#include <benchmark/benchmark.h>
#include <functional>
#include <map>
#include <string>

namespace {

// The Track tab at a usual size, shown (not on a screen), painted as the window paints it.
struct TrackTab {
    TrackView view{Language::Russian};
    TrackTab() {
        view.resize(1200, 700);
        view.setAttribute(Qt::WA_DontShowOnScreen);
        view.show();
        view.setRows(fullTable(), fullTableRows());
        QCoreApplication::processEvents();
    }
    void paint() {
        view.repaint();
        QCoreApplication::processEvents();
    }
};

// The first paint of the full archive's track: the points read, reduced and drawn.
void BM_TrackFirstPaint(benchmark::State& state) {
    TrackTab tab;
    for (auto _ : state) {
        tab.view.setRows(fullTable(), fullTableRows());
        tab.paint();
    }
    state.counters["points"] = double(tab.view.points().size());
}
BENCHMARK(BM_TrackFirstPaint)->Unit(benchmark::kMillisecond);

// A repaint that changes only the ring (a click, a row chosen in the table).
void BM_TrackRepaint(benchmark::State& state) {
    TrackTab tab;
    tab.paint();
    int i = 0;
    for (auto _ : state) {
        tab.view.setSelectedRow(tab.view.points()[size_t(i++ * 7919) % tab.view.points().size()].row);
        tab.paint();
    }
}
BENCHMARK(BM_TrackRepaint)->Unit(benchmark::kMillisecond);

// A repaint of the whole picture over map tiles (from an MBTiles file, decoded and in memory), as
// after a move of the map by the keys: the tiles drawn and the full track reduced and drawn again.
void BM_TrackRepaintWithTiles(benchmark::State& state) {
    QTemporaryDir dir;
    const QString file = dir.filePath(QStringLiteral("bench.mbtiles"));
    TrackTab tab;
    {
        // Every tile round the view, at the view's zoom and those next to it.
        QSqlDatabase db =
            QSqlDatabase::addDatabase(QStringLiteral("QSQLITE"), QStringLiteral("bench-mbtiles"));
        db.setDatabaseName(file);
        db.open();
        QSqlQuery q(db);
        q.exec(QStringLiteral("CREATE TABLE tiles (zoom_level INTEGER, tile_column INTEGER, tile_row "
                              "INTEGER, tile_data BLOB)"));
        q.exec(QStringLiteral("CREATE TABLE metadata (name TEXT, value TEXT)"));
        q.exec(QStringLiteral("INSERT INTO metadata VALUES ('attribution', '© Bench')"));
        QImage image(256, 256, QImage::Format_RGB32);
        image.fill(QColor(200, 220, 200));
        QByteArray png;
        QBuffer buffer(&png);
        buffer.open(QIODevice::WriteOnly);
        image.save(&buffer, "PNG");
        const TrackPicture::View v = tab.view.view();
        db.transaction();
        const int zoom = int(std::lround(std::log2(v.scale / 256)));
        for (int z = std::max(0, zoom - 2); z <= zoom + 1; ++z) {
            const double n = 1 << z, half = 1.5 * std::max(tab.view.width(), tab.view.height()) / v.scale;
            for (int x = std::max(0, int((v.x - half) * n)); x <= std::min(n - 1, (v.x + half) * n); ++x)
                for (int y = std::max(0, int((v.y - half) * n)); y <= std::min(n - 1, (v.y + half) * n);
                     ++y) {
                    q.prepare(QStringLiteral("INSERT INTO tiles VALUES (?, ?, ?, ?)"));
                    q.addBindValue(z), q.addBindValue(x), q.addBindValue((1 << z) - 1 - y),
                        q.addBindValue(png);
                    q.exec();
                }
        }
        db.commit();
    }
    QSqlDatabase::removeDatabase(QStringLiteral("bench-mbtiles"));
    tab.view.useMap({file, {}, {}}, dir.filePath(QStringLiteral("cache")));
    // Until the tiles are decoded and drawn.
    for (int i = 0; i < 100; ++i) {
        tab.paint();
        QThread::msleep(10);
    }
    int i = 0;
    for (auto _ : state) {
        QKeyEvent key(QEvent::KeyPress, i++ % 2 ? Qt::Key_Left : Qt::Key_Right, Qt::NoModifier);
        QCoreApplication::sendEvent(&tab.view, &key);
        tab.paint();
    }
    state.counters["points"] = double(tab.view.points().size());
    // 1: the map's corner shows a tile (the repaint drew them).
    const QImage shown = tab.view.grab().toImage();
    state.counters["tiled"] = shown.pixelColor(5, shown.height() - 40) == QColor(200, 220, 200);
}
BENCHMARK(BM_TrackRepaintWithTiles)->Unit(benchmark::kMillisecond);

// The baseline: every segment of the track stroked, as the tab drew it before.
void BM_TrackEveryPoint(benchmark::State& state) {
    TrackTab tab;
    QImage image(tab.view.size(), QImage::Format_ARGB32_Premultiplied);
    const auto& points = tab.view.points();
    for (auto _ : state) {
        image.fill(Qt::white);
        QPainter p(&image);
        p.setRenderHint(QPainter::Antialiasing);
        const size_t run = std::max<size_t>(2, points.size() / 400);
        for (size_t start = 0; start + 1 < points.size(); start += run) {
            QPolygonF line;
            for (size_t i = start; i < std::min(points.size(), start + run + 1); ++i)
                line << tab.view.toScreen(points[i].lon, points[i].lat);
            p.setPen(QPen(QColor::fromHsvF(0.66 * (1 - double(start) / points.size()), 0.85, 0.85), 1.6));
            p.drawPolyline(line);
        }
    }
}
BENCHMARK(BM_TrackEveryPoint)->Unit(benchmark::kMillisecond)->Iterations(3);

// Each export of the full archive made and written to its file, beside `cp` of that file.
enum Export { Csv, Gpx, Kml, Json, GeoJson };
QByteArray exportBytes(int format) {
    switch (format) {
    case Csv:
        return archiveCsv(fullTable(), Language::Russian);
    case Json:
        return archiveJson(fullTable(), fullTableRows());
    default:
        const TrackFormat track = format == Gpx   ? TrackFormat::Gpx
                                  : format == Kml ? TrackFormat::Kml
                                                  : TrackFormat::GeoJson;
        return trackFile(track, fullTable(), fullTableRows(), Language::Russian).bytes;
    }
}

void BM_Export(benchmark::State& state) {
    QTemporaryDir dir;
    const QString path = dir.filePath(QStringLiteral("out"));
    for (auto _ : state) {
        const QByteArray bytes = exportBytes(int(state.range(0)));
        if (!writeWholeFile(path, bytes, Language::Russian))
            state.SkipWithError("the export was not written");
        state.counters["MB"] = bytes.size() / (1024.0 * 1024.0);
    }
}
BENCHMARK(BM_Export)->ArgName("format")->DenseRange(Csv, GeoJson)->Unit(benchmark::kMillisecond);

void BM_CopyExport(benchmark::State& state) {
    QTemporaryDir dir;
    const QString path = dir.filePath(QStringLiteral("out")), copy = dir.filePath(QStringLiteral("copy"));
    if (!writeWholeFile(path, exportBytes(int(state.range(0))), Language::Russian))
        state.SkipWithError("the export was not written");
    for (auto _ : state)
        QProcess::execute(QStringLiteral("cp"), {path, copy});
}
BENCHMARK(BM_CopyExport)->ArgName("format")->DenseRange(Csv, GeoJson)->Unit(benchmark::kMillisecond);

// The archive window opened as the user opens it: the table sorted by a number and by a text,
// then the charts and the track shown, the track last. `bytes` is told the heap in use after
// each step.
template <typename Step> void openEveryTab(ArchiveTable table, Step&& bytes) {
    auto* window = new TArchive(nullptr, std::move(table), Language::Russian);
    window->show();
    QCoreApplication::processEvents();
    bytes("table_tab");
    for (int column : {2, 5, 1})
        window->shown()->sort(column, Qt::AscendingOrder);
    bytes("sorted");
    for (int tab : {1, 2, 0, 1, 2}) {
        window->archiveTabs->setCurrentIndex(tab);
        QCoreApplication::processEvents();
        bytes(tab == 1 ? "charts" : tab == 2 ? "track" : "table_again");
    }
    delete window;
}

// The heap the archive window adds a row: the table alone (its records), the window with the
// table tab, and with every tab opened, the track last (B_per_row). Qt's one-off allocations
// (fonts, styles, the chart theme) are made first by a window over half the rows. A row's
// share is the difference between the full archive's window and that of half its rows, so that
// what a window costs whatever its rows (its picture on the screen, the track's picture, the
// charts' lines, reduced to their width in pixels) is told apart (fixed_MB) and not spread
// over the rows; all_in_B_per_row is everything the full window holds, divided by its rows.
void BM_ArchiveTabsMemory(benchmark::State& state) {
    const auto heapOfWindow = [](const ArchiveTable& table,
                                 const std::function<void(const char*, double)>& told) {
        const size_t before = heapInUse();
        ArchiveTable copy = table;
        told("table", double(heapInUse() - before));
        double last = 0;
        openEveryTab(std::move(copy), [&](const char* step) {
            last = double(heapInUse()) - double(before);
            told(step, last);
        });
        return last;
    };
    // Every other record: the same time span and flash, so the charts' and the track's pixels
    // are as many as in the full archive's.
    ArchiveTable half = fullTable();
    half.records.clear();
    for (size_t i = 0; i < fullTable().records.size(); i += 2)
        half.records.push_back(fullTable().records[i]);
    half.records.shrink_to_fit();
    half.emptyRows /= 2;
    heapOfWindow(half, [](const char*, double) {});
    const double halfRows = half.rowCount();
    for (auto _ : state) {
        std::map<std::string, double> halfBytes;
        heapOfWindow(half, [&](const char* step, double bytes) { halfBytes[step] = bytes; });
        const double rows = fullTable().rowCount(), extra = rows - halfRows;
        const double all = heapOfWindow(fullTable(), [&](const char* step, double bytes) {
            state.counters[std::string(step) + "_B_per_row"] = (bytes - halfBytes[step]) / extra;
        });
        state.counters["B_per_row"] = (all - halfBytes["track"]) / extra;
        state.counters["all_in_B_per_row"] = all / rows;
        state.counters["fixed_MB"] = (halfBytes["track"] - halfRows * state.counters["B_per_row"]) / 1048576;
    }
}
BENCHMARK(BM_ArchiveTabsMemory)->Iterations(1)->Unit(benchmark::kMillisecond);

} // namespace

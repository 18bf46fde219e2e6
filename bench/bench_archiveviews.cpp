// SPDX-License-Identifier: GPL-3.0-or-later
// The archive window's views of a full archive: sorting and filtering the table, drawing the
// charts, and exporting the track. Beside each, the naive way where there is a natural one.
#include "archive/archiveseries.h"
#include "archive/trackexport.h"
#include "archive/window/archivecharts.h"
#include "archive/window/archiveproxy.h"
#include "fullarchive.h"

#include <QApplication>
#include <QImage>
#include <QLineSeries>
#include <QScatterSeries>
#include <QSortFilterProxyModel>
#include <benchmark/benchmark.h>

namespace {

ArchiveTableModel& fullModel() {
    static ArchiveTableModel model(fullTable(), Language::Russian);
    return model;
}

// A first click on a column title: the proxy reads the column's keys, then sorts by value.
// Column 1 is the record time (nearly in order already), column 2 the battery voltage.
void BM_ArchiveSort(benchmark::State& state) {
    ArchiveTableModel& model = fullModel();
    for (auto _ : state) {
        ArchiveProxyModel proxy(&model);
        proxy.sort(int(state.range(0)), Qt::AscendingOrder);
        benchmark::DoNotOptimize(proxy.mapToSource(proxy.index(0, 0)).row());
    }
    state.counters["rows"] = model.rowCount();
}
BENCHMARK(BM_ArchiveSort)->ArgName("column")->Arg(1)->Arg(2)->Unit(benchmark::kMillisecond);

// The naive way: a plain sorting proxy comparing the shown texts, which the model makes anew
// for each row compared (and which put "10.00 V" before "3.70 V").
void BM_ArchiveSortByText(benchmark::State& state) {
    ArchiveTableModel& model = fullModel();
    for (auto _ : state) {
        QSortFilterProxyModel proxy;
        proxy.setSourceModel(&model);
        proxy.sort(int(state.range(0)), Qt::AscendingOrder);
        benchmark::DoNotOptimize(proxy.mapToSource(proxy.index(0, 0)).row());
    }
}
BENCHMARK(BM_ArchiveSortByText)->ArgName("column")->Arg(2)->Iterations(1)->Unit(benchmark::kMillisecond);

// One pass of the filter bar's word over the full archive ("GPS" is in the failure texts).
void BM_ArchiveFilterWord(benchmark::State& state) {
    ArchiveTableModel& model = fullModel();
    ArchiveProxyModel proxy(&model);
    ArchiveFilter word;
    word.word = QStringLiteral("GPS");
    for (auto _ : state) {
        proxy.setFilter(word); // a fresh copy: its cache of texts starts empty
        state.counters["shown"] = proxy.rowCount();
        state.PauseTiming();
        proxy.setFilter(ArchiveFilter());
        state.ResumeTiming();
    }
}
BENCHMARK(BM_ArchiveFilterWord)->Unit(benchmark::kMillisecond);

// The charts tab at a usual window size, laid out as shown, its pixels drawn into an image
// (once: not on a screen, so the change does not also repaint a window).
struct ChartsTab {
    ArchiveCharts charts{Language::Russian};
    QImage image;
    ChartsTab() {
        charts.resize(1200, 700);
        charts.setAttribute(Qt::WA_DontShowOnScreen);
        charts.show();
        QCoreApplication::processEvents();
        image = QImage(charts.size(), QImage::Format_ARGB32_Premultiplied);
    }
    void draw() {
        QCoreApplication::processEvents(); // the chart's layout and updates posted by the change
        image.fill(Qt::white);
        charts.render(&image);
    }
};

// From the rows shown to the charts drawn: the series read from the records, each reduced
// to the plot's pixel columns, and the three charts painted.
void BM_ArchiveChartDraw(benchmark::State& state) {
    ChartsTab tab;
    for (auto _ : state) {
        tab.charts.setSeries(archiveSeries(fullTable(), fullTableRows()));
        tab.draw();
    }
    state.counters["points"] = tab.charts.shownPoints();
}
BENCHMARK(BM_ArchiveChartDraw)->Unit(benchmark::kMillisecond);

// The naive way: the same charts and axes with every record's point in each line.
void BM_ArchiveChartDrawEveryPoint(benchmark::State& state) {
    ChartsTab tab;
    tab.charts.setSeries(archiveSeries(fullTable(), fullTableRows())); // the axes' ranges
    const auto all = [](const std::vector<QPointF>& points) {
        return QList<QPointF>(points.begin(), points.end());
    };
    for (auto _ : state) {
        const ArchiveSeries s = archiveSeries(fullTable(), fullTableRows());
        tab.charts.voltsLine->replace(all(s.volts));
        tab.charts.temperatureLine->replace(all(s.temperature));
        tab.charts.signal1Line->replace(all(s.signal1));
        tab.charts.signal2Line->replace(all(s.signal2));
        tab.charts.failedMarks->replace(all(s.failedSends));
        tab.draw();
    }
    state.counters["points"] = tab.charts.shownPoints();
}
BENCHMARK(BM_ArchiveChartDrawEveryPoint)->Unit(benchmark::kMillisecond);

// The track of the full archive as GPX, KML and GeoJSON (the bytes; writing them is the disk's).
void BM_TrackExport(benchmark::State& state) {
    const auto format = TrackFormat(state.range(0));
    for (auto _ : state) {
        const TrackFile file = trackFile(format, fullTable(), fullTableRows(), Language::Russian);
        state.counters["MB"] = file.bytes.size() / (1024.0 * 1024.0);
        state.counters["points"] = file.points;
    }
}
BENCHMARK(BM_TrackExport)
    ->ArgName("format")
    ->Arg(int(TrackFormat::Gpx))
    ->Arg(int(TrackFormat::Kml))
    ->Arg(int(TrackFormat::GeoJson))
    ->Unit(benchmark::kMillisecond);

} // namespace

// SPDX-License-Identifier: GPL-3.0-or-later
// Chart point reduction, and the charts of the archive window over a full simulated archive.
#include "archive/archivdlg.h"
#include "archive/archivecharts.h"
#include "archive/archivefilterbar.h"
#include "archive/archiveproxy.h"
#include "archive/archivevalues.h"
#include "archive/chartreduce.h"
#include "device/devicetime.h"
#include "fullarchive.h"
#include "ui/language.h"
#include "ui/uilanguage.h"

#include <QChartView>
#include <QComboBox>
#include <QLineSeries>
#include <QScatterSeries>
#include <QTabWidget>
#include <QTableView>
#include <QtTest>
#include <cmath>

using Points = std::vector<QPointF>;
Q_DECLARE_METATYPE(Points)

namespace {

Points wave(int n, double step, double spikeEvery) {
    Points p;
    for (int i = 0; i < n; ++i) {
        double y = std::sin(i * 0.01) * 10 + (i % 7) * 0.1;
        if (spikeEvery > 0 && std::fmod(i, spikeEvery) == 0) y += (i % 2 ? 50 : -50);
        p.emplace_back(i * step, y);
    }
    return p;
}

} // namespace

class TestArchiveCharts : public QObject {
    Q_OBJECT
  private slots:
    void initTestCase() { setStandardTimeOffset(-3 * 3600); }

    void reductionKeepsEachColumnsExtremes_data() {
        QTest::addColumn<Points>("points");
        QTest::addColumn<double>("from");
        QTest::addColumn<double>("to");
        QTest::addColumn<int>("columns");
        const Points many = wave(70000, 1, 997);
        QTest::newRow("full archive into 800 columns") << many << 0.0 << 69999.0 << 800;
        QTest::newRow("single spikes survive") << wave(70000, 1, 4999) << 0.0 << 69999.0 << 300;
        QTest::newRow("zoomed span") << many << 20000.5 << 21000.5 << 640;
        QTest::newRow("one column") << many << 0.0 << 69999.0 << 1;
        QTest::newRow("fewer points than columns") << wave(100, 3, 0) << 0.0 << 297.0 << 800;
        QTest::newRow("uneven steps")
            << Points{{0, 1}, {0.1, 5}, {0.2, -3}, {10, 2}, {10.5, 9}, {99, 0}} << 0.0 << 99.0 << 4;
    }
    void reductionKeepsEachColumnsExtremes() {
        QFETCH(Points, points);
        QFETCH(double, from);
        QFETCH(double, to);
        QFETCH(int, columns);
        const Points kept = reduceToColumns(points, from, to, columns);
        QVERIFY(std::is_sorted(kept.begin(), kept.end(),
                               [](const QPointF& a, const QPointF& b) { return a.x() < b.x(); }));
        QVERIFY(kept.size() <= size_t(4 * columns + 2));
        // Each pixel column's lowest and highest point are there, at their own x.
        const double width = (to - from) / columns;
        std::map<int, std::pair<QPointF, QPointF>> extremes;
        size_t inside = 0;
        for (const QPointF& p : points) {
            if (p.x() < from || p.x() > to) continue;
            ++inside;
            const int c = std::min(columns - 1, int((p.x() - from) / width));
            auto [it, fresh] = extremes.try_emplace(c, p, p);
            if (!fresh && p.y() < it->second.first.y()) it->second.first = p;
            if (!fresh && p.y() > it->second.second.y()) it->second.second = p;
        }
        const auto has = [&](const QPointF& p) {
            return std::find(kept.begin(), kept.end(), p) != kept.end();
        };
        for (const auto& [column, lowHigh] : extremes) {
            QVERIFY2(has(lowHigh.first), qPrintable(QString("column %1 lost its minimum").arg(column)));
            QVERIFY2(has(lowHigh.second), qPrintable(QString("column %1 lost its maximum").arg(column)));
        }
        if (inside <= size_t(columns)) QVERIFY(kept.size() >= inside);
        // The line runs on past the edges of a zoomed span.
        if (from > points.front().x()) QVERIFY(kept.front().x() < from);
        if (to < points.back().x()) QVERIFY(kept.back().x() > to);
    }

    void reductionOfNothing() {
        QVERIFY(reduceToColumns({}, 0, 1, 10).empty());
        QVERIFY(reduceToColumns({{0, 1}}, 0, 1, 0).empty());
        QCOMPARE(reduceToColumns({{5, 1}}, 5, 5, 10).size(), size_t(1));
    }

    void chartsFollowTheFilterAndZoom() {
        TArchive w(nullptr, fullArchive());
        w.resize(1200, 700);
        w.show();
        w.archiveTabs->setCurrentWidget(w.charts);
        const ArchiveTable& t = fullArchive();
        QCOMPARE(w.charts->series().volts.size(), t.records.size());
        // Reduced to the width: a few points per pixel column, not one per record.
        const int perLine = int(w.charts->voltsLine->count());
        QVERIFY2(perLine > 100 && perLine < 4 * 1200 + 2, qPrintable(QString::number(perLine)));

        ArchiveFilter notSent;
        notSent.delivery = ArchiveFilter::Delivery::NotSent;
        w.shown()->setFilter(notSent);
        w.applyFilter(); // the bar's empty filter again: the charts follow what is applied
        QCOMPARE(w.charts->series().volts.size(), t.records.size());
        w.filterBar->findChild<QComboBox*>("deliveryCombo")->setCurrentIndex(2);
        w.applyFilter();
        const size_t failed = size_t(std::count_if(t.records.begin(), t.records.end(),
                                                   [](const ArchiveRecord& r) { return !isSent(r.data()); }));
        QCOMPARE(w.charts->series().volts.size(), failed);
        QCOMPARE(w.charts->series().failedSends.size(), failed);

        // Zooming into 50 records' time shows every one of them, taken from the full data.
        w.filterBar->findChild<QComboBox*>("deliveryCombo")->setCurrentIndex(0);
        w.applyFilter();
        const ArchiveSeries& s = w.charts->series();
        const double from = s.volts[1000].x(), to = s.volts[1049].x();
        w.charts->zoomTo(from, to);
        int inside = 0;
        for (const QPointF& p : w.charts->voltsLine->points())
            if (p.x() >= from && p.x() <= to) ++inside;
        QCOMPARE(inside, 50);
        w.charts->zoomOut();
        QCOMPARE(w.charts->voltsLine->at(0), s.volts.front());
        QCOMPARE(w.charts->voltsLine->points().back(), s.volts.back());
        QVERIFY(w.charts->voltsLine->count() < 4 * 1200 + 2);
    }

    // With TROVIK_SHOTS set, saves each tab of the archive window in both languages.
    void screenshots() {
        const QString shots = qEnvironmentVariable("TROVIK_SHOTS");
        if (shots.isEmpty()) QSKIP("TROVIK_SHOTS not set");
        installLanguageSupport();
        for (bool english : {false, true}) {
            loadLanguage(english);
            UiLanguage = english;
            TArchive w(nullptr, fullArchive());
            w.resize(1213, 560);
            w.show();
            for (int tab = 0; tab < w.archiveTabs->count(); ++tab) {
                w.archiveTabs->setCurrentIndex(tab);
                if (tab == 0) w.StringGrid1->selectRow(3);
                QTest::qWait(200);
                w.grab().save(QString("%1/archive-%2-%3.png").arg(shots, english ? "en" : "ru").arg(tab));
            }
        }
        loadLanguage(false);
        UiLanguage = false;
    }
};

QTEST_MAIN(TestArchiveCharts)
#include "test_archivecharts.moc"

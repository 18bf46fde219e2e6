// SPDX-License-Identifier: GPL-3.0-or-later
// Chart point reduction, and the charts of the archive window over a full simulated archive.
#include "archive/archivefilter.h"
#include "archive/archivevalues.h"
#include "archive/chartreduce.h"
#include "archive/trackexport.h"
#include "archive/window/archivdlg.h"
#include "archive/window/archivecharts.h"
#include "archive/window/archivefilterbar.h"
#include "archive/window/archiveproxy.h"
#include "archive/window/trackview.h"
#include "device/bytes.h"
#include "device/devicetime.h"
#include "fullarchive.h"
#include "language/language.h"
#include "language/uilanguage.h"
#include "modal.h"

#include <QAction>
#include <QCategoryAxis>
#include <QChartView>
#include <QComboBox>
#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QLineEdit>
#include <QLineSeries>
#include <QProcess>
#include <QScatterSeries>
#include <QScopeGuard>
#include <QTabWidget>
#include <QTableView>
#include <QTemporaryDir>
#include <QToolTip>
#include <QXmlStreamReader>
#include <QtTest>
#include <cmath>
#include <numeric>

using Points = std::vector<QPointF>;
// Makes the type known to Qt's metatype system, through which addColumn and QFETCH hand test data
// over.
Q_DECLARE_METATYPE(Points)

namespace {

// Builds n points at x = i * step: a slow sine of height 10 with a small sawtooth of 0 to 0.6 on
// top, so that neighbours differ. With spikeEvery at 997, index 0 is pushed down by 50, 997 up by
// 50 and 1994 down again, because even indices go down and odd ones up. A spikeEvery of 0 leaves
// the spikes out.
Points wave(int n, double step, double spikeEvery) {
    Points p;
    for (int i = 0; i < n; ++i) {
        double y = std::sin(i * 0.01) * 10 + (i % 7) * 0.1;
        if (spikeEvery > 0 && std::fmod(i, spikeEvery) == 0) y += (i % 2 ? 50 : -50);
        p.emplace_back(i * step, y);
    }
    return p;
}

// Four sessions half an hour apart, with the values the hover must name; 2 and 4 not sent.
struct HoverRecord {
    // Three decimals at most, since the value is stored in whole millivolts.
    double volts;
    int celsius, csq1, csq2;
};
// Entry n - 1 belongs to session n. The four battery values differ, as do those of the other
// fields, so a hover that names the wrong session shows up in its text.
const HoverRecord HoverRecords[4] = {
    {3.719, 12, 17, 9}, {3.706, -7, 20, 11}, {3.693, -8, 22, 12}, {3.690, -9, 23, 14}};
// In seconds of device time. Session n is at HoverStart + (n - 1) * 1800, which puts session 3 at
// 1765036000.
constexpr uint32_t HoverStart = 1765032400;

// Builds the four-session table by overwriting the fields under test in ready-made records, then
// sealing them again. The expected texts and times of the hover test are derived from the same
// constants, so a change here must be carried over to its rows.
ArchiveTable hoverArchive() {
    ArchiveTable t;
    t.sim2InUse = true;
    // Session n ends up in row 4 - n, which the hover test relies on. The unsigned counter ends at
    // 0, where n >= 1 fails, so it does not wrap.
    for (uint32_t n = 4; n >= 1; --n) { // download order: the latest first
        const HoverRecord& v = HoverRecords[n - 1];
        const SimRecord s = makeSimRecord(n, HoverStart + (n - 1) * 1800, n);
        ArchiveRecord r;
        std::copy(s.begin(), s.end(), r.begin());
        uint8_t* p = r.data();
        // Rounded and not cut off: should 3.706 * 1000 come out a hair under 3706, cutting would
        // store 3705 and the text would read 3.705 V.
        le::put16(p, archivefield::Battery, uint16_t(std::lround(v.volts * 1000)));
        // Stored as a signed byte: -7 becomes 249 here and has to be read back as -7.
        p[archivefield::Temperature] = uint8_t(int8_t(v.celsius));
        p[archivefield::Errors] = 0;
        p[archivefield::Sim1 + archivefield::SimCsq] = uint8_t(v.csq1);
        p[archivefield::Sim2 + archivefield::SimCsq] = uint8_t(v.csq2);
        // The seal covers the fields written above, so it comes after them. The delivery mark is
        // not under the CRC and may be set afterwards.
        sealArchiveRecord(p);
        p[archivefield::Sent] = n % 2 ? archivefield::SentToBoth : 0xFF;
        t.records.push_back(r);
    }
    return t;
}

} // namespace

// Checks the reduction of long point lists on its own first, then drives the archive window over a
// large archive and compares its charts, hover texts, track and exported files with counts taken
// straight from the table. The expected numbers are worked out here from the records with isSent
// and hasValidFix, not fixed in the code. The large table is built once and shared read-only
// between the tests, while each test that needs a window opens its own, so filters and zoom do not
// carry over.
class TestArchiveCharts : public QObject {
    Q_OBJECT
  private slots:
    // In this notation the sign counts westward, so MSK-3 is three hours ahead of UTC.
    void initTestCase() { qputenv("TZ", "MSK-3"); } // local standard time UTC+3, before any time is shown

    void reductionKeepsEachColumnsExtremes_data() {
        QTest::addColumn<Points>("points");
        QTest::addColumn<double>("from");
        QTest::addColumn<double>("to");
        QTest::addColumn<int>("columns");
        const Points many = wave(70000, 1, 997);
        QTest::newRow("full archive into 800 columns") << many << 0.0 << 69999.0 << 800;
        // Spikes sit at 0, 4999, 9998 and so on, fifteen in all, while a column covers about 233
        // points. Taking every so many points would miss nearly all of them.
        QTest::newRow("single spikes survive") << wave(70000, 1, 4999) << 0.0 << 69999.0 << 300;
        // The half steps keep points off the edges: 20001 to 21000 are inside, and 20000 and 21001
        // are the neighbours the line must run on to.
        QTest::newRow("zoomed span") << many << 20000.5 << 21000.5 << 640;
        // All 70000 points share a column, so at most 4 * 1 + 2 = 6 may be left, the lowest and
        // the highest among them.
        QTest::newRow("one column") << many << 0.0 << 69999.0 << 1;
        // 100 points against 800 columns: nothing may be dropped.
        QTest::newRow("fewer points than columns") << wave(100, 3, 0) << 0.0 << 297.0 << 800;
        // A column is 24.75 wide, so the first five points crowd into column 0, columns 1 and 2
        // stay empty and the point at 99 falls into the last one.
        QTest::newRow("uneven steps")
            << Points{{0, 1}, {0.1, 5}, {0.2, -3}, {10, 2}, {10.5, 9}, {99, 0}} << 0.0 << 99.0 << 4;
    }
    // Sorts the input into pixel columns by its own simple count, independent of the reduction,
    // and then looks for each column's extremes in the result. The other checks are on order, size
    // and the ends of the line.
    void reductionKeepsEachColumnsExtremes() {
        QFETCH(Points, points);
        QFETCH(double, from);
        QFETCH(double, to);
        QFETCH(int, columns);
        const Points kept = reduceToColumns(points, from, to, columns);
        // Equal x values pass, since the comparison is strict. A line series drawn from unsorted
        // points would run backwards.
        QVERIFY(std::is_sorted(kept.begin(), kept.end(),
                               [](const QPointF& a, const QPointF& b) { return a.x() < b.x(); }));
        // Four points for a column, and two more for the neighbours beyond the ends of the span.
        // For 800 columns that makes 3202.
        QVERIFY(kept.size() <= size_t(4 * columns + 2));
        // Each pixel column's lowest and highest point are there, at their own x.
        const double width = (to - from) / columns;
        std::map<int, std::pair<QPointF, QPointF>> extremes;
        size_t inside = 0;
        for (const QPointF& p : points) {
            if (p.x() < from || p.x() > to) continue;
            ++inside;
            // A point exactly at the right edge gives the index columns, one too many, so it is
            // put into the last column. With 4 columns over 0 to 99, x = 99 gives 4 and becomes 3.
            const int c = std::min(columns - 1, int((p.x() - from) / width));
            // The first point of a column starts as both its lowest and its highest. Later ones
            // replace it only when strictly lower or higher, so of equal extremes the earliest is
            // the one looked for.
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
        // With no more points than columns there is no need to reduce. The result may be larger
        // than the count inside, because of the neighbours beyond the edges.
        if (inside <= size_t(columns)) QVERIFY(kept.size() >= inside);
        // The line runs on past the edges of a zoomed span.
        if (from > points.front().x()) QVERIFY(kept.front().x() < from);
        // This and the check before it apply when the input has points beyond that edge; over the
        // full span there is nothing to run on to.
        if (to < points.back().x()) QVERIFY(kept.back().x() > to);
    }

    // The edge inputs: no points, no columns to draw into, and a span of no width. In the last the
    // column width is 0, yet the point that lies on the span must still come back.
    void reductionOfNothing() {
        QVERIFY(reduceToColumns({}, 0, 1, 10).empty());
        QVERIFY(reduceToColumns({{0, 1}}, 0, 1, 0).empty());
        QCOMPARE(reduceToColumns({{5, 1}}, 5, 5, 10).size(), size_t(1));
    }

    // Takes the charts through filter, zoom and back, comparing the unreduced series with counts
    // from the table and the drawn line with the reduced size.
    void chartsFollowTheFilterAndZoom() {
        TArchive w(nullptr, fullArchive(), Language::Russian);
        w.resize(1200, 700);
        w.show();
        w.archiveTabs->setCurrentWidget(w.charts);
        const ArchiveTable& t = fullArchive();
        QCOMPARE(w.charts->series().volts.size(), t.records.size());
        // Reduced to the width: a few points per pixel column, not one per record.
        const int perLine = int(w.charts->voltsLine->count());
        // 4 * 1200 + 2 is the reduction's limit at the window's width of 1200. The lower bound
        // catches a line reduced far too much, for example to a width the chart had before it was
        // laid out.
        QVERIFY2(perLine > 100 && perLine < 4 * 1200 + 2, qPrintable(QString::number(perLine)));

        ArchiveFilter notSent;
        notSent.delivery = ArchiveFilter::Delivery::NotSent;
        // Set behind the bar's back: applyFilter takes the bar's own state, so this filter must
        // leave no trace in the charts.
        w.shown()->setFilter(notSent);
        w.applyFilter(); // the bar's empty filter again: the charts follow what is applied
        QCOMPARE(w.charts->series().volts.size(), t.records.size());
        // Entry 2 of the combo is the choice of sessions not sent, and entry 0 shows all again.
        w.filterBar->findChild<QComboBox*>("deliveryCombo")->setCurrentIndex(2);
        w.applyFilter();
        const size_t failed = size_t(std::count_if(t.records.begin(), t.records.end(),
                                                   [](const ArchiveRecord& r) { return !isSent(r.data()); }));
        QCOMPARE(w.charts->series().volts.size(), failed);
        // With unsent sessions alone on show, the failed marks and the battery points are the same
        // records.
        QCOMPARE(w.charts->series().failedSends.size(), failed);

        // Zooming into 50 records' time shows every one of them, taken from the full data.
        w.filterBar->findChild<QComboBox*>("deliveryCombo")->setCurrentIndex(0);
        w.applyFilter();
        const ArchiveSeries& s = w.charts->series();
        // Indices 1000 to 1049 are 50 records with both ends included. That is far below the
        // number of pixel columns, so the reduction may not drop one of them.
        const double from = s.volts[1000].x(), to = s.volts[1049].x();
        w.charts->zoomTo(from, to);
        int inside = 0;
        // The line also holds neighbours outside the zoom, which must not be counted.
        for (const QPointF& p : w.charts->voltsLine->points())
            if (p.x() >= from && p.x() <= to) ++inside;
        QCOMPARE(inside, 50);
        // The time axis speaks the table's time (here UTC+3 on a UTC system) as the table writes it
        // in Russian, to the minute.
        const auto timeLabels = [&w] {
            return qobject_cast<QCategoryAxis*>(w.charts->voltsView->chart()->axes(Qt::Horizontal).value(0))
                ->categoriesLabels();
        };
        // The charts' x is in milliseconds and device time in seconds, so x is divided by 1000 and
        // the fraction dropped.
        const auto at = [](double ms, const char* format) {
            return shownOfDeviceTime(uint32_t(ms / 1000)).toString(QLatin1String(format));
        };
        QCOMPARE(timeLabels().size(), 5);
        // The span is cut into six parts and the labels stand at the five inner cuts, so the first
        // is at 1/6 and the last at 5/6.
        QCOMPARE(timeLabels().front(), at(from + (to - from) / 6, "dd.MM.yyyy HH:mm"));
        QCOMPARE(timeLabels().back(), at(from + (to - from) * 5 / 6, "dd.MM.yyyy HH:mm"));
        w.charts->zoomOut();
        // Years of records: the dates carry the year.
        const double first = s.volts.front().x(), last = s.volts.back().x();
        // A span this long gets dates without the hour; the 50 records above had minutes as well.
        QCOMPARE(timeLabels().front(), at(first + (last - first) / 6, "dd.MM.yyyy"));
        // Zoomed to a few seconds the labels stay apart and the chart keeps its five.
        w.charts->zoomTo(from, from + 3000);
        // Over 3000 ms the labels are 500 ms apart, so by the minute several would read the same.
        // QCategoryAxis needs unique labels and passes over a repeated one, which would leave
        // fewer than five.
        QCOMPARE(timeLabels().size(), 5);
        w.charts->zoomOut();
        // Back at the full span the line starts and ends exactly on the first and the last record.
        QCOMPARE(w.charts->voltsLine->at(0), s.volts.front());
        QCOMPARE(w.charts->voltsLine->points().back(), s.volts.back());
        QVERIFY(w.charts->voltsLine->count() < 4 * 1200 + 2);
    }

    // A hover names the record of that line nearest in time among those shown, with its value in
    // its unit and its time as the table writes it, not a point of the line drawn between two.
    void hoverNamesTheNearestRecord_data() {
        // Holds the object name of the series, by which the test finds it.
        QTest::addColumn<QString>("line");
        QTest::addColumn<int>("near");         // the hover's time: this record's ...
        QTest::addColumn<int>("seconds");      // ... and this many seconds later
        QTest::addColumn<QString>("sessions"); // the filter's session range
        QTest::addColumn<int>("named");        // the record the hover names
        QTest::addColumn<QString>("value");
        // 310 s after session 2 and 1490 s before session 3, so session 2 is named.
        QTest::newRow("battery, nearer the earlier")
            << "voltsLine" << 2 << 310 << "" << 2 << "Батарея: 3.706 V";
        QTest::newRow("battery, nearer the later")
            << "voltsLine" << 3 << -400 << "" << 3 << "Батарея: 3.693 V";
        // A day outside the archive on either side still names the end record.
        QTest::newRow("before the first") << "voltsLine" << 1 << -86400 << "" << 1 << "Батарея: 3.719 V";
        QTest::newRow("after the last") << "voltsLine" << 4 << 86400 << "" << 4 << "Батарея: 3.690 V";
        // 1000 s after session 2 is only 800 s before session 3, so the later one wins, with its
        // -8 °C.
        QTest::newRow("temperature") << "temperatureLine" << 2 << 1000 << "" << 3 << "Температура: -8 °C";
        QTest::newRow("SIM1") << "signal1Line" << 1 << 100 << "" << 1 << "SIM1: CSQ 17";
        QTest::newRow("SIM2") << "signal2Line" << 4 << -10 << "" << 4 << "SIM2: CSQ 14";
        // The marks stand at sessions 2 and 4. At 100 s after session 3, session 4 is 1700 s away
        // and session 2 is 1900 s away. Session 3 is nearer but was sent, so it must not be named.
        QTest::newRow("not sent") << "failedMarks" << 3 << 100 << "" << 4 << "Не передано";
        // Session 2 would be nearest, but the range 3-4 hides it, and session 3 at 1490 s is
        // taken.
        QTest::newRow("the nearest filtered out")
            << "voltsLine" << 2 << 310 << "3-4" << 3 << "Батарея: 3.693 V";
        // 400 s before session 3 is 1400 s after session 2, the last one that the range 1-2
        // leaves.
        QTest::newRow("filtered, before the shown")
            << "voltsLine" << 3 << -400 << "1-2" << 2 << "Батарея: 3.706 V";
    }
    // Asks the window for the text at a computed time, then sends the series' own hover signal and
    // expects the tooltip to say the same. This covers both the choice of the record and the
    // connection to the tooltip without moving a real mouse.
    void hoverNamesTheNearestRecord() {
        QFETCH(QString, line);
        QFETCH(int, near);
        QFETCH(int, seconds);
        QFETCH(QString, sessions);
        QFETCH(int, named);
        QFETCH(QString, value);
        TArchive w(nullptr, hoverArchive(), Language::Russian);
        w.show();
        // Set before applyFilter, which reads the field. An empty text leaves all four sessions.
        w.filterBar->sessionEdit->setText(sessions);
        w.applyFilter();
        w.archiveTabs->setCurrentWidget(w.charts);
        QXYSeries* series = nullptr;
        for (QXYSeries* s : std::initializer_list<QXYSeries*>{w.charts->voltsLine, w.charts->temperatureLine,
                                                              w.charts->signal1Line, w.charts->signal2Line,
                                                              w.charts->failedMarks})
            if (s->objectName() == line) series = s;
        // Stops on an object name that none of the five series carries, before the pointer is used
        // below.
        QVERIFY(series);
        // Near 2 with 310 seconds gives (1765032400 + 1800 + 310) * 1000, in the milliseconds of
        // the time axis.
        const double x = (double(HoverStart) + (near - 1) * 1800.0 + seconds) * 1000;
        // Where the line runs at that time, or a mark's place: the value the cursor is at.
        const QPointF at(x, series->count() ? series->at(0).y() : 0);
        // Counted in the unfiltered model, so it holds even when the filter hides some of the
        // rows.
        const int row = 4 - named; // the table's row of that record
        const QString time = w.model()->index(row, 1).data().toString();
        // Makes sure that the row really is the named session before its time becomes part of the
        // expected text.
        QCOMPARE(time, FormatDeviceTime(HoverStart + uint32_t(named - 1) * 1800, Language::Russian));
        const QString text = w.charts->pointText(series, at);
        QCOMPARE(text, value + ", " + time);
        emit series->hovered(at, true);
        QCOMPARE(QToolTip::text(), text);
    }

    void windowOpensWithRoomForItsViews() {
        // DejaVu Serif stands in for the table's font where no metric-compatible one is found,
        // and is wider than the columns' designed widths allow for.
        QFont::insertSubstitution(QStringLiteral("Times New Roman"), QStringLiteral("DejaVu Serif"));
        QFont::insertSubstitution(QStringLiteral("Tahoma"), QStringLiteral("DejaVu Sans"));
        // Font substitutions hold for the whole process. The guard takes them back even when a
        // failed check leaves the function early, so later tests measure with their usual fonts.
        const auto restore = qScopeGuard([] {
            QFont::removeSubstitutions(QStringLiteral("Times New Roman"));
            QFont::removeSubstitutions(QStringLiteral("Tahoma"));
        });
        TArchive w(nullptr, fullArchive(), Language::Russian);
        // Fails at once when the substitute is not what the table uses, since the width checks
        // below would then measure another font.
        QCOMPARE(QFontInfo(w.StringGrid1->font()).family(), QStringLiteral("DejaVu Serif"));
        const QRect area = w.screen()->availableGeometry();
        // The window must open taller than 410, except on a screen with less than 546 available,
        // where it may stay at that height.
        QVERIFY2(w.height() > 410 || area.height() < 410 + 36 + 100, qPrintable(QString::number(w.height())));
        QVERIFY(w.height() + 36 <= qMax(area.height(), 410 + 36));
        // 8 less than the available width, held between 640 and 1213: 792 on a screen 800 wide,
        // 1213 on one of 1920, and 640 on anything narrower than 648.
        QCOMPARE(w.width(), qBound(640, area.width() - 8, 1213));
        // At the designed width the word field's hint shows whole.
        w.resize(1213, 600);
        w.show();
        QLineEdit* word = w.filterBar->findChild<QLineEdit*>("wordEdit");
        QCOMPARE(QFontInfo(word->font()).family(), QStringLiteral("DejaVu Sans"));
        QVERIFY(word->fontMetrics().horizontalAdvance(word->placeholderText()) < word->width() - 24);
        // No cell of the first rows is cut short, the cell's own margins included.
        const QFontMetrics m(w.StringGrid1->font());
        for (int c = 0; c < w.model()->columnCount(); ++c)
            for (int row = 0; row < 50; ++row) {
                const QString text = w.model()->index(row, c).data().toString();
                QVERIFY2(m.horizontalAdvance(text) + 8 <= w.StringGrid1->columnWidth(c), qPrintable(text));
            }
    }

    // Follows the link between track and table in both directions: a click on a position chooses
    // its row, and the position on screen leads back to the same row.
    void trackClickSelectsTheRowAndFollowsTheFilter() {
        TArchive w(nullptr, fullArchive(), Language::Russian);
        w.resize(1000, 600);
        w.show();
        w.archiveTabs->setCurrentWidget(w.track);
        const ArchiveTable& t = fullArchive();
        const size_t fixes =
            size_t(std::count_if(t.records.begin(), t.records.end(),
                                 [](const ArchiveRecord& r) { return hasValidFix(r.data()); }));
        QCOMPARE(w.track->points().size(), fixes);
        QVERIFY(fixes < t.records.size()); // records without a fix are left out
        // Narrow to a few sessions, then click one of their positions.
        w.filterBar->findChild<QLineEdit*>("sessionEdit")->setText("5000-5040");
        w.applyFilter();
        QVERIFY(!w.track->points().empty() && w.track->points().size() <= 41);
        // A van standing still leaves many positions on one spot: click one that stands clear.
        std::vector<TrackView::Point> clear;
        for (const TrackView::Point& p : w.track->points()) {
            const QPointF at = w.track->toScreen(p.lon, p.lat);
            // Clear means that no other row's position is nearer than 10 pixels. Squares are
            // compared to avoid the root: an offset of 6 and 8 gives 100, which is not below 100
            // and counts as clear. A click among crowded points could choose a neighbour instead.
            if (std::none_of(w.track->points().begin(), w.track->points().end(),
                             [&](const TrackView::Point& q) {
                                 const QPointF d = w.track->toScreen(q.lon, q.lat) - at;
                                 return q.row != p.row && d.x() * d.x() + d.y() * d.y() < 10 * 10;
                             }))
                clear.push_back(p);
        }
        QVERIFY(!clear.empty());
        const TrackView::Point target = clear[clear.size() / 2];
        QTest::mouseClick(w.track, Qt::LeftButton, {}, w.track->toScreen(target.lon, target.lat).toPoint());
        // The view's index belongs to the filtered rows, while a track point carries the row of
        // the full table, so the index is mapped back before the two are compared.
        QCOMPARE(w.shown()->mapToSource(w.StringGrid1->currentIndex()).row(), target.row);
        // Choosing a row in the table rings it on the track.
        QCOMPARE(w.track->rowAt(w.track->toScreen(target.lon, target.lat)), target.row);
    }

    void trackFiles_data() {
        QTest::addColumn<int>("format");
        QTest::newRow("GPX 1.1") << int(TrackFormat::Gpx);
        QTest::newRow("KML 2.2") << int(TrackFormat::Kml);
        QTest::newRow("GeoJSON") << int(TrackFormat::GeoJson);
    }
    void trackFiles() {
        QFETCH(int, format);
        const ArchiveTable& t = fullArchive();
        // All rows in table order, 0, 1, 2 and so on, so the export sees the whole archive
        // unfiltered.
        std::vector<int> rows(t.records.size());
        std::iota(rows.begin(), rows.end(), 0);
        const TrackFile file = trackFile(TrackFormat(format), t, rows, Language::Russian);
        const int fixes = int(std::count_if(t.records.begin(), t.records.end(),
                                            [](const ArchiveRecord& r) { return hasValidFix(r.data()); }));
        QCOMPARE(file.points, fixes);
        // Points and left-out rows together must make up the whole table, so no record vanishes
        // uncounted.
        QCOMPARE(file.leftOut, int(t.records.size()) - fixes);
        QVERIFY(file.leftOut > 0);
        if (format == int(TrackFormat::Gpx)) {
            QCOMPARE(int(file.bytes.count("<trkpt ")), fixes);
            QTemporaryDir dir;
            QFile out(dir.filePath("track.gpx"));
            QVERIFY(out.open(QIODevice::WriteOnly) && out.write(file.bytes) == file.bytes.size());
            // Closing writes out what is still buffered; xmllint reads the file from disk and
            // would otherwise see it cut short.
            out.close();
#ifdef _WIN32
            QSKIP("not on Windows: the GPX schema is checked by xmllint, which Windows lacks");
#endif
            QProcess xmllint;
            xmllint.start("xmllint", {"--noout", "--schema", TROVIK_TEST_DATA "/archive/fixtures/gpx11.xsd",
                                      out.fileName()});
            // Also false when xmllint is not installed, so outside Windows the test depends on
            // that program.
            QVERIFY(xmllint.waitForFinished(60000));
            QVERIFY2(xmllint.exitCode() == 0, xmllint.readAllStandardError().left(2000).constData());
        } else if (format == int(TrackFormat::Kml)) {
            QXmlStreamReader xml(file.bytes);
            int notSent = 0, coordinates = 0;
            while (!xml.atEnd())
                if (xml.readNext() == QXmlStreamReader::StartElement && xml.name() == u"coordinates")
                    coordinates += int(xml.readElementText().count(' ')) + 1;
            QVERIFY2(!xml.hasError(), qPrintable(xml.errorString()));
            for (const ArchiveRecord& r : t.records)
                if (hasValidFix(r.data()) && !isSent(r.data())) ++notSent;
            // A fix that was not delivered is written twice, once in a line and once as a mark.
            // Ten fixes with two of them unsent would give 12 positions.
            QCOMPARE(coordinates, fixes + notSent); // the lines, then a placemark per failed send
        } else {
            QJsonParseError error;
            const QJsonDocument doc = QJsonDocument::fromJson(file.bytes, &error);
            QCOMPARE(error.error, QJsonParseError::NoError);
            QCOMPARE(doc["type"].toString(), QStringLiteral("FeatureCollection"));
            int records = 0;
            // A feature may stand for several records, so their lists are added up instead of
            // counting features.
            for (const QJsonValue f : doc["features"].toArray()) {
                const QJsonArray list = f["properties"]["records"].toArray();
                records += int(list.size());
                const QJsonObject first = list.first().toObject();
                QVERIFY(first.contains("battery_v") && first.contains("time") && first.contains("sent"));
                const QJsonValue g = f["geometry"];
                // A Point holds a single position, while a line holds an array of them, from which
                // the first is taken.
                const QJsonArray c = g["type"] == "Point" ? g["coordinates"].toArray()
                                                          : g["coordinates"].toArray().first().toArray();
                QCOMPARE(c.size(), 3);
                // GeoJSON writes longitude first, so index 1 is the latitude.
                QVERIFY(std::fabs(c[1].toDouble()) <= 90);
            }
            QCOMPARE(records, fixes);
        }
    }

    void trackExportFromThePopUpSaysWhatWasLeftOut() {
        TArchive w(nullptr, fullArchive(), Language::Russian);
        QTemporaryDir dir;
        ModalScript script;
        // The answer to the file dialog is laid ready first, because the export below asks for the
        // name before it goes on.
        script.file(dir.filePath("t.gpx"));
        w.exportGpx->trigger();
        QVERIFY(script.done());
        QFile saved(dir.filePath("t.gpx"));
        QVERIFY(saved.open(QIODevice::ReadOnly));
        QVERIFY(saved.readAll().startsWith("<?xml"));
        const int leftOut = int(std::count_if(fullArchive().records.begin(), fullArchive().records.end(),
                                              [](const ArchiveRecord& r) { return !hasValidFix(r.data()); }));
        // The status line must carry the number of records without a fix, counted here from the
        // same table.
        QVERIFY2(w.statusText().contains(QString::number(leftOut)), qPrintable(w.statusText()));
    }

    // With TROVIK_SHOTS set, saves each tab of the archive window in both languages.
    void screenshots() {
        const QString shots = qEnvironmentVariable("TROVIK_SHOTS");
        if (shots.isEmpty()) QSKIP("TROVIK_SHOTS not set");
        installLanguageSupport();
        // The language is loaded before the window is made, so that its texts are built in it.
        for (bool english : {false, true}) {
            loadLanguage(languageOf(english));
            TArchive w(nullptr, fullArchive(), languageOf(english));
            w.resize(1213, 560);
            w.show();
            for (int tab = 0; tab < w.archiveTabs->count(); ++tab) {
                w.archiveTabs->setCurrentIndex(tab);
                if (tab == 0) w.StringGrid1->selectRow(3);
                // Lets the event loop run for a while, so the tab just chosen is laid out and
                // painted before it is grabbed.
                QTest::qWait(200);
                w.grab().save(QString("%1/archive-%2-%3.png").arg(shots, english ? "en" : "ru").arg(tab));
            }
        }
        // The loaded language is shared by the whole process, so it is put back after the English
        // pass.
        loadLanguage(Language::Russian);
    }
};

QTEST_MAIN(TestArchiveCharts)
#include "test_archivecharts.moc"

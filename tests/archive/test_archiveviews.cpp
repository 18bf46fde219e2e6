// SPDX-License-Identifier: GPL-3.0-or-later
// The archive window's views over a full simulated archive: sorting, filtering, and the
// exports of the whole archive and of the rows shown.
#include "archive/archivevalues.h"
#include "archive/trackexport.h"
#include "archive/window/archivdlg.h"
#include "archive/window/archivefilterbar.h"
#include "archive/window/archiveproxy.h"
#include "device/bytes.h"
#include "device/devicetime.h"
#include "fullarchive.h"
#include "language/uilanguage.h"
#include "modal.h"
#include "sim/simdata.h"
#include "testsupport.h"

#include <QCheckBox>
#include <QComboBox>
#include <QDateTimeEdit>
#include <QHeaderView>
#include <QLineEdit>
#include <QPushButton>
#include <QTableView>
#include <QTemporaryDir>
#include <QtTest>
#include <functional>
#include <numeric>

using Predicate = std::function<bool(const uint8_t*)>;
// Test data columns and QFETCH carry values by meta type, so both the predicate and the filter
// need this registration to travel from filters_data() to filters().
Q_DECLARE_METATYPE(Predicate)
Q_DECLARE_METATYPE(ArchiveFilter)

namespace {

// A file that can't be opened reads as empty bytes, so an export that was never written shows up
// as a failed comparison in the test.
QByteArray readAll(const QString& path) {
    QFile f(path);
    return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray();
}

// The row is an index into the records in download order and is not checked, so it must be below
// records.size().
uint32_t timeOfRow(int row) {
    return recordTime(fullArchive().records[size_t(row)].data());
}

} // namespace

// The tests read one shared archive, and those that need a window build their own, so no sort or
// filter carries over. Expected results are worked out again from the raw record bytes and
// compared with shownRows(), which gives archive row indices in display order. Slots ending in
// _data supply the rows for the slot of the same name.
class TestArchiveViews : public QObject {
    Q_OBJECT
  private slots:
    void initTestCase() {
        // POSIX writes the offset as what is added to local time to reach UTC, hence the minus
        // sign for a zone ahead of it.
        qputenv("TZ", "MSK-3"); // local standard time UTC+3, before any time is shown
        // Later tests rely on this size: sortsByValue() wants over 50000 comparable values, and
        // timeOfRow() is called with rows up to 900.
        QVERIFY(fullArchive().records.size() > 60000);
    }

    // Rounded values (JSON, GeoJSON) are the numbers the table's texts show: ties to even.
    void roundedAsTheTableShows() {
        // 55.7578125 is exact even as a float, so the sixth decimal is a true tie: 55757812.5
        // millionths go to the even 55757812, not up to 55757813.
        QCOMPARE(roundedTo(double(55.7578125f), 6), 55.757812);
        QCOMPARE(roundedTo(3.625, 2), 3.62);
        // Just past the tie, 362.51 hundredths round up to 363, where the exact 362.5 above went
        // down to 362.
        QCOMPARE(roundedTo(3.6251, 2), 3.63);
        QCOMPARE(roundedTo(-0.0625, 3), -0.062);
        // A value this large has no decimals to round and fits no integer type, so it must come
        // back unchanged.
        QCOMPARE(roundedTo(1e300, 6), 1e300);
        QVERIFY(std::isnan(roundedTo(std::nan(""), 6)));
        QCOMPARE(roundedTo(-INFINITY, 1), -INFINITY);
    }

    // A track point's coordinates read as the table's cells of that record, ties included
    // (55.6640625 is 55.664062 in both).
    void trackCoordinatesAreTheTablesTexts() {
        const ArchiveTable& t = fullArchive();
        std::vector<int> rows(t.records.size());
        std::iota(rows.begin(), rows.end(), 0);
        const QString gpx = QString::fromUtf8(trackFile(TrackFormat::Gpx, t, rows, Language::Russian).bytes);
        // The dot doesn't match a line break, so a point's coordinates and its record number must
        // stand on one line of the GPX. The lazy match stops at the first record number after the
        // coordinates.
        static const QRegularExpression point(
            QStringLiteral("lat=\"([^\"]+)\" lon=\"([^\"]+)\".*?<trovik:record>(\\d+)<"));
        // Keyed by record number. A record with no point in the track looks up as an empty string
        // and fails the comparison below.
        QHash<int, QString> coordinates;
        for (auto m = point.globalMatch(gpx); m.hasNext();) {
            const auto found = m.next();
            coordinates.insert(found.captured(3).toInt(), found.captured(1) + ' ' + found.captured(2));
        }
        int ties = 0;
        for (const ArchiveRecord& record : t.records) {
            if (!hasValidFix(record.data())) continue;
            const QStringList cells = FormatArchiveRow(record.data(), t.sim2InUse, Language::Russian);
            QCOMPARE(coordinates.value(recordNumber(record.data())), cells[8] + ' ' + cells[9]);
            const double lat = std::fabs(latitude(record.data())) * 1e6;
            // Counts latitudes lying exactly halfway between two millionths: 55.6640625 becomes
            // 55664062.5, whose fraction is 0.5. The comparison adds 0 or 1.
            ties += lat - std::floor(lat) == 0.5;
        }
        // Without a tie in the data, the comparisons above would pass under any way of rounding
        // halves.
        QVERIFY(ties > 0);
    }

    void sortsByValue_data() {
        QTest::addColumn<int>("column");
        QTest::addColumn<int>("order");
        QTest::newRow("time") << 1 << int(Qt::AscendingOrder);
        QTest::newRow("time, newest first") << 1 << int(Qt::DescendingOrder);
        QTest::newRow("voltage") << 2 << int(Qt::AscendingOrder);
        QTest::newRow("temperature, negative first") << 3 << int(Qt::AscendingOrder);
        QTest::newRow("latitude") << 8 << int(Qt::DescendingOrder);
        QTest::newRow("SIM1 signal") << 14 << int(Qt::AscendingOrder);
    }
    void sortsByValue() {
        QFETCH(int, column);
        QFETCH(int, order);
        TArchive w(nullptr, fullArchive(), Language::Russian);
        w.StringGrid1->sortByColumn(column, Qt::SortOrder(order));
        const std::vector<int> rows = w.shown()->shownRows();
        // Sorting may only reorder: rows that hold no record are counted here too.
        QCOMPARE(int(rows.size()), fullArchive().rowCount());
        // Starts at the infinity that any first value satisfies in the chosen direction.
        double previous = order == Qt::AscendingOrder ? -INFINITY : INFINITY;
        int compared = 0;
        for (int row : rows) {
            // Such a row has no record behind it, so it must be skipped before its bytes are read.
            if (size_t(row) >= fullArchive().records.size()) continue;
            // The key is dereferenced unchecked, so sortsByValue_data() may list only columns that
            // have a numeric key.
            const double v = *numericSortKey(fullArchive().records[size_t(row)].data(), column, true);
            // NaN fails both >= and <=, so records without a value are passed over and the
            // previous real value is kept for the next comparison.
            if (std::isnan(v)) continue;
            QVERIFY2(order == Qt::AscendingOrder ? v >= previous : v <= previous,
                     qPrintable(QString("row %1: %2 after %3").arg(row).arg(v).arg(previous)));
            previous = v;
            ++compared;
        }
        // Guards against the two skips above leaving too little to prove an order.
        QVERIFY(compared > 50000);
        // Clearing the sort brings back the download order.
        w.StringGrid1->sortByColumn(-1, Qt::AscendingOrder);
        const std::vector<int> again = w.shown()->shownRows();
        QVERIFY(std::is_sorted(again.begin(), again.end()));
    }

    void numbersSortByValueNotText() {
        // As texts "10.00 V" < "3.70 V" < "9.99 V"; as values 3.70 < 9.99 < 10.00.
        ArchiveTable t;
        // The download order 9.99, 10.00, 3.70 matches neither the order by value nor the order by
        // text, so only a real numeric sort gives the expected list.
        for (uint16_t mv : {9990, 10000, 3700}) {
            SimRecord r = makeSimRecord(mv, 1765000000 + mv, 1);
            // Stored little-endian in thousandths of the shown unit: 9990 reads as "9.99 V".
            le::put16(r.data(), 39, mv);
            t.records.push_back(r);
        }
        TArchive w(nullptr, t, Language::Russian);
        w.StringGrid1->sortByColumn(2, Qt::AscendingOrder);
        QStringList shown;
        for (int row = 0; row < 3; ++row)
            shown << w.shown()->index(row, 2).data().toString();
        QCOMPARE(shown, QStringList({"3.70 V", "9.99 V", "10.00 V"}));
    }

    // A column of words sorts as its texts do, equal texts in download order, the empty rows
    // left by a block last.
    void sortsByText_data() {
        QTest::addColumn<int>("column");
        QTest::addColumn<int>("order");
        QTest::newRow("flags") << 5 << int(Qt::AscendingOrder);
        QTest::newRow("SIM1 LAC,CID, descending") << 16 << int(Qt::DescendingOrder);
        QTest::newRow("sent") << 20 << int(Qt::AscendingOrder);
    }
    void sortsByText() {
        QFETCH(int, column);
        QFETCH(int, order);
        const ArchiveTable& t = fullArchive();
        TArchive w(nullptr, t, Language::Russian);
        w.StringGrid1->sortByColumn(column, Qt::SortOrder(order));
        const std::vector<int> rows = w.shown()->shownRows();
        QCOMPARE(int(rows.size()), t.rowCount());
        // Takes a display position, not an archive row: rows[i] leads to the record, which is then
        // formatted as the table would show it.
        const auto text = [&](size_t i) {
            return FormatArchiveRow(t.records[size_t(rows[i])].data(), t.sim2InUse,
                                    Language::Russian)[column];
        };
        QString previous = text(0);
        int distinct = 1;
        for (size_t i = 1; i < t.records.size(); ++i) {
            // Only the first records.size() positions are walked, so finding a record at each
            // proves that the empty rows come last, in descending order as well.
            QVERIFY(size_t(rows[i]) < t.records.size());
            const QString next = text(i);
            // Equal texts must keep rising row numbers in both directions: row 4 before row 9
            // passes even when descending. Different texts must rise or fall as the order asks.
            const bool inOrder =
                next == previous ? rows[i] > rows[i - 1] : (previous < next) == (order == Qt::AscendingOrder);
            QVERIFY2(inOrder, qPrintable(QString("\"%1\" after \"%2\"").arg(next, previous)));
            distinct += next != previous;
            previous = next;
        }
        // A column with a single text would pass on the equal-text branch alone and prove nothing
        // about the order.
        QVERIFY(distinct > 1);
    }

    // Each filter is paired with a predicate that decides from the record's bytes or formatted
    // cells, without going through the proxy.
    void filters_data() {
        QTest::addColumn<ArchiveFilter>("filter");
        QTest::addColumn<Predicate>("expected");
        // Row order doesn't promise time order, so the two times are put in order by min and max
        // before they become the limits.
        const uint32_t t0 = timeOfRow(200), t1 = timeOfRow(900);
        ArchiveFilter time;
        time.from = std::min(t0, t1);
        time.to = std::max(t0, t1);
        // Captures the filter by copy, because the predicate runs in filters() after this
        // function's locals are gone. Both limits are inclusive.
        QTest::newRow("time range") << time << Predicate([=](const uint8_t* r) {
            return recordTime(r) >= *time.from && recordTime(r) <= *time.to;
        });
        ArchiveFilter sessions;
        QVERIFY(parseSessionRange("1000-1099", sessions));
        QTest::newRow("sessions") << sessions << Predicate([](const uint8_t* r) {
            return recordNumber(r) >= 1000 && recordNumber(r) <= 1099;
        });
        ArchiveFilter sent;
        sent.delivery = ArchiveFilter::Delivery::Sent;
        QTest::newRow("sent") << sent << Predicate([](const uint8_t* r) { return isSent(r); });
        ArchiveFilter notSent;
        notSent.delivery = ArchiveFilter::Delivery::NotSent;
        QTest::newRow("not sent") << notSent << Predicate([](const uint8_t* r) { return !isSent(r); });
        ArchiveFilter cause;
        // The filter word is lower case while the predicate looks for "Move" with exact case, so
        // the two agree only if the filter ignores case.
        cause.word = "move";
        QTest::newRow("cause word, any case") << cause << Predicate([](const uint8_t* r) {
            return FormatArchiveRow(r, true, Language::Russian)[6].contains("Move");
        });
        ArchiveFilter failure;
        failure.word = "GPS";
        QTest::newRow("failure word") << failure << Predicate([](const uint8_t* r) {
            return FormatArchiveRow(r, true, Language::Russian)[7].contains("GPS");
        });
        // Starts from the failure filter and adds the delivery condition, so a record has to meet
        // both.
        ArchiveFilter both = failure;
        both.delivery = ArchiveFilter::Delivery::NotSent;
        QTest::newRow("failure word, not sent") << both << Predicate([](const uint8_t* r) {
            return FormatArchiveRow(r, true, Language::Russian)[7].contains("GPS") && !isSent(r);
        });
    }
    void filters() {
        QFETCH(ArchiveFilter, filter);
        QFETCH(Predicate, expected);
        TArchive w(nullptr, fullArchive(), Language::Russian);
        w.shown()->setFilter(filter);
        // Collected in download order, so the comparison below checks the order of an unsorted
        // view as well as which rows pass. Rows without a record are never wanted, so the filter
        // must drop them.
        std::vector<int> want;
        for (size_t i = 0; i < fullArchive().records.size(); ++i)
            if (expected(fullArchive().records[i].data())) want.push_back(int(i));
        // With these two checks, a filter that lets nothing or everything through can't pass.
        QVERIFY(!want.empty());
        QVERIFY(want.size() < fullArchive().records.size());
        QCOMPARE(w.shown()->shownRows(), want);
        // The model under the view still holds every row.
        QCOMPARE(w.model()->rowCount(), fullArchive().rowCount());
    }

    void filterBarBuildsTheFilter() {
        TArchive w(nullptr, fullArchive(), Language::Russian);
        ArchiveFilterBar* bar = w.filterBar;
        QVERIFY(bar->filter().isEmpty());
        bar->timeCheck->setChecked(true);
        bar->fromEdit->setDateTime(shownOfDeviceTime(timeOfRow(500)));
        bar->toEdit->setDateTime(shownOfDeviceTime(timeOfRow(500)));
        // A leading dash means an open start, not a negative number, so only the last session is
        // set.
        bar->sessionEdit->setText("-2000");
        bar->deliveryCombo->setCurrentIndex(1);
        bar->wordEdit->setText(" Interval ");
        w.applyFilter();
        const ArchiveFilter f = w.shown()->filter();
        // The limits work in whole minutes: with both edits at the same time, say 37 seconds into
        // a minute, the range runs from 37 seconds earlier to 22 seconds later and covers that
        // full minute.
        QCOMPARE(*f.from, timeOfRow(500) - timeOfRow(500) % 60);
        QCOMPARE(*f.to, timeOfRow(500) - timeOfRow(500) % 60 + 59);
        QVERIFY(!f.firstSession);
        QCOMPARE(*f.lastSession, 2000u);
        QCOMPARE(f.delivery, ArchiveFilter::Delivery::Sent);
        QCOMPARE(f.word, QStringLiteral("Interval"));
        QVERIFY(w.rowCountText().contains(QString::number(w.shown()->rowCount())));
        bar->resetButton->click();
        // The checks read the proxy's filter rather than the bar's, so the cleared bar has to be
        // applied first.
        w.applyFilter();
        QVERIFY(w.shown()->filter().isEmpty());
        QCOMPARE(w.shown()->rowCount(), fullArchive().rowCount());
    }

    // In the expected columns -1 stands for a limit that is not set; the wider signed type keeps
    // it apart from every 32-bit session number.
    void sessionRanges_data() {
        QTest::addColumn<QString>("text");
        QTest::addColumn<bool>("valid");
        QTest::addColumn<qlonglong>("first");
        QTest::addColumn<qlonglong>("last");
        QTest::newRow("one") << "42" << true << 42ll << 42ll;
        QTest::newRow("range") << " 10 - 20 " << true << 10ll << 20ll;
        QTest::newRow("open end") << "10-" << true << 10ll << -1ll;
        QTest::newRow("open start") << "-20" << true << -1ll << 20ll;
        QTest::newRow("empty clears") << "" << true << -1ll << -1ll;
        QTest::newRow("dash only") << "-" << false << -1ll << -1ll;
        QTest::newRow("word") << "abc" << false << -1ll << -1ll;
        // The largest unsigned 32-bit number is refused even though it would fit the type.
        QTest::newRow("too large") << "4294967295" << false << -1ll << -1ll;
    }
    void sessionRanges() {
        QFETCH(QString, text);
        QFETCH(bool, valid);
        QFETCH(qlonglong, first);
        QFETCH(qlonglong, last);
        ArchiveFilter f;
        QCOMPARE(parseSessionRange(text, f), valid);
        QCOMPARE(f.firstSession ? qlonglong(*f.firstSession) : -1ll, first);
        QCOMPARE(f.lastSession ? qlonglong(*f.lastSession) : -1ll, last);
    }

    void exportsWholeArchiveAndShownRows() {
        QTemporaryDir dir;
        TArchive w(nullptr, fullArchive(), Language::Russian);
        ArchiveFilter f;
        f.delivery = ArchiveFilter::Delivery::NotSent;
        w.shown()->setFilter(f);
        // Filter and sort together make the shown rows differ from the archive in both content and
        // order, so the two exports can't be mistaken for each other.
        w.StringGrid1->sortByColumn(2, Qt::DescendingOrder);
        ModalScript script;
        // The file names are queued before the exports run and in the same order as the two calls
        // below; swapping either pair would cross the files.
        script.file(dir.filePath("all.csv")).file(dir.filePath("shown.csv"));
        w.Action1Execute();
        w.exportShownExecute();
        QVERIFY(script.done());
        // The whole archive in download order, whatever the view shows.
        QCOMPARE(readAll(dir.filePath("all.csv")), archiveCsv(fullArchive(), w.model()->language()));
        const std::vector<int> rows = w.shown()->shownRows();
        const QByteArray shown = readAll(dir.filePath("shown.csv"));
        QCOMPARE(shown, archiveCsv(fullArchive(), rows, w.model()->language()));
        // One line end for each row and one more: ten rows give eleven.
        QCOMPARE(shown.count("\r\n"), qsizetype(rows.size() + 1));
        // The first shown row is not the archive's first, so the view really departs from the
        // download order.
        QVERIFY(!rows.empty() && rows.front() != 0);
    }
};

// Supplies a main() with the application object that the widgets need. The moc file is included
// after it because the Q_OBJECT class is defined in this source file, not in a header.
QTEST_MAIN(TestArchiveViews)
#include "test_archiveviews.moc"

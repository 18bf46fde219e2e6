// SPDX-License-Identifier: GPL-3.0-or-later
// The simulated tracker's full archive, downloaded as from a tracker, tells a believable story:
// a van that drives and stands still, batteries that run down and are replaced, days warmer
// than nights, signal that drops and sends that fail there; and the awkward records are there.
#include "archive/archivedownload.h"
#include "archive/archivevalues.h"
#include "device/bytes.h"
#include "device/devicelink.h"
#include "sim/simdata.h"
#include "sim/simoptions.h"
#include "testsupport.h"

#include <QElapsedTimer>
#include <QThread>
#include <QtTest>
#include <cmath>
#include <map>

namespace {

constexpr int Blocks = 4096, InLastBlock = 9, Recent = 119;
constexpr int FlashRecords = (Blocks - 1) * ArchiveSlotsPerBlock + InLastBlock;

// The archive as `trovik --simulate --sim-blocks 4096` serves it, oldest record first.
const std::vector<ArchiveRecord>& story() {
    static const std::vector<ArchiveRecord> records = [] {
        QCommandLineParser parser;
        addSimulatorOptions(parser);
        parser.parse(
            {"trovik", "--simulate", "--sim-appear-after", "0", "--sim-blocks", QString::number(Blocks)});
        const auto sim = *makeSimulatorFromOptions(parser);
        DeviceLink link(*sim);
        QElapsedTimer clock;
        clock.start();
        while (link.tick() != DeviceLink::TickEvent::Connected && clock.elapsed() < 5000)
            QThread::msleep(2);
        RecordingProgress progress;
        ArchiveTable t;
        downloadArchive(link, true, progress, t, Language::Russian);
        std::stable_sort(t.records.begin(), t.records.end(),
                         [](const ArchiveRecord& a, const ArchiveRecord& b) {
                             return recordTime(a.data()) < recordTime(b.data());
                         });
        return t.records;
    }();
    return records;
}

double metresBetween(const uint8_t* a, const uint8_t* b) {
    const double north = (latitude(b) - latitude(a)) * 111200;
    const double east = (longitude(b) - longitude(a)) * 111200 * std::cos(latitude(a) * M_PI / 180);
    return std::hypot(north, east);
}
double kmh(const uint8_t* r) {
    return le::u16(r, 14) * 0.1;
}
int localHour(const uint8_t* r) {
    return int((recordTime(r) + 3 * 3600) % 86400 / 3600);
}
int64_t localDay(const uint8_t* r) {
    return (recordTime(r) + 3 * 3600) / 86400;
}

} // namespace

class TestSimArchive : public QObject {
    Q_OBJECT
  private slots:
    // The recent window carries on from the flash: one numbering, one clock. Missing are the
    // damaged recent slots and the part-filled last block, which the download shows as empty
    // rows (its top slot is empty).
    void recentRecordsContinueTheFlash() {
        const auto& r = story();
        QCOMPARE(int(r.size()), FlashRecords - InLastBlock + Recent - Recent / 7);
        for (size_t i = 1; i < r.size(); ++i) {
            QVERIFY(recordNumber(r[i].data()) > recordNumber(r[i - 1].data()));
            QCOMPARE(recordTime(r[i].data()) - recordTime(r[i - 1].data()),
                     (recordNumber(r[i].data()) - recordNumber(r[i - 1].data())) * 1800);
        }
        QCOMPARE(recordNumber(r.back().data()), uint32_t(FlashRecords + Recent));
    }

    // A flash made on several cores holds every record as one made on its own, its last block
    // part-filled, and the last record number is found in it.
    void flashFromEveryCoreIsTheSame() {
        const int blocks = 300, inLast = 5;
        const std::vector<SimBlock> flash = makeFlashArchive(blocks, inLast);
        QCOMPARE(int(flash.size()), blocks);
        const uint32_t start = recordTime(flash[0].data()) - 1800; // record N is made at start + N half-hours
        uint32_t number = 1;
        for (int b = 0; b < blocks; ++b)
            for (int slot = 0; slot < ArchiveSlotsPerBlock; ++slot) {
                const uint8_t* got = flash[size_t(b)].data() + slot * ArchiveRecordSize;
                if (b == blocks - 1 && slot >= inLast) {
                    QVERIFY(std::all_of(got, got + ArchiveRecordSize, [](uint8_t v) { return v == 0xFF; }));
                    continue;
                }
                const SimRecord one = makeSimRecord(number, start + number * 1800, number);
                QVERIFY2(std::equal(one.begin(), one.end(), got), qPrintable(QString::number(number)));
                ++number;
            }
        QCOMPARE(lastRecordNumber(flash), number - 1);
    }

    // At a set pace every feature report takes its time, a full block the whole of it and a short
    // report a quarter plus its share by length; the jitter is the same in every run.
    void exchangesTakeTheirPace() {
        const auto download = [](double latency, double jitter) {
            SimOptions paced = quiet();
            paced.latencyMs = latency;
            paced.jitterMs = jitter;
            SimTracker sim(paced);
            sim.setRecentRecords(makeRecentRecords(5, 100));
            sim.setFlashBlocks(makeFlashArchive(2));
            DeviceLink link(sim);
            link.tick();
            const qint64 handshake = sim.pacedMicroseconds();
            RecordingProgress progress;
            ArchiveTable table;
            downloadArchive(link, false, progress, table, Language::Russian);
            return std::pair{sim.exchangeMicroseconds(reports::RecentRecordLength),
                             sim.pacedMicroseconds() - handshake};
        };
        const auto [recent, steady] = download(2, 0);
        QCOMPARE(recent, qint64(500 + 1500 * 58 / 1025));
        QCOMPARE(steady, 119 * recent + 13 * 2000); // two full blocks and eleven empty ones
        const auto [unused, jittered] = download(2, 1);
        Q_UNUSED(unused);
        QVERIFY(jittered > steady && jittered < steady + 132 * 1000);
        QCOMPARE(download(2, 1).second, jittered);
    }

    // Hours standing still within a few metres with the speed at 0, and drives between: tens of
    // kilometres a day around Moscow, with the speed and course the positions show.
    void theVanDrivesAndStops() {
        const auto& r = story();
        int longStops = 0, still = 0, fixes = 0;
        size_t runStart = 0;
        double travelled = 0;
        std::map<int64_t, bool> days;
        for (size_t i = 0; i < r.size(); ++i) {
            const uint8_t* p = r[i].data();
            if (!hasValidFix(p)) continue;
            ++fixes;
            days[localDay(p)] = true;
            QVERIFY2(std::fabs(latitude(p) - 55.75) < 0.6 && std::fabs(longitude(p) - 37.6) < 0.9,
                     qPrintable(QString("record %1 is far from Moscow").arg(recordNumber(p))));
            QVERIFY(le::s16(p, 12) > 80 && le::s16(p, 12) < 300);
            if (kmh(p) == 0) ++still;
            // A run of fixes within 30 m of its first one.
            if (!hasValidFix(r[runStart].data()) || metresBetween(r[runStart].data(), p) > 30) {
                if (recordTime(r[i - 1].data()) - recordTime(r[runStart].data()) >= 4 * 3600) ++longStops;
                runStart = i;
            }
            if (i == 0 || !hasValidFix(r[i - 1].data())) continue;
            const double metres = metresBetween(r[i - 1].data(), p);
            travelled += metres;
            // Standing at both ends of half an hour: the receiver wanders a few metres, the speed is 0.
            if (kmh(p) > 0 && kmh(r[i - 1].data()) > 0) QVERIFY(metres > 500);
        }
        QVERIFY2(longStops > 500, qPrintable(QString::number(longStops)));
        QVERIFY(still > fixes / 2 && still < fixes);
        const double kmPerDay = travelled / 1000 / double(days.size());
        QVERIFY2(kmPerDay > 20 && kmPerDay < 200, qPrintable(QString::number(kmPerDay)));
    }

    // Each battery runs down from full to near empty, and is replaced many times.
    void batteriesRunDownAndAreReplaced() {
        const auto& r = story();
        std::vector<size_t> fitted{0};
        for (size_t i = 1; i < r.size(); ++i)
            if (batteryVolts(r[i].data()) > batteryVolts(r[i - 1].data()) + 0.3) fitted.push_back(i);
        QVERIFY2(fitted.size() > 20, qPrintable(QString::number(fitted.size())));
        fitted.push_back(r.size());
        for (size_t k = 1; k + 2 < fitted.size(); ++k) {
            const double first = batteryVolts(r[fitted[k]].data());
            const double last = batteryVolts(r[fitted[k + 1] - 1].data());
            QVERIFY2(first > 4.05 && last < 3.75 && fitted[k + 1] - fitted[k] > 7 * 48,
                     qPrintable(QString("battery from record %1: %2 V to %3 V")
                                    .arg(recordNumber(r[fitted[k]].data()))
                                    .arg(first)
                                    .arg(last)));
        }
    }

    // Afternoons warmer than nights, and one day not like the next.
    void temperatureHasADailyCycle() {
        const auto& r = story();
        double afternoon = 0, night = 0;
        int afternoons = 0, nights = 0;
        std::map<int64_t, std::pair<double, int>> daily;
        for (const ArchiveRecord& a : r) {
            const int hour = localHour(a.data()), celsius = temperatureCelsius(a.data());
            if (hour >= 13 && hour < 17) afternoon += celsius, ++afternoons;
            if (hour >= 2 && hour < 6) night += celsius, ++nights;
            auto& [sum, count] = daily[localDay(a.data())];
            sum += celsius;
            ++count;
        }
        QVERIFY2(afternoon / afternoons > night / nights + 4,
                 qPrintable(QString("%1 against %2").arg(afternoon / afternoons).arg(night / nights)));
        int changed = 0;
        double previous = NAN;
        for (const auto& [day, sumCount] : daily) {
            const double mean = sumCount.first / sumCount.second;
            if (std::fabs(mean - previous) > 1.5) ++changed;
            previous = mean;
        }
        QVERIFY2(changed > int(daily.size()) / 5, qPrintable(QString::number(changed)));
    }

    // Signal drops in places, SIM2 is sometimes not heard or out, and sends fail mostly where
    // SIM1's signal is weak.
    void sendsFailWhereTheSignalIsWeak() {
        const auto& r = story();
        int weak = 0, weakFailed = 0, strong = 0, strongFailed = 0, unknown2 = 0, sim2Out = 0;
        for (const ArchiveRecord& a : r) {
            const uint8_t* p = a.data();
            const std::optional<int> csq = signalQuality(p, 1, true);
            if (p[31] == 99) ++unknown2;
            if (p[49] & 0x20) ++sim2Out;
            if (!csq) continue;
            if (*csq <= 9) ++weak, weakFailed += !isSent(p);
            if (*csq >= 15) ++strong, strongFailed += !isSent(p);
        }
        const int n = int(r.size());
        QVERIFY2(weak > n / 100 && strong > n / 2,
                 qPrintable(QString("%1 weak, %2 strong").arg(weak).arg(strong)));
        QVERIFY(unknown2 > n / 100 && sim2Out > n / 100 && sim2Out < n / 3);
        const int failed = weakFailed + strongFailed;
        QVERIFY2(failed > n / 100 && failed < n / 5, qPrintable(QString::number(failed)));
        QVERIFY2(double(weakFailed) / weak > 5 * double(strongFailed) / strong,
                 qPrintable(
                     QString("%1/%2 against %3/%4").arg(weakFailed).arg(weak).arg(strongFailed).arg(strong)));
    }

    // What a tracker's archive also holds and the window has to cope with.
    void theAwkwardRecordsAreStillThere() {
        const auto& r = story();
        const auto count = [&](auto test) {
            return std::count_if(r.begin(), r.end(), [&](const ArchiveRecord& a) { return test(a.data()); });
        };
        QVERIFY(count([](const uint8_t* p) { return le::u16(p, 47) == 0x9000; }) > 0);
        QVERIFY(count([](const uint8_t* p) { return le::u16(p, 47) == 0x0200; }) > 0); // restarts
        QVERIFY(count([](const uint8_t* p) { return (p[49] & 0x02) != 0; }) > 0);      // no fix
        QVERIFY(count([](const uint8_t* p) { return (p[49] & 0x40) != 0; }) > 0);      // sent by SIM2
        QVERIFY(count([](const uint8_t* p) { return (p[49] & 0x80) != 0; }) > 0);      // battery low
        // The 0,0 a receiver reports before its first fix, with no failure flagged.
        QVERIFY(count([](const uint8_t* p) { return !(p[49] & 0x02) && !hasValidFix(p); }) > 0);
        // Every seventh recent record is damaged.
        const std::vector<SimRecord> recent = makeRecentRecords(Recent, 1000);
        QCOMPARE(std::count_if(recent.begin(), recent.end(),
                               [](const SimRecord& s) { return !CheckArchiveRecord(s.data()); }),
                 std::ptrdiff_t(Recent / 7));
    }
};

QTEST_MAIN(TestSimArchive)
#include "test_simarchive.moc"

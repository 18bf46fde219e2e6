// SPDX-License-Identifier: GPL-3.0-or-later
#include "device/devicelink.h"
#include "device/statusreport.h"
#include "settings/settingscommand.h"
#include "sim/simdata.h"
#include "sim/simoptions.h"

#include <QElapsedTimer>
#include <QTemporaryDir>
#include <QThread>
#include <QtTest>

namespace {

// Ticks the link until `done` or a few seconds pass.
template <typename Done> bool tickUntil(DeviceLink& link, Done done) {
    QElapsedTimer clock;
    clock.start();
    while (clock.elapsed() < 5000) {
        // An event that `done` does not accept is dropped, so a caller must wait for events in the
        // order in which the link gives them.
        const DeviceLink::TickEvent e = link.tick();
        if (done(e)) return true;
        QThread::msleep(2);
    }
    return false;
}

// Adds the decimal digits from the right, doubling every second one, and accepts a sum divisible
// by 10. For 18, the 8 counts as it is and the 1 becomes 2, which makes 10, so it passes. Zero
// never enters the loop and passes as well, so the callers also compare the number with the
// expected one.
bool luhnValid(int64_t number) {
    int sum = 0;
    for (int position = 0; number > 0; ++position, number /= 10) {
        int digit = int(number % 10);
        // Position 0 is the check digit and is not doubled. Taking 9 from a two-digit product
        // equals adding its digits: 7 becomes 14, then 5.
        if (position % 2 == 1) digit = digit * 2 > 9 ? digit * 2 - 9 : digit * 2;
        sum += digit;
    }
    return sum % 10 == 0;
}

} // namespace

// A line of simulated units, plugged in one after another, each with its own identity and record.
class TestSimLine : public QObject {
    Q_OBJECT
  private slots:
    void eachReplugBringsTheNextUnitWithItsOwnRecord() {
        SimTracker sim;
        sim.setLine(makeSimLine(3, defaultSimSettings()), 50, 50);
        DeviceLink link(sim);
        StatusFields status;
        // The callback writes to `status` by reference, so `status` is declared before `listening`
        // and outlives it.
        const DeviceLink::Listening listening = link.listen([&](const DeviceLink::News& news) {
            if (news.event == DeviceLink::TickEvent::StatusReport) status = news.status;
        });
        QSet<int64_t> imeis;
        QSet<int32_t> ids;
        for (int unit = 0; unit < 3; ++unit) {
            QVERIFY(tickUntil(link,
                              [](DeviceLink::TickEvent e) { return e == DeviceLink::TickEvent::Connected; }));
            QCOMPARE(sim.currentUnit(), unit);
            // Waiting for a report after this connection makes sure that `status` belongs to the
            // unit now plugged in, not to the one before.
            QVERIFY(tickUntil(
                link, [](DeviceLink::TickEvent e) { return e == DeviceLink::TickEvent::StatusReport; }));
            QCOMPARE(status.imei, sim.line()[unit].imei);
            QCOMPARE(status.serverId, sim.line()[unit].deviceId);
            QVERIFY(luhnValid(status.imei));
            imeis.insert(status.imei);
            ids.insert(status.serverId);

            SettingsRecord record;
            QVERIFY(readSettingsRecord(link, record));
            // Compared before the write below, while the unit still has the settings it was made
            // with.
            QCOMPARE(record.bytes(), sim.line()[unit].settings);
            // Each unit gets its own index as time zone, so the loop at the end can tell whether a
            // write landed in another unit's record.
            record.setU8(field::TimeZone, unit);
            // A failed write gives no value and shows up as -1 in the comparison.
            QCOMPARE(writeSettingsRecord(link, record, 1016).value_or(-1), 505);
            // Left alone after its settings exchange, the unit is taken out.
            QVERIFY(
                tickUntil(link, [](DeviceLink::TickEvent e) { return e == DeviceLink::TickEvent::Lost; }));
        }
        QCOMPARE(imeis.size(), 3);
        QCOMPARE(ids.size(), 3);
        QCOMPARE(sim.unitsPlugged(), 3);
        for (int unit = 0; unit < 3; ++unit)
            QCOMPARE(int(sim.line()[unit].settings[field::TimeZone]), unit);
        QVERIFY(sim.line()[0].settings != sim.line()[1].settings);
        // After the last unit nothing more comes.
        QThread::msleep(120);
        // The pause gives a further unit time to appear, so no event and a current unit of -1 show
        // that the line has ended.
        QCOMPARE(link.tick(), DeviceLink::TickEvent::None);
        QCOMPARE(sim.currentUnit(), -1);
    }

    void aUnitThatVanishesMidWriteKeepsItsRecord() {
        SimTracker sim;
        std::vector<SimUnit> units = makeSimLine(2, defaultSimSettings());
        units[0].vanishAtExchange = 3; // clock, start, settings read, then the write
        sim.setLine(units, 50, 50);
        DeviceLink link(sim);
        QVERIFY(
            tickUntil(link, [](DeviceLink::TickEvent e) { return e == DeviceLink::TickEvent::Connected; }));
        SettingsRecord record;
        QVERIFY(readSettingsRecord(link, record));
        // Changed so that even a partly applied write would make the record differ from the one
        // the unit started with.
        record.setU8(field::TimeZone, 7);
        // The write has to report its failure: -1 stands for a result without a value.
        QCOMPARE(writeSettingsRecord(link, record, 1016).value_or(-1), -1);
        QVERIFY(
            tickUntil(link, [](DeviceLink::TickEvent e) { return e == DeviceLink::TickEvent::Connected; }));
        // The link was already connected to the first unit, so the new Connected event can only
        // follow its loss and belongs to the second.
        QCOMPARE(sim.currentUnit(), 1);
        // `units` still holds the settings the line was made from, so equality means that the
        // broken write left nothing behind.
        QCOMPARE(sim.line()[0].settings, units[0].settings);
    }

    void theOptionMakesTheLine_data() {
        QTest::addColumn<QString>("value");
        QTest::addColumn<int>("units"); // 0: refused
        QTest::newRow("three") << "3" << 3;
        QTest::newRow("none") << "0" << 0;
        QTest::newRow("not a number") << "x" << 0;
        QTest::newRow("too many") << "10001" << 0;
    }
    void theOptionMakesTheLine() {
        QFETCH(QString, value);
        QFETCH(int, units);
        QCommandLineParser parser;
        addSimulatorOptions(parser);
        // Even "x" parses, since the parser does not look into values. The number is checked when
        // the simulator is made and in checkSimulatorOptions().
        QVERIFY(parser.parse({"trovik", "--simulate", "--sim-units", value}));
        auto made = makeSimulatorFromOptions(parser);
        // The reason is copied out first, because the next line moves the simulator out of `made`.
        const QString error = made.reason();
        const auto sim = made ? std::move(*made) : nullptr;
        // A row with 0 units stands for a refusal, so the same column tells whether a simulator is
        // expected and how long its line is.
        QCOMPARE(bool(sim), units > 0);
        if (sim)
            QCOMPARE(int(sim->line().size()), units);
        else
            QVERIFY(error.contains("--sim-units"));
        // Refused as a usage error, before anything is made.
        QCOMPARE(checkSimulatorOptions(parser).reason().contains("--sim-units"), units == 0);
    }

    // --sim-unplug-after pulls each unit of a line that long after it went in, even one left
    // untouched, and the next one comes as usual.
    void eachUnitIsPulledAtTheUnplugTime() {
        QCommandLineParser parser;
        addSimulatorOptions(parser);
        QVERIFY(parser.parse({"trovik", "--simulate", "--sim-appear-after", "0", "--sim-units", "2",
                              "--sim-unplug-after", "0.3"}));
        auto made = makeSimulatorFromOptions(parser);
        QVERIFY2(made, qPrintable(made.reason()));
        const auto sim = std::move(*made);
        DeviceLink link(*sim);
        // Nothing here reads or writes settings, so a unit cannot leave because its exchange is
        // finished; only the unplug time takes it out.
        for (int unit = 0; unit < 2; ++unit) {
            QVERIFY(tickUntil(link,
                              [](DeviceLink::TickEvent e) { return e == DeviceLink::TickEvent::Connected; }));
            QCOMPARE(sim->currentUnit(), unit);
            QVERIFY(
                tickUntil(link, [](DeviceLink::TickEvent e) { return e == DeviceLink::TickEvent::Lost; }));
        }
        QCOMPARE(sim->unitsPlugged(), 2);
    }

    // Record and block files are cut into whole records and blocks; a partial one at the end is
    // not served, so the tracker answers there as it does past its data.
    void recordAndBlockFilesServeWholeChunksOnly() {
        QTemporaryDir dir;
        // The byte patterns run to 250 and 252, so 0xFF does not occur in them and cannot be
        // confused with the fill expected past the data. The second record starts with 57 and the
        // second block with 12 (1024 modulo 253), so a repeated first chunk would be noticed.
        QByteArray recent, flash;
        for (int i = 0; i < 2 * 57 + 10; ++i)
            recent.append(char(i % 251));
        for (int i = 0; i < 2 * 1024 + 500; ++i)
            flash.append(char(i % 253));
        const QString recentPath = dir.filePath("recent.bin"), flashPath = dir.filePath("flash.bin");
        for (const auto& [path, bytes] : {std::pair{recentPath, recent}, std::pair{flashPath, flash}}) {
            // The file object ends with each pass, which flushes and closes the file before the
            // simulator is made from it.
            QFile f(path);
            QVERIFY(f.open(QIODevice::WriteOnly) && f.write(bytes) == bytes.size());
        }
        QCommandLineParser parser;
        addSimulatorOptions(parser);
        QVERIFY(parser.parse({"trovik", "--simulate", "--sim-appear-after", "0", "--sim-recent", recentPath,
                              "--sim-flash", flashPath}));
        auto made = makeSimulatorFromOptions(parser);
        QVERIFY2(made, qPrintable(made.reason()));
        const auto sim = std::move(*made);
        DeviceLink link(*sim);
        QVERIFY(
            tickUntil(link, [](DeviceLink::TickEvent e) { return e == DeviceLink::TickEvent::Connected; }));

        // Asks the simulator directly for one feature report. The first byte carries the report
        // id, so a length is one more than the data: 58 for a record of 57, 1025 for a block of
        // 1024. A short or failed read gives an empty array, which matches none of the expected
        // values.
        const auto fetch = [&](uint8_t id, int length) {
            QByteArray reply(length, '\0');
            reply[0] = char(id);
            const int n = sim->getFeatureReport(reinterpret_cast<uint8_t*>(reply.data()), size_t(length));
            return n == length ? reply.mid(1) : QByteArray();
        };
        // The order of the calls matters: each fetch moves on to the next record. The third would
        // reach the 10 bytes left over in the file, and must give a full record of 0xFF instead.
        QCOMPARE(fetch(reports::RecentRecord, 58), recent.mid(0, 57));
        QCOMPARE(fetch(reports::RecentRecord, 58), recent.mid(57, 57));
        QCOMPARE(fetch(reports::RecentRecord, 58), QByteArray(57, '\xFF'));
        QCOMPARE(fetch(reports::FlashBlock, 1025), flash.mid(0, 1024));
        QCOMPARE(fetch(reports::FlashBlock, 1025), flash.mid(1024, 1024));
        // The file has 500 more bytes after two blocks, and none of them may appear here.
        QCOMPARE(fetch(reports::FlashBlock, 1025), QByteArray(1024, '\xFF'));
    }
};

QTEST_MAIN(TestSimLine)
#include "test_simline.moc"

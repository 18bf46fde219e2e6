// SPDX-License-Identifier: GPL-3.0-or-later
#include "app/window/mainunit.h"
#include "archive/archivedownload.h"
#include "archive/archivevalues.h"
#include "archive/window/archivdlg.h"
#include "archive/window/archiveflow.h"
#include "device/devicetime.h"
#include "language/language.h"
#include "language/uilanguage.h"
#include "modal.h"
#include "report/window/reportflow.h"
#include "settings/settingscommand.h"
#include "settings/settingsrecord.h"
#include "sim/simdata.h"
#include "testsupport.h"
#include "window/progress.h"

#include <QAction>
#include <QHeaderView>
#include <QPushButton>
#include <QTableView>
#include <QTemporaryDir>
#include <QtTest>

namespace {

// All bytes 0xFF, the state of erased flash memory, which the download counts as an empty block.
SimBlock emptyBlock() {
    SimBlock b;
    b.fill(0xFF);
    return b;
}

// A connected tracker with five good recent records and a flash that reads as empty, so row counts
// in the tests have the form 5 + 17 * blocks. The order of the members matters: the link is built
// on the simulator and has to be destroyed before it.
struct Bench {
    SimTracker sim{quiet()};
    DeviceLink link{sim};
    RecordingProgress progress;
    ArchiveTable table;
    Bench() {
        // One tick lets the link notice the tracker; the download needs a connection to start.
        link.tick();
        sim.setRecentRecords(makeRecentRecords(5, 100));
    }
    // Passing true settles the SIM2 columns beforehand, so no settings record comes into play.
    // Tests of that choice call downloadArchive with nullopt instead.
    ArchiveOutcome run() { return downloadArchive(link, true, progress, table, Language::Russian); }
};

// Session numbers in table order, for checks on sorting and on where a download stopped.
std::vector<uint32_t> numbers(const ArchiveTable& t) {
    std::vector<uint32_t> out;
    for (const auto& r : t.records)
        out.push_back(recordNumber(r.data()));
    return out;
}

} // namespace

// Runs the archive download against a tracker in memory, first through downloadArchive alone and
// then through the main window with its progress and archive windows. The checks go by three
// things: the outcome returned, the table that was filled, and the requests the tracker counted,
// which show what was asked and what was not. The window tests stop the main window's timer and
// step it by hand, and answer the modal windows with a script that is set up before the button is
// pressed.
class TestArchiveFlow : public QObject {
    Q_OBJECT
  private slots:
    void initTestCase() { qputenv("TZ", "MSK-3"); } // local standard time UTC+3, before any time is shown

    void noDeviceDoesNothing() {
        Bench b;
        // The link finds the tracker gone at the next tick, not at the moment it is unplugged.
        b.sim.unplug();
        b.link.tick();
        QCOMPARE(b.run(), ArchiveOutcome::NotConnected);
        QCOMPARE(b.sim.recentRequests(), 0);
    }

    void badRecentRecordsShowNothing() {
        Bench b;
        std::vector<SimRecord> bad = makeRecentRecords(119, 500);
        // One flipped bit in each record breaks its CRC, so all 119 are read and none is accepted.
        // The download then ends before the flash is touched and before any progress is shown.
        for (auto& r : bad)
            r[3] ^= 0x10;
        b.sim.setRecentRecords(bad);
        b.sim.setFlashBlocks(makeFlashArchive(3));
        QCOMPARE(b.run(), ArchiveOutcome::NoRecentRecords);
        QCOMPARE(b.sim.recentRequests(), 119);
        QCOMPARE(b.sim.flashRequests(), 0);
        QCOMPARE(b.progress.begins, 0);
    }

    void recentRecordsSortedHighestFirst() {
        Bench b;
        // Number and time disagree on purpose: session 7 has the latest time. Sorting by time
        // would give 7, 9, 5, and the expected 9, 7, 5 shows that the number decides.
        b.sim.setRecentRecords({makeSimRecord(5, 1700000000, 1), makeSimRecord(9, 1700000100, 2),
                                makeSimRecord(7, 1700000200, 3)});
        QCOMPARE(b.run(), ArchiveOutcome::Done);
        // All 119 places are asked for, although three records are there.
        QCOMPARE(b.sim.recentRequests(), 119);
        QCOMPARE(numbers(b.table), (std::vector<uint32_t>{9, 7, 5}));
        QCOMPARE(b.table.emptyRows, 0);
    }

    void elevenEmptyBlocksAtTheStart() {
        Bench b;
        QCOMPARE(b.run(), ArchiveOutcome::Done);
        // No flash was set, so blocks 0 to 10 are empty, and the eleventh empty block ends the
        // reading.
        QCOMPARE(b.sim.flashRequests(), 11);
        // Every block number is shown, the last ones without a request.
        // Block 10 is shown when read, then again as the count goes on from where it stopped.
        QCOMPARE(int(b.progress.steps.size()), 4097);
        QCOMPARE(b.progress.steps[10], std::make_pair(0, QStringLiteral("Чтение блока флеш-памяти 10")));
        QCOMPARE(b.progress.steps[11], std::make_pair(0, QStringLiteral("Чтение блока флеш-памяти 10")));
        // Because block 10 appears twice, index 2049 is block 2048, and 2048 * 100 / 4096 is 50
        // percent. The last, 4095, gives 99.97 and is cut to 99, so 100 is not reached here.
        QCOMPARE(b.progress.steps[2049], std::make_pair(50, QStringLiteral("Чтение блока флеш-памяти 2048")));
        QCOMPARE(b.progress.steps.back(),
                 std::make_pair(99, QStringLiteral("Чтение блока флеш-памяти 4095")));
        QCOMPARE(b.progress.begins, 1);
        QCOMPARE(b.progress.ends, 1);
    }

    void fullBlocksThenEmptyOnes() {
        Bench b;
        b.sim.setFlashBlocks(makeFlashArchive(2));
        QCOMPARE(b.run(), ArchiveOutcome::Done);
        // Two full blocks and the eleven empty ones that end the reading.
        QCOMPARE(b.sim.flashRequests(), 13);
        QCOMPARE(b.table.rowCount(), 5 + 34);
        // Within a block, slot 16 comes first.
        const std::vector<uint32_t> n = numbers(b.table);
        // The flash part starts after the 5 recent records. Block 0 runs from session 17 down to
        // 1, then block 1 from 34 down to 18, so blocks go upwards while the slots within them go
        // downwards.
        QCOMPARE(n[size_t(b.table.records.size() - 34)], 17u);
        QCOMPARE(n[size_t(b.table.records.size() - 34 + 16)], 1u);
        QCOMPARE(n.back(), 18u);
    }

    void scatteredEmptyBlocksCountToo() {
        Bench b;
        std::vector<SimBlock> blocks;
        const std::vector<SimBlock> full = makeFlashArchive(12);
        for (int i = 0; i < 12; ++i) {
            blocks.push_back(full[size_t(i)]);
            // Empty blocks follow the first ten full ones, and full blocks 10 and 11 stand next to
            // each other at the end.
            if (i < 10) blocks.push_back(emptyBlock());
        }
        b.sim.setFlashBlocks(blocks);
        QCOMPARE(b.run(), ArchiveOutcome::Done);
        // Ten empty blocks are passed over; the eleventh empty one (after block 11) stops.
        QCOMPARE(b.sim.flashRequests(), 10 * 2 + 2 + 1);
        QCOMPARE(int(b.table.records.size()) - 5, 12 * 17);
    }

    void topSlotEmptyAddsEmptyRowsAtTheBottom() {
        Bench b;
        std::vector<SimBlock> blocks = makeFlashArchive(2);
        // A record is 57 bytes, so slot 16 starts at byte 912. That slot alone speaks for the
        // block: the good records in slots 0 to 15 are not shown, and the block gives 17 empty
        // rows instead.
        std::fill_n(blocks[0].begin() + 16 * 57, 57, 0xFF); // slot 16 empty, slots 0..15 hold records
        b.sim.setFlashBlocks(blocks);
        QCOMPARE(b.run(), ArchiveOutcome::Done);
        QCOMPARE(b.table.emptyRows, 17);
        QCOMPARE(int(b.table.records.size()), 5 + 17);
        QCOMPARE(b.table.rowCount(), 5 + 34);
        // Rows past the stored records exist only as a count and come out as 21 blank cells.
        QCOMPARE(b.table.rowTexts(b.table.rowCount() - 1, Language::Russian), QStringList(21, QString()));
    }

    void flashRecordsAreNotChecked() {
        Bench b;
        std::vector<SimBlock> blocks = makeFlashArchive(1);
        // Byte 30 of slot 16 is damaged and the seal left as it was. Unlike a recent record, which
        // is dropped for this, the row stays in the table.
        blocks[0][16 * 57 + 30] ^= 0xFF; // wrong CRC
        b.sim.setFlashBlocks(blocks);
        QCOMPARE(b.run(), ArchiveOutcome::Done);
        QCOMPARE(int(b.table.records.size()), 5 + 17);
    }

    void failedRequests() {
        Bench b;
        b.sim.setFlashBlocks(makeFlashArchive(3));
        // Blocks are counted from 0, so block 0 is read in full before the failure.
        b.sim.failFlashBlockAt(1);
        QCOMPARE(b.run(), ArchiveOutcome::BlockFailed);
        QCOMPARE(b.progress.ends, 1);
        // What was read before the failed block is kept, and the block is named.
        QCOMPARE(b.table.failedBlock, 1);
        QCOMPARE(numbers(b.table).size(), size_t(5 + 17));
        QCOMPARE(b.table.rowCount(), 5 + 17);
        // A failed request ends the download but not the connection, and the link must be given
        // back for other work.
        QVERIFY(b.link.connected());
        QVERIFY(!b.link.isHeld());

        Bench c;
        c.sim.failRecentRecordAt(3);
        QCOMPARE(c.run(), ArchiveOutcome::RecentFailed);
        // Places 0 to 3 were asked for. The failure comes before the flash part, so no progress
        // was begun.
        QCOMPARE(c.sim.recentRequests(), 4);
        QCOMPARE(c.progress.begins, 0);
    }

    void stoppedDownloadSaysWhere_data() {
        QTest::addColumn<bool>("english");
        QTest::addColumn<QString>("status");
        QTest::newRow("ru") << false
                            << QStringLiteral("Остановлено на блоке 2: трекер не ответил. Столбцы SIM2: по "
                                              "настройкам трекера");
        QTest::newRow("en") << true
                            << QStringLiteral(
                                   "Stopped at block 2: the tracker did not answer. SIM2 columns: from "
                                   "the tracker's settings record");
    }
    // The same failure seen through the main window: the archive window still opens with the rows
    // read so far, and its status line names the block.
    void stoppedDownloadSaysWhere() {
        QFETCH(bool, english);
        QFETCH(QString, status);
        loadLanguage(languageOf(english));
        SimTracker sim(quiet());
        sim.setRecentRecords(makeRecentRecords(5, 100));
        sim.setFlashBlocks(makeFlashArchive(4));
        sim.failFlashBlockAt(2);
        TMainForm w(sim);
        // With the timer stopped, the one call below does the polling, so the window is connected
        // at a known moment and nothing polls during the checks.
        w.Timer1->stop();
        w.Timer1Timer();
        QString shown;
        int rows = 0;
        ModalScript script;
        // Must be set up before the click, which returns only after the archive window is closed.
        // The window's texts are copied while it is open and checked afterwards.
        script.then("TArchive", [&](QWidget* d) {
            auto* a = static_cast<TArchive*>(d);
            shown = a->statusText();
            rows = a->model()->rowCount();
            a->accept();
        });
        w.Button6Click();
        // Put back before the checks, because a failed one leaves the function and would leave
        // English loaded for the tests that follow.
        loadLanguage(Language::Russian);
        QVERIFY(script.done());
        QCOMPARE(shown, status);
        QCOMPARE(rows, 5 + 2 * 17);
    }

    // A download that holds no settings record of this connection reads the tracker's own first,
    // so the SIM2 columns follow the tracker whatever was held before. That read is neither held
    // nor taken for the settings read behind the password. When it fails, the record held decides.
    void sim2ColumnsFollowTheTracker_data() {
        // The number picks the preparation steps in the test below; the comments on the columns
        // are the key to the rows.
        QTest::addColumn<int>("held");         // 0 none, 1 read now, 2 read before a replug, 3 set by hand
        QTest::addColumn<bool>("heldUses");    // the record read or set then uses SIM2
        QTest::addColumn<bool>("trackerUses"); // the tracker's record at the download uses SIM2
        QTest::addColumn<bool>("readFails");
        QTest::addColumn<bool>("inUse");
        QTest::addColumn<int>("from");
        QTest::newRow("nothing held, SIM2 used")
            << 0 << false << true << false << true << int(Sim2From::Tracker);
        QTest::newRow("nothing held, SIM2 unused")
            << 0 << false << false << false << false << int(Sim2From::Tracker);
        QTest::newRow("read earlier") << 1 << true << true << false << true << int(Sim2From::Earlier);
        // The held record says used and the tracker now says unused; after a replug the tracker
        // must win.
        QTest::newRow("read before a replug")
            << 2 << true << false << false << false << int(Sim2From::Tracker);
        QTest::newRow("set by hand, never read")
            << 3 << true << false << false << false << int(Sim2From::Tracker);
        QTest::newRow("read fails, nothing held")
            << 0 << false << true << true << false << int(Sim2From::Unread);
        // Here the held record, though from an earlier connection, fills the columns, but the
        // source is still told as unread.
        QTest::newRow("read fails, held from before")
            << 2 << true << true << true << true << int(Sim2From::Unread);
    }
    // Brings the link into one of the four states, gives the tracker a setting of its own,
    // downloads without a preset answer and checks the columns, their stated source and that the
    // link was left as it was.
    void sim2ColumnsFollowTheTracker() {
        QFETCH(int, held);
        QFETCH(bool, heldUses);
        QFETCH(bool, trackerUses);
        QFETCH(bool, readFails);
        QFETCH(bool, inUse);
        QFETCH(int, from);
        Bench b;
        b.sim.settings() = defaultSimSettings("Pw7"); // a password, which the read does not ask
        b.sim.settings()[field::Sim2Flags] = heldUses ? 0x01 : 0x00;
        b.sim.setFlashBlocks(makeFlashArchive(2));
        // A reference to the record the link holds, so the reads and changes below, and the later
        // check that it is untouched, all concern the held one.
        SettingsRecord& block = b.link.connection().SettingsBlock;
        if (held == 1 || held == 2) QVERIFY(readSettingsRecord(b.link, block));
        // After the replug the record is still held, but it was read on a connection that has
        // ended.
        if (held == 2) {
            b.sim.unplug();
            b.link.tick();
            b.sim.plug();
            b.link.tick();
            QVERIFY(b.link.connected());
        }
        if (held == 3) block.setU8(field::Sim2Flags, heldUses ? 0x01 : 0x00);
        // Changed after the record was read, so tracker and held record can disagree. Both 0x01
        // and 0x05 have the lowest bit set.
        b.sim.settings()[field::Sim2Flags] = trackerUses ? 0x05 : 0x00;
        // An answer cut to 100 bytes makes the settings read fail while the archive requests still
        // work.
        if (readFails) b.sim.setSettingsReplyLength(100);
        const SettingsRecord before = block;
        const int readsBefore = b.sim.settingsReads();

        // With nullopt the download has to find out for itself whether SIM2 is in use.
        QCOMPARE(downloadArchive(b.link, std::nullopt, b.progress, b.table, Language::Russian),
                 ArchiveOutcome::Done);
        QCOMPARE(b.table.sim2InUse, inUse);
        QCOMPARE(int(b.table.sim2From), from);
        // One read unless the record of this connection is already held; a failed read counts as
        // well.
        QCOMPARE(b.sim.settingsReads() - readsBefore, from == int(Sim2From::Earlier) ? 0 : 1);
        // The columns themselves, in a record whose SIM2 answered.
        const auto csq2 = [&b] {
            // The record is chosen as if SIM2 were in use, whatever the table says. A blank in
            // column 17 then comes from the table's decision and not from a SIM2 that gave no
            // answer.
            for (const ArchiveRecord& r : b.table.records)
                if (signalQuality(r.data(), 2, true))
                    return FormatArchiveRow(r.data(), b.table.sim2InUse, Language::Russian).at(17);
            return QStringLiteral("(no record with SIM2)");
        }();
        QCOMPARE(csq2.isEmpty(), !inUse);
        // Nothing of the read is held, and no password counts as given.
        QVERIFY(block == before);
        QVERIFY(!b.link.passwordAccepted());
        QVERIFY(!b.link.isHeld());
        // The same tracker again: the same table.
        ArchiveTable again;
        // The first download must leave nothing behind that changes the second, so the two exports
        // have to be equal.
        QCOMPARE(downloadArchive(b.link, std::nullopt, b.progress, again, Language::Russian),
                 ArchiveOutcome::Done);
        QCOMPARE(again.sim2InUse, inUse);
        QCOMPARE(archiveCsv(again, Language::Russian), archiveCsv(b.table, Language::Russian));
    }

    // In the window the table is the same before the settings are opened and after: its SIM2
    // columns follow the tracker, and the status line says which record decided them.
    void windowSim2ColumnsBeforeAndAfterSettings_data() {
        QTest::addColumn<bool>("english");
        QTest::addColumn<QString>("tracker");
        QTest::addColumn<QString>("earlier");
        QTest::newRow("ru") << false << QStringLiteral("Столбцы SIM2: по настройкам трекера")
                            << QStringLiteral("Столбцы SIM2: по настройкам, прочитанным ранее");
        QTest::newRow("en") << true << QStringLiteral("SIM2 columns: from the tracker's settings record")
                            << QStringLiteral("SIM2 columns: from the record read earlier");
    }
    void windowSim2ColumnsBeforeAndAfterSettings() {
        QFETCH(bool, english);
        QFETCH(QString, tracker);
        QFETCH(QString, earlier);
        loadLanguage(languageOf(english));
        SimTracker sim(quiet());
        sim.settings() = defaultSimSettings("Pw7"); // uses SIM2
        sim.setRecentRecords(makeRecentRecords(5, 100));
        sim.setFlashBlocks(makeFlashArchive(3));
        TMainForm w(sim);
        w.Timer1->stop();
        w.Timer1Timer();
        struct Shown {
            QString status;
            QByteArray csv;
            int filledCsq2 = 0;
        };
        // Presses the archive button and takes down the status, the table as CSV and the number of
        // rows with SIM2 signal quality before closing the window. It returns whether the script
        // ran to its end.
        const auto download = [&w](Shown& shown) {
            ModalScript script;
            script.then("TArchive", [&shown](QWidget* d) {
                auto* a = static_cast<TArchive*>(d);
                shown.status = a->statusText();
                const ArchiveTable& t = a->model()->table();
                // Written in Russian in both passes, so the comparison concerns the table and not
                // the language.
                shown.csv = archiveCsv(t, Language::Russian);
                for (int row = 0; row < t.rowCount(); ++row)
                    shown.filledCsq2 += !t.rowTexts(row, Language::Russian).at(17).isEmpty();
                a->accept();
            });
            w.Button6Click();
            return script.done();
        };
        Shown before;
        QVERIFY(download(before));
        QCOMPARE(before.status, tracker);
        // Without this, two tables with blank SIM2 columns would also count as equal.
        QVERIFY(before.filledCsq2 > 0);
        // Read without a password, and not taken for the person's settings read.
        QVERIFY(w.link().connection().SettingsBlock == SettingsRecord());
        QVERIFY(!w.link().passwordAccepted());
        // The report must not present the archive's own read as settings the person has opened.
        QVERIFY(!reportFactsOf(w.link(), std::nullopt).settings);

        // "Настройки": the record is read, the password dialog closed without one.
        ModalScript settings;
        // Giving up at the password leaves the record read and held, but not unlocked, which is
        // enough for the archive.
        settings.then("TPasswordDlg", [](QWidget* d) { static_cast<QDialog*>(d)->reject(); });
        w.Button2Click();
        QVERIFY(settings.done());
        // Taken after the settings were opened, so the comparison further down covers the second
        // download alone.
        const int reads = sim.settingsReads();
        Shown after;
        QVERIFY(download(after));
        loadLanguage(Language::Russian);
        QCOMPARE(after.status, earlier);
        QCOMPARE(sim.settingsReads(), reads);
        QCOMPARE(after.csv, before.csv);
    }

    // A settings read that fails is told, and the download goes on as it would without it.
    void windowSaysWhenTheRecordCannotBeRead_data() {
        QTest::addColumn<bool>("english");
        QTest::addColumn<QString>("status");
        QTest::newRow("ru") << false << QStringLiteral("Столбцы SIM2: пусты, настройки трекера не прочитаны");
        QTest::newRow("en") << true
                            << QStringLiteral(
                                   "SIM2 columns: empty, the tracker's settings record could not be read");
    }
    void windowSaysWhenTheRecordCannotBeRead() {
        QFETCH(bool, english);
        QFETCH(QString, status);
        loadLanguage(languageOf(english));
        SimTracker sim(quiet());
        sim.settings() = defaultSimSettings("");
        // Too short for a settings record, so the read fails although no password is set.
        sim.setSettingsReplyLength(200);
        sim.setRecentRecords(makeRecentRecords(5, 100));
        sim.setFlashBlocks(makeFlashArchive(2));
        TMainForm w(sim);
        w.Timer1->stop();
        w.Timer1Timer();
        QString shown;
        int rows = 0;
        ModalScript script;
        script.then("TArchive", [&](QWidget* d) {
            auto* a = static_cast<TArchive*>(d);
            shown = a->statusText();
            rows = a->model()->rowCount();
            a->accept();
        });
        // Called directly instead of through the button, to see the outcome: the failed settings
        // read must not turn it into an error.
        QCOMPARE(runArchiveDownload(&w, w.link(), languageOf(english)), ArchiveOutcome::Done);
        loadLanguage(Language::Russian);
        QVERIFY(script.done());
        QCOMPARE(shown, status);
        QCOMPARE(rows, 5 + 2 * 17);
    }

    // Cancel before a chosen flash block: the table holds exactly what was read before it, the
    // first rows of a full download, and names the block; the cycle is free again.
    void cancelKeepsExactlyTheRowsRead_data() {
        QTest::addColumn<int>("block");
        QTest::newRow("before the first") << 0;
        QTest::newRow("after one") << 1;
        QTest::newRow("mid-way") << 4;
    }
    void cancelKeepsExactlyTheRowsRead() {
        QFETCH(int, block);
        Bench full;
        // Made with the same arguments as the flash that is cancelled, so rows can be compared one
        // to one with those of the complete run.
        full.sim.setFlashBlocks(makeFlashArchive(6, 9));
        QCOMPARE(full.run(), ArchiveOutcome::Done);
        Bench b;
        b.sim.setFlashBlocks(makeFlashArchive(6, 9));
        b.progress.stopAtStep = block;
        QCOMPARE(b.run(), ArchiveOutcome::Stopped);
        QCOMPARE(b.table.stoppedBlock, block);
        QCOMPARE(b.table.failedBlock, -1);
        // The block named in the table is the first one not read. With 4, blocks 0 to 3 were
        // requested and the rows number 5 + 17 * 4 = 73.
        QCOMPARE(b.sim.flashRequests(), block);
        QCOMPARE(b.table.rowCount(), 5 + 17 * block);
        for (int row = 0; row < b.table.rowCount(); ++row)
            QCOMPARE(b.table.rowTexts(row, Language::Russian), full.table.rowTexts(row, Language::Russian));
        QCOMPARE(b.progress.ends, 1);
        QVERIFY(!b.link.isHeld());
        // Each block read counts toward the rate, of the 4096 the flash can hold.
        QCOMPARE(int(b.progress.blocks.size()), block);
        // Stopped before block 0, the list is empty and has no last entry to look at.
        if (block) QCOMPARE(b.progress.blocks.back(), std::make_pair(block, 4096));
    }

    // At a tracker's pace, Cancel in the progress window (it takes clicks while the rest of the
    // program does not) ends the download at the next block and shows what was read.
    void cancelInTheWindowShowsThePartialTable_data() {
        QTest::addColumn<bool>("english");
        QTest::addColumn<QString>("status");
        QTest::newRow("ru") << false
                            << QStringLiteral("Отменено на блоке %1. Столбцы SIM2: по настройкам трекера");
        QTest::newRow("en") << true
                            << QStringLiteral(
                                   "Cancelled at block %1. SIM2 columns: from the tracker's settings record");
    }
    // A timer plays the person at the progress window while the download runs inside the button's
    // click. It notes the block shown at the moment of the click, and the status, rows and
    // requests are all derived from that number, since the exact block varies from run to run.
    void cancelInTheWindowShowsThePartialTable() {
        QFETCH(bool, english);
        QFETCH(QString, status);
        loadLanguage(languageOf(english));
        SimOptions paced = quiet();
        // Without a delay the 60 blocks could be over before the click comes.
        paced.latencyMs = 1;
        SimTracker sim(paced);
        sim.setRecentRecords(makeRecentRecords(5, 100));
        sim.setFlashBlocks(makeFlashArchive(60));
        TMainForm w(sim);
        w.Timer1->stop();
        w.Timer1Timer();
        w.show();

        int cancelledAt = -1;
        QString cancelText;
        QTimer person;
        // Interval 0 fires whenever the event loop has nothing else to do, so the click depends on
        // the download letting events through.
        person.setInterval(0);
        connect(&person, &QTimer::timeout, &w, [&] {
            auto* progress = w.findChild<TReprogramm*>();
            // The first test keeps it to a single click; the others wait until the progress window
            // is there and visible.
            if (cancelledAt >= 0 || !progress || !progress->isVisible()) return;
            // The block number is the last word of the status in both languages. A status that
            // does not end in a number gives 0 and is passed over below.
            const int block = progress->status().section(QLatin1Char(' '), -1).toInt();
            if (block < 3) return;
            // Noted before the click, which may already move the download on.
            cancelledAt = block;
            cancelText = progress->cancelButton->text();
            QTest::mouseClick(progress->cancelButton, Qt::LeftButton);
        });
        person.start();
        QString shown;
        int rows = 0;
        ModalScript script;
        script.then("TArchive", [&](QWidget* d) {
            auto* a = static_cast<TArchive*>(d);
            shown = a->statusText();
            rows = a->model()->rowCount();
            a->accept();
        });
        w.Button6Click();
        loadLanguage(Language::Russian);
        QVERIFY(script.done());
        QVERIFY(cancelledAt >= 3);
        QCOMPARE(cancelText, QString(english ? "Cancel" : "Отмена"));
        QCOMPARE(shown, status.arg(cancelledAt));
        // Cancelling at block n leaves blocks 0 to n - 1: at 3 that is 5 + 51 = 56 rows after 3
        // requests.
        QCOMPARE(rows, 5 + 17 * cancelledAt);
        QCOMPARE(sim.flashRequests(), cancelledAt);
        QVERIFY(!w.link().isHeld());
    }

    // Blocks per second and the time left, once the rate has settled.
    void rateAndTimeLeft_data() {
        QTest::addColumn<int>("done");
        QTest::addColumn<int>("total");
        QTest::addColumn<int>("ms");
        QTest::addColumn<QString>("en");
        QTest::addColumn<QString>("ru");
        // After 100 ms the rate is not yet settled, and the text stays empty in both languages.
        QTest::newRow("too early") << 10 << 4096 << 100 << QString() << QString();
        // 3846 blocks are left at 250 a second, which is 15.4 s and rounds up to 0:16. A rate this
        // high is written without decimals.
        QTest::newRow("archive") << 250 << 4096 << 1000 << "250 blocks/s, 0:16 left"
                                 << QStringLiteral("250 блоков/с, осталось 0:16");
        // 7 blocks in 2 s are 3.5 a second. The other 4089 take 1168.3 s, rounded up to 1169 s, or
        // 19:29.
        QTest::newRow("slow") << 7 << 4096 << 2000 << "3.5 blocks/s, 19:29 left"
                              << QStringLiteral("3.5 блоков/с, осталось 19:29");
        // 4095 s are left, and from an hour on the hours are written in front: 1:08:15.
        QTest::newRow("hours") << 1 << 4096 << 1000 << "1.0 blocks/s, 1:08:15 left"
                               << QStringLiteral("1.0 блоков/с, осталось 1:08:15");
        QTest::newRow("done") << 40 << 40 << 500 << "80.0 blocks/s, 0:00 left"
                              << QStringLiteral("80.0 блоков/с, осталось 0:00");
    }
    void rateAndTimeLeft() {
        QFETCH(int, done);
        QFETCH(int, total);
        QFETCH(int, ms);
        QFETCH(QString, en);
        QFETCH(QString, ru);
        RunRate rate;
        rate.update(done, total, ms);
        QCOMPARE(rate.text(Language::English), en);
        QCOMPARE(rate.text(Language::Russian), ru);
    }

    // Goes the whole way from tracker to saved CSV in both languages, checks titles and column
    // widths on the open window, and compares the file with a stored one. The input is small and
    // fixed, so the export has to be the same in every run.
    void windowTitlesWidthsAndExport() {
        SimTracker sim(quiet());
        std::vector<SimRecord> recent = {makeSimRecord(3, 1700000000, 3), makeSimRecord(2, 1699990000, 2)};
        recent[0][49] = 0x02; // no position
        // Byte 49 is under the CRC, and without a new seal the record would be dropped as damaged.
        // Byte 56, changed next, is the delivery mark and needs none.
        sealArchiveRecord(recent[0].data());
        recent[1][56] = 0x0E;
        sim.setRecentRecords(recent);
        std::vector<SimBlock> flash = makeFlashArchive(1, 1);
        sim.setFlashBlocks(flash);
        sim.settings()[299] = 0x01; // the tracker's record uses SIM2: its columns are filled
        TMainForm w(sim);
        w.Timer1->stop();
        w.Timer1Timer();
        QTemporaryDir dir;
        for (bool english : {false, true}) {
            const QString path = dir.filePath(english ? "en" : "ru");
            ModalScript script;
            script
                .then("TArchive",
                      [english](QWidget* d) {
                          auto* a = static_cast<TArchive*>(d);
                          QCOMPARE(a->windowTitle(), QStringLiteral("Архив"));
                          // Two recent records and one flash block of 17.
                          QCOMPARE(a->model()->rowCount(), 2 + 17);
                          QCOMPARE(a->model()->headerData(8, Qt::Horizontal, Qt::DisplayRole).toString(),
                                   QString(english ? "Lottitude" : "Широта"));
                          QCOMPARE(a->StringGrid1->columnWidth(1), 170);
                          QCOMPARE(a->StringGrid1->columnWidth(5), 200);
                          QCOMPARE(a->StringGrid1->verticalHeader()->defaultSectionSize(), 24);
                          QCOMPARE(a->Action1->text(), QStringLiteral("Записать в файл"));
                          QVERIFY(!a->model()->flags(a->model()->index(1, 1)).testFlag(Qt::ItemIsEditable));
                          // Queued, so this step returns before the export opens its file dialog.
                          // Called directly, it would sit in the dialog while the script is still
                          // in this step.
                          QMetaObject::invokeMethod(a, "Action1Execute", Qt::QueuedConnection);
                      })
                .file(path)
                .then("TArchive", [](QWidget* d) { static_cast<QDialog*>(d)->accept(); });
            // As the "Архив" button runs it, with the window's texts Russian and the code's in the language.
            runArchiveDownload(&w, w.link(), languageOf(english));
            QVERIFY(script.done());
            QVERIFY(!w.link().isHeld());
            // The name was given without an ending, so the export must have added .csv itself.
            QFile csv(path + ".csv");
            QVERIFY(csv.open(QIODevice::ReadOnly));
            QFile fixture(
                QStringLiteral(TROVIK_TEST_DATA "/archive/fixtures/small-%1.csv").arg(english ? "en" : "ru"));
            // Writes a missing fixture from the current export when asked to by the variable, and
            // skips the comparison for that language. An existing fixture is not overwritten: to
            // renew one, delete it first and look over the new file, since it becomes the measure
            // for later runs.
            if (!fixture.exists() && qEnvironmentVariableIsSet("TROVIK_WRITE_FIXTURES")) {
                QVERIFY(fixture.open(QIODevice::WriteOnly));
                fixture.write(csv.readAll());
                continue;
            }
            QVERIFY(fixture.open(QIODevice::ReadOnly));
            // Compared byte for byte, so separators, line ends and encoding count as well as the
            // values.
            QCOMPARE(csv.readAll(), fixture.readAll());
        }
    }
};

QTEST_MAIN(TestArchiveFlow)
#include "test_archiveflow.moc"

// SPDX-License-Identifier: GPL-3.0-or-later
#include "app/window/mainunit.h"
#include "archive/archivedownload.h"
#include "archive/window/archivdlg.h"
#include "firmware/firmwareupload.h"
#include "modal.h"
#include "settings/settingsrecord.h"
#include "settings/window/settings.h"
#include "settings/window/writequestion.h"
#include "sim/simdata.h"
#include "testsupport.h"

#include <QBuffer>
#include <QLabel>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QTemporaryDir>
#include <QtTest>

// The tracker fails or vanishes at each exchange in turn; every run must end cleanly and keep
// what the configurator holds.
namespace {} // namespace

// Puts the polling cycle, the settings command, the archive download and the firmware upload
// through a simulated tracker that disappears at exchange or tick k, with a fresh SimTracker for
// each k so that no failure carries over. Afterwards the cases check the reported outcome, the
// data still held and that the link is released or seen as lost. The window cases stop Timer1 and
// call Timer1Timer by hand, which fixes the tick at which each poll happens. The last case exports
// a file first and then lets a later download fail.
class TestFaultSweeps : public QObject {
    Q_OBJECT
  private slots:
    void pollingCycleLosesTheDeviceAtEveryStep() {
        // Vanish at the clock command, at the start command, then at reads 1..5.
        for (int k = 0; k < 7; ++k) {
            SimTracker sim(quiet());
            TMainForm w(sim);
            w.Timer1->stop();
            for (auto& r : sim.makeTextReports("one\r\ntwo"))
                sim.queueInput(r);
            sim.queueStatus(sim.makeStatusReport());
            // Passes 0 and 1 tie the loss to an exchange, so it hits the command itself. From 2 on
            // the device is unplugged just before tick k: with k = 6, ticks 0 to 5 have run by
            // then.
            if (k < 2) sim.vanishAtExchange(k);
            // Eight ticks leave two, 6 and 7, after the latest unplugging, so the link has a
            // chance to notice it.
            for (int tick = 0; tick < 8; ++tick) {
                if (k >= 2 && tick == k) sim.unplug();
                w.Timer1Timer();
            }
            QVERIFY2(!w.link().connected(), qPrintable(QString::number(k)));
            QVERIFY(!w.Button2->isEnabled());
            // With an early loss these may still be empty. The prefix check then holds trivially,
            // and the version is compared only if one was shown.
            const QString shownLog = w.logText();
            const QString shownVersion = w.StaticText1->text();
            // Found again: the log and the shown values are still there and grow on.
            sim.plug();
            for (auto& r : sim.makeTextReports("\r\n"))
                sim.queueInput(r);
            for (int tick = 0; tick < 3; ++tick)
                w.Timer1Timer();
            QVERIFY(w.link().connected());
            QVERIFY2(w.logText().startsWith(shownLog), qPrintable(QString::number(k)));
            if (!shownVersion.isEmpty()) QCOMPARE(w.StaticText1->text(), shownVersion);
        }
    }

    void settingsCommandAtEveryExchange() {
        for (int k = 0; k < 2; ++k) {
            SimTracker sim(quiet());
            sim.settings() = defaultSimSettings();
            TMainForm w(sim);
            w.Timer1->stop();
            w.Timer1Timer();
            SettingsRecord& SettingsBlock = w.link().connection().SettingsBlock;
            // A record that differs from the simulator's own, so the comparison at the end can
            // tell whether the read replaced it.
            SettingsBlock.replace(defaultSimSettings("held").data(), SettingsRecord::Size);
            // A copy, because SettingsBlock is a reference to the live record the command works
            // on.
            const SettingsRecord held = SettingsBlock;
            sim.vanishAtExchange(k); // 0: the read, 1: the write
            // Steps are listed in the order the dialogs open. For k = 0 the script stays empty: a
            // failed read must not get as far as the settings form.
            ModalScript script;
            QString told;
            if (k == 1) {
                // The failed write is told and the dialog stays until it is closed.
                script
                    .then(
                        "TSettingsForm",
                        [](QWidget* d) { ModalScript::clickLater(static_cast<TSettingsForm*>(d)->Button1); })
                    .then("TWriteQuestion",
                          [](QWidget* q) { static_cast<TWriteQuestion*>(q)->sButton1->click(); })
                    .message(&told)
                    .then("TSettingsForm", [](QWidget* d) { static_cast<QDialog*>(d)->reject(); });
            }
            w.Button2Click();
            QVERIFY(script.done());
            if (k == 1) QVERIFY2(told.contains("Трекер не принял настройки."), qPrintable(told));
            // With k = 1 the read had already succeeded, so the block has gone from "held" to the
            // tracker's defaults, and the failed write does not roll that back.
            if (k == 0)
                QVERIFY(SettingsBlock == held); // a failed read keeps the held record
            else
                QVERIFY(SettingsBlock.bytes() == defaultSimSettings());
            w.Timer1Timer();
            QVERIFY(!w.link().connected());
        }
    }

    void archiveDownloadAtEveryStage() {
        // Exchanges 0 to 118 fetch recent records and those from 119 on fetch flash blocks, so the
        // samples crowd around that border. For k = 125 the failed block is 125 - 119 = 6.
        const std::vector<int> exchanges{0, 1, 60, 118, 119, 120, 125, 131};
        for (int k : exchanges) {
            SimTracker sim(quiet());
            sim.setRecentRecords(makeRecentRecords(20, 300));
            sim.setFlashBlocks(makeFlashArchive(10));
            DeviceLink link(sim);
            // Connects before the failure is armed, so exchange 0 is the first one of the download
            // and not a connecting command.
            link.tick();
            sim.vanishAtExchange(k);
            RecordingProgress progress;
            ArchiveTable table;
            const ArchiveOutcome outcome = downloadArchive(link, false, progress, table, Language::Russian);
            QVERIFY2(outcome == (k < 119 ? ArchiveOutcome::RecentFailed : ArchiveOutcome::BlockFailed),
                     qPrintable(QString::number(k)));
            QCOMPARE(progress.begins, progress.ends);
            // Recent records only count once the flash is reached; a failed block keeps those.
            QCOMPARE(table.rowCount(), k < 119 ? 0 : int(table.records.size()));
            QCOMPARE(table.failedBlock, k < 119 ? -1 : k - 119);
            // The hold has to be gone before the next tick, which then polls the device and
            // reports it as lost.
            QVERIFY(!link.isHeld());
            QCOMPARE(link.tick(), DeviceLink::TickEvent::Lost);
        }
    }

    void firmwareUploadAtEveryBlock() {
        // 6044 bytes make five full blocks and a last one of 924 bytes, so k = 5 hits the short
        // block.
        const QByteArray image(6 * 1024 - 100, '\x33');
        for (int k = 0; k < 6; ++k) {
            SimTracker sim(quiet());
            DeviceLink link(sim);
            link.tick();
            sim.vanishAtExchange(k);
            QBuffer buffer;
            buffer.setData(image);
            buffer.open(QIODevice::ReadOnly);
            RecordingProgress progress;
            const FirmwareResult result =
                uploadFirmware(link, buffer, image.size(), progress, Language::Russian);
            // Every failed send is a failure, the last block's included.
            QCOMPARE(result.outcome, FirmwareOutcome::SendFailed);
            // The block that failed is counted too: a loss at k = 0 gives 1.
            QCOMPARE(result.blocks, k + 1);
            QCOMPARE(progress.ends, 1);
            QVERIFY(!link.isHeld());
        }
    }

    void savedFilesSurviveLaterFailures() {
        SimTracker sim(quiet());
        sim.setRecentRecords(makeRecentRecords(5, 50));
        sim.setFlashBlocks(makeFlashArchive(2));
        TMainForm w(sim);
        w.Timer1->stop();
        w.Timer1Timer();
        QTemporaryDir dir;
        const QString path = dir.filePath("j.csv");
        ModalScript script;
        script.exportArchive(path);
        w.Button6Click();
        QVERIFY(script.done());
        QFile saved(path);
        QVERIFY(saved.open(QIODevice::ReadOnly));
        const QByteArray before = saved.readAll();
        // The same QFile is opened again below, which needs it closed here; reopening also starts
        // reading from the beginning.
        saved.close();
        // A second download fails half-way: its partial table says so, the saved file untouched.
        sim.failFlashBlockAt(sim.flashRequests() + 1);
        // The failing index is counted on from the requests of the first download, so it falls
        // into the second one. The partial table is accepted without an export.
        ModalScript partial;
        partial.then("TArchive", [](QWidget* d) {
            QVERIFY(!static_cast<TArchive*>(d)->statusText().isEmpty());
            static_cast<QDialog*>(d)->accept();
        });
        w.Button6Click();
        QVERIFY(partial.done());
        QVERIFY(saved.open(QIODevice::ReadOnly));
        QCOMPARE(saved.readAll(), before);
        // One failed block is not a lost device, so the connection stays up.
        QVERIFY(w.link().connected());
    }
};

QTEST_MAIN(TestFaultSweeps)
#include "test_faultsweeps.moc"

// SPDX-License-Identifier: GPL-3.0-or-later
#include "app/window/mainunit.h"
#include "firmware/firmwareupload.h"
#include "modal.h"
#include "sim/simtracker.h"
#include "testsupport.h"
#include "window/runhold.h"

#include <QBuffer>
#include <QCryptographicHash>
#include <QPushButton>
#include <QTemporaryDir>
#include <QtTest>
#include <stdexcept>

namespace {

// Makes repeatable test data in which neighbouring blocks differ. i * 7 alone repeats every 256
// bytes, so i / 1024 adds the block number: block 0 starts with 0 and block 1 with 1. Swapped or
// repeated neighbours therefore show up when the images are compared.
QByteArray image(int size) {
    QByteArray bytes(size, Qt::Uninitialized);
    for (int i = 0; i < size; ++i)
        bytes[i] = char((i * 7 + i / 1024) & 0xFF);
    return bytes;
}

// Answers the question before an upload with "Записать".
void answerWrite(QWidget* w) {
    // The cast is unchecked, so this may be used only for a step that waits for a QMessageBox. The
    // button is found by its role, not its caption.
    auto* box = static_cast<QMessageBox*>(w);
    for (QAbstractButton* b : box->buttons())
        if (box->buttonRole(b) == QMessageBox::AcceptRole) b->click();
}

// A simulated tracker with a link and a progress recorder, for uploads without a window. The link
// refers to the simulator, so sim must stay declared before it: members are built in that order
// and destroyed in reverse.
struct Bench {
    SimTracker sim{quiet()};
    DeviceLink link{sim};
    RecordingProgress progress;
    Bench() {
        // The first tick lets the link find the tracker. Whatever it sent is then dropped, so that
        // the tests count upload traffic only.
        link.tick();
        sim.clearSent();
    }
    // Uploads from memory. The buffer's data has to be set before it is opened, and the size is
    // passed separately from the stream.
    FirmwareResult upload(const QByteArray& bytes) {
        QBuffer buffer;
        buffer.setData(bytes);
        buffer.open(QIODevice::ReadOnly);
        return uploadFirmware(link, buffer, bytes.size(), progress, Language::Russian);
    }
    // Picks the firmware reports, id 9, in the order they were sent. In their bytes, 1 is the
    // block number, 2 marks the last block and the data starts at 4.
    std::vector<std::vector<uint8_t>> reports() const {
        std::vector<std::vector<uint8_t>> out;
        for (const auto& s : sim.sent())
            if (s.id == 9) out.push_back(s.bytes);
        return out;
    }
};

} // namespace

class TestFirmware : public QObject {
    Q_OBJECT
  private slots:
    void notConnected() {
        Bench b;
        b.sim.unplug();
        // The link learns of the unplugging only when it polls. The upload must then be refused
        // before any progress is shown.
        b.link.tick();
        QCOMPARE(b.upload(image(10)).outcome, FirmwareOutcome::NotConnected);
        QCOMPARE(b.progress.begins, 0);
    }

    void emptyFileSendsNothing() {
        Bench b;
        // At this level an empty image counts as written, and progress still begins and ends once.
        // It is the window that refuses an empty file, as throughTheWindow() checks.
        QCOMPARE(b.upload(QByteArray()).outcome, FirmwareOutcome::Written);
        QVERIFY(b.reports().empty());
        QCOMPARE(b.progress.begins, 1);
        QCOMPARE(b.progress.ends, 1);
    }

    void twoFullBlocks() {
        Bench b;
        // An exact multiple of the block size: the second block must carry the last mark itself,
        // with no empty third block after it.
        const QByteArray bytes = image(2048);
        QCOMPARE(b.upload(bytes).outcome, FirmwareOutcome::Written);
        const auto r = b.reports();
        QCOMPARE(int(r.size()), 2);
        QCOMPARE(int(r[0].size()), 1033);
        QCOMPARE(r[0][1], uint8_t(0));
        QCOMPARE(r[0][2], uint8_t(0));
        QCOMPARE(r[1][1], uint8_t(1));
        QCOMPARE(r[1][2], uint8_t(1));
        // The report numbers blocks from 0, while the text shown to the user counts from 1.
        QCOMPARE(b.progress.steps, (std::vector<std::pair<int, QString>>{{50, "Записан блок ПО 1"},
                                                                         {100, "Записан блок ПО 2"}}));
        QCOMPARE(b.progress.blocks, (std::vector<std::pair<int, int>>{{1, 2}, {2, 2}}));
        QCOMPARE(b.sim.firmwareImage(), bytes);
        QVERIFY(b.sim.firmwareComplete());
        QVERIFY(b.sim.firmwareProblems().isEmpty());
    }

    void shortLastBlockIsPaddedWithErasedFlash() {
        Bench b;
        // One byte more than a full block: the second report holds that byte at 4 and 1023 bytes
        // of 0xFF at 5 to 1027.
        const QByteArray bytes = image(1025);
        QCOMPARE(b.upload(bytes).outcome, FirmwareOutcome::Written);
        const auto r = b.reports();
        QCOMPARE(int(r.size()), 2);
        QCOMPARE(r[1][2], uint8_t(1));
        QCOMPARE(r[1][4], uint8_t(bytes[1024]));
        QVERIFY(std::all_of(r[1].begin() + 5, r[1].begin() + 1028, [](uint8_t v) { return v == 0xFF; }));
        // Only the file's own length is compared, because the padding was sent to the tracker as
        // well.
        QCOMPARE(b.sim.firmwareImage().left(1025), bytes);
    }

    // Only a terminal's Ctrl-C asks an upload to stop: it ends between two blocks, saying how
    // many went out, and the polling cycle is free again.
    void stopAskedEndsBetweenBlocks() {
        Bench b;
        b.progress.stopAtStep = 2; // asked while the third block was shown as written
        const FirmwareResult result = b.upload(image(10 * 1024));
        QCOMPARE(result.outcome, FirmwareOutcome::Interrupted);
        QCOMPARE(result.blocks, 3);
        QCOMPARE(int(b.reports().size()), 3);
        // Three of ten blocks went out, so the one with the last mark was not among them and the
        // tracker must not take the image as complete.
        QVERIFY(!b.sim.firmwareComplete());
        QCOMPARE(b.progress.ends, 1);
        QVERIFY(!b.link.isHeld());
    }

    // Whatever ends the upload, an exception included, the polling cycle runs again after it.
    void anExceptionReleasesTheCycle() {
        // Throws from the progress call made after a block, so the upload is left while it still
        // holds the link.
        struct Failing : RecordingProgress {
            void step(int, const QString&) override { throw std::runtime_error("display gone"); }
        };
        Bench b;
        Failing failing;
        QBuffer buffer;
        const QByteArray bytes = image(3 * 1024);
        buffer.setData(bytes);
        buffer.open(QIODevice::ReadOnly);
        // Called directly, since Bench::upload() passes the bench's own recorder. The hold must be
        // released while the exception unwinds.
        QVERIFY_THROWS_EXCEPTION(std::runtime_error,
                                 uploadFirmware(b.link, buffer, bytes.size(), failing, Language::Russian));
        QVERIFY(!b.link.isHeld());
    }

    void threeHundredBlocksWrapTheNumbers() {
        Bench b;
        const QByteArray bytes = image(300 * 1024);
        QCOMPARE(b.upload(bytes).outcome, FirmwareOutcome::Written);
        const auto r = b.reports();
        QCOMPARE(int(r.size()), 300);
        // The block number is one byte: 255 is followed by 0, and block 299 is sent as 299 - 256 =
        // 43.
        QCOMPARE(r[255][1], uint8_t(255));
        QCOMPARE(r[256][1], uint8_t(0));
        QCOMPARE(r[299][1], uint8_t(43));
        QCOMPARE(b.progress.steps[254].second, QStringLiteral("Записан блок ПО 255"));
        // The progress text is the number plus one, wrapped in the same way: 256 shows as 0 and
        // 300 as 44.
        QCOMPARE(b.progress.steps[255].second, QStringLiteral("Записан блок ПО 0"));
        QCOMPARE(b.progress.steps[299].second, QStringLiteral("Записан блок ПО 44"));
        QCOMPARE(b.sim.firmwareImage(), bytes);
        QVERIFY(b.sim.firmwareProblems().isEmpty());
    }

    // A failed send ends the upload, the last block's included, and names the block by its
    // number in the file (the device's counter wraps at 256; the message does not).
    void failureStopsTheUpload_data() {
        QTest::addColumn<int>("blocks");
        QTest::addColumn<int>("failAt");
        QTest::addColumn<QString>("status");
        // failAt counts from 0 and the message from 1, so 5 is reported as block 6.
        QTest::newRow("sixth of ten") << 10 << 5 << "Ошибка записи ПО в блоке 6";
        QTest::newRow("the last") << 3 << 2 << "Ошибка записи ПО в блоке 3";
        QTest::newRow("beyond the counter") << 1001 << 999 << "Ошибка записи ПО в блоке 1000";
    }
    void failureStopsTheUpload() {
        QFETCH(int, blocks);
        QFETCH(int, failAt);
        QFETCH(QString, status);
        Bench b;
        b.sim.failFirmwareBlockAt(failAt);
        // Ten bytes short of full blocks, so the count stays the same and the last block is a
        // padded one.
        const FirmwareResult result = b.upload(image(blocks * 1024 - 10));
        QCOMPARE(result.outcome, FirmwareOutcome::SendFailed);
        QCOMPARE(result.status, status);
        // The failed report is itself among those sent, hence one more than failAt, and nothing
        // may follow it. For block 999 its number byte is 999 % 256 = 231, while the message says
        // 1000.
        QCOMPARE(int(b.reports().size()), failAt + 1);
        QCOMPARE(int(b.reports().back()[1]), failAt % 256); // the device-facing counter is unchanged
        QCOMPARE(b.progress.ends, 1);
        QVERIFY(!b.link.isHeld());
        QVERIFY(b.link.connected());
    }

    void throughTheWindow() {
        SimTracker sim(quiet());
        TMainForm w(sim);
        // With the timer stopped, polls happen only where the test calls them, so their order is
        // fixed.
        w.Timer1->stop();
        w.Timer1Timer();
        sim.queueStatus(sim.makeStatusReport()); // the tracker's ID, IMEI and version
        w.Timer1Timer();
        QTemporaryDir dir;
        const QString path = dir.filePath("fw.rom");
        QFile f(path);
        QVERIFY(f.open(QIODevice::WriteOnly));
        f.write(image(5000));
        f.close();

        // The script has to exist before the click, because the click does not return until the
        // dialogs it opens are closed. An empty path stands for a cancelled file dialog.
        ModalScript cancel;
        cancel.file(QString());
        w.sButton3Click();
        QVERIFY(cancel.done());
        QCOMPARE(sim.countSent(9), 0);

        // The question names the file, its size and SHA-256, and the tracker; declined, nothing goes.
        QString question, told;
        ModalScript declined;
        declined.file(path).then("QMessageBox", [&question](QWidget* w) {
            auto* box = static_cast<QMessageBox*>(w);
            question = box->text();
            // The default button must be the declining one, so that pressing Enter by habit writes
            // nothing.
            box->defaultButton()->click();
        });
        w.sButton3Click();
        QVERIFY(declined.done());
        QCOMPARE(sim.countSent(9), 0);
        const QString sha = QCryptographicHash::hash(image(5000), QCryptographicHash::Sha256).toHex();
        for (const QString& part :
             {QStringLiteral("fw.rom"), QStringLiteral("5000"), sha, QStringLiteral("ID 10234"),
              QStringLiteral("IMEI 356938035643809"), QStringLiteral("10.16")})
            QVERIFY2(question.contains(part), qPrintable(part + " in " + question));

        ModalScript ok;
        ok.file(path).then("QMessageBox", answerWrite).message(&told);
        w.sButton3Click();
        QVERIFY(ok.done());
        // 5000 bytes make four full blocks, 4096 bytes, and a fifth with the remaining 904.
        QCOMPARE(sim.countSent(9), 5);
        QCOMPARE(sim.firmwareImage().left(5000), image(5000));
        QVERIFY2(told.contains("записано") && told.contains("5000"), qPrintable(told));

        // A failure is told after the progress window has closed, with what to do.
        sim.failFirmwareBlockAt(1);
        QString message;
        ModalScript failing;
        failing.file(path).then("QMessageBox", answerWrite).message(&message);
        w.sButton3Click();
        QVERIFY(failing.done());
        // Index 1 was set to fail, which the user sees as block 2.
        QVERIFY2(message.contains("Ошибка записи ПО в блоке 2") && message.contains("запишите файл снова"),
                 qPrintable(message));

        // An empty image: refused with the error box naming it, nothing sent.
        sim.clearSent();
        const QString empty = dir.filePath("empty.rom");
        // The temporary object creates the file and closes it at once, leaving it with a length of
        // zero.
        QFile(empty).open(QIODevice::WriteOnly);
        ModalScript refused;
        // No step for the question: the refusal must come straight after the file is chosen.
        refused.file(empty).message(&message);
        w.sButton3Click();
        QVERIFY(refused.done());
        QVERIFY(message.contains("empty.rom"));
        QCOMPARE(sim.countSent(9), 0);

        // An unreadable file: the error box names it and nothing is sent.
        const QString missing = dir.filePath("gone.rom");
        QFile::copy(path, missing);
        QFile::setPermissions(missing, QFileDevice::Permissions());
        // Root can read a file without any permissions, so the check makes sense only for an
        // ordinary user.
        if (geteuid() != 0) {
            ModalScript unreadable;
            unreadable.file(missing).message(&message);
            w.sButton3Click();
            QVERIFY(unreadable.done());
            QVERIFY(message.contains("gone.rom"));
            QCOMPARE(sim.countSent(9), 0);
        }
    }
    // Input during an upload is dropped, not replayed afterwards: a click on "Архив" and one on
    // "Очистить" made meanwhile start no download and clear nothing, and the command buttons
    // show disabled for the run's length only.
    void inputDuringTheRunIsDropped() {
        SimTracker sim(quiet());
        TMainForm w(sim);
        w.Timer1->stop();
        w.Timer1Timer();
        w.show();
        for (auto& r : sim.makeTextReports("kept\r\n"))
            sim.queueInput(r);
        for (int i = 0; i < 3; ++i)
            w.Timer1Timer();
        // Kept as the reference: a click on the clear button that got through would lose this
        // text.
        const QString log = w.logText();
        QVERIFY(!log.isEmpty());
        QTemporaryDir dir;
        const QString path = dir.filePath("fw.rom");
        QFile f(path);
        QVERIFY(f.open(QIODevice::WriteOnly));
        f.write(image(5000));
        f.close();

        QList<bool> enabledDuringRun;
        bool clicked = false;
        QTimer during;
        // A zero interval fires whenever an event loop runs, including those inside the dialogs
        // and the upload. The handler therefore waits for RunHold and acts only once.
        during.setInterval(0);
        connect(&during, &QTimer::timeout, &w, [&] {
            if (clicked || !RunHold::active()) return;
            // Set before any input is made, so that a nested run of the event loop cannot enter
            // this part twice.
            clicked = true;
            for (QPushButton* b : {w.Button2, w.sButton1, w.Button6})
                enabledDuringRun << b->isEnabled();
            for (QWidget* target : {static_cast<QWidget*>(w.Button6), static_cast<QWidget*>(w.sButton2)}) {
                const QPointF at = QRectF(target->rect()).center();
                const QPointF global = target->mapToGlobal(at);
                // Posted events wait in the queue, as real input would; the queue owns them and
                // deletes them. The mouseClick below is delivered directly, so both ways in are
                // tried.
                QCoreApplication::postEvent(target,
                                            new QMouseEvent(QEvent::MouseButtonPress, at, global,
                                                            Qt::LeftButton, Qt::LeftButton, Qt::NoModifier));
                QCoreApplication::postEvent(target,
                                            new QMouseEvent(QEvent::MouseButtonRelease, at, global,
                                                            Qt::LeftButton, Qt::NoButton, Qt::NoModifier));
            }
            QTest::mouseClick(w.sButton2, Qt::LeftButton);
        });
        during.start();

        ModalScript ok;
        ok.file(path).then("QMessageBox", answerWrite).message();
        w.sButton3Click();
        QVERIFY(ok.done());
        QVERIFY(clicked);
        QCOMPARE(enabledDuringRun, (QList<bool>{false, false, false}));
        QVERIFY(!RunHold::active());
        QCOMPARE(sim.countSent(9), 5);

        sim.clearSent();
        // Delivers what is still queued after the run. A click that had merely been put off would
        // take effect here and be caught by the checks below.
        QCoreApplication::processEvents();
        QCoreApplication::sendPostedEvents();
        QVERIFY(sim.sent().empty()); // no archive request followed
        // The log was not cleared: it has only gained the program's own line on the write.
        QVERIFY(w.logText().startsWith(log));
        // Cuts off the earlier text and splits the rest into lines; the empty piece after the
        // final line break is skipped, so exactly one line must remain.
        const QStringList added =
            w.logText().mid(log.size()).split(QStringLiteral("\r\n"), Qt::SkipEmptyParts);
        QCOMPARE(added.size(), 1);
        QVERIFY(EventLog::noteText(added[0]).startsWith(QStringLiteral("ПО записано")));
        for (QPushButton* b : {w.Button2, w.sButton1, w.Button6})
            QVERIFY(b->isEnabled());
    }
};

// Unlike a core-only test, this one builds the real main window and its dialogs, so it needs the
// full widget application.
QTEST_MAIN(TestFirmware)
#include "test_firmware.moc"

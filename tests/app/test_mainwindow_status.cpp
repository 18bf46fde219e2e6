// SPDX-License-Identifier: GPL-3.0-or-later
#include "app/window/mainunit.h"
#include "device/bytes.h"
#include "device/devicetime.h"
#include "language/uilanguage.h"
#include "modal.h"
#include "sim/simdata.h"
#include "sim/simtracker.h"
#include "testsupport.h"
#include "window/actions.h"
#include "window/clicklabel.h"
#include "window/filedialogs.h"
#include "window/gauge.h"
#include "window/imageview.h"
#include "window/password.h"
#include "window/progress.h"

#include <QClipboard>
#include <QGroupBox>
#include <QLabel>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QScrollBar>
#include <QSettings>
#include <QTemporaryDir>
#include <QTextBlock>
#include <QtTest>

// Live status, the event log and the small windows on the real widgets.
class TestMainWindowStatus : public QObject {
    Q_OBJECT

    struct Connected {
        // The form is built on a reference to the tracker, so sim must stay declared first:
        // members are constructed in this order and destroyed in reverse, which keeps the tracker
        // alive for as long as the window.
        SimTracker sim{quiet()};
        TMainForm w{sim};
        Connected() {
            // With the timer stopped, the window polls only when a test asks for it. The one poll
            // made here means each test starts from a window that has already looked at the
            // tracker once.
            w.Timer1->stop();
            w.Timer1Timer();
        }
        void tick() { w.Timer1Timer(); }
    };

  private slots:
    // Qt Test runs this slot once before the other tests. POSIX TZ values count hours west of
    // Greenwich, which is why a zone ahead of UTC is written with a minus.
    void initTestCase() { qputenv("TZ", "MSK-3"); } // local standard time UTC+3, before any time is shown

    // Builds one 64-byte report by hand, then changes a few bytes and sends it again, so each
    // later group of checks depends on the fields left over from the groups before it.
    void statusReportFillsTheWindow() {
        Connected c;
        std::array<uint8_t, 64> r{};
        r[0] = 2;
        r[1] = 10;
        r[2] = 16;
        // The voltage is a little-endian 16-bit number of millivolts: 3712 is shown as "3.71 V",
        // with two decimals kept.
        le::put16(r.data(), 4, 3712);
        r[8] = 0x04 | 0x08 | 0x80 | 0x02; // position, level 1, SIM1, GSM on
        r[9] = 0x10;
        r[31] = 31;
        // The country code 250 here and the network code 1 in byte 37 together select the operator
        // name "MTS".
        le::put16(r.data(), 33, 250);
        r[37] = 1;
        le::putf32(r.data(), 12, 55.5f);
        // Queuing only places the report in the simulated tracker; the window reads it at the next
        // tick, so nothing may be checked between the two calls.
        c.sim.queueStatus(r);
        c.tick();
        // The version joins bytes 1 and 2 as 10 * 100 + 16 = 1016, while the label shows the same
        // pair as "10.16".
        QCOMPARE(c.w.link().connection().DeviceVersion, uint16_t(1016));
        QCOMPARE(c.w.StaticText1->text(), QStringLiteral("10.16"));
        QCOMPARE(c.w.StaticText2->text(), QStringLiteral("3.71 V"));
        QCOMPARE(c.w.OpName1->text(), QStringLiteral("MTS"));
        QVERIFY(!c.w.OpName1->isHidden());
        QVERIFY(c.w.OpName2->isHidden());
        QCOMPARE(c.w.Level1->pictureIndex(), 5);
        QVERIFY(c.w.Level2->isHidden());
        QCOMPARE(c.w.sImage3->toolTip(), QStringLiteral("Тип 1016"));
        QCOMPARE(c.w.StaticText15->text(), QStringLiteral("Отличная точность"));
        QCOMPARE(c.w.GroupBox1->palette().color(QPalette::Window), QColor(0, 255, 0));
        QVERIFY(!c.w.SIM1->greyed());
        QVERIFY(c.w.OpName1->toolTip().isEmpty());

        // A name wider than its field ends in an ellipsis and is whole in the tooltip.
        le::put16(r.data(), 33, 262);
        // With 262 already written at offset 33, network code 3 selects the long name. The other
        // bytes are unchanged, so the position and GSM flags still hold.
        r[37] = 3;
        c.sim.queueStatus(r);
        c.tick();
        const QString eplus = QStringLiteral("E-Plus Gmbh&Co KG E-Plus (GSM1800)");
        QCOMPARE(c.w.OpName1->toolTip(), eplus);
        QVERIFY(c.w.OpName1->text().endsWith(QChar(0x2026)));
        // chopped(1) drops the ellipsis; what remains must be the untouched beginning of the full
        // name.
        QVERIFY(eplus.startsWith(c.w.OpName1->text().chopped(1)));
        // The width is measured in the label's own font, so the check holds whatever font and size
        // the platform gives it.
        QVERIFY(c.w.OpName1->fontMetrics().horizontalAdvance(c.w.OpName1->text()) <=
                c.w.OpName1->contentsRect().width());

        // Clearing this byte drops all four flags set above, so the same report now turns the
        // group box from green to red and greys both SIM marks.
        r[8] = 0; // GSM off, no position
        c.sim.queueStatus(r);
        c.tick();
        QVERIFY(c.w.SIM1->greyed() && c.w.SIM2->greyed() && c.w.sImage4->greyed());
        QCOMPARE(c.w.GroupBox1->palette().color(QPalette::Window), QColor(255, 0, 0));

        // A loss keeps the shown values; only RefreshState's greying changes.
        c.sim.unplug();
        // The loss is noticed by this poll, not by unplug() itself. The values checked below must
        // survive it, in the labels and in the connection data alike.
        c.tick();
        QCOMPARE(c.w.StaticText1->text(), QStringLiteral("10.16"));
        QCOMPARE(c.w.link().connection().DeviceVersion, uint16_t(1016));
    }

    void logLinesAndHintInTheMemo() {
        Connected c;
        // The text covers three cases: "boot" is a plain line, the run "~~" is split off into a
        // line of its own although no line break follows it, and "next" has no line end and so
        // must not be shown yet.
        for (auto& r : c.sim.makeTextReports("boot\r\n~~12:00 Event: GSM on\r\nnext"))
            c.sim.queueInput(r);
        // Reports are taken in by polling, so several polls are made to let the whole text
        // through.
        for (int i = 0; i < 5; ++i)
            c.tick();
        QCOMPARE(c.w.Memo->toPlainText(), QStringLiteral("boot\n~~\n12:00 Event: GSM on"));
        QCOMPARE(c.w.sImage4->toolTip(), QStringLiteral("12:00 Event: GSM on"));
        // The memo's plain text separates lines with a bare "\n", whereas logText() gives the same
        // lines joined with CR LF.
        QCOMPARE(c.w.logText(), QStringLiteral("boot\r\n~~\r\n12:00 Event: GSM on"));
        // Clearing empties the visible log only. The last event stays as the hint, and the
        // unfinished "next" stays pending, so the rest of that line can still complete it.
        c.w.sButton2Click();
        QCOMPARE(c.w.Memo->toPlainText(), QString());
        QCOMPARE(c.w.sImage4->toolTip(), QStringLiteral("12:00 Event: GSM on"));
        QCOMPARE(c.w.eventLog().pendingLine(), QByteArray("next"));
    }

    // The log follows the end only while the reader is at the end; a scroll position or a
    // selection made elsewhere stays while reports come in.
    void logFollowsTheEndOnlyAtTheEnd_data() {
        QTest::addColumn<bool>("atEnd");
        QTest::addColumn<bool>("select");
        QTest::newRow("at the end") << true << false;
        QTest::newRow("scrolled back") << false << false;
        QTest::newRow("selection at the end") << true << true;
        QTest::newRow("selection scrolled back") << false << true;
    }
    void logFollowsTheEndOnlyAtTheEnd() {
        QFETCH(bool, atEnd);
        QFETCH(bool, select);
        Connected c;
        c.w.show();
        // The scroll bar gets its real range only once the window has been laid out and shown, and
        // the checks below rely on that range.
        QVERIFY(QTest::qWaitForWindowExposed(&c.w));
        // One poll is made for each report queued, so the whole text has been taken in when feed
        // returns.
        auto feed = [&c](const QByteArray& text) {
            const auto reports = c.sim.makeTextReports(text);
            for (const auto& r : reports)
                c.sim.queueInput(r);
            for (size_t i = 0; i < reports.size(); ++i)
                c.tick();
        };
        for (int i = 0; i < 100; ++i)
            feed("line " + QByteArray::number(i) + "\r\n");
        QScrollBar* bar = c.w.Memo->verticalScrollBar();
        // The range must be well beyond 10, the position used for the scrolled-back rows;
        // otherwise those rows would be at or near the end and prove nothing.
        QVERIFY(bar->maximum() > 20);
        QCOMPARE(bar->value(), bar->maximum());
        if (select) {
            QTextCursor cursor(c.w.Memo->document()->findBlockByNumber(12));
            cursor.movePosition(QTextCursor::EndOfBlock, QTextCursor::KeepAnchor);
            c.w.Memo->setTextCursor(cursor);
        }
        // The scroll position is set after the selection because setting a text cursor can itself
        // scroll the view.
        bar->setValue(atEnd ? bar->maximum() : 10);
        const int before = bar->value();
        // The "~" reaches the log without waiting for a line end, so the two feeds cover an
        // addition that ends in such a mark and one that comes right after it.
        feed("more\r\n~");
        feed("and more\r\n");
        QCOMPARE(bar->value(), atEnd ? bar->maximum() : before);
        // Without this check the row would also pass if nothing had been added and the maximum had
        // stayed the same.
        if (atEnd) QVERIFY(bar->value() > before);
        QCOMPARE(c.w.Memo->textCursor().selectedText(), select ? QStringLiteral("line 12") : QString());
    }

    // Scrolled back, the reader returns to the end with Ctrl+End (and to the top with
    // Ctrl+Home) from the keyboard, and the log follows the end again.
    void ctrlEndResumesFollowing() {
        Connected c;
        c.w.show();
        QVERIFY(QTest::qWaitForWindowExposed(&c.w));
        auto feed = [&c](const QByteArray& text) {
            const auto reports = c.sim.makeTextReports(text);
            for (const auto& r : reports)
                c.sim.queueInput(r);
            for (size_t i = 0; i < reports.size(); ++i)
                c.tick();
        };
        for (int i = 0; i < 100; ++i)
            feed("line " + QByteArray::number(i) + "\r\n");
        QScrollBar* bar = c.w.Memo->verticalScrollBar();
        // The key presses below act on the memo, so it gets the focus first, as it would when the
        // reader clicks into it.
        c.w.Memo->setFocus();
        QTest::keyClick(c.w.Memo, Qt::Key_Home, Qt::ControlModifier);
        QCOMPARE(bar->value(), 0);
        feed("while reading\r\n");
        QCOMPARE(bar->value(), 0);
        QTest::keyClick(c.w.Memo, Qt::Key_End, Qt::ControlModifier);
        QCOMPARE(bar->value(), bar->maximum());
        // The old end is remembered so that the checks can tell a view that moved along with new
        // lines from one that stood still because the range never grew.
        const int atEnd = bar->value();
        feed("more\r\nand more\r\n");
        QVERIFY(bar->value() > atEnd);
        QCOMPARE(bar->value(), bar->maximum());
    }

    // The technician's steps are lines of the program's own in the log, each naming the tracker
    // by its IMEI, between the tracker's lines and apart from them.
    void logTellsTheTechniciansSteps() {
        Connected c;
        c.sim.setRecentRecords({makeSimRecord(2, 1699990000, 2)});
        c.sim.setFlashBlocks(makeFlashArchive(1));
        for (auto& r : c.sim.makeTextReports("boot\r\n~"))
            c.sim.queueInput(r);
        c.tick();
        c.sim.queueStatus(c.sim.makeStatusReport());
        c.tick();
        c.tick();
        const QString imei = QStringLiteral("IMEI ") + c.w.IMEI->text();
        // "IMEI " takes 5 characters, so a size above 10 means that at least 6 characters of the
        // number are there. An empty label would otherwise make the comparisons below meaningless.
        QVERIFY(imei.size() > 10);
        ModalScript script;
        // Button6Click() opens the archive window modally and returns only after it closes, so the
        // answer has to be scripted before the click. done() then confirms that the window really
        // appeared.
        script.then("TArchive", [](QWidget* d) { static_cast<QDialog*>(d)->accept(); });
        c.w.Button6Click();
        QVERIFY(script.done());
        c.sim.unplug();
        c.tick();
        QVERIFY(!c.w.link().connected());

        const QStringList lines = c.w.logText().split(QStringLiteral("\r\n"), Qt::SkipEmptyParts);
        QStringList notes, tracker;
        // noteText() returns a null string for a tracker's line and the bare text for one of the
        // program's own, which is how the two kinds are told apart here.
        for (const QString& line : lines)
            (EventLog::noteText(line).isNull() ? tracker : notes) << EventLog::noteText(line);
        // The lists are compared whole, so the order of the notes and the absence of extra ones
        // are checked too.
        QCOMPARE(notes, (QStringList{"Трекер подключён, " + imei,
                                     "Архив загружен, " + imei + ": записей 18", // 2 recent, 16 of the block
                                     "Трекер отключён, " + imei}));
        QCOMPARE(lines.first(), QStringLiteral("boot"));
        QCOMPARE(lines[1], QStringLiteral("~"));
        // In the window they read apart at a glance.
        const QTextBlock note = c.w.Memo->document()->findBlockByNumber(2);
        QVERIFY(!EventLog::noteText(note.text()).isNull());
        QVERIFY(note.begin().fragment().charFormat().fontItalic());
        QVERIFY(!c.w.Memo->document()->firstBlock().begin().fragment().charFormat().fontItalic());
    }

    void saveLogWritesWindows1251WithCrLf() {
        Connected c;
        QTemporaryDir dir;
        // The bytes go in as the tracker sends them and must come out of the file unchanged,
        // including the final "~", which counts as logged although no line end follows it.
        for (auto& r : c.sim.makeTextReports("\xCF\xF0\xE8\r\n~"))
            c.sim.queueInput(r);
        c.tick();
        // The name is given without an extension; the save adds ".log", and the file is looked for
        // under that name below.
        const QString path = dir.filePath("events");
        ModalScript script;
        script.file(path);
        c.w.SaveButtonClick();
        QVERIFY(script.done());
        QFile f(path + ".log");
        QVERIFY(f.open(QIODevice::ReadOnly));
        QCOMPARE(f.readAll(), QByteArray("\xCF\xF0\xE8\r\n~"));
    }

    void saveEmptyLogAndCancel() {
        Connected c;
        QTemporaryDir dir;
        ModalScript script;
        // Two answers are lined up for two file dialogs: the first gives a path, the second a null
        // string, which stands for cancelling. An empty log still creates a file, of size 0.
        script.file(dir.filePath("empty.log")).file(QString());
        c.w.SaveButtonClick();
        QFile f(dir.filePath("empty.log"));
        QVERIFY(f.exists());
        QCOMPARE(f.size(), 0);
        c.w.SaveButtonClick(); // cancelled: nothing happens
        QVERIFY(script.done());
    }

    void failedSaveKeepsTheOldFileAndNamesIt() {
        // Root is not held back by folder permissions, so the save would succeed and there would
        // be no error to check.
        if (geteuid() == 0) QSKIP("root writes into read-only folders");
#ifdef _WIN32
        QSKIP("not on Windows: a folder read-only by its POSIX modes (Windows has its ACL)");
#endif
        Connected c;
        QTemporaryDir dir;
        const QString path = dir.filePath("old.log");
        QFile old(path);
        QVERIFY(old.open(QIODevice::WriteOnly));
        old.write("old contents");
        old.close();
        // Only the folder loses its write permission; old.log keeps its own. The save thus fails
        // when it has to create or replace an entry in the folder, and the old contents must
        // survive that.
        QFile::setPermissions(dir.path(), QFile::ReadOwner | QFile::ExeOwner);
        for (auto& r : c.sim.makeTextReports("new\r\n"))
            c.sim.queueInput(r);
        c.tick();
        QString message;
        ModalScript script;
        // The script answers three windows in order: the file dialog, the question about replacing
        // the existing file, and the error box, whose text is captured.
        script.file(path).replace().message(&message);
        c.w.SaveButtonClick();
        // Write permission is restored before any check, because a failing check leaves the test
        // at once and the temporary folder could then not be emptied.
        QFile::setPermissions(dir.path(), QFile::ReadOwner | QFile::WriteOwner | QFile::ExeOwner);
        QVERIFY(script.done());
        QVERIFY2(message.contains("old.log"), qPrintable(message));
        QVERIFY(old.open(QIODevice::ReadOnly));
        QCOMPARE(old.readAll(), QByteArray("old contents"));
    }

    void fileFaultsShowTheErrorBox_data() {
        QTest::addColumn<QString>("path");
        QTest::newRow("missing folder") << QDir::temp().filePath("trovik-no-such-folder/x.log");
        // This Linux device opens normally but reports "no space left" on writing, so the row
        // covers a fault that appears only after a successful open.
        QTest::newRow("full device") << QStringLiteral("/dev/full");
    }
    void fileFaultsShowTheErrorBox() {
        QFETCH(QString, path);
        QString message;
        ModalScript script;
        script.message(&message);
        QVERIFY(!writeFileOrReport(nullptr, path, QByteArray("data")));
        QVERIFY(script.done());
        QVERIFY2(message.contains(QDir::toNativeSeparators(path)), qPrintable(message));
        // A failed write must not leave the missing folder behind by creating it on the way.
        QVERIFY(!QFile::exists(QDir::temp().filePath("trovik-no-such-folder")));
    }

    void passwordDialog() {
        TPasswordDlg dlg(nullptr);
        QCOMPARE(dlg.windowTitle(), QStringLiteral("Аутентификация"));
        QCOMPARE(dlg.sEdit1->echoMode(), QLineEdit::Password);
        QCOMPARE(dlg.sEdit1->text(), QString());
        QVERIFY(dlg.sButton1->isDefault());
        QVERIFY(dlg.windowFlags() & Qt::WindowStaysOnTopHint);
        ModalScript script;
        // exec() blocks in its own event loop, so the typing is scripted beforehand and runs while
        // the dialog is up. Return presses the default button, which ends exec() with Accepted.
        script.then("TPasswordDlg", [](QWidget* w) {
            auto* d = static_cast<TPasswordDlg*>(w);
            QTest::keyClicks(d->sEdit1, "s3cret");
            QCOMPARE(d->sEdit1->displayText(), QStringLiteral("******"));
            QTest::keyClick(d->sEdit1, Qt::Key_Return);
        });
        QCOMPARE(dlg.exec(), int(QDialog::Accepted));
        QCOMPARE(dlg.sEdit1->text(), QStringLiteral("s3cret"));

        TPasswordDlg closed(nullptr);
        ModalScript close;
        // Closing the window without a button must not count as a password entered.
        close.then("TPasswordDlg", [](QWidget* w) { w->close(); });
        QVERIFY(closed.exec() != QDialog::Accepted);
    }

    void progressWindowClamps() {
        TReprogramm p(nullptr);
        p.show();
        p.setProgress(100);
        QCOMPARE(p.CGauge1->text(), QStringLiteral("100%"));
        // A value above the range is held at 100 and not passed on to the gauge.
        p.setProgress(250);
        QCOMPARE(p.progress(), 100);
        p.setStatus("Read Flash Block 7");
        QCOMPARE(p.status(), QStringLiteral("Read Flash Block 7"));
        QVERIFY(p.windowFlags() & Qt::FramelessWindowHint);
    }

    void webMapAddress() {
        // The leading :: is needed: inside the class the plain name means this test slot, which
        // hides the free function being tested.
        QCOMPARE(::webMapAddress("https://maps.example", "55.123456", "37.654321"),
                 QStringLiteral("https://maps.example/maps?f=q&hl=en&q=55.123456,37.654321"));
        QCOMPARE(::webMapAddress("https://maps.example", "", ""),
                 QStringLiteral("https://maps.example/maps?f=q&hl=en&q=,"));
        // Any stored choice is removed first so that the default applies, and again at the end so
        // that later tests do not inherit the address set here.
        QSettings().remove("map/service");
        QCOMPARE(mapService(), QString(DefaultMapService));
        // An address that is not a web one is not taken over, so the default still stands
        // afterwards.
        setMapService("file:///etc");
        QCOMPARE(mapService(), QString(DefaultMapService));
        // The trailing slash is dropped on storing; the map address adds its own "/maps", and
        // keeping both would give a double slash.
        setMapService("https://osm.example/");
        QCOMPARE(mapService(), QStringLiteral("https://osm.example"));
        QSettings().remove("map/service");
    }

    // The desktop's opener decides: one that fails ("no method available") gets the address shown
    // to copy; one that opens a browser gets the address and no box.
    void mapOpensOrShowsTheAddress_data() {
        QTest::addColumn<int>("openerExit");
        QTest::addColumn<bool>("opened");
        QTest::newRow("browser opened") << 0 << true;
        QTest::newRow("no method available") << 3 << false;
    }
    void mapOpensOrShowsTheAddress() {
#ifdef _WIN32
        QSKIP("not on Windows: the opener faked here is xdg-open; Windows opens the address by ShellExecute");
#endif
        QFETCH(int, openerExit);
        QFETCH(bool, opened);
        QTemporaryDir dir;
        const QString asked = dir.filePath("asked");
        QFile opener(dir.filePath("xdg-open"));
        QVERIFY(opener.open(QIODevice::WriteOnly));
        opener.write(
            QStringLiteral("#!/bin/sh\necho \"$1\" > '%1'\nexit %2\n").arg(asked).arg(openerExit).toUtf8());
        // The script must be closed before it is run: its text may still be buffered, and Linux
        // refuses to execute a file that is open for writing.
        opener.close();
        opener.setPermissions(QFile::ReadOwner | QFile::WriteOwner | QFile::ExeOwner);
        const QByteArray path = qgetenv("PATH");
        qputenv("PATH", QFile::encodeName(dir.path()) + ':' + path);
        QSettings().remove("map/service");
        QString told;
        ModalScript script;
        // A box is expected only in the failing row; the other row scripts none.
        if (!opened) script.message(&told);
        QCOMPARE(openWebMap(nullptr, "55.5", "37.5"), opened);
        qputenv("PATH", path);
        const QString address = QStringLiteral("https://maps.google.com/maps?f=q&hl=en&q=55.5,37.5");
        QFile written(asked);
        QVERIFY(written.open(QIODevice::ReadOnly));
        // echo ends the address with a newline, which trimmed() removes before comparing.
        QCOMPARE(QString::fromUtf8(written.readAll()).trimmed(), address);
        if (!opened) {
            QVERIFY(script.done());
            QVERIFY2(told.contains(address), qPrintable(told));
        }
    }

    void copyImei() {
        Connected c;
        c.w.IMEI->setText("356938035643809");
        c.w.IMEIDblClick();
        QCOMPARE(QApplication::clipboard()->text(), QStringLiteral("356938035643809"));
        c.w.StaticText16->setText("10234");
        // The first copy calls its handler directly; this one goes through the signal, so it also
        // checks that the label's double click is connected.
        emit c.w.StaticText16->doubleClicked();
        QCOMPARE(QApplication::clipboard()->text(), QStringLiteral("10234"));
    }

    // A clipboard that never takes the text: the copy gives up after its tries instead of
    // holding the window for good, and says so; one that lets go is used at once.
    void clipboardWaitIsBounded_data() {
        QTest::addColumn<int>("refusals");
        QTest::addColumn<bool>("copied");
        QTest::addColumn<int>("calls");
        QTest::newRow("never lets go") << 1000 << false << 4;
        QTest::newRow("lets go on the third try") << 2 << true << 3;
        QTest::newRow("free") << 0 << true << 1;
    }
    void clipboardWaitIsBounded() {
        QFETCH(int, refusals);
        int calls = 0;
        // The attempt succeeds from call refusals + 1 on, with at most 4 calls. With 2 refusals
        // the third call returns true; with 1000 the fourth still returns false and the retrying
        // ends there.
        const bool copied = retryAnswering([&] { return ++calls > refusals; }, 4);
        QTEST(copied, "copied");
        QTEST(calls, "calls");
    }
};

int main(int argc, char** argv) {
    QApplication app(argc, argv);
    // QSettings builds its storage location from these two names, so they are set before the tests
    // run and keep the test's map setting apart from that of the real program.
    QCoreApplication::setOrganizationName("TrovikTest");
    QCoreApplication::setApplicationName("test_mainwindow_status");
    TestMainWindowStatus t;
    return QTest::qExec(&t, argc, argv);
}
#include "test_mainwindow_status.moc"

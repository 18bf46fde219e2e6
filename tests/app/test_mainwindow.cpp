// SPDX-License-Identifier: GPL-3.0-or-later
#include "app/window/mainunit.h"
#include "language/language.h"
#include "language/uilanguage.h"
#include "modal.h"
#include "sim/simdata.h"
#include "sim/simtracker.h"
#include "testsupport.h"
#include "window/clicklabel.h"
#include "window/imageview.h"
#include "window/placement.h"
#include "window/progress.h"
#include "window/runhold.h"

#include <QFile>
#include <QGroupBox>
#include <QLabel>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QScreen>
#include <QTemporaryDir>
#include <QTimer>
#include <QtTest>

// The main window's design state and RefreshState on the real widgets.
class TestMainWindow : public QObject {
    Q_OBJECT

    static void checkState(TMainForm& w, bool connected) {
        // The three commands that need a tracker; the loop checks that they follow the connection
        // both ways.
        for (QPushButton* b : {w.Button2, w.sButton1, w.Button6})
            QCOMPARE(b->isEnabled(), connected);
        QCOMPARE(w.sImage3->greyed(), !connected);
        QCOMPARE(w.sImage3->pictureIndex(), connected ? 1 : 0);
        for (ImageView* v : {w.sImage5, w.sImage8, w.SIM1, w.Level2, w.sImage20, w.sImage12})
            QCOMPARE(v->greyed(), !connected);
        // The flag and the floppy icon never follow the connection.
        QVERIFY(!w.sImage1->greyed());
        QVERIFY(w.sImage19->greyed());
    }

  private slots:
    void designStateThenConnectThenLoss() {
        SimTracker sim(quiet());
        // Unplugged before the window is built, so its first cycle finds no tracker.
        sim.unplug();
        TMainForm w(sim);
        // With the timer stopped, each direct call of Timer1Timer() is one cycle, and the state
        // can be checked right after it without waiting.
        w.Timer1->stop();
        w.Timer1Timer();
        checkState(w, false);
        QCOMPARE(w.sLabel10->text(), QStringLiteral("Устройство отключено"));
        // Saving the log and its neighbour need no tracker, so they stay enabled.
        QVERIFY(w.SaveButton->isEnabled() && w.sButton2->isEnabled());

        sim.plug();
        w.Timer1Timer();
        checkState(w, true);
        QCOMPARE(w.sLabel10->text(), QStringLiteral("Устройство подключено"));

        sim.unplug();
        w.Timer1Timer();
        checkState(w, false);
        QCOMPARE(w.sLabel10->text(), QStringLiteral("Устройство отключено"));
    }

    // After an unplug the position is the last one seen: greyed, without the fix colour, and
    // saying when it came; the next tracker's report brings it back.
    void lastPositionIsShownAsPast() {
        // Default options instead of quiet(), and the timer is left running: the test waits for a
        // position to come in by itself.
        SimTracker sim;
        TMainForm w(sim);
        QTRY_VERIFY(w.GroupBox1->autoFillBackground());
        QVERIFY(w.GroupBox1->isEnabled());
        // Kept to show below that the loss of the tracker leaves the last value in place.
        const QString latitude = w.StaticText8->text();
        sim.unplug();
        QTRY_VERIFY(!w.link().connected());
        QVERIFY(!w.GroupBox1->isEnabled());
        QVERIFY(!w.GroupBox1->autoFillBackground());
        QVERIFY2(w.StaticText15->text().startsWith(QStringLiteral("Последние данные: ")),
                 qPrintable(w.StaticText15->text()));
        QCOMPARE(w.StaticText8->text(), latitude);
        sim.plug();
        // A fresh report must bring back both the enabled group and the fix colour; until then the
        // old position still counts as past.
        QTRY_VERIFY(w.GroupBox1->isEnabled() && w.GroupBox1->autoFillBackground());
        QVERIFY(!w.StaticText15->text().startsWith(QStringLiteral("Последние данные")));
    }

    // The log's dark grey on a light field; on a dark palette the palette's own light text.
    void logTextReadsOnTheApplicationsPalette() {
        SimTracker sim(quiet());
        TMainForm w(sim);
        w.show(); // a palette change reaches the windows on screen
        QCOMPARE(w.Memo->palette().color(QPalette::Text), QColor(65, 65, 65));
        // Kept to be put back at the end: the palette belongs to the application, so later tests
        // would get the dark one.
        const QPalette light = QApplication::palette();
        QPalette dark = light;
        dark.setColor(QPalette::Base, QColor(30, 30, 30));
        dark.setColor(QPalette::Window, QColor(40, 40, 40));
        dark.setColor(QPalette::Text, QColor(230, 230, 230));
        QApplication::setPalette(dark);
        // The change reaches the window through events, hence the waiting comparison.
        QTRY_COMPARE(w.Memo->palette().color(QPalette::Text), QColor(230, 230, 230));
        QApplication::setPalette(light);
        QTRY_COMPARE(w.Memo->palette().color(QPalette::Text), QColor(65, 65, 65));
    }

    // With hotplug events nothing is news while no tracker is there: the caption must not wait
    // for a first connection (or a language switch) to say so.
    void firstStartSaysNotConnected_data() {
        QTest::addColumn<bool>("english");
        QTest::addColumn<QString>("caption");
        QTest::newRow("Russian") << false << "Устройство отключено";
        QTest::newRow("English") << true << "Device not connected";
    }
    // The language is loaded before the window is built, so the caption has to be right from the
    // start, with no switch to refresh it.
    void firstStartSaysNotConnected() {
        QFETCH(bool, english);
        QFETCH(QString, caption);
        installLanguageSupport();
        QVERIFY(loadLanguage(languageOf(english)));
        SimTracker sim(quiet());
        sim.unplug();
        TMainForm w(sim);
        w.useHotplugWatcher(&sim.watcher());
        // Checked before any event is handled, so before the first search; the same caption must
        // still stand after it.
        QCOMPARE(w.sLabel10->text(), caption);
        QTRY_VERIFY(!w.Timer1->isActive()); // searched once and found nothing
        QCOMPARE(w.sLabel10->text(), caption);
        checkState(w, false);
        // The loaded language outlasts the window, and the other tests expect Russian captions.
        loadLanguage(Language::Russian);
    }

    // Each row sets one fault by name, then gives the caption in both languages and the parts the
    // hint must contain.
    void unusableTrackerSaysWhyAndHowToFixIt_data() {
        QTest::addColumn<QString>("fault");
        QTest::addColumn<QString>("russian");
        QTest::addColumn<QString>("english");
        QTest::addColumn<QStringList>("hintHas");
        QTest::newRow("no access") << "access"
                                   << "Трекер найден, нет доступа к /dev/hidraw3"
                                   << "Tracker found, no access to /dev/hidraw3"
                                   << QStringList{
                                          "root:root", "0600 (rw-------)", "70-norvel-tracker.rules",
                                          "sudo udevadm control --reload-rules",
                                          "sudo udevadm trigger --action=change --subsystem-match=hidraw"};
        QTest::newRow("start refused") << "refuse"
                                       << "Трекер найден, но не принял запуск"
                                       << "Tracker found but refused to start" << QStringList{"/dev/hidraw3"};
        QTest::newRow("no answer") << "silent"
                                   << "Трекер найден, но не отвечает"
                                   << "Tracker found but does not answer" << QStringList{"/dev/hidraw3"};
    }
    void unusableTrackerSaysWhyAndHowToFixIt() {
        QFETCH(QString, fault);
        QFETCH(QString, russian);
        QFETCH(QString, english);
        QFETCH(QStringList, hintHas);
        installLanguageSupport();
        SimTracker sim(quiet());
        // The comparisons switch on exactly the fault the row names and leave the other two off.
        sim.setAccessDenied(fault == "access");
        sim.setRefuseStart(fault == "refuse");
        sim.setNoAnswer(fault == "silent");
        TMainForm w(sim);
        w.setLanguageLoader([](Language l) { return loadLanguage(l); });
        // Without this the last step, a single tick after the fault is gone, could fall inside the
        // retry pause and not connect.
        w.link().setOpenRetryInterval(0); // a node without access is tried again on the next tick
        w.Timer1->stop();
        w.Timer1Timer();
        checkState(w, false);
        // U+2060 is the invisible word joiner, which forbids a line break; it is taken out of the
        // copy so that the plain texts compare. The hint's parts are escaped below because the
        // hint is HTML.
        QCOMPARE(w.sLabel10->text().remove(QChar(0x2060)), russian);
        for (const QString& part : hintHas)
            QVERIFY2(w.sLabel10->toolTip().contains(part.toHtmlEscaped()), qPrintable(part));

        w.sImage8Click(); // to English
        QCOMPARE(w.sLabel10->text().remove(QChar(0x2060)), english);
        // The hint has to be translated along with the caption: no Russian word for the tracker
        // may be left in it.
        QVERIFY(!w.sLabel10->toolTip().contains(QStringLiteral("Трекер")));
        checkState(w, false);
        // The second click goes back to Russian, so the reason must survive a switch in both
        // directions.
        w.sImage8Click();
        QCOMPARE(w.sLabel10->text().remove(QChar(0x2060)), russian);

        // Fixed: the tracker connects and the caption and hint are the usual ones.
        sim.setAccessDenied(false);
        sim.setRefuseStart(false);
        sim.setNoAnswer(false);
        w.Timer1Timer();
        checkState(w, true);
        QCOMPARE(w.sLabel10->text(), QStringLiteral("Устройство подключено"));
        // The instructions must not linger once the tracker works.
        QCOMPARE(w.sLabel10->toolTip(), QString());
    }

    void timerDrivesTheCycle() {
        SimTracker sim(quiet());
        TMainForm w(sim);
        // Unlike the tests that call Timer1Timer() themselves, this one lets the running timer
        // find the tracker.
        QCOMPARE(w.Timer1->interval(), 10);
        QTRY_VERIFY(w.link().connected());
        QTRY_COMPARE(w.sLabel10->text(), QStringLiteral("Устройство подключено"));
    }

    void closeSendsStopOnlyWhileConnected() {
        SimTracker sim(quiet());
        {
            // The inner block destroys the first window before a second one is opened on the same
            // simulator.
            TMainForm w(sim);
            w.Timer1->stop();
            w.Timer1Timer();
            // Forgets what connecting has sent, so the count of 1 below belongs to the close
            // alone.
            sim.clearSent();
            w.close();
            QCOMPARE(sim.countSent(reports::Control), 1);
            QCOMPARE(sim.sent().back().bytes, (std::vector<uint8_t>{6, 0}));
        }
        sim.clearSent();
        sim.unplug();
        TMainForm w(sim);
        w.Timer1->stop();
        w.Timer1Timer();
        // No tracker was found in the one cycle, so closing must send nothing at all, not merely
        // no stop command.
        w.close();
        QVERIFY(sim.sent().empty());
    }

    // Closing the window while the archive is read: the download ends at its next block, no
    // archive window follows, the stop command goes out after it, and the program ends.
    void closingDuringTheDownloadStopsItAndEnds_data() {
        // The same run with no delay and with a delayed simulator, as the close may land at a
        // different point of the download.
        QTest::addColumn<double>("latencyMs");
        QTest::newRow("at once") << 0.0;
        QTest::newRow("at a tracker's pace") << 2.0;
    }
    void closingDuringTheDownloadStopsItAndEnds() {
        QFETCH(double, latencyMs);
        SimOptions paced = quiet();
        paced.latencyMs = latencyMs;
        SimTracker sim(paced);
        sim.setRecentRecords(makeRecentRecords(5, 100));
        // 400 blocks are long enough to be interrupted; fewer than 400 requests at the end prove
        // that the download stopped early.
        sim.setFlashBlocks(makeFlashArchive(400));
        TMainForm w(sim);
        w.show();
        QTRY_VERIFY(w.link().connected());
        sim.clearSent();

        bool closedDuringRun = false, stayedDuringRun = false, archiveShown = false;
        QTimer windowManager; // closes the window as its close button would
        // An interval of 0 fires on each pass of the event loop, including those the run makes
        // itself, so the close lands inside the run.
        windowManager.setInterval(0);
        connect(&windowManager, &QTimer::timeout, &w, [&] {
            // Noted before the early return, so that a modal window opening after the close was
            // asked is still seen.
            archiveShown = archiveShown || QApplication::activeModalWidget();
            if (closedDuringRun || !RunHold::active()) return;
            closedDuringRun = true;
            // During the run close() must return false and leave the window up; it goes only when
            // the download has ended.
            stayedDuringRun = !w.close() && w.isVisible();
        });
        windowManager.start();
        // Clicked from within exec(), so that the run and the end of the program happen inside the
        // event loop, as in real use.
        QTimer::singleShot(0, w.Button6, &QPushButton::click);
        QTimer::singleShot(20000, qApp, [] { QCoreApplication::exit(1); }); // a hang fails here
        // 0 is the normal end when the last window closes; the 20-second guard would give 1.
        QCOMPARE(QApplication::exec(), 0);

        QVERIFY(closedDuringRun);
        QVERIFY(stayedDuringRun);
        QVERIFY(!archiveShown);
        QVERIFY(!w.isVisible());
        QVERIFY(sim.flashRequests() < 400);
        // Since the list was cleared after connecting, the single entry must be the stop command,
        // with nothing sent after it.
        QCOMPARE(sim.sent().size(), size_t(1));
        QCOMPARE(sim.sent().back().bytes, (std::vector<uint8_t>{6, 0}));
    }

    // The firmware upload cannot be stopped safely: closing meanwhile is refused with a word
    // of why, the upload runs to its end with no stop command inside it, and then the window closes.
    void closingDuringTheUploadIsRefusedUntilItEnds_data() {
        QTest::addColumn<double>("latencyMs");
        QTest::newRow("at once") << 0.0;
        QTest::newRow("at a tracker's pace") << 2.0;
    }
    void closingDuringTheUploadIsRefusedUntilItEnds() {
        QFETCH(double, latencyMs);
        SimOptions paced = quiet();
        paced.latencyMs = latencyMs;
        SimTracker sim(paced);
        TMainForm w(sim);
        w.show();
        QTRY_VERIFY(w.link().connected());
        // From here on, any control report counted was sent by the upload or by a close.
        sim.clearSent();
        QTemporaryDir dir;
        const QString path = dir.filePath("new.rom");
        QFile file(path);
        QVERIFY(file.open(QIODevice::WriteOnly));
        file.write(QByteArray(5 * 1024, 'F'));
        // Closed before the run, so that the whole image is on disk when the window reads it.
        file.close();

        bool closedDuringRun = false, stayedDuringRun = false, refusedInSight = false;
        QTimer windowManager;
        windowManager.setInterval(0);
        connect(&windowManager, &QTimer::timeout, &w, [&] {
            if (closedDuringRun || !RunHold::active()) return;
            // Set before close(), which may let events through: a second tick then returns above
            // and does not close again.
            closedDuringRun = true;
            stayedDuringRun = !w.close() && w.isVisible();
            // The refusal says why, beside the gauge rather than over it.
            auto* refusal = w.findChild<QMessageBox*>(QStringLiteral("closeRefusal"));
            auto* progress = w.findChild<TReprogramm*>();
            // Gathered into a flag and checked after the run, because QVERIFY inside the lambda
            // would return only from the lambda. The refusal must be visible, say "нельзя" (not
            // allowed) and leave the gauge uncovered.
            refusedInSight = refusal && refusal->isVisible() &&
                             refusal->text().contains(QStringLiteral("нельзя")) && progress &&
                             !refusal->frameGeometry().intersects(progress->frameGeometry());
        });
        windowManager.start();
        ModalScript script;
        QString told;
        // Answers the dialogs in the order they appear: the file, the question, then the closing
        // message, whose text is kept in told.
        script.file(path).acceptQuestion().message(&told);
        // Called directly, without exec(): by the time it returns the upload is over and the
        // scripted dialogs must have been used up.
        w.sButton3Click();
        QVERIFY(script.done());

        QVERIFY(closedDuringRun);
        QVERIFY(stayedDuringRun);
        QVERIFY(sim.firmwareComplete());
        QVERIFY(!told.isEmpty());
        // The refused close must not have slipped a stop command into the upload.
        QCOMPARE(sim.countSent(reports::Control), 0);
        QVERIFY(refusedInSight);
        // Once the upload has ended the refusal has gone, and the window closes.
        QTRY_VERIFY(!w.findChild<QMessageBox*>(QStringLiteral("closeRefusal")));

        // The same call that was refused during the upload now succeeds and sends the one stop
        // command.
        QVERIFY(w.close());
        QCOMPARE(sim.countSent(reports::Control), 1);
        QCOMPARE(sim.sent().back().bytes, (std::vector<uint8_t>{6, 0}));
    }

    void logGroupGrowsWithTheWindow() {
        SimTracker sim(quiet());
        TMainForm w(sim);
        w.show();
        // Taken after show(), once the window has its final layout, as the base for the
        // differences below.
        const QRect log = w.sGroupBox3->geometry();
        const QPoint save = w.SaveButton->pos();
        const int commandsY = w.sGroupBox5->y();
        // The extra 100 by 50 goes to the log group: its save button moves right with the edge and
        // the command row moves down by 50, while sGroupBox6 stays where it was.
        w.resize(w.width() + 100, w.height() + 50);
        QCOMPARE(w.sGroupBox3->width(), log.width() + 100);
        QCOMPARE(w.sGroupBox3->height(), log.height() + 50);
        QCOMPARE(w.SaveButton->x(), save.x() + 100);
        QCOMPARE(w.sGroupBox5->y(), commandsY + 50);
        QCOMPARE(w.sGroupBox6->geometry().topLeft(), QPoint(0, 85));
    }

    // The window on a screen's free area: its designed size where that fits, a shorter log
    // where it does not, centred, and never below the size at which controls would overlap.
    void fitOnScreen_data() {
        QTest::addColumn<QRect>("available");
        QTest::addColumn<QRect>("client");
        const QMargins f = AssumedFrame;
        // Centred: (1920 - 913) / 2 gives 503 across. Down, 808 and the 36 of the frame make 844,
        // which leaves 236, so 118 above the frame.
        QTest::newRow("large screen") << QRect(0, 0, 1920, 1080) << QRect(503, 150, 913, 808);
        // 741 less the frame's 36 is 705, under the designed 808 but over the minimum 600, so only
        // the height shrinks. The 27 of the panel shifts the top.
        QTest::newRow("1366x768 with a panel")
            << QRect(0, 27, 1366, 741) << QRect(226, 27 + f.top(), 913, 741 - 36);
        // 1600x1000 at a scale of 1.5 is about 1067x667 in Qt's logical pixels; 667 - 36 = 631
        // still exceeds the minimum.
        QTest::newRow("1600x1000 at 1.5x") << QRect(0, 0, 1067, 667) << QRect(77, f.top(), 913, 667 - 36);
        // 500 - 36 = 464 is below 600 and 800 is below 913, so the minimum is kept and the frame
        // starts at the area's corner; the window runs over on the right and below.
        QTest::newRow("smaller than the minimum")
            << QRect(10, 20, 800, 500) << QRect(10 + f.left(), 20 + f.top(), 913, 600);
    }
    void fitOnScreen() {
        QFETCH(QRect, available);
        QFETCH(QRect, client);
        // The leading :: is needed because this test has the same name and would hide the
        // function.
        QCOMPARE(::fitOnScreen({913, 808}, {913, 600}, available, AssumedFrame), client);
    }

    // Every control of the window, in window coordinates: the groups' own children.
    static QList<QPair<QWidget*, QRect>> controls(TMainForm& w) {
        // Takes only the direct children of the window's own groups, so a control's inner widgets
        // are not compared with the control that holds them.
        QList<QPair<QWidget*, QRect>> out;
        for (QGroupBox* g : w.findChildren<QGroupBox*>(Qt::FindDirectChildrenOnly))
            for (QWidget* c : g->findChildren<QWidget*>(Qt::FindDirectChildrenOnly))
                out.append({c, QRect(c->mapTo(&w, QPoint()), c->size())});
        return out;
    }

    void nothingOverlaps_data() {
        QTest::addColumn<bool>("minimum");
        QTest::newRow("designed size") << false;
        QTest::newRow("minimum size") << true;
    }
    void nothingOverlaps() {
        // Checked at both ends of the height range, since shrinking the log is what could push
        // controls into each other.
        QFETCH(bool, minimum);
        SimTracker sim(quiet());
        TMainForm w(sim);
        w.resize(minimum ? w.minimumSize() : w.designSize());
        // If the two heights were equal, both rows would test the same layout.
        QVERIFY(w.minimumHeight() < w.designSize().height());
        const auto all = controls(w);
        // Guards the loops below, which would pass without checking anything on an empty list.
        QVERIFY(all.size() > 60);
        for (int i = 0; i < all.size(); ++i) {
            // Each control must lie inside the window; starting j at i + 1 then compares each pair
            // once and no control with itself.
            QVERIFY2(w.rect().contains(all[i].second), qPrintable(all[i].first->objectName()));
            for (int j = i + 1; j < all.size(); ++j)
                QVERIFY2(!all[i].second.intersects(all[j].second),
                         qPrintable(all[i].first->objectName() + " / " + all[j].first->objectName()));
        }
        // The log group lies above the command row's buttons.
        QVERIFY(w.sGroupBox3->mapTo(&w, w.sButton2->geometry().bottomLeft()).y() < w.sGroupBox5->y());
        // Framed value fields draw their frame on all four edges.
        for (QLabel* field : w.findChildren<QLabel*>())
            if (field->frameShape() != QFrame::NoFrame)
                QVERIFY2(field->frameRect() == field->rect(), qPrintable(field->objectName()));
    }

    void opensFittedToItsScreen() {
        SimTracker sim(quiet());
        TMainForm w(sim);
        const QRect available = w.screen()->availableGeometry();
        const QRect client = ::fitOnScreen(w.designSize(), w.minimumSize(), available, AssumedFrame);
        QCOMPARE(w.size(), client.size());
        // pos() is the corner of the frame while fitOnScreen() gives the client area, so the
        // frame's left and top are taken off.
        QCOMPARE(w.pos(), client.topLeft() - QPoint(AssumedFrame.left(), AssumedFrame.top()));
    }
};

// QTEST_MAIN makes a plain QApplication, so the tests that load a language call
// installLanguageSupport() themselves.
QTEST_MAIN(TestMainWindow)
#include "test_mainwindow.moc"

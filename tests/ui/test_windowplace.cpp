// SPDX-License-Identifier: GPL-3.0-or-later
// Windows open where they were closed last time, on a screen large enough for the main window
// (the test runs on a 1920x1080 offscreen screen).
#include "app/window/mainunit.h"
#include "archive/window/archivdlg.h"
#include "io/settingsfile.h"
#include "testsupport.h"
#include "window/placement.h"
#include "window/windowplace.h"

#include <QScreen>
#include <QSettings>
#include <QTabWidget>
#include <QTableView>
#include <QTemporaryDir>
#include <QtTest>

class TestWindowPlace : public QObject {
    Q_OBJECT
    QTemporaryDir config_;

  private slots:
    void initTestCase() {
        QVERIFY(config_.isValid());
        useSettingsFile();
        QSettings::setPath(QSettings::defaultFormat(), QSettings::UserScope, config_.path());
        QCOMPARE(QGuiApplication::primaryScreen()->availableGeometry(), QRect(0, 0, 1920, 1080));
    }
    void init() { keepWindowPlaces(true); }
    void cleanup() {
        keepWindowPlaces(false);
        QSettings().clear();
    }

    // A saved place on the screens there are now: kept where it fits, moved and shrunk into the
    // screen that holds its centre, and none when that screen has gone.
    void placeOnScreens_data() {
        QTest::addColumn<QRect>("saved");
        QTest::addColumn<QRect>("placed");
        const QMargins f = AssumedFrame;
        QTest::newRow("as left") << QRect(100, 80, 913, 700) << QRect(100, 80, 913, 700);
        QTest::newRow("on the second monitor") << QRect(2100, 100, 1000, 800) << QRect(2100, 100, 1000, 800);
        QTest::newRow("over the right edge")
            << QRect(1200, 80, 913, 700) << QRect(1920 - 913 - f.right(), 80, 913, 700);
        QTest::newRow("taller than the screen now")
            << QRect(100, 0, 913, 1300) << QRect(100, f.top(), 913, 1080 - f.top() - f.bottom());
        QTest::newRow("smaller than the minimum") << QRect(100, 80, 400, 300) << QRect(100, 80, 913, 600);
        QTest::newRow("on a monitor unplugged since") << QRect(4000, 100, 913, 700) << QRect();
        QTest::newRow("never saved") << QRect() << QRect();
    }
    void placeOnScreens() {
        QFETCH(QRect, saved);
        QFETCH(QRect, placed);
        const QList<QRect> screens{QRect(0, 0, 1920, 1080), QRect(1920, 0, 1920, 1080)};
        QCOMPARE(::placeOnScreens(saved, {913, 600}, screens, AssumedFrame), placed);
    }

    // The main window: where it was closed, from the settings file; a place on no screen now
    // gives the first start's place.
    void mainWindowOpensWhereItWasClosed() {
        SimTracker sim(quiet());
        const QRect left(150, 120, 1000, 700);
        {
            TMainForm w(sim);
            w.show();
            w.setGeometry(left);
            QVERIFY(w.close());
        }
        QCOMPARE(QSettings().value("mainWindow/geometry").toRect(), left);
        {
            TMainForm w(sim);
            QCOMPARE(w.geometry(), left);
        }
        QSettings().setValue("mainWindow/geometry", QRect(2500, 100, 1000, 700));
        {
            TMainForm w(sim);
            const QRect first =
                fitOnScreen(w.designSize(), w.minimumSize(),
                            QGuiApplication::primaryScreen()->availableGeometry(), AssumedFrame);
            QCOMPARE(w.size(), first.size());
            QCOMPARE(w.pos(), first.topLeft() - QPoint(AssumedFrame.left(), AssumedFrame.top()));
        }
    }

    // Places are kept only where the program asks (a test's window keeps none).
    void notKeptUnlessAsked() {
        keepWindowPlaces(false);
        SimTracker sim(quiet());
        TMainForm w(sim);
        w.show();
        w.setGeometry(150, 120, 1000, 700);
        QVERIFY(w.close());
        QVERIFY(!QSettings().contains("mainWindow/geometry"));
    }

    // The archive window: size, place, column widths and tab as it was closed.
    void archiveOpensAsItWasClosed() {
        const QRect left(300, 200, 1000, 600);
        {
            TArchive w(nullptr, ArchiveTable(), Language::Russian);
            w.show();
            w.setGeometry(left);
            w.StringGrid1->setColumnWidth(3, 211);
            w.StringGrid1->setColumnWidth(20, 33);
            w.archiveTabs->setCurrentIndex(2);
            w.reject();
        }
        TArchive w(nullptr, ArchiveTable(), Language::Russian);
        QCOMPARE(w.geometry(), left);
        QCOMPARE(w.StringGrid1->columnWidth(3), 211);
        QCOMPARE(w.StringGrid1->columnWidth(20), 33);
        QCOMPARE(w.archiveTabs->currentIndex(), 2);
    }
};

QTEST_MAIN(TestWindowPlace)
#include "test_windowplace.moc"

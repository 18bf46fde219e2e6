// SPDX-License-Identifier: GPL-3.0-or-later
// The main window with several trackers attached: it shows which one is connected, the person
// switches, and a tracker plugged in meanwhile never takes over.
#include "app/window/mainunit.h"
#include "archive/window/archivdlg.h"
#include "modal.h"
#include "sim/simbench.h"

#include <QComboBox>
#include <QDate>
#include <QLabel>
#include <QtTest>

namespace {

// The name the next file dialog proposes; the dialog is cancelled.
QString proposedName(const std::function<void()>& open) {
    QString name;
    ModalScript script;
    script.then("QFileDialog", [&](QWidget* w) {
        auto* d = static_cast<QFileDialog*>(w);
        if (auto* edit = d->findChild<QLineEdit*>(QStringLiteral("fileNameEdit"))) name = edit->text();
        d->reject();
    });
    open();
    return name;
}

// A bench of `count` trackers with identities of their own; `plugged` of them in from the start.
std::unique_ptr<SimBench> bench(int count, int plugged) {
    auto b = std::make_unique<SimBench>();
    for (int k = 0; k < count; ++k) {
        SimOptions o;
        o.statusIntervalMs = 100;
        SimTracker& t = b->add(std::make_unique<SimTracker>(o));
        t.setIdentity(20001 + k, 356938035640000LL + k);
        if (k >= plugged) t.unplug();
    }
    return b;
}

} // namespace

class TestMainWindowTrackers : public QObject {
    Q_OBJECT
  private slots:
    void oneTrackerShowsNoChoice() {
        auto b = bench(1, 1);
        TMainForm w(*b);
        w.show();
        QTRY_VERIFY(w.link().connected() && w.link().connection().identity.known);
        QTRY_VERIFY(w.windowTitle().endsWith(QStringLiteral("IMEI 356938035640000")));
        QTest::qWait(1200); // a look at the attached trackers or two
        QVERIFY(!w.trackerChoice || !w.trackerChoice->isVisible());
    }

    // Looked at every second, or as the hotplug watcher tells.
    void theConnectedOneIsShownAndTheNewOneNeverTakesOver_data() {
        QTest::addColumn<bool>("watched");
        QTest::newRow("polled") << false;
        QTest::newRow("hotplug events") << true;
    }
    void theConnectedOneIsShownAndTheNewOneNeverTakesOver() {
        QFETCH(bool, watched);
        auto b = bench(3, 2);
        TMainForm w(*b);
        if (watched) w.useHotplugWatcher(&b->watcher());
        w.show();
        QTRY_VERIFY(w.link().connected() && w.link().connection().identity.known);
        const std::string first = w.link().openPath();
        const int connections = w.link().connectionNumber();
        QTRY_VERIFY(w.trackerChoice && w.trackerChoice->isVisible());
        QCOMPARE(w.trackerChoice->count(), 2);
        QCOMPARE(w.trackerChoice->currentData().toString().toStdString(), first);
        QVERIFY(
            w.trackerChoice->currentText().contains(QString::number(w.link().connection().identity.imei)));
        QVERIFY(!w.trackerChoice->accessibleName().isEmpty());
        QCOMPARE(w.trackerChoice->focusPolicy(), Qt::StrongFocus);

        b->tracker(2).plug();
        QTRY_COMPARE(w.trackerChoice->count(), 3);
        QTest::qWait(300);
        QCOMPARE(w.link().openPath(), first);
        QCOMPARE(w.link().connectionNumber(), connections);
        QCOMPARE(w.trackerChoice->currentData().toString().toStdString(), first);
    }

    // From the keyboard: the list takes the focus and the arrow picks the next tracker.
    void thePersonSwitches() {
        auto b = bench(2, 2);
        TMainForm w(*b);
        w.show();
        QTRY_VERIFY(w.link().connected() && w.link().connection().identity.known);
        QTRY_VERIFY(w.trackerChoice && w.trackerChoice->isVisible());
        const int other = 1 - w.trackerChoice->currentIndex();
        const QString otherPath = w.trackerChoice->itemData(other).toString();
        w.trackerChoice->setFocus();
        QTest::keyClick(w.trackerChoice, other == 1 ? Qt::Key_Down : Qt::Key_Up);
        QTRY_COMPARE(QString::fromStdString(w.link().openPath()), otherPath);
        QTRY_VERIFY(w.link().connected() && w.link().connection().identity.known);
        const int64_t imei =
            356938035640000LL + (otherPath == QString::fromStdString(SimBench::nodePathOf(1)));
        QCOMPARE(w.link().connection().identity.imei, imei);
        QTRY_VERIFY(w.windowTitle().endsWith(QStringLiteral("IMEI %1").arg(imei)));
        QTRY_COMPARE(w.trackerChoice->currentIndex(), other);
        QVERIFY(w.trackerChoice->currentText().contains(QString::number(imei)));
    }

    // trovik --device: the tracker named is found among the others and kept.
    void theTrackerNamedIsFound_data() {
        QTest::addColumn<QString>("selector");
        QTest::newRow("IMEI") << "356938035640002";
        QTest::newRow("device ID") << "20003";
        QTest::newRow("node") << QString::fromStdString(SimBench::nodePathOf(2));
    }
    void theTrackerNamedIsFound() {
        QFETCH(QString, selector);
        auto b = bench(3, 3);
        TMainForm w(*b);
        w.setTrackerSelector(selector);
        w.show();
        QTRY_VERIFY_WITH_TIMEOUT(
            w.link().connected() && w.link().connection().identity.imei == 356938035640002LL, 10000);
        QTest::qWait(1500);
        QVERIFY(w.link().connected());
        QCOMPARE(w.link().openPath(), SimBench::nodePathOf(2));
    }

    // Files of two trackers cannot be mixed up: the default names carry the IMEI and the date.
    void defaultFileNamesCarryTheImei() {
        auto b = bench(2, 2);
        TMainForm w(*b);
        w.show();
        QTRY_VERIFY(w.link().connected() && w.link().connection().identity.known);
        const QString imei = QString::number(w.link().connection().identity.imei);
        const QString today = QDate::currentDate().toString(Qt::ISODate);
        QCOMPARE(proposedName([&] { w.SaveButtonClick(); }),
                 QStringLiteral("Log_%1_%2.log").arg(imei, today));

        TArchive archive(&w, ArchiveTable{}, Language::Russian);
        QCOMPARE(proposedName([&] { archive.Action1Execute(); }), QStringLiteral("Jurnal.csv"));
        archive.setTrackerImei(imei.toLongLong());
        QVERIFY(archive.windowTitle().endsWith(QStringLiteral("IMEI ") + imei));
        QCOMPARE(proposedName([&] { archive.Action1Execute(); }),
                 QStringLiteral("Jurnal_%1_%2.csv").arg(imei, today));
    }
};

QTEST_MAIN(TestMainWindowTrackers)
#include "test_mainwindow_trackers.moc"

// SPDX-License-Identifier: GPL-3.0-or-later
#include "app/window/mainunit.h"
#include "device/devicelink.h"
#include "device/nodeinputwatch.h"
#include "device/udevwatcher.h"
#include "sim/simdata.h"
#include "sim/simtracker.h"
#include "testsupport.h"

#include <QFile>
#include <QLabel>
#include <QTemporaryDir>
#include <QTimer>
#include <QtTest>
#include <algorithm>
#include <fcntl.h>
#include <numeric>
#include <sys/stat.h>
#include <unistd.h>

// Searching by hotplug events instead of enumerating on every tick, against the simulated
// tracker's bus, which drives the same watcher seam as udev.
class TestHotplug : public QObject {
    Q_OBJECT

    struct Rig {
        SimTracker sim{quiet()};
        DeviceLink link{sim};
        int wakes = 0;
        explicit Rig(bool plugged) {
            if (!plugged) sim.unplug();
            link.setWatcher(&sim.watcher());
            link.setWakeHandler([this] { ++wakes; });
        }
    };

  private slots:
    void enumeratesOnceAtStartThenOnlyOnEvents() {
        Rig r(false);
        QCOMPARE(r.link.wantedTickInterval(), DeviceLink::TickMs);
        QCOMPARE(r.link.tick(), DeviceLink::TickEvent::None);
        QCOMPARE(r.sim.enumerations(), 1);
        QCOMPARE(r.link.wantedTickInterval(), DeviceLink::NoTicks);
        // No event, no enumeration.
        for (int i = 0; i < 5; ++i)
            QCOMPARE(r.link.tick(), DeviceLink::TickEvent::None);
        QCOMPARE(r.sim.enumerations(), 1);

        r.sim.plug();
        QCOMPARE(r.wakes, 1);
        QCOMPARE(r.link.wantedTickInterval(), DeviceLink::TickMs);
        QCOMPARE(r.link.tick(), DeviceLink::TickEvent::Connected);
        QCOMPARE(r.sim.enumerations(), 2);
        QCOMPARE(r.link.wantedTickInterval(), DeviceLink::TickMs);
    }

    void foreignDevicePlugDoesNotMatch_data() {
        QTest::addColumn<int>("vendor");
        QTest::addColumn<int>("product");
        // hidapi's wildcard vendor 0 must not make a foreign device ours.
        QTest::newRow("other vendor, our product") << 0x1234 << int(reports::ProductId);
        QTest::newRow("our vendor, other product") << int(reports::VendorId) << 0x0334;
    }
    void foreignDevicePlugDoesNotMatch() {
        QFETCH(int, vendor);
        QFETCH(int, product);
        Rig r(false);
        r.link.tick();
        r.sim.plugOther({uint16_t(vendor), uint16_t(product), "/dev/hidraw5"});
        QCOMPARE(r.wakes, 0);
        QCOMPARE(r.link.wantedTickInterval(), DeviceLink::NoTicks);
        r.link.tick();
        QCOMPARE(r.sim.enumerations(), 1);
        QVERIFY(!r.sim.isOpen());
    }

    void unplugWhileConnectedSearchesOnceThenWaits() {
        Rig r(true);
        QCOMPARE(r.link.tick(), DeviceLink::TickEvent::Connected);
        r.sim.unplug();
        QCOMPARE(r.link.wantedTickInterval(), DeviceLink::TickMs);
        QCOMPARE(r.link.tick(), DeviceLink::TickEvent::Lost);
        // After a loss the bus is looked at once more, then the link waits for events.
        QCOMPARE(r.link.wantedTickInterval(), DeviceLink::TickMs);
        QCOMPARE(r.link.tick(), DeviceLink::TickEvent::None);
        QCOMPARE(r.sim.enumerations(), 2);
        QCOMPARE(r.link.wantedTickInterval(), DeviceLink::NoTicks);
        r.sim.plug();
        QCOMPARE(r.link.tick(), DeviceLink::TickEvent::Connected);
    }

    void fallsBackToEnumeratingEveryTick_data() {
        QTest::addColumn<bool>("withWatcher");
        QTest::newRow("no watcher") << false;
        QTest::newRow("watcher without udev") << true;
    }
    void fallsBackToEnumeratingEveryTick() {
        QFETCH(bool, withWatcher);
        SimTracker sim(quiet());
        sim.unplug();
        sim.watcher().setWorks(false);
        DeviceLink link(sim);
        if (withWatcher) link.setWatcher(&sim.watcher());
        for (int i = 1; i <= 3; ++i) {
            QCOMPARE(link.tick(), DeviceLink::TickEvent::None);
            QCOMPARE(sim.enumerations(), i);
            QCOMPARE(link.wantedTickInterval(), DeviceLink::TickMs);
        }
        sim.plug();
        QCOMPARE(link.tick(), DeviceLink::TickEvent::Connected);
    }

    void unusableTrackerIsRetried_data() {
        QTest::addColumn<bool>("withWatcher");
        QTest::newRow("watcher") << true;
        QTest::newRow("no watcher") << false;
    }
    void unusableTrackerIsRetried() {
        QFETCH(bool, withWatcher);
        SimTracker sim(quiet());
        DeviceLink link(sim);
        if (withWatcher) link.setWatcher(&sim.watcher());
        link.setOpenRetryInterval(3600 * 1000);

        // A refused start is tried again on every tick, as without a watcher.
        sim.setRefuseStart(true);
        QCOMPARE(link.tick(), DeviceLink::TickEvent::ProblemChanged);
        QCOMPARE(link.tick(), DeviceLink::TickEvent::None);
        QCOMPARE(sim.countSent(reports::Control), 2);
        QCOMPARE(link.wantedTickInterval(), DeviceLink::TickMs);

        // A node without access is not tried again before its time, unless udev reports a change.
        sim.setRefuseStart(false);
        sim.setAccessDenied(true);
        QCOMPARE(link.tick(), DeviceLink::TickEvent::ProblemChanged);
        QCOMPARE(link.problem().kind, LinkProblem::Kind::NoAccess);
        const int looks = sim.enumerations();
        for (int i = 0; i < 3; ++i)
            QCOMPARE(link.tick(), DeviceLink::TickEvent::None);
        QCOMPARE(sim.enumerations(), looks);
        if (withWatcher) QCOMPARE(link.wantedTickInterval(), 3600 * 1000);

        link.setOpenRetryInterval(0); // its time has come
        QCOMPARE(link.tick(), DeviceLink::TickEvent::None);
        QCOMPARE(sim.enumerations(), looks + 1);
        link.setOpenRetryInterval(3600 * 1000);

        // The rule is installed and udev triggered: the change connects at once.
        sim.setAccessDenied(false);
        QCOMPARE(link.tick(), withWatcher ? DeviceLink::TickEvent::Connected : DeviceLink::TickEvent::None);
    }

    // Connected, the link reads when the tracker has something for it, not on every tick: after
    // a read that finds nothing it sleeps until the door says input came, or udev that the
    // tracker went.
    void connectedLinkSleepsUntilInputComes() {
        Rig r(true);
        QCOMPARE(r.link.tick(), DeviceLink::TickEvent::Connected);
        QCOMPARE(r.link.wantedTickInterval(), DeviceLink::TickMs); // the first read, next tick
        QCOMPARE(r.link.tick(), DeviceLink::TickEvent::None);
        QCOMPARE(r.link.wantedTickInterval(), DeviceLink::WatchedInputTickMs);

        const int wakes = r.wakes;
        r.sim.queueStatus(r.sim.makeStatusReport());
        r.sim.queueInput(r.sim.makeTextReports("Event: button\r\n").front());
        QTRY_VERIFY(r.wakes > wakes);
        QCOMPARE(r.link.wantedTickInterval(), DeviceLink::TickMs);
        QCOMPARE(r.link.tick(), DeviceLink::TickEvent::StatusReport);
        QCOMPARE(r.link.wantedTickInterval(), DeviceLink::TickMs); // one more may wait: it does
        QCOMPARE(r.link.tick(), DeviceLink::TickEvent::TextReport);
        QCOMPARE(r.link.tick(), DeviceLink::TickEvent::None);
        QCOMPARE(r.link.wantedTickInterval(), DeviceLink::WatchedInputTickMs);

        r.sim.unplug(); // udev's "removed"
        QCOMPARE(r.link.wantedTickInterval(), DeviceLink::TickMs);
        QCOMPARE(r.link.tick(), DeviceLink::TickEvent::Lost);
    }

    // Without a wake handler nobody could be told, so the link reads on every tick as before.
    void withoutWakeHandlerEveryTickReads() {
        SimTracker sim(quiet());
        DeviceLink link(sim);
        link.setWatcher(&sim.watcher());
        QCOMPARE(link.tick(), DeviceLink::TickEvent::Connected);
        QCOMPARE(link.tick(), DeviceLink::TickEvent::None);
        QCOMPARE(link.wantedTickInterval(), DeviceLink::TickMs);
    }

    // The window's timer, on a tracker whose status comes every 200 ms: a few ticks a report,
    // where reading on every tick would take twenty; no report is missed, and the unplug shows.
    void windowTicksWhenReportsCome() {
        SimOptions o = quiet();
        o.autoReports = true;
        o.statusIntervalMs = 200;
        o.textIntervalMs = 1000000;
        SimTracker sim(o);
        TMainForm w(sim);
        w.useHotplugWatcher(&sim.watcher());
        QTRY_VERIFY(w.link().connected());
        int ticks = 0, statuses = 0;
        connect(w.Timer1, &QTimer::timeout, this, [&] { ++ticks; });
        const DeviceLink::Listening listening = w.link().listen([&](const DeviceLink::News& news) {
            statuses += news.event == DeviceLink::TickEvent::StatusReport;
        });
        QTRY_VERIFY(statuses >= 5);
        QVERIFY2(ticks < 8 * statuses,
                 qPrintable(QStringLiteral("%1 ticks, %2 reports").arg(ticks).arg(statuses)));
        QCOMPARE(w.StaticText1->text(), QStringLiteral("10.16"));

        sim.unplug();
        QTRY_COMPARE(w.sLabel10->text(), QStringLiteral("Устройство отключено"));
    }

    void lineOfUnitsAnnouncesEachUnit() {
        SimOptions o = quiet();
        o.appearAfterMs = 100;
        SimTracker sim(o);
        sim.setLine(makeSimLine(2, defaultSimSettings()));
        DeviceLink link(sim);
        int wakes = 0;
        link.setWatcher(&sim.watcher());
        link.setWakeHandler([&] { ++wakes; });
        QCOMPARE(link.tick(), DeviceLink::TickEvent::None);
        QCOMPARE(link.wantedTickInterval(), DeviceLink::NoTicks);
        QTRY_COMPARE(wakes, 1);
        QCOMPARE(link.tick(), DeviceLink::TickEvent::Connected);
    }

    void windowTimerSleepsWhileSearching() {
        SimTracker sim(quiet());
        sim.unplug();
        TMainForm w(sim);
        w.useHotplugWatcher(&sim.watcher());
        QVERIFY(w.Timer1->isActive()); // the one look at start
        QTRY_VERIFY(!w.Timer1->isActive());
        QCOMPARE(sim.enumerations(), 1);

        sim.plug();
        QVERIFY(w.Timer1->isActive());
        QCOMPARE(w.Timer1->interval(), 10);
        QTRY_VERIFY(w.link().connected());
        QCOMPARE(w.sLabel10->text(), QStringLiteral("Устройство подключено"));
        QVERIFY(w.Timer1->isActive()); // reads, now and then at least, while connected

        sim.unplug();
        QTRY_COMPARE(w.sLabel10->text(), QStringLiteral("Устройство отключено"));
        QTRY_VERIFY(!w.Timer1->isActive());

        sim.setAccessDenied(true);
        sim.plug();
        QTRY_COMPARE(w.link().problem().kind, LinkProblem::Kind::NoAccess);
        QCOMPARE(w.Timer1->interval(), 1000); // tried again at most once a second
        sim.setAccessDenied(false);
        QTRY_VERIFY(w.link().connected());
    }

    // udev's "added" may come before the node can be opened, with it, or after it; a tracker
    // plugged in again is no different.
    void connectsWhateverTheOrderOfEventAndNode_data() {
        QTest::addColumn<QString>("order");
        QTest::addColumn<bool>("replug");
        for (bool replug : {false, true})
            for (const char* order : {"event first", "together", "node first"})
                QTest::addRow("%s%s", replug ? "replug, " : "", order)
                    << QString::fromLatin1(order) << replug;
    }
    void connectsWhateverTheOrderOfEventAndNode() {
        QFETCH(QString, order);
        QFETCH(bool, replug);
        Rig r(replug);
        if (replug) {
            QCOMPARE(r.link.tick(), DeviceLink::TickEvent::Connected);
            r.sim.unplug();
            QCOMPARE(r.link.tick(), DeviceLink::TickEvent::Lost);
        }
        QCOMPARE(r.link.tick(), DeviceLink::TickEvent::None);
        QCOMPARE(r.link.wantedTickInterval(), DeviceLink::NoTicks);

        if (order == "event first") {
            r.sim.announcePlug();
            QCOMPARE(r.link.tick(), DeviceLink::TickEvent::None); // nothing to open yet
            QVERIFY(r.link.wantedTickInterval() != DeviceLink::NoTicks);
            QCOMPARE(r.link.tick(), DeviceLink::TickEvent::None);
            r.sim.plug(false);
        } else if (order == "together") {
            r.sim.plug();
        } else {
            r.sim.plug(false);
            QCOMPARE(r.link.tick(), DeviceLink::TickEvent::None); // no event yet, no look
            r.sim.announcePlug();
        }
        QVERIFY(r.link.wantedTickInterval() != DeviceLink::NoTicks);
        QCOMPARE(r.link.tick(), DeviceLink::TickEvent::Connected);
    }

    void searchAfterAnEventIsRepeatedForAWhileThenSleeps() {
        Rig r(false);
        r.link.tick();
        r.sim.announcePlug(); // and the node never comes
        QList<int> pauses;
        while (r.link.wantedTickInterval() != DeviceLink::NoTicks && pauses.size() < 50) {
            pauses << r.link.wantedTickInterval();
            QCOMPARE(r.link.tick(), DeviceLink::TickEvent::None);
        }
        // Soon at first, then longer apart, for some seconds in all.
        QCOMPARE(pauses.size(), 9);
        QVERIFY(std::is_sorted(pauses.begin(), pauses.end()));
        QVERIFY(std::accumulate(pauses.begin(), pauses.end(), 0) >= 3000);
        QCOMPARE(r.sim.enumerations(), 1 + 9);
        // Then it waits for the next event, as before.
        r.sim.plug(false);
        QCOMPARE(r.link.tick(), DeviceLink::TickEvent::None);
        QCOMPARE(r.sim.enumerations(), 1 + 9);
    }

    // The timed plugging of `--simulate` is announced no sooner than it happens by the tracker's
    // own clock, however early its timer fires.
    void timedPluggingIsAnnouncedOnceItHappened() {
        SimOptions o = quiet();
        o.appearAfterMs = 200;
        o.unplugAfterMs = 300;
        o.replugAfterMs = 400;
        SimTracker sim(o);
        QList<bool> pluggedAtEvent, expected;
        sim.watcher().setListener([&](const HotplugEvent& e) {
            pluggedAtEvent << sim.plugged();
            expected << (e.action == HotplugEvent::Action::Add);
        });
        QTRY_COMPARE(pluggedAtEvent.size(), 3);
        QCOMPARE(pluggedAtEvent, expected);
    }

    void windowConnectsToTheTimedTrackerAndAgainAfterReplug() {
        SimOptions o = quiet();
        o.appearAfterMs = 100;
        o.unplugAfterMs = 500;
        o.replugAfterMs = 1500; // a loaded machine's loop has a second to see the loss
        SimTracker sim(o);
        TMainForm w(sim);
        w.useHotplugWatcher(&sim.watcher());
        QTRY_VERIFY(w.link().connected());
        QTRY_COMPARE(sim.opens(), 2); // lost at the unplug, opened again at the replug
        QTRY_VERIFY(w.link().connected());
        QCOMPARE(w.sLabel10->text(), QStringLiteral("Устройство подключено"));
    }

    // The second reader of a tracker's node (a FIFO stands in for it): told when bytes come, which
    // it drops, and once when the other side goes; a node that is not there gives no watch.
    void nodeInputWatchTellsOfInputAndOfTheEnd() {
#ifndef Q_OS_LINUX
        QSKIP("hidraw nodes are Linux's");
#endif
        QTemporaryDir dir;
        const QByteArray node = QFile::encodeName(dir.filePath("hidraw3"));
        QVERIFY(!NodeInputWatch::open(node.toStdString(), [](bool) {}));
        QCOMPARE(mkfifo(node.constData(), 0600), 0);
        int told = 0;
        bool watching = true;
        auto watch = NodeInputWatch::open(node.toStdString(), [&](bool still) {
            ++told;
            watching = still;
        });
        QVERIFY(watch);
        const int tracker = ::open(node.constData(), O_WRONLY | O_NONBLOCK | O_CLOEXEC);
        QVERIFY(tracker >= 0);
        const char report[64] = {2};
        for (int expected = 1; expected <= 2; ++expected) {
            QCOMPARE(::write(tracker, report, sizeof report), qint64(sizeof report));
            QCOMPARE(::write(tracker, report, sizeof report), qint64(sizeof report));
            QTRY_COMPARE(told, expected);
            QTest::qWait(30);
            QCOMPARE(told, expected); // both reports were read at the first notice
            QVERIFY(watching);
        }
        ::close(tracker);
        QTRY_COMPARE(told, 3);
        QVERIFY(!watching);
        QTest::qWait(30);
        QCOMPARE(told, 3);
    }

    void udevWatcherWithoutUdevDoesNotWork() {
        QTemporaryDir noUdev;
        UdevHotplugWatcher watcher(noUdev.path());
        QVERIFY(!watcher.works());
    }
};

QTEST_MAIN(TestHotplug)
#include "test_hotplug.moc"

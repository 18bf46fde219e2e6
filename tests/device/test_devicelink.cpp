// SPDX-License-Identifier: GPL-3.0-or-later
#include "device/bytes.h"
#include "device/devicelink.h"
#include "device/statusreport.h"
#include "sim/simtracker.h"
#include "testsupport.h"

#include <QtTest>

// The polling cycle's state machine against the simulated tracker.
class TestDeviceLink : public QObject {
    Q_OBJECT

  private slots:
    // The whole handshake fits in one tick: the clock report goes out first, then the start
    // command {6, 3}. Both the order and the count of two reports are checked.
    void connectsOnFirstTickWithClockThenStart() {
        SimTracker sim(quiet());
        DeviceLink link(sim);
        const uint32_t before = currentUtcSeconds();
        QCOMPARE(link.tick(), DeviceLink::TickEvent::Connected);
        QVERIFY(link.connected());
        QCOMPARE(sim.sent().size(), size_t(2));
        QCOMPARE(sim.sent()[0].id, reports::Clock);
        QCOMPARE(sim.sent()[0].bytes.size(), size_t(5));
        // The clock sent must lie between a reading taken before the tick and one taken after it,
        // so the test still passes when the second turns over in between.
        QVERIFY(sim.lastClock() >= before && sim.lastClock() <= currentUtcSeconds());
        QCOMPARE(sim.sent()[1].bytes, (std::vector<uint8_t>{6, 3}));
        // The first read comes with the next tick.
        QCOMPARE(link.tick(), DeviceLink::TickEvent::None);
    }

    // Without a tracker each tick only searches: it reports None, opens nothing and sends nothing,
    // however often it is repeated.
    void searchesSilentlyWhileNoDevice() {
        SimTracker sim(quiet());
        sim.unplug();
        DeviceLink link(sim);
        for (int i = 0; i < 5; ++i)
            QCOMPARE(link.tick(), DeviceLink::TickEvent::None);
        QVERIFY(!link.connected()); // still searching: nothing opened
        QVERIFY(!sim.isOpen());
        QVERIFY(sim.sent().empty());
    }

    void opensOnlyTheExactVendorAndProduct() {
        SimTracker sim(quiet());
        // hidapi enumerates vendor 0 as "any vendor": a foreign device with the same product
        // comes first and must be passed over.
        sim.setOtherDevices(
            {{0x1234, reports::ProductId, "sim:foreign"}, {0x0000, 0x0334, "sim:other-product"}});
        // The two foreign devices stay on the bus when the tracker goes, so this tick has only
        // near matches to choose from: one with the right product, one with vendor 0.
        sim.unplug();
        DeviceLink link(sim);
        QCOMPARE(link.tick(), DeviceLink::TickEvent::None);
        QVERIFY(!sim.isOpen());
        sim.plug();
        QCOMPARE(link.tick(), DeviceLink::TickEvent::Connected);
        // Opens are counted from the start of the test, so a single one proves that neither
        // foreign device was opened on either tick.
        QCOMPARE(sim.opens(), 1);
    }

    void dispatchesByReportId_data() {
        QTest::addColumn<int>("id");
        QTest::addColumn<int>("event");
        QTest::newRow("text") << 1 << int(DeviceLink::TickEvent::TextReport);
        QTest::newRow("status") << 2 << int(DeviceLink::TickEvent::StatusReport);
        QTest::newRow("id 3 dropped") << 3 << int(DeviceLink::TickEvent::Dropped);
        QTest::newRow("id 5 dropped") << 5 << int(DeviceLink::TickEvent::Dropped);
    }
    // Two reports are queued at once: the row's own, then a text report. The second shows that a
    // tick takes one report only, and that a dropped one neither holds up the queue nor ends the
    // connection.
    void dispatchesByReportId() {
        QFETCH(int, id);
        QFETCH(int, event);
        SimTracker sim(quiet());
        DeviceLink link(sim);
        DeviceLink::News heard;
        const DeviceLink::Listening listening = link.listen([&](const DeviceLink::News& n) { heard = n; });
        // This tick only connects; reading begins with the next one, which is why the reports are
        // queued after it.
        link.tick();
        sim.queueInput({uint8_t(id), 65, 0});
        sim.queueInput({1, 66, 0});
        QCOMPARE(int(link.tick()), event);
        // A dropped report is still told to listeners, with its bytes, under the event Dropped.
        QCOMPARE(int(heard.event), event);
        QCOMPARE(heard.report.bytes[0], uint8_t(id));
        // The next tick reads the next report.
        QCOMPARE(link.tick(), DeviceLink::TickEvent::TextReport);
        QCOMPARE(heard.report.bytes[1], uint8_t(66));
        QVERIFY(link.connected());
    }

    // A status report's news carries its fields, decoded once: the identity the link keeps is theirs.
    void statusNewsCarriesItsFields() {
        SimTracker sim(quiet());
        DeviceLink link(sim);
        DeviceLink::News heard;
        const DeviceLink::Listening listening = link.listen([&](const DeviceLink::News& n) { heard = n; });
        link.tick();
        sim.queueStatus(sim.makeStatusReport());
        QCOMPARE(link.tick(), DeviceLink::TickEvent::StatusReport);
        QCOMPARE(heard.report.length, reports::InputLength);
        // The simulated tracker builds the report anew for this comparison, so the expected IMEI
        // comes from the parser and not from a constant kept here.
        QCOMPARE(heard.status.imei, parseStatusReport(sim.makeStatusReport().data()).imei);
        QCOMPARE(link.connection().identity.imei, heard.status.imei);
        QCOMPARE(link.connection().identity.deviceId, heard.status.serverId);
        QCOMPARE(link.connection().DeviceVersion, heard.status.deviceVersion());
    }

    // Each listener hears until its listening ends, whichever ends first, even while news is told;
    // one that starts while news is told hears the next; a moved listening goes on; one that
    // outlives the link is left alone.
    void listenersComeAndGoInAnyOrder() {
        SimTracker sim(quiet());
        // Held by pointer so that the link can be destroyed below while listenings on it still
        // exist.
        auto link = std::make_unique<DeviceLink>(sim);
        QString heard;
        DeviceLink::Listening a, b, c, late;
        a = link->listen([&](const DeviceLink::News&) { heard += 'a'; });
        b = link->listen([&](const DeviceLink::News&) {
            heard += 'b';
            c.stop(); // the next one, told after it: not told any more
            // The check keeps the listener from being opened again each time b is told: it starts
            // during the first news and then stays.
            if (!late.listening()) late = link->listen([&](const DeviceLink::News&) { heard += 'l'; });
        });
        c = link->listen([&](const DeviceLink::News&) { heard += 'c'; });
        QCOMPARE(link->tick(), DeviceLink::TickEvent::Connected);
        // Told in the order they were opened: a, then b, which stops c before its turn. The
        // listener b has just started is not told of this news, so there is no l.
        QCOMPARE(heard, QStringLiteral("ab"));

        heard.clear();
        a.stop(); // the first one opened ends first
        sim.queueInput({1, 65, 0});
        link->tick();
        // With a and c stopped, b is told first and the late listener after it, as it was opened
        // last.
        QCOMPARE(heard, QStringLiteral("bl"));

        heard.clear();
        // Moving hands the listening over: b no longer listens, yet its function is still called,
        // and keeps its place before the late one.
        DeviceLink::Listening moved = std::move(b);
        QVERIFY(!b.listening());
        sim.queueInput({1, 66, 0});
        link->tick();
        QCOMPARE(heard, QStringLiteral("bl"));

        heard.clear();
        link->tick(); // nothing waits: the idle cycle tells nobody
        QCOMPARE(heard, QString());

        // Two listenings, moved and late, outlive the link here. Stopping one and assigning over
        // the other must then do nothing to the destroyed link.
        link.reset();
        QVERIFY(!moved.listening());
        moved.stop();
        late = {};
    }

    void unplugClosesClearsFlagsAndReconnectsWithNewClock() {
        SimTracker sim(quiet());
        DeviceLink link(sim);
        link.tick();
        // Set so that the loss has something to clear; otherwise the checks of passwordAccepted
        // below would hold from the start.
        link.setPasswordAccepted();
        sim.unplug();
        // The tick that notices the loss closes the device and forgets the accepted password, but
        // does not search yet. Searching starts with the next tick, which finds nothing.
        QCOMPARE(link.tick(), DeviceLink::TickEvent::Lost);
        QVERIFY(!link.connected());
        QVERIFY(!link.passwordAccepted());
        QVERIFY(!sim.isOpen());
        QCOMPARE(link.tick(), DeviceLink::TickEvent::None);
        // Forgets the first handshake, so that the one clock counted below belongs to the new
        // connection.
        sim.clearSent();
        sim.plug();
        QCOMPARE(link.tick(), DeviceLink::TickEvent::Connected);
        QCOMPARE(sim.countSent(reports::Clock), 1);
        QVERIFY(!link.passwordAccepted());
    }

    void refusedStartRepeatsHandshakeEveryTick() {
        SimTracker sim(quiet());
        sim.setRefuseStart(true);
        DeviceLink link(sim);
        // The refusal is news once; the retries that follow are silent.
        QCOMPARE(link.tick(), DeviceLink::TickEvent::ProblemChanged);
        for (int i = 0; i < 2; ++i)
            QCOMPARE(link.tick(), DeviceLink::TickEvent::None);
        QVERIFY(!link.connected());
        // Three ticks, three full handshakes: each retry sends the clock again before the start
        // command and does not resume at the refused step.
        QCOMPARE(sim.countSent(reports::Clock), 3);
        QCOMPARE(sim.countSent(reports::Control), 3);
        sim.setRefuseStart(false);
        QCOMPARE(link.tick(), DeviceLink::TickEvent::Connected);
    }

    void deviceDyingDuringHandshakeIsDropped() {
        SimTracker sim(quiet());
        sim.setRefuseStart(true);
        DeviceLink link(sim);
        // This tick leaves the problem at a refused start, with the tracker still plugged in.
        link.tick();
        sim.unplug();
        // A refused start closes the device, so a dead one is not retried forever.
        QCOMPARE(link.tick(), DeviceLink::TickEvent::ProblemChanged);
        // Going from a refused start to no tracker is a change of problem and therefore news,
        // unlike finding no tracker on the very first search.
        QCOMPARE(link.problem().kind, LinkProblem::Kind::NotPresent);
        QVERIFY(!link.connected()); // searching again
        QVERIFY(!sim.isOpen());
    }

    void saysWhyNoTrackerIsUsable_data() {
        QTest::addColumn<bool>("plugged");
        QTest::addColumn<bool>("noAccess");
        QTest::addColumn<bool>("refuseStart");
        QTest::addColumn<bool>("noAnswer");
        QTest::addColumn<int>("kind");
        QTest::newRow("nothing plugged in")
            << false << false << false << false << int(LinkProblem::Kind::NotPresent);
        QTest::newRow("no access to the node")
            << true << true << false << false << int(LinkProblem::Kind::NoAccess);
        QTest::newRow("start refused")
            << true << false << true << false << int(LinkProblem::Kind::StartRefused);
        QTest::newRow("no answer") << true << false << false << true << int(LinkProblem::Kind::NoAnswer);
    }
    // Each row sets up one cause and expects its problem kind, told once; then all causes are
    // removed together and the link must recover on the next tick.
    void saysWhyNoTrackerIsUsable() {
        QFETCH(bool, plugged);
        QFETCH(bool, noAccess);
        QFETCH(bool, refuseStart);
        QFETCH(bool, noAnswer);
        QFETCH(int, kind);
        SimTracker sim(quiet());
        if (!plugged) sim.unplug();
        sim.setAccessDenied(noAccess);
        sim.setRefuseStart(refuseStart);
        sim.setNoAnswer(noAnswer);
        DeviceLink link(sim);
        link.setWatcher(&sim.watcher()); // granting access is announced as udev would
        const bool news = kind != int(LinkProblem::Kind::NotPresent); // searching is not news
        QCOMPARE(link.tick(), news ? DeviceLink::TickEvent::ProblemChanged : DeviceLink::TickEvent::None);
        QCOMPARE(int(link.problem().kind), kind);
        QCOMPARE(link.problem().trackerPresent(), plugged);
        // The problem names the node only when a tracker was found; with nothing plugged in the
        // path stays empty.
        QCOMPARE(link.problem().path, plugged ? std::string(SimTracker::TrackerPath) : std::string());
        if (noAccess) {
            QCOMPARE(link.problem().owner, std::string("root:root"));
            QCOMPARE(link.problem().mode, 0600u);
            QCOMPARE(link.problem().error, EACCES);
            // A node without access is recognised without a successful open, so the simulated
            // tracker counts none.
            QCOMPARE(sim.opens(), 0);
        }
        // The same problem found again is not news, so the second tick is silent in every row.
        QCOMPARE(link.tick(), DeviceLink::TickEvent::None);
        QVERIFY(!link.connected());

        // Once the cause is gone the tracker connects and the problem is cleared.
        sim.plug();
        // A node without access is otherwise left alone until its retry time; the change announced
        // through the watcher is what lets the very next tick connect.
        sim.setAccessDenied(false);
        sim.setRefuseStart(false);
        sim.setNoAnswer(false);
        QCOMPARE(link.tick(), DeviceLink::TickEvent::Connected);
        QCOMPARE(link.problem().kind, LinkProblem::Kind::None);
    }

    // Stop may be asked for at any time, but it is sent only over an open connection; while
    // searching it is simply not sent.
    void stopOnlyWhileConnected() {
        SimTracker sim(quiet());
        sim.unplug();
        DeviceLink link(sim);
        link.tick();
        link.sendStop();
        QVERIFY(sim.sent().empty());
        sim.plug();
        link.tick();
        // Drops the clock and start reports of the handshake, leaving the stop command as the only
        // report counted.
        sim.clearSent();
        link.sendStop();
        QCOMPARE(sim.sent().size(), size_t(1));
        // Stop is the same report as start, {6, 3}, with 0 as its second byte.
        QCOMPARE(sim.sent()[0].bytes, (std::vector<uint8_t>{6, 0}));
    }

    // The tracker is plugged in, so without the hold the first tick would connect. While held, a
    // tick does not even send the clock; after the release the next tick connects as usual.
    void heldCycleDoesNothing() {
        SimTracker sim(quiet());
        DeviceLink link(sim);
        link.hold();
        QCOMPARE(link.tick(), DeviceLink::TickEvent::None);
        QVERIFY(sim.sent().empty());
        link.release();
        QCOMPARE(link.tick(), DeviceLink::TickEvent::Connected);
    }
};

// Runs with a QCoreApplication only, so these tests need no display.
QTEST_GUILESS_MAIN(TestDeviceLink)
#include "test_devicelink.moc"

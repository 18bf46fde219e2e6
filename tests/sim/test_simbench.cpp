// SPDX-License-Identifier: GPL-3.0-or-later
#include "device/devicelink.h"
#include "device/trackerlist.h"
#include "sim/simdata.h"
#include "sim/simoptions.h"

#include <QtTest>

namespace {

// Each test turns command-line options into a bench of simulated trackers here, then reads the
// bench either directly or through a DeviceLink. benchOf() parses the options, has
// makeSimulatedDoor() build the door, and takes the transport out of it, so the caller owns the
// bench after the door is gone; a failed parse or a refused option gives null. The cast to
// SimBench is unchecked, and each call passes --sim-trackers. Options number trackers from 1,
// while tracker() and nodePathOf() count from 0.
std::unique_ptr<SimBench> benchOf(const QStringList& options) {
    QCommandLineParser parser;
    addSimulatorOptions(parser, 0);
    if (!parser.parse(QStringList{"trovik"} + options)) return nullptr;
    auto door = makeSimulatedDoor(parser, 0);
    if (!door) return nullptr;
    return std::unique_ptr<SimBench>(static_cast<SimBench*>(door->transport.release()));
}

} // namespace

// Several simulated trackers on one bench: listed together, each its own, opened by node.
class TestSimBench : public QObject {
    Q_OBJECT
  private slots:
    void listsEachTrackerWithItsIdentityAndState() {
        auto bench = benchOf({"--sim-trackers", "3", "--sim-fault", "no-access@2"});
        QVERIFY(bench);
        const std::vector<AttachedTracker> list = listTrackers(*bench, 3.0);
        QCOMPARE(int(list.size()), 3);
        QSet<int64_t> imeis;
        for (int k = 0; k < 3; ++k) {
            QCOMPARE(list[k].path, SimBench::nodePathOf(k));
            // The fault was given as no-access@2, which is index 1 here. That tracker still has to
            // be listed, with its path and its problem, but without an identity.
            QCOMPARE(list[k].usable(), k != 1);
            if (k == 1) {
                QCOMPARE(list[k].problem.kind, LinkProblem::Kind::NoAccess);
                QVERIFY(!list[k].identity.known);
                continue;
            }
            QVERIFY(list[k].identity.known);
            imeis.insert(list[k].identity.imei);
            QCOMPARE(list[k].deviceVersion, uint16_t(1016));
        }
        // The set drops duplicates and the tracker without access adds nothing, so two entries
        // mean that both readable trackers have an IMEI of their own.
        QCOMPARE(imeis.size(), 2);
        QVERIFY(!bench->isOpen()); // each closed again after the look
    }

    // A tracker that cannot be opened, or does not take the start, does not keep the link from
    // the next one; each one's problem is kept.
    void theLinkTriesTheNextTrackerAndKeepsEachProblem_data() {
        QTest::addColumn<QString>("fault");
        QTest::addColumn<LinkProblem::Kind>("kind");
        QTest::newRow("no access") << "no-access@1" << LinkProblem::Kind::NoAccess;
        QTest::newRow("busy") << "busy@1" << LinkProblem::Kind::Busy;
        QTest::newRow("refused start") << "refuse-start@1" << LinkProblem::Kind::StartRefused;
    }
    void theLinkTriesTheNextTrackerAndKeepsEachProblem() {
        QFETCH(QString, fault);
        QFETCH(LinkProblem::Kind, kind);
        auto bench = benchOf({"--sim-trackers", "2", "--sim-fault", fault});
        QVERIFY(bench);
        DeviceLink link(*bench);
        bool connected = false;
        // The first tracker has the fault, so the link may need more than one tick to reach the
        // second. The limit of five turns a link that never connects into a failure instead of a
        // hang.
        for (int i = 0; i < 5 && !connected; ++i)
            connected = link.tick() == DeviceLink::TickEvent::Connected;
        QVERIFY(connected);
        QCOMPARE(link.openPath(), SimBench::nodePathOf(1));
        link.sendStop();
        bench->close();

        // Again, with the second unplugged: the first one's problem is the link's.
        bench->tracker(1).unplug();
        // A fresh link starts with no problems noted, so the single entry checked below comes from
        // these two ticks.
        DeviceLink alone(*bench);
        alone.tick();
        alone.tick();
        QVERIFY(!alone.connected());
        QCOMPARE(alone.problem().kind, kind);
        QCOMPARE(int(alone.trackerProblems().size()), 1);
        QCOMPARE(alone.trackerProblems()[0].path, SimBench::nodePathOf(0));
    }

    void aWantedNodeIsTheOnlyOneOpened() {
        auto bench = benchOf({"--sim-trackers", "3"});
        QVERIFY(bench);
        DeviceLink link(*bench);
        link.setWantedPath(SimBench::nodePathOf(2));
        QCOMPARE(link.tick(), DeviceLink::TickEvent::Connected);
        QCOMPARE(link.openPath(), SimBench::nodePathOf(2));
        // The two counters are added, so even one short open of either unwanted tracker fails the
        // comparison.
        QCOMPARE(bench->tracker(0).opens() + bench->tracker(1).opens(), 0);
    }

    // With a line of units the trackers share it: each takes every N-th unit.
    void theTrackersShareALine() {
        auto bench = benchOf({"--sim-trackers", "3", "--sim-units", "7"});
        QVERIFY(bench);
        // Seven units over three trackers: the first takes 1, 4 and 7, the second 2 and 5, the
        // third 3 and 6, which gives sizes 3, 2 and 2.
        QCOMPARE(int(bench->tracker(0).line().size()), 3);
        QCOMPARE(int(bench->tracker(2).line().size()), 2);
        // The whole line is built again from the same settings to compare identities by position.
        // Index 4 is unit 5, the second one that falls to tracker 2.
        const std::vector<SimUnit> all = makeSimLine(7, bench->tracker(0).line()[0].settings);
        QCOMPARE(bench->tracker(1).line()[1].imei, all[4].imei); // tracker 2 takes units 2 and 5
    }

    void faultsNameTheirTracker() {
        auto bench = benchOf({"--sim-trackers", "3", "--sim-fail-block", "5@3", "--sim-fail-record", "2"});
        QVERIFY(bench);
        QCOMPARE(bench->tracker(0).options().noAccess, false);
        QCOMPARE(bench->tracker(2).nodePath(), SimBench::nodePathOf(2));

        QCommandLineParser parser;
        addSimulatorOptions(parser, 0);
        for (const QStringList& bad :
             {QStringList{"--sim-trackers", "2", "--sim-fail-block", "5@3"},
              QStringList{"--sim-trackers", "2", "--sim-fault", "sleepy@1"},
              QStringList{"--sim-trackers", "0"}, QStringList{"--sim-trackers", "2", "--sim-unit", "4"}}) {
            // Parsing has to succeed, because the parser takes option values as plain text. The
            // refusal must come from makeSimulatedDoor(), for instance for 5@3, which names a
            // third tracker on a bench of two.
            QVERIFY(parser.parse(QStringList{"trovik"} + bad));
            QVERIFY2(!makeSimulatedDoor(parser, 0), qPrintable(bad.join(' ')));
        }
    }
};

QTEST_GUILESS_MAIN(TestSimBench)
#include "test_simbench.moc"

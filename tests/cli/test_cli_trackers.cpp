// SPDX-License-Identifier: GPL-3.0-or-later
// trovik-cli among several attached trackers: the list, --device, and no guessing.
#include "cli/clirun.h"

#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QtTest>
#include <csignal>

namespace {

const QStringList Bench3{"--lang", "en", "--simulate", "--sim-trackers", "3"};

// The IMEIs and device IDs the bench gives its trackers, from the list itself.
QJsonArray listed(const QStringList& options) {
    const CliOutput r = cli(QStringList{"list", "--json"} + options);
    return r.code == 0 ? QJsonDocument::fromJson(r.out).array() : QJsonArray();
}

} // namespace

class TestCliTrackers : public QObject {
    Q_OBJECT
  private slots:
    void listsEveryTrackerWithItsState() {
        const QJsonArray all = listed(Bench3 + QStringList{"--sim-fault", "no-access@2"});
        QCOMPARE(all.size(), 3);
        QSet<QString> imeis;
        for (int k = 0; k < 3; ++k) {
            const QJsonObject t = all[k].toObject();
            QCOMPARE(t["node"].toString(), QStringLiteral("/dev/hidraw%1").arg(3 + k));
            QCOMPARE(t["state"].toString(), k == 1 ? QStringLiteral("no-access") : QStringLiteral("usable"));
            if (k == 1) {
                QVERIFY(!t.contains("imei"));
                QVERIFY(t["state_text"].toString().contains("no udev rule"));
                continue;
            }
            QCOMPARE(t["imei"].toString().size(), 15);
            QCOMPARE(t["firmware"].toString(), QStringLiteral("10.16"));
            imeis.insert(t["imei"].toString());
        }
        QCOMPARE(imeis.size(), 2);

        const CliOutput text = cli(Bench3 + QStringList{"list", "--sim-fault", "no-access@2"});
        QCOMPARE(text.code, 0);
        QCOMPARE(text.out.count('\n'), 3);
        QVERIFY(text.out.contains("/dev/hidraw4  ID -  IMEI -  firmware -  no access"));

        const CliOutput none = cli({"--lang", "en", "list", "--simulate", "--sim-appear-after", "60"});
        QCOMPARE(none.code, 0);
        QVERIFY(none.out.isEmpty());
        QCOMPARE(cli({"list", "--json", "--simulate", "--sim-appear-after", "60"}).out, QByteArray("[]\n"));
    }

    // Each way of naming a tracker reaches that one, whichever its place in the list.
    void deviceNamesTheTracker_data() {
        QTest::addColumn<QString>("key");
        QTest::newRow("IMEI") << "imei";
        QTest::newRow("device ID") << "device_id";
        QTest::newRow("node") << "node";
    }
    void deviceNamesTheTracker() {
        QFETCH(QString, key);
        const QJsonArray all = listed(Bench3);
        QCOMPARE(all.size(), 3);
        const QJsonObject third = all[2].toObject();
        const QString selector =
            third[key].isString() ? third[key].toString() : QString::number(third[key].toInt());
        const CliOutput r = cli(Bench3 + QStringList{"status", "--json", "--device", selector});
        QCOMPARE(r.code, 0);
        const QJsonObject raw = QJsonDocument::fromJson(r.out).object()["raw"].toObject();
        QCOMPARE(raw["imei"].toString(), third["imei"].toString());
    }

    // A command that changes a tracker never guesses among several; one that reads takes the only
    // usable one and refuses to guess among several usable ones.
    void noGuessAmongSeveral() {
        QTemporaryDir dir;
        const QString tcfg = dir.filePath("a.tcfg");
        QCOMPARE(cli({"settings", "read", "-o", tcfg, "--simulate", "--sim-unit", "1"}).code, 0);

        const CliOutput write = cli(Bench3 + QStringList{"settings", "write", tcfg});
        QCOMPARE(write.code, 2);
        QVERIFY(write.err.contains("name it with --device"));
        QCOMPARE(write.err.count("/dev/hidraw"), 3);
        QCOMPARE(cli(Bench3 + QStringList{"firmware", tcfg}).code, 2);

        const CliOutput status = cli(Bench3 + QStringList{"status"});
        QCOMPARE(status.code, 2);
        QVERIFY(status.err.contains("Several usable trackers"));

        // Only the second can be opened: a read takes it, a write still wants it named.
        const QStringList oneUsable =
            Bench3 + QStringList{"--sim-fault", "no-access@1", "--sim-fault", "busy@3"};
        const CliOutput read = cli(oneUsable + QStringList{"status", "--json"});
        QCOMPARE(read.code, 0);
        const QString second = listed(Bench3)[1].toObject()["imei"].toString();
        QCOMPARE(QJsonDocument::fromJson(read.out).object()["raw"].toObject()["imei"].toString(), second);
        QCOMPARE(cli(oneUsable + QStringList{"settings", "write", tcfg}).code, 2);
        QCOMPARE(cli(oneUsable + QStringList{"settings", "write", tcfg, "--device", second}).code, 0);
    }

    // A selector that matches none waits as --wait does, then says so with the list.
    void aSelectorThatMatchesNoneWaitsThenSaysSo() {
        const CliOutput r = cli(Bench3 + QStringList{"status", "--device", "123", "--wait", "0.5"});
        QCOMPARE(r.code, 3);
        QVERIFY(r.err.contains("No tracker matches --device 123"));
        QCOMPARE(r.err.count("/dev/hidraw"), 3);
        // One plugged in during the wait is found.
        const QString late = listed(Bench3)[2].toObject()["imei"].toString();
        QCOMPARE(
            cli(Bench3 + QStringList{"status", "--sim-appear-after", "1@3", "--device", late, "--wait", "5"})
                .code,
            0);
    }

    // Every attached tracker served at once: one whole report line per unit, a failing lane
    // failing only its own unit.
    void theLineServesEveryTrackerAtOnce() {
        QTemporaryDir dir;
        const QString tcfg = dir.filePath("t.tcfg"), report = dir.filePath("r.csv");
        QCOMPARE(cli({"settings", "read", "-o", tcfg, "--simulate"}).code, 0);
        const CliOutput r =
            cli({"--lang", "en", "provision", tcfg, "--report", report, "--count", "4", "--simulate",
                 "--sim-trackers", "4", "--sim-fault", "keep-settings@2", "--no-history"});
        QCOMPARE(r.code, 8);
        QVERIFY2(r.err.contains("4 units, 1 failed."), r.err.constData());
        const QList<QByteArray> lines = readAll(report).trimmed().split('\n');
        QCOMPARE(lines.size(), 5);
        QSet<QByteArray> imeis;
        for (const QByteArray& line : lines.mid(1)) {
            const QList<QByteArray> cells = line.trimmed().split(',');
            QCOMPARE(cells.size(), 7);
            imeis.insert(cells[2]);
            QCOMPARE(cells[4], cells[2] == listed(Bench3)[1].toObject()["imei"].toString().toLatin1()
                                   ? QByteArray("failed")
                                   : QByteArray("ok"));
        }
        QCOMPARE(imeis.size(), 4);
    }

    // A tracker unplugged in the middle of its write: its unit's line says so, the other lanes go on.
    void aLaneUnpluggedMidWrite() {
        QTemporaryDir dir;
        const QString tcfg = dir.filePath("t.tcfg"), report = dir.filePath("r.csv");
        QCOMPARE(cli({"settings", "read", "-o", tcfg, "--simulate"}).code, 0);
        // The clock and start commands, the read, then the write: gone at the write.
        const CliOutput r =
            cli({"--lang", "en", "provision", tcfg, "--report", report, "--count", "3", "--simulate",
                 "--sim-trackers", "3", "--sim-vanish-at", "3@2", "--no-history"});
        QCOMPARE(r.code, 8);
        QVERIFY2(r.err.contains("3 units, 1 failed."), r.err.constData());
        const QList<QByteArray> lines = readAll(report).trimmed().split('\n');
        QCOMPARE(lines.size(), 4);
        QCOMPARE(readAll(report).count(",failed,"), 1);
        QVERIFY(readAll(report).contains(",failed,,the tracker was lost during the write"));
    }

    // Ctrl-C stops every lane; the units served are the line's result.
    void ctrlCStopsEveryLane() {
        QTemporaryDir dir;
        const QString tcfg = dir.filePath("t.tcfg"), report = dir.filePath("r.csv");
        QCOMPARE(cli({"settings", "read", "-o", tcfg, "--simulate"}).code, 0);
        QProcess p;
        p.start(QStringLiteral(TROVIK_CLI), {"--lang", "en", "provision", tcfg, "--report", report,
                                             "--simulate", "--sim-trackers", "3", "--no-history"});
        QVERIFY(p.waitForStarted());
        QTRY_COMPARE_WITH_TIMEOUT(readAll(report).count('\n'), 4, 20000);
        ::kill(pid_t(p.processId()), SIGINT);
        QVERIFY(p.waitForFinished(20000));
        QCOMPARE(p.exitCode(), 0);
        QVERIFY(p.readAllStandardError().contains("3 units, 0 failed."));
    }
};

QTEST_GUILESS_MAIN(TestCliTrackers)
#include "test_cli_trackers.moc"

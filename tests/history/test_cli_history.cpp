// SPDX-License-Identifier: GPL-3.0-or-later
// trovik-cli's workshop history on SQLite and PostgreSQL: a simulated tracker's scripted life as
// its timeline tells it, the archive written from the history alone, two benches downloading the
// same tracker at once, a history that cannot be written failing the entry, not the work, and a
// few days of a shop as scripts/shop-month.sh plays a month (the script's clock and bench names).
#include "cli/clirun.h"
#include "history/historyread.h"
#include "historydb.h"
#include "sim/simdata.h"
#include "smalldisk.h"

#include <QDir>
#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QtTest>
#include <csignal>

namespace {

// Starts the built trovik-cli as a child process against a simulated tracker and judges it by exit
// code, output and the files it leaves. Each step is a process of its own, so only the database
// and the files in the test's folder carry anything to the next step. A lost history entry leaves
// the exit code at 0, which is why the tests also search standard error. The concurrent test then
// opens the same database through HistoryStore and compares its counts. English is forced because
// the expected texts are English.
const QStringList Sim{"--simulate", "--sim-appear-after", "0", "--wait", "2", "--lang", "en"};
// The listing must print this number. The tests also reach the same tracker as 10234, so both ways
// of naming it are exercised.
const QString Imei = QStringLiteral("356938035643809");

// `set` holds NAME=value pairs for the environment.
CliOutput run(const QString& database, const QStringList& args, const QString& folder,
              const QStringList& set = {}) {
    QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
    env.remove(QStringLiteral("TROVIK_PASSWORD"));
    for (const QString& pair : set)
        env.insert(pair.section('=', 0, 0), pair.section('=', 1));
    QProcess p;
    p.setWorkingDirectory(folder);
    p.setProcessEnvironment(env);
    p.start(QStringLiteral(TROVIK_CLI), QStringList{"--database", database} + args);
    p.waitForFinished(60000);
    return {p.exitCode(), p.readAllStandardOutput(), p.readAllStandardError()};
}

// Counts line ends, so a CSV's heading is included and callers subtract one to get records.
int lines(const QByteArray& text) {
    return int(text.count('\n'));
}

void writeBytes(const QString& path, const QByteArray& bytes) {
    QFile f(path);
    QVERIFY(f.open(QIODevice::WriteOnly));
    QCOMPARE(f.write(bytes), bytes.size());
}

// A tracker's flash of one block, records 1 to 17 (record 9 damaged after sealing), and its
// recent list, records 15 to 17, which the flash holds too; records 3 and 17 carry `mark` as
// their delivery mark, the others are sent.
void writeTracker(const QString& dir, uint8_t mark) {
    QByteArray flash(1024, '\xff'), recent;
    for (uint32_t n = 1; n <= 17; ++n) {
        SimRecord r = makeSimRecord(n, 800000000u + n * 1800u, n);
        r[56] = n == 3 || n == 17 ? mark : 0x00;
        if (n == 9) r[10] ^= 0x5A;
        const QByteArray bytes(reinterpret_cast<const char*>(r.data()), int(r.size()));
        flash.replace(int(n - 1) * 57, 57, bytes);
        if (n >= 15) recent += bytes;
    }
    writeBytes(dir + QStringLiteral("/flash.bin"), flash);
    writeBytes(dir + QStringLiteral("/recent.bin"), recent);
}

} // namespace

class TestCliHistory : public QObject {
    Q_OBJECT
  private slots:
    // These are global rows: each test slot runs once per row and picks its engine with
    // QFETCH_GLOBAL.
    void initTestCase_data() {
        QTest::addColumn<bool>("postgres");
        QTest::newRow("sqlite") << false;
        QTest::newRow("postgres") << true;
    }

    // Read, change, write, download twice, new firmware: the timeline tells each step.
    void scriptedLife() {
        QFETCH_GLOBAL(bool, postgres);
        SKIP_WITHOUT_ENGINE(postgres);
        TestDatabase db(postgres);
        const QString dir = db.folder(), url = db.url();
        // Both downloads use the same 20 blocks, so the second finds nothing new and its entry
        // ends in ", 0 new".
        const QStringList blocks{"--sim-blocks", "20"};
        QCOMPARE(run(url, Sim + QStringList{"status"}, dir).code, 0);
        QCOMPARE(run(url, Sim + QStringList{"settings", "read", "-o", "a.tcfg"}, dir).code, 0);
        // This edits a file only, hence no Sim arguments. The two assignments become "changed: 2"
        // once b.tcfg is written to the tracker.
        QCOMPARE(
            run(url,
                {"settings", "set", "a.tcfg", "server2.port=8080", "service.password=1234", "-o", "b.tcfg"},
                dir)
                .code,
            0);
        QCOMPARE(run(url, Sim + QStringList{"settings", "write", "b.tcfg"}, dir).code, 0);
        const CliOutput first = run(url, Sim + blocks + QStringList{"archive", "-o", "one.csv"}, dir);
        QCOMPARE(first.code, 0);
        QVERIFY2(!first.err.contains("history"), first.err.constData());
        QCOMPARE(run(url, Sim + blocks + QStringList{"archive", "-o", "two.csv"}, dir).code, 0);
        QFile rom(dir + QStringLiteral("/new.rom"));
        QVERIFY(rom.open(QIODevice::WriteOnly));
        // The expected timeline holds this file's size and SHA-256, so changing the length or the
        // content means changing both there.
        rom.write(QByteArray(4096, '\0'));
        rom.close();
        QCOMPARE(run(url, Sim + QStringList{"firmware", "new.rom"}, dir).code, 0);

        const CliOutput list = run(url, {"--lang", "en", "history"}, dir);
        QCOMPARE(list.code, 0);
        QVERIFY2(list.out.contains(Imei.toLatin1()) && list.out.contains("10.16"), list.out.constData());
        const CliOutput timeline = run(url, {"--lang", "en", "history", "10234"}, dir);
        QCOMPARE(timeline.code, 0);
        const QString text = QString::fromUtf8(timeline.out);
        const QStringList expected{
            "connected, firmware 10.16",
            "settings read (first record)",
            "settings written, changed: 2",
            "server2.port: 20333 -> 8080",
            "service.password: changed",
            "archive downloaded (ok): ",
            ", 0 new",
            "firmware new.rom (4096 bytes, SHA-256 "
            "ad7facb2586fc6e966c004d7d1d16b024f5805ff7cb47c7a85dabd8b48892ca7): ok, 4/4"};
        // Each search starts where the previous step was found, which checks order as well as
        // presence. The first download matches "archive downloaded (ok): ", and ", 0 new" is then
        // looked for from there on.
        qsizetype at = 0;
        for (const QString& step : expected) {
            const qsizetype found = text.indexOf(step, at);
            QVERIFY2(found >= 0,
                     qPrintable(QStringLiteral("%1 not after %2 in:\n%3").arg(step).arg(at).arg(text)));
            at = found;
        }
        // The whole text is searched, so other test data containing these digits would fail here
        // too. The tracker number 10234 does not contain them.
        QVERIFY(!text.contains(QStringLiteral("1234")));

        // The archive from the history alone, every record once, the filters applying.
        const CliOutput again = run(url, {"--lang", "en", "archive", "--history", Imei, "-o", "h.csv"}, dir);
        QCOMPARE(again.code, 0);
        // One line is the heading. The count must be strictly below that of one.csv, because the
        // download repeats records that the history holds once.
        const int held = lines(readAll(dir + QStringLiteral("/h.csv"))) - 1;
        QVERIFY2(held > 0 && held < lines(readAll(dir + QStringLiteral("/one.csv"))) - 1,
                 again.err.constData());
        QVERIFY(text.contains(QStringLiteral("archive records held: %1").arg(held)));
        // No record is that old, and an empty selection still succeeds with code 0, unlike the
        // unknown tracker below, which ends with 3.
        const CliOutput some = run(url,
                                   {"--lang", "en", "archive", "--history", "10234", "--format", "json",
                                    "--to", "2000-01-01", "-o", "none.json"},
                                   dir);
        QCOMPARE(some.code, 0);
        QVERIFY2(some.err.contains("0 records written"), some.err.constData());
        QCOMPARE(run(url, {"archive", "--history", "999", "-o", "x.csv"}, dir).code, 3);
    }

    // The history holds each record as the tracker last gave it: a download that fails at its
    // first flash block keeps the recent records and says where it stopped; a record delivered
    // since is shown sent; a record the recent list and the flash both hold counts once; a record
    // failing its check is kept, marked, and counted apart.
    void lastWordOfTheTracker() {
        QFETCH_GLOBAL(bool, postgres);
        SKIP_WITHOUT_ENGINE(postgres);
        TestDatabase db(postgres);
        const QString dir = db.folder(), url = db.url();
        const QStringList tracker =
            Sim + QStringList{"--sim-recent", "recent.bin", "--sim-flash", "flash.bin"};
        writeTracker(dir, 0xFF);
        CliOutput r = run(url, tracker + QStringList{"--sim-fail-block", "0", "archive", "-o", "a.csv"}, dir);
        QCOMPARE(r.code, 5);
        QVERIFY2(!r.err.contains("history"), r.err.constData());
        QCOMPARE(run(url, tracker + QStringList{"archive", "-o", "b.csv"}, dir).code, 0);
        writeTracker(dir, 0x00);
        QCOMPARE(run(url, tracker + QStringList{"archive", "-o", "c.csv"}, dir).code, 0);

        r = run(url, {"--lang", "en", "history", Imei}, dir);
        QCOMPARE(r.code, 0);
        const QString text = QString::fromUtf8(r.out);
        const QStringList expected{
            "archive records held: 16; 1 more fail their CRC check (kept, marked)\n",
            "  cli  archive download failed: stopped at block 0; 3 records, 3 new, 0 changed\n",
            "  cli  archive downloaded (ok): 16 records, 13 new, 0 changed; 1 more fail their CRC check\n",
            "  cli  archive downloaded (ok): 16 records, 0 new, 2 changed; 1 more fail their CRC check\n"};
        qsizetype from = 0;
        for (const QString& part : expected) {
            const qsizetype found = text.indexOf(part, from);
            QVERIFY2(found >= 0,
                     qPrintable(QStringLiteral("%1 not after %2 in:\n%3").arg(part).arg(from).arg(text)));
            from = found + part.size();
        }

        r = run(url, {"--lang", "en", "archive", "--history", Imei, "--format", "json", "-o", "h.json"}, dir);
        QCOMPARE(r.code, 0);
        const QJsonArray held = QJsonDocument::fromJson(readAll(dir + QStringLiteral("/h.json"))).array();
        QCOMPARE(held.size(), 17); // the damaged record too, as a download's table shows it
        for (const QJsonValue& v : held) {
            const QJsonObject o = v.toObject();
            QVERIFY2(o.value("sent").toBool(),
                     qPrintable(QStringLiteral("record %1").arg(o.value("record").toInt())));
        }
    }

    // A line feed in a firmware file's name stays on the timeline's line, written as \x0a.
    void lineFeedInFileName() {
        QFETCH_GLOBAL(bool, postgres);
        SKIP_WITHOUT_ENGINE(postgres);
#ifdef _WIN32
        QSKIP("not on Windows: its file names hold no line feed");
#endif
        TestDatabase db(postgres);
        const QString dir = db.folder(), url = db.url();
        writeBytes(dir + QStringLiteral("/new\nfw.rom"), QByteArray(4096, '\0'));
        QCOMPARE(run(url, Sim + QStringList{"firmware", "new\nfw.rom"}, dir).code, 0);
        const CliOutput r = run(url, {"--lang", "en", "history", Imei}, dir);
        QCOMPARE(r.code, 0);
        QVERIFY2(r.out.contains("  cli  firmware new\\x0afw.rom (4096 bytes, SHA-256 "), r.out.constData());
        for (const QByteArray& line : r.out.split('\n'))
            QVERIFY2(!line.startsWith("fw.rom"), r.out.constData());
    }

    // Two benches downloading the same tracker into one history at once lose nothing.
    void twoWriters() {
        QFETCH_GLOBAL(bool, postgres);
        SKIP_WITHOUT_ENGINE(postgres);
        TestDatabase db(postgres);
        QProcess a, b;
        // Both processes are started before either is waited for. Using run() here, or joining the
        // two loops, would make the downloads follow one another and test no concurrency.
        for (QProcess* p : {&a, &b}) {
            p->setWorkingDirectory(db.folder());
            p->start(QStringLiteral(TROVIK_CLI),
                     QStringList{"--database", db.url()} + Sim +
                         QStringList{"--sim-blocks", "60", "archive", "--summary"});
        }
        for (QProcess* p : {&a, &b}) {
            QVERIFY(p->waitForFinished(60000));
            QCOMPARE(p->exitCode(), 0);
            // A write lost to the other process would still exit with 0, so only the message on
            // standard error gives it away.
            QVERIFY2(!p->readAllStandardError().contains("history"), "every entry kept");
        }
        auto store = HistoryStore::open(db.place(), Language::English);
        QVERIFY2(store, qPrintable(store.reason()));
        const auto timeline = historyTimeline(**store, Imei.toLongLong());
        // One entry per process: neither was dropped and none was doubled.
        QCOMPARE(timeline->size(), size_t(2));
        // Which process stores a given record first is a matter of timing, so only the sum is
        // fixed. If one added 700 and the other 300, the table must hold 1000 rows.
        const qint64 added = timeline->at(0).event.newRecords + timeline->at(1).event.newRecords;
        auto held = (*store)->exec(QStringLiteral("SELECT COUNT(*) FROM archive_records"));
        QVERIFY(held->next());
        QCOMPARE(held->value(0).toLongLong(), added);
        QCOMPARE(historyTrackers(**store)->front().records, added);
        QCOMPARE(timeline->at(0).event.records, timeline->at(1).event.records);
        // Above zero, so that the equalities do not hold merely because nothing was stored. One
        // download may repeat a record, so its own count can exceed what was added.
        QVERIFY(added > 0 && added <= timeline->at(0).event.records);
    }

    // One tracker's first three days at a shop with two benches: provisioned, looked at, its
    // settings changed, its archive downloaded as it grows, each step at the time and bench the
    // script names.
    void threeDaysAtTwoBenches() {
        QFETCH_GLOBAL(bool, postgres);
        if (postgres) QSKIP("scripts/shop-month.sh plays a whole month on PostgreSQL");
        TestDatabase db(false);
        const QString dir = db.folder(), url = db.url();
        QVERIFY(QDir(dir).mkdir(QStringLiteral("drawer")));
        const QStringList unit = Sim + QStringList{"--sim-unit", "2", "--sim-state", "drawer"};
        const auto at = [](const char* time, const char* bench) {
            return QStringList{QStringLiteral("TROVIK_HISTORY_NOW=2026-11-0%1Z").arg(QLatin1String(time)),
                               QStringLiteral("TROVIK_HISTORY_BENCH=%1").arg(QLatin1String(bench)),
                               QStringLiteral("TROVIK_PASSWORD=2741"), QStringLiteral("TZ=UTC")};
        };
        const auto step = [&](const QStringList& args, const QStringList& env, int code = 0) {
            const CliOutput r = run(url, args, dir, env);
            QVERIFY2(r.code == code && !r.err.contains("history"),
                     qPrintable(args.join(' ') + ": " + QString::fromUtf8(r.err)));
        };
        QFile units(dir + QStringLiteral("/units.csv"));
        QVERIFY(units.open(QIODevice::WriteOnly));
        units.write("device_id,server2.port\n10302,9002\n");
        units.close();
        step(Sim + QStringList{"--no-history", "settings", "read", "-o", "base.tcfg"}, {});
        step({"settings", "set", "base.tcfg", "service.password=2741", "-o", "template.tcfg"}, {});

        step(unit + QStringList{"provision", "template.tcfg", "--units", "units.csv", "--once"},
             at("2T09:00:00", "bench1"));
        step(unit + QStringList{"--sim-blocks", "20", "archive", "-o", "a.csv"}, at("2T09:05:00", "bench1"));
        step(unit + QStringList{"settings", "read", "-o", "read.tcfg"}, at("3T14:00:00", "bench2"));
        step({"settings", "set", "read.tcfg", "server1.port=8001", "-o", "new.tcfg"}, {});
        step(unit + QStringList{"settings", "write", "new.tcfg"}, at("3T14:03:00", "bench2"));
        step(unit + QStringList{"--sim-blocks", "23", "archive", "-o", "b.csv"}, at("4T10:00:00", "bench1"));

        const CliOutput timeline = run(url, {"--lang", "en", "history", "10302"}, dir, {"TZ=UTC"});
        QCOMPARE(timeline.code, 0);
        const QString text = QString::fromUtf8(timeline.out);
        const QStringList expected{
            "2026-11-02 09:00:0",
            "bench1  provisioning  provisioning: ok (first record), ",
            "server2.port",
            "2026-11-02 09:05:0",
            "bench1  cli  archive downloaded (ok): ",
            "2026-11-03 14:00:0",
            "bench2  cli  settings read, unchanged",
            "2026-11-03 14:03:0",
            "bench2  cli  settings written, changed: 1\n    server1.port: 20332 -> 8001",
            "2026-11-04 10:00:0",
            "bench1  cli  archive downloaded (ok): "};
        qsizetype from = 0;
        for (const QString& part : expected) {
            const qsizetype found = text.indexOf(part, from);
            QVERIFY2(found >= 0,
                     qPrintable(QStringLiteral("%1 not after %2 in:\n%3").arg(part).arg(from).arg(text)));
            from = found + part.size();
        }
        // The flash grew by three blocks between the downloads: the second brought new records.
        const QRegularExpression download(
            QStringLiteral("archive downloaded \\(ok\\): (\\d+) records, (\\d+) new"));
        std::vector<int> records, added;
        for (auto m = download.globalMatch(text); m.hasNext();) {
            const QRegularExpressionMatch one = m.next();
            records.push_back(one.captured(1).toInt());
            added.push_back(one.captured(2).toInt());
        }
        QCOMPARE(records.size(), size_t(2));
        QVERIFY2(records[1] > records[0] && added[0] > 0 && added[1] > 0, qPrintable(text));
        QVERIFY(!text.contains(QStringLiteral("2741")));
        // The provisioned record is kept as a written one is: the control password blanked.
        auto store = HistoryStore::open(db.place(), Language::English);
        QVERIFY2(store, qPrintable(store.reason()));
        auto kept = (*store)->exec(QStringLiteral("SELECT e.kind, s.record FROM settings_records s "
                                                  "JOIN events e ON e.id = s.event_id ORDER BY e.id"));
        QVERIFY(kept && kept->next());
        QCOMPARE(kept->value(0).toString(), QStringLiteral("provision"));
        do
            QVERIFY(!kept->value(1).toByteArray().contains("2741"));
        while (kept->next());

        // The drawer kept the tracker's record between the runs, for its owner alone: what was
        // written is there.
        const QFileInfoList drawer = QDir(dir + QStringLiteral("/drawer")).entryInfoList(QDir::Files);
        QCOMPARE(drawer.size(), 1);
#ifndef _WIN32 // Windows: no ACL of its own, the file is in the user's own profile
        QCOMPARE(drawer[0].permissions() & (QFile::ReadGroup | QFile::ReadOther), QFile::Permissions());
#endif
        QCOMPARE(run(url, {"settings", "get", drawer[0].filePath(), "server1.port"}, dir).out.trimmed(),
                 QByteArray("8001"));
    }

    // What a script sets must be usable: a bad value is a usage error that says why.
    void scriptSettingsChecked_data() {
        QTest::addColumn<QStringList>("args");
        QTest::addColumn<QString>("env");
        QTest::addColumn<QString>("said");
        QTest::newRow("time without zone")
            << QStringList{"status"} << "TROVIK_HISTORY_NOW=2026-11-02T09:30:00"
            << "TROVIK_HISTORY_NOW takes an ISO 8601 time with Z or an offset";
        QTest::newRow("not a time") << QStringList{"history"} << "TROVIK_HISTORY_NOW=tuesday"
                                    << "(got \"tuesday\")";
        QTest::newRow("empty bench") << QStringList{"status"} << "TROVIK_HISTORY_BENCH= "
                                     << "TROVIK_HISTORY_BENCH takes a bench name of 1 to 64 printable";
        QTest::newRow("bench with a line end") << QStringList{"status"} << "TROVIK_HISTORY_BENCH=a\nb"
                                               << "TROVIK_HISTORY_BENCH takes";
        QTest::newRow("unit 0") << QStringList{"--sim-unit", "0", "status"} << QString()
                                << "--sim-unit takes a unit from 1 to 10000";
        QTest::newRow("unit of a line") << QStringList{"--sim-unit", "2", "--sim-units", "3", "status"}
                                        << QString() << "give one of them";
        QTest::newRow("no drawer") << QStringList{"--sim-state", "missing", "status"} << QString()
                                   << "--sim-state takes an existing folder";
    }
    void scriptSettingsChecked() {
        QFETCH_GLOBAL(bool, postgres);
        if (postgres) QSKIP("checked before any history is opened");
        QFETCH(QStringList, args);
        QFETCH(QString, env);
        QFETCH(QString, said);
        QTemporaryDir dir;
        const QString file = dir.filePath(QStringLiteral("h.sqlite"));
        const CliOutput r =
            run(file, Sim + args, dir.path(), env.isEmpty() ? QStringList{} : QStringList{env});
        QCOMPARE(r.code, 2);
        QVERIFY2(r.err.contains(said.toUtf8()), r.err.constData());
        QVERIFY(!QFile::exists(file));
    }

    // A server that stops answering in the middle of a merge (its backend stopped, as a frozen
    // machine or a dropped network looks): the commands write their files first, whole, give up
    // the entry within its bound and end as they do without a history.
    void frozenServer() {
        QFETCH_GLOBAL(bool, postgres);
        if (!postgres) QSKIP("a PostgreSQL server's");
        SKIP_WITHOUT_ENGINE(postgres);
#ifndef Q_OS_UNIX
        QSKIP("a server backend is stopped by SIGSTOP, a POSIX signal");
#else
        TestDatabase db(postgres);
        const QString dir = db.folder(), url = db.url();
        const QStringList blocks{"--sim-blocks", "20"};
        QCOMPARE(run(url, Sim + blocks + QStringList{"archive", "-o", "first.csv"}, dir).code, 0);
        QCOMPARE(run(url, Sim + QStringList{"settings", "read", "-o", "first.tcfg"}, dir).code, 0);
        const CliOutput alone =
            run(url, Sim + blocks + QStringList{"--no-history", "archive", "-o", "alone.csv"}, dir);

        PgTableLock other(db.place(), {"archive_records", "settings_records"});
        QVERIFY(other.locked());
        const QList<QStringList> commands{Sim + blocks + QStringList{"archive", "-o", "frozen.csv"},
                                          Sim + QStringList{"settings", "read", "-o", "frozen.tcfg"}};
        QProcess processes[2];
        for (int i = 0; i < 2; ++i) {
            processes[i].setWorkingDirectory(dir);
            processes[i].start(QStringLiteral(TROVIK_CLI), QStringList{"--database", url} + commands[i]);
        }
        QTRY_COMPARE_WITH_TIMEOUT(other.waiting().size(), 2, 20000); // both merges wait on the lock
        const QList<qint64> frozen = other.waiting();
        for (const qint64 pid : frozen)
            QCOMPARE(::kill(pid_t(pid), SIGSTOP), 0);
        const auto thaw = qScopeGuard([&] {
            for (const qint64 pid : frozen)
                ::kill(pid_t(pid), SIGCONT);
        });
        other.release(); // what it held goes; the stopped backends never answer
        for (QProcess& p : processes) {
            QVERIFY(p.waitForFinished(60000));
            QCOMPARE(p.exitCode(), alone.code);
            const QByteArray err = p.readAllStandardError();
            QCOMPARE(err.count("history"), 1);
            QVERIFY2(err.contains(
                         "history: the database server did not answer within 10 s; this entry was not kept"),
                     err.constData());
        }
        QCOMPARE(readAll(dir + QStringLiteral("/frozen.csv")), readAll(dir + QStringLiteral("/alone.csv")));
        QCOMPARE(readAll(dir + QStringLiteral("/frozen.tcfg")), readAll(dir + QStringLiteral("/first.tcfg")));
#endif
    }

    // A corrupt file or a full disk: the device work ends as it would, the entry is told lost.
    void historyFailsTheEntryOnly() {
        QFETCH_GLOBAL(bool, postgres);
        if (postgres) QSKIP("files of an SQLite history only");
        QTemporaryDir dir;
        const QString corrupt = dir.filePath(QStringLiteral("corrupt.sqlite"));
        QFile f(corrupt);
        QVERIFY(f.open(QIODevice::WriteOnly));
        // These bytes lack the SQLite file header, so SQLite answers with its own "file is not a
        // database", which the command passes on.
        f.write(QByteArray(4096, 'z'));
        f.close();
        CliOutput r = run(corrupt, Sim + QStringList{"settings", "read", "-o", "a.tcfg"}, dir.path());
        QCOMPARE(r.code, 0);
        QVERIFY(QFile::exists(dir.filePath(QStringLiteral("a.tcfg"))));
        QVERIFY2(r.err.contains("history: file is not a database; this entry was not kept"),
                 r.err.constData());

        // A password in the URL is never shown, whatever goes wrong.
        r = run(QStringLiteral("postgresql://u:Hidden77@/db?host=/nonexistent"), Sim + QStringList{"status"},
                dir.path());
        QCOMPARE(r.code, 0);
        // libpq takes a host beginning with a slash as a socket folder, and this one does not
        // exist, so the connection fails without any network. Both streams are searched, since
        // either could repeat the URL.
        QVERIFY2(r.err.contains("not kept") && !r.err.contains("Hidden77") && !r.out.contains("Hidden77"),
                 r.err.constData());

        SmallDisk disk;
        if (!disk.mounted()) QSKIP("mounting a small disk needs root");
        const QString full = disk.filePath(QStringLiteral("h.sqlite"));
        // The database is created while there is still room, so the later failure strikes a
        // history already in use.
        QCOMPARE(run(full, Sim + QStringList{"status"}, dir.path()).code, 0);
        disk.fill();
        // The CSV goes to the ordinary temporary folder, not the full disk, so the archive itself
        // can still be written.
        r = run(full, Sim + QStringList{"--sim-blocks", "20", "archive", "-o", "j.csv"}, dir.path());
        QCOMPARE(r.code, 0);
        QVERIFY(QFile::exists(dir.filePath(QStringLiteral("j.csv"))));
        QVERIFY2(r.err.contains("this entry was not kept"), r.err.constData());

        // Switched off, nothing is made.
        const QString none = dir.filePath(QStringLiteral("none.sqlite"));
        QCOMPARE(run(none, Sim + QStringList{"--no-history", "status"}, dir.path()).code, 0);
        QVERIFY(!QFile::exists(none));
    }

    // --json tells the trackers and a timeline with English keys, ISO 8601 times with their
    // offset and the settings changes by key; the control password only as changed.
    void timelineAsJson() {
        QFETCH_GLOBAL(bool, postgres);
        SKIP_WITHOUT_ENGINE(postgres);
        TestDatabase db(postgres);
        const QString dir = db.folder(), url = db.url();
#ifdef _WIN32
        const QStringList moscow{"TZ=MSK-3"}; // the C runtime's form: no zone names there
#else
        const QStringList moscow{"TZ=Europe/Moscow"};
#endif
        QCOMPARE(run(url, Sim + QStringList{"settings", "read", "-o", "a.tcfg"}, dir).code, 0);
        QCOMPARE(
            run(url,
                {"settings", "set", "a.tcfg", "server2.port=8080", "service.password=1234", "-o", "b.tcfg"},
                dir)
                .code,
            0);
        QCOMPARE(run(url, Sim + QStringList{"settings", "write", "b.tcfg"}, dir).code, 0);
        QCOMPARE(run(url, Sim + QStringList{"--sim-blocks", "4", "archive", "-o", "a.csv"}, dir).code, 0);

        const CliOutput list = run(url, {"--lang", "ru", "history", "--json"}, dir, moscow);
        QCOMPARE(list.code, 0);
        const QJsonArray trackers = QJsonDocument::fromJson(list.out).array();
        QCOMPARE(trackers.size(), 1);
        QCOMPARE(trackers[0]["imei"].toString(), Imei);
        QCOMPARE(trackers[0]["device_id"].toInteger(), 10234);
        QCOMPARE(trackers[0]["firmware"].toString(), QStringLiteral("10.16"));
        QVERIFY2(trackers[0]["last_seen"].toString().endsWith("+03:00"), list.out.constData());

        const CliOutput timeline = run(url, {"--lang", "ru", "history", Imei, "--json"}, dir, moscow);
        QCOMPARE(timeline.code, 0);
        const QJsonObject whole = QJsonDocument::fromJson(timeline.out).object();
        QCOMPARE(whole["tracker"]["imei"].toString(), Imei);
        const QJsonArray events = whole["events"].toArray();
        QStringList kinds;
        for (const QJsonValue& e : events)
            kinds << e["kind"].toString();
        QCOMPARE(kinds, (QStringList{"settings_read", "settings_write", "download"}));
        const QJsonObject written = events[1].toObject();
        QCOMPARE(written["source"].toString(), QStringLiteral("cli"));
        QCOMPARE(written["first_record"].toBool(), false);
        QCOMPARE(written["password_changed"].toBool(), true);
        QCOMPARE(written["changes"].toArray(),
                 (QJsonArray{QJsonObject{{"key", "server2.port"}, {"before", "20333"}, {"after", "8080"}}}));
        QVERIFY(QDateTime::fromString(written["at"].toString(), Qt::ISODate).isValid());
        const QJsonObject download = events[2].toObject();
        QVERIFY(download["records"].toInteger() > 0);
        QCOMPARE(download["new_records"].toInteger(), download["records"].toInteger());
        QVERIFY(!timeline.out.contains("1234"));
    }
};

// No window is opened in this process, so a core application is enough and no display is needed.
QTEST_GUILESS_MAIN(TestCliHistory)
#include "test_cli_history.moc"

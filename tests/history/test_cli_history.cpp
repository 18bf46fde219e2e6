// SPDX-License-Identifier: GPL-3.0-or-later
// trovik-cli's workshop history on SQLite and PostgreSQL: a simulated tracker's scripted life as
// its timeline tells it, the archive written from the history alone, two benches downloading the
// same tracker at once, and a history that cannot be written failing the entry, not the work.
#include "cli/clirun.h"
#include "history/historyread.h"
#include "historydb.h"
#include "smalldisk.h"

#include <QDir>
#include <QtTest>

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

// Blocks until the command ends, for up to a minute. Relative file names in `args` resolve against
// `folder`, and TROVIK_PASSWORD is removed so that a value in the shell running the tests cannot
// change the result.
CliOutput run(const QString& database, const QStringList& args, const QString& folder) {
    QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
    env.remove(QStringLiteral("TROVIK_PASSWORD"));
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
};

// No window is opened in this process, so a core application is enough and no display is needed.
QTEST_GUILESS_MAIN(TestCliHistory)
#include "test_cli_history.moc"

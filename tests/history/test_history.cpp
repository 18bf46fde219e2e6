// SPDX-License-Identifier: GPL-3.0-or-later
// The workshop history's store on SQLite and on PostgreSQL: merging downloads record by record,
// migrating a database of the first schema, keeping settings without the control password,
// and failing an entry, not the work, on a corrupt file, a full disk, a locked or read-only
// database; the windows say so in the main window's event log and the archive window's status.
#include "app/window/mainunit.h"
#include "archive/archivedownload.h"
#include "archive/window/archivdlg.h"
#include "archive/window/archivefilterbar.h"
#include "archive/window/archiveproxy.h"
#include "history/historyarchive.h"
#include "history/historyread.h"
#include "history/historyrecord.h"
#include "history/historystore.h"
#include "history/historytext.h"
#include "history/secrettag.h"
#include "historydb.h"
#include "modal.h"
#include "settings/window/settings.h"
#include "sim/simdata.h"
#include "sim/simtracker.h"
#include "smalldisk.h"
#include "testsupport.h"

#include <QCheckBox>
#include <QComboBox>
#include <QDateTimeEdit>
#include <QFile>
#include <QInputDialog>
#include <QLineEdit>
#include <QPushButton>
#include <QSemaphore>
#include <QSqlRecord>
#include <QThreadPool>
#include <QtTest>
#include <atomic>
#include <csignal>
#include <thread>

namespace {

const HistoryTracker Unit{356938035643809, 10234, 1016};

// Records number `first` .. `first + count - 1`, half an hour apart.
ArchiveTable records(uint32_t first, int count) {
    ArchiveTable table;
    for (int i = 0; i < count; ++i) {
        ArchiveRecord r{};
        le::put32(r.data(), archivefield::RecordNo, first + uint32_t(i));
        le::put32(r.data(), archivefield::Time, 800000000u + (first + uint32_t(i)) * 1800u);
        sealArchiveRecord(r.data());
        table.records.push_back(r);
    }
    return table;
}

// The delivery mark (outside the CRC): 0xFF not sent, 0x00 sent to both servers.
ArchiveRecord withSent(ArchiveRecord r, uint8_t mark) {
    r[archivefield::Sent] = mark;
    return r;
}

// A byte under the CRC changed after sealing, as a half-written flash slot looks.
ArchiveRecord damaged(ArchiveRecord r) {
    r[10] ^= 0x5A;
    return r;
}

ArchiveTable tableOf(std::vector<ArchiveRecord> list) {
    ArchiveTable table;
    table.records = std::move(list);
    return table;
}

QByteArray fileBytes(const QString& path) {
    QFile f(path);
    return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray();
}

std::unique_ptr<HistoryStore> openStore(const TestDatabase& db, int upTo = historySchemaVersion()) {
    auto store = HistoryStore::open(db.place(), Language::English, upTo);
    if (!store) qWarning() << store.reason();
    return store ? std::move(*store) : nullptr;
}

// Another bench's connection to an SQLite file that holds its write lock until it goes.
class SqliteWriteLock {
  public:
    explicit SqliteWriteLock(const QString& path) {
        QSqlDatabase db = QSqlDatabase::addDatabase(QStringLiteral("QSQLITE"), Name);
        db.setDatabaseName(path);
        locked_ = db.open() && QSqlQuery(db).exec(QStringLiteral("BEGIN EXCLUSIVE"));
    }
    ~SqliteWriteLock() {
        {
            QSqlDatabase db = QSqlDatabase::database(Name);
            QSqlQuery(db).exec(QStringLiteral("ROLLBACK"));
            db.close();
        }
        QSqlDatabase::removeDatabase(Name);
    }
    bool locked() const { return locked_; }

  private:
    const QString Name = QStringLiteral("other-bench");
    bool locked_ = false;
};

// The main window on a simulated tracker with a recent record and a flash block, its history
// kept where `store` is (on the keeper's thread, through a connection of its own); the first
// status report names the tracker (its connection is kept then).
struct Bench {
    std::unique_ptr<HistoryKeeper> keeper;
    SimTracker sim{quiet()};
    TMainForm w{sim};
    explicit Bench(HistoryStore* store, const HistoryPlace* place = nullptr)
        : keeper(std::make_unique<HistoryKeeper>(place ? *place : store->place(), Language::English)) {
        sim.setRecentRecords({makeSimRecord(2, 1699990000, 2)});
        sim.setFlashBlocks(makeFlashArchive(1));
        w.setHistory(keeper.get());
        w.Timer1->stop();
        w.Timer1Timer();
        sim.queueStatus(sim.makeStatusReport());
        w.Timer1Timer();
    }
    // "Архив": the download, then `inWindow` on the archive window before it is closed.
    void download(const std::function<void(TArchive*)>& inWindow = {}) {
        ModalScript script;
        script.then("TArchive", [inWindow](QWidget* d) {
            if (inWindow) inWindow(static_cast<TArchive*>(d));
            static_cast<QDialog*>(d)->accept();
        });
        w.Button6Click();
        QVERIFY(script.done());
    }
    // The event log's lines saying an entry was not kept, once the entries given are done.
    QStringList notKept() const {
        if (!keeper->waitKept(60000)) qWarning("the history's entries did not end");
        QCoreApplication::processEvents();
        return w.logText()
            .split(QStringLiteral("\r\n"))
            .filter(QStringLiteral("История: запись не сохранена: "));
    }
};

} // namespace

class TestHistory : public QObject {
    Q_OBJECT
  private slots:
    void initTestCase_data() {
        QTest::addColumn<bool>("postgres");
        QTest::newRow("sqlite") << false;
        QTest::newRow("postgres") << true;
    }

    // A secret's tag depends on the bench's key and the tracker: the database alone, or another
    // bench, can tell nothing from it; the key lives in a file of its owner's alone.
    void secretTagsKeyed() {
        QFETCH_GLOBAL(bool, postgres);
        if (postgres) QSKIP("no database");
        SettingsRecord record;
        record.setText(field::ControlPassword, field::PasswordWidth, QStringLiteral("1234"));
        record.setText(field::Sim1ApnPassword, field::ShortTextWidth, QStringLiteral("gdata"));
        record.setU16(field::Sim2Pin, 4321);
        QCOMPARE(secretsSet(record), 1 | 2 | 16);
        const auto key = benchKey();
        QVERIFY(key);
        const auto others = QFile::ReadGroup | QFile::WriteGroup | QFile::ReadOther | QFile::WriteOther;
#ifndef _WIN32 // Windows: no ACL of its own, the file is in the user's own profile
        QCOMPARE(QFile::permissions(benchKeyPath()) & others, QFileDevice::Permissions());
#endif
        const BenchKey other{QByteArray(32, 'k'), QStringLiteral("other")};
        const QByteArray tags = secretTags(*key, Unit.imei, record);
        QCOMPARE(tags, secretTags(*key, Unit.imei, record));
        QCOMPARE(tagsDiffer(tags, secretTags(other, Unit.imei, record)), AllSecrets);
        QCOMPARE(tagsDiffer(tags, secretTags(*key, Unit.imei + 1, record)), AllSecrets);
        record.setText(field::Sim1ApnPassword, field::ShortTextWidth, QStringLiteral("gdata2"));
        QCOMPARE(tagsDiffer(tags, secretTags(*key, Unit.imei, record)), 2);
        QCOMPARE(secretsSet(withoutSecrets(record)), 0);
    }

    // The same tracker, record number and time are one record, however often it is downloaded.
    void mergeAndDeduplicate() {
        QFETCH_GLOBAL(bool, postgres);
        SKIP_WITHOUT_ENGINE(postgres);
        TestDatabase db(postgres);
        auto store = openStore(db);
        QVERIFY(store);
        ArchiveTable first = records(1, 300);
        first.records.push_back(first.records.front()); // a recent record the flash holds too
        auto merged = mergeDownload(*store, Unit, HistorySource::Cli, first);
        QVERIFY2(merged, qPrintable(merged.reason()));
        QCOMPARE(merged->records, 300); // each record once, however many copies the download had
        QCOMPARE(merged->added, 300);
        merged = mergeDownload(*store, Unit, HistorySource::Cli, first);
        QCOMPARE(merged->added, 0);
        // The flash has turned over: older records gone, newer ones come.
        merged = mergeDownload(*store, Unit, HistorySource::Window, records(201, 200));
        QCOMPARE(merged->added, 100);
        // A record number reused with another time is another record.
        ArchiveTable reused = records(5, 1);
        le::put32(reused.records[0].data(), archivefield::Time, 900000000u);
        sealArchiveRecord(reused.records[0].data());
        QCOMPARE(mergeDownload(*store, Unit, HistorySource::Cli, reused)->added, 1);

        const auto table = historyArchive(*store, Unit.imei, false);
        QVERIFY(table);
        QCOMPARE(table->records.size(), size_t(401));
        QCOMPARE(recordNumber(table->records.front().data()), 400u); // newest first, as a download
        QCOMPARE(table->records.back(), first.records[0]);           // raw bytes kept
        const auto trackers = historyTrackers(*store);
        QCOMPARE(trackers->size(), size_t(1));
        QCOMPARE(trackers->front().records, 401);
        const auto other = historyArchive(*store, Unit.imei + 8, false);
        QVERIFY(other && other->records.empty());
        const auto timeline = historyTimeline(*store, Unit.imei);
        const QString text = timelineText(trackers->front(), *timeline, Language::English);
        QVERIFY2(text.contains(QStringLiteral("archive downloaded (ok): 300 records, 300 new, 0 changed\n")),
                 qPrintable(text));
    }

    // A record held already takes the bytes a later download gives (its delivery mark lies outside
    // the CRC and changes on the tracker), unless the later copy fails its check and the held one
    // passes; the download tells how many records changed.
    void recordAsTheTrackerLastGaveIt_data() {
        QTest::addColumn<int>("held");  // 0 sent, 1 not sent, 2 damaged
        QTest::addColumn<int>("later"); // the same
        QTest::addColumn<bool>("replaced");
        QTest::newRow("sent since") << 1 << 0 << true;
        QTest::newRow("no longer marked sent") << 0 << 1 << true;
        QTest::newRow("the same") << 1 << 1 << false;
        QTest::newRow("a damaged copy later") << 1 << 2 << false;
        QTest::newRow("a sound copy later") << 2 << 1 << true;
    }
    void recordAsTheTrackerLastGaveIt() {
        QFETCH_GLOBAL(bool, postgres);
        SKIP_WITHOUT_ENGINE(postgres);
        QFETCH(int, held);
        QFETCH(int, later);
        QFETCH(bool, replaced);
        TestDatabase db(postgres);
        auto store = openStore(db);
        QVERIFY(store);
        const ArchiveRecord base = records(7, 1).records[0];
        const auto copy = [&](int kind) {
            return kind == 2 ? damaged(withSent(base, 0x00)) : withSent(base, kind == 0 ? 0x00 : 0xFF);
        };
        const ArchiveTable others = records(1, 5);
        std::vector<ArchiveRecord> first = others.records, second = others.records;
        first.push_back(copy(held));
        second.push_back(copy(later));
        QVERIFY(mergeDownload(*store, Unit, HistorySource::Cli, tableOf(first)));
        const auto merged = mergeDownload(*store, Unit, HistorySource::Window, tableOf(second));
        QVERIFY2(merged, qPrintable(merged.reason()));
        QCOMPARE(merged->added, 0);
        QCOMPARE(merged->changed, replaced && later != 2 ? 1 : 0);
        QCOMPARE(merged->failing, later == 2 ? 1 : 0);

        const auto table = historyArchive(*store, Unit.imei, false);
        QCOMPARE(table->records.size(), size_t(6));
        QCOMPARE(table->records.front(), replaced ? copy(later) : copy(held)); // record 7, the newest
        const auto timeline = historyTimeline(*store, Unit.imei);
        QCOMPARE(timeline->back().event.changedRecords, merged->changed);
        const auto tracker = findTracker(*store, QString::number(Unit.imei));
        QCOMPARE((*tracker)->failingRecords, (replaced ? later : held) == 2 ? 1 : 0);
        QCOMPARE((*tracker)->records, 6 - (*tracker)->failingRecords);
        if (merged->changed > 0) {
            const QString text = timelineText(**tracker, *timeline, Language::English);
            QVERIFY2(text.contains(QStringLiteral("archive downloaded (ok): 6 records, 0 new, 1 changed\n")),
                     qPrintable(text));
        }
    }

    // Within one download the flash copy of a recent record is the one read last, and it is kept;
    // a damaged flash copy leaves the sound recent one.
    void copiesWithinOneDownload() {
        QFETCH_GLOBAL(bool, postgres);
        SKIP_WITHOUT_ENGINE(postgres);
        TestDatabase db(postgres);
        auto store = openStore(db);
        QVERIFY(store);
        const ArchiveTable some = records(1, 3);
        const ArchiveRecord a = some.records[0], b = some.records[1], c = some.records[2];
        // Recent: c, b (not sent); the flash: a, b (sent), c damaged.
        const ArchiveTable download = tableOf({withSent(c, 0xFF), withSent(b, 0xFF), withSent(a, 0x00),
                                               withSent(b, 0x00), damaged(withSent(c, 0xFF))});
        const auto merged = mergeDownload(*store, Unit, HistorySource::Cli, download);
        QVERIFY2(merged, qPrintable(merged.reason()));
        QCOMPARE(merged->records, 3);
        QCOMPARE(merged->added, 3);
        QCOMPARE(merged->changed, 0);
        QCOMPARE(merged->failing, 0);
        const auto table = historyArchive(*store, Unit.imei, false);
        QCOMPARE(table->records,
                 (std::vector<ArchiveRecord>{withSent(c, 0xFF), withSent(b, 0x00), withSent(a, 0x00)}));
    }

    // Records failing their check are kept with their bytes and marked; every count the history
    // gives leaves them out and says how many there are.
    void failingRecordsKeptMarked() {
        QFETCH_GLOBAL(bool, postgres);
        SKIP_WITHOUT_ENGINE(postgres);
        TestDatabase db(postgres);
        auto store = openStore(db);
        QVERIFY(store);
        ArchiveTable download = records(1, 4);
        ArchiveRecord bad = records(20, 1).records[0];
        bad = damaged(bad);
        download.records.push_back(bad);
        const auto merged = mergeDownload(*store, Unit, HistorySource::Cli, download);
        QVERIFY2(merged, qPrintable(merged.reason()));
        QCOMPARE(merged->records, 4);
        QCOMPARE(merged->added, 4);
        QCOMPARE(merged->failing, 1);

        auto marks =
            store->exec(QStringLiteral("SELECT record_no, crc_ok FROM archive_records ORDER BY record_no"));
        QVERIFY(marks);
        QList<QPair<qint64, int>> seen;
        while (marks->next())
            seen.append({marks->value(0).toLongLong(), marks->value(1).toInt()});
        QCOMPARE(seen, (QList<QPair<qint64, int>>{{1, 1}, {2, 1}, {3, 1}, {4, 1}, {20, 0}}));
        const auto table = historyArchive(*store, Unit.imei, false);
        QCOMPARE(table->records.size(), size_t(5)); // the table shows it, as a download's does
        QCOMPARE(table->records.front(), bad);

        const auto trackers = historyTrackers(*store);
        QCOMPARE(trackers->front().records, 4);
        QCOMPARE(trackers->front().failingRecords, 1);
        const QString list = trackersText(*trackers, Language::English);
        QVERIFY2(list.contains(QStringLiteral("        4  ")) &&
                     list.contains(QStringLiteral("  (1 more fail their CRC check)\n")),
                 qPrintable(list));
        const QString text =
            timelineText(trackers->front(), *historyTimeline(*store, Unit.imei), Language::English);
        QVERIFY2(text.contains(
                     QStringLiteral("archive records held: 4; 1 more fail their CRC check (kept, marked)\n")),
                 qPrintable(text));
        QVERIFY2(text.contains(QStringLiteral(
                     "archive downloaded (ok): 4 records, 4 new, 0 changed; 1 more fail their CRC check\n")),
                 qPrintable(text));
    }

    // A download that stops early is merged as far as it got; its entry says how it ended and where.
    void downloadStoppedEarly_data() {
        QTest::addColumn<int>("outcome");
        QTest::addColumn<int>("failedBlock");
        QTest::addColumn<int>("stoppedBlock");
        QTest::addColumn<bool>("russian");
        QTest::addColumn<QString>("told");
        QTest::newRow("failed at block 0")
            << int(ArchiveOutcome::BlockFailed) << 0 << -1 << false
            << "archive download failed: stopped at block 0; 5 records, 5 new, 0 changed\n";
        QTest::newRow("failed, in Russian")
            << int(ArchiveOutcome::BlockFailed) << 0 << -1 << true
            << QStringLiteral("загрузка архива не удалась: остановлено на блоке 0; "
                              "записей 5, новых 5, изменилось 0\n");
        QTest::newRow("closed at block 12")
            << int(ArchiveOutcome::Stopped) << -1 << 12 << false
            << "archive download stopped at block 12; 5 records, 5 new, 0 changed\n";
        QTest::newRow("whole") << int(ArchiveOutcome::Done) << -1 << -1 << false
                               << "archive downloaded (ok): 5 records, 5 new, 0 changed\n";
    }
    void downloadStoppedEarly() {
        QFETCH_GLOBAL(bool, postgres);
        SKIP_WITHOUT_ENGINE(postgres);
        QFETCH(int, outcome);
        QFETCH(int, failedBlock);
        QFETCH(int, stoppedBlock);
        QFETCH(bool, russian);
        QFETCH(QString, told);
        TestDatabase db(postgres);
        auto store = openStore(db);
        QVERIFY(store);
        ArchiveTable recent = records(1, 5);
        recent.failedBlock = failedBlock;
        recent.stoppedBlock = stoppedBlock;
        QVERIFY(mergeDownload(*store, Unit, HistorySource::Cli, recent, ArchiveOutcome(outcome)));
        const Language language = russian ? Language::Russian : Language::English;
        const auto tracker = findTracker(*store, QString::number(Unit.imei));
        const QString text = timelineText(**tracker, *historyTimeline(*store, Unit.imei), language);
        QVERIFY2(text.endsWith(told), qPrintable(text));
        QCOMPARE((*tracker)->records, 5);
    }

    // Names that come from a file or a tracker keep their entry on its one line: a line feed, a
    // carriage return or an escape in them is written as \xNN.
    void controlsInNamesEscaped() {
        QFETCH_GLOBAL(bool, postgres);
        SKIP_WITHOUT_ENGINE(postgres);
        TestDatabase db(postgres);
        auto store = openStore(db);
        QVERIFY(store);
        QVERIFY(recordFirmware(*store, Unit, HistorySource::Cli,
                               QStringLiteral("/tmp/new\nfirmware\r\x1b[2J.rom"), QByteArray(16, '\0'),
                               QStringLiteral("ok"), QStringLiteral("1/1")));
        QVERIFY(recordProvision(*store, Unit, false, {}, QStringLiteral("no answer\nfrom unit 4")));
        const auto tracker = findTracker(*store, QString::number(Unit.imei));
        const QString text = timelineText(**tracker, *historyTimeline(*store, Unit.imei), Language::English);
        QCOMPARE(text.count('\n'), 3); // the title and two entries
        QVERIFY2(text.contains(QStringLiteral("firmware new\\x0afirmware\\x0d\\x1b[2J.rom (16 bytes")),
                 qPrintable(text));
        QVERIFY2(text.contains(QStringLiteral("provisioning: failed, no answer\\x0afrom unit 4\n")),
                 qPrintable(text));
    }

    // A database of the first schema is brought up to date on open and keeps what it held.
    void migrationFromFirstSchema() {
        QFETCH_GLOBAL(bool, postgres);
        SKIP_WITHOUT_ENGINE(postgres);
        TestDatabase db(postgres);
        {
            auto first = openStore(db, 1);
            QVERIFY(first);
            QCOMPARE(first->schemaVersion(), 1);
            QVERIFY(recordConnection(*first, Unit, HistorySource::Cli));
            // Two settings records as the program of that schema kept them: the control password
            // blank beside its slow hash, the APN password and the PIN in clear.
            SettingsRecord record;
            record.setU16(field::Server2Port, 20333);
            record.setText(field::Sim2ApnPassword, field::ShortTextWidth, QStringLiteral("OldApnPw"));
            record.setU16(field::Sim1Pin, 7391);
            for (const bool changed : {false, true}) {
                QVERIFY(first->write([&]() -> Result<> {
                    auto id =
                        first->addEvent(Unit, HistoryEvent::of(QStringLiteral("settings_read"),
                                                               HistorySource::Window, QStringLiteral("ok")));
                    if (!id) return id.failure();
                    auto row = first->exec(
                        QStringLiteral(
                            "INSERT INTO settings_records (event_id, record, password_salt, "
                            "password_hash, password_rounds, password_changed) VALUES (?, ?, ?, ?, ?, ?)"),
                        {qint64(*id),
                         QByteArray(reinterpret_cast<const char*>(record.data()), SettingsRecord::Size),
                         QByteArray("SaltSalt"), QByteArray("HashOfPassword"), 60000, changed ? 1 : 0});
                    if (!row) return row.failure();
                    return {};
                }));
                record.setText(field::Sim2ApnPassword, field::ShortTextWidth, QStringLiteral("NewApnPw"));
            }
            QVERIFY(!mergeDownload(*first, Unit, HistorySource::Cli, records(1, 3))); // no archive yet
        }
        auto store = openStore(db);
        QVERIFY(store);
        QCOMPARE(store->schemaVersion(), historySchemaVersion());
        QCOMPARE(mergeDownload(*store, Unit, HistorySource::Cli, records(1, 3))->added, 3);
        const auto timeline = historyTimeline(*store, Unit.imei);
        QVERIFY(timeline);
        QCOMPARE(timeline->size(), size_t(4));
        QCOMPARE(timeline->at(0).event.kind, QStringLiteral("connect"));
        QCOMPARE(timeline->at(1).settings->u16(field::Server2Port), 20333);
        QCOMPARE(timeline->at(3).event.newRecords, 3);
        // The secrets it held are gone, what changed is still told.
        QCOMPARE(timeline->at(2).secretsChanged, 1 | 8);
        for (int i : {1, 2})
            QCOMPARE(*timeline->at(size_t(i)).settings, withoutSecrets(*timeline->at(size_t(i)).settings));
        auto kept = store->exec(QStringLiteral("SELECT * FROM settings_records ORDER BY event_id"));
        QVERIFY(kept);
        QVERIFY(kept->record().indexOf(QStringLiteral("password_hash")) < 0);
        QVERIFY(kept->next());
        QCOMPARE(kept->value(QStringLiteral("secrets_set")).toInt(), 4 | 8); // the PIN and the APN password
        QCOMPARE(kept->value(QStringLiteral("secrets_known")).toInt(), AllSecrets & ~1);
        kept->finish();
        if (!postgres)
            for (const QString& file : {db.place().path, db.place().path + QStringLiteral("-wal")})
                for (const QByteArray& secret :
                     {QByteArray("OldApnPw"), QByteArray("NewApnPw"), QByteArray("HashOfPassword")})
                    QVERIFY2(!fileBytes(file).contains(secret), qPrintable(file + ": " + secret));
        // Opening again changes nothing.
        store.reset();
        QCOMPARE(openStore(db)->schemaVersion(), historySchemaVersion());
    }

    // A history kept before records were checked: on open, the records it holds are checked and
    // those failing are marked; its downloads read as they were, and merging goes on.
    void migrationMarksFailingRecords() {
        QFETCH_GLOBAL(bool, postgres);
        SKIP_WITHOUT_ENGINE(postgres);
        TestDatabase db(postgres);
        const std::vector<ArchiveRecord> held{records(1, 1).records[0], damaged(records(2, 1).records[0]),
                                              withSent(records(3, 1).records[0], 0xFF)};
        {
            auto older = openStore(db, 2);
            QVERIFY(older);
            // A download as the program of that schema merged it.
            QVERIFY(older->write([&]() -> Result<> {
                auto id = older->addEvent(Unit, HistoryEvent::of(QStringLiteral("download"),
                                                                 HistorySource::Cli, QStringLiteral("ok")));
                if (!id) return id.failure();
                for (const ArchiveRecord& r : held)
                    if (auto row = older->exec(
                            QStringLiteral("INSERT INTO archive_records (imei, record_no, time, "
                                           "bytes, event_id) VALUES (?, ?, ?, ?, ?)"),
                            {qint64(Unit.imei), qint64(recordNumber(r.data())), qint64(recordTime(r.data())),
                             QByteArray(reinterpret_cast<const char*>(r.data()), ArchiveRecordSize),
                             qint64(*id)});
                        !row)
                        return row.failure();
                if (auto e = older->exec(QStringLiteral("UPDATE events SET records = 3, new_records = 3"));
                    !e)
                    return e.failure();
                if (auto t = older->exec(QStringLiteral("UPDATE trackers SET records = 3")); !t)
                    return t.failure();
                return {};
            }));
        }
        auto store = openStore(db);
        QVERIFY(store);
        QCOMPARE(store->schemaVersion(), historySchemaVersion());
        auto failing = store->exec(QStringLiteral("SELECT record_no FROM archive_records WHERE crc_ok = 0"));
        QVERIFY(failing && failing->next());
        QCOMPARE(failing->value(0).toLongLong(), 2);
        QVERIFY(!failing->next());
        failing->finish();
        auto tracker = findTracker(*store, QString::number(Unit.imei));
        QCOMPARE((*tracker)->records, 2);
        QCOMPARE((*tracker)->failingRecords, 1);

        // Record 3 sent since; record 2 read whole this time.
        const auto merged =
            mergeDownload(*store, Unit, HistorySource::Cli,
                          tableOf({withSent(records(3, 1).records[0], 0x00), records(2, 1).records[0]}));
        QVERIFY2(merged, qPrintable(merged.reason()));
        QCOMPARE(merged->changed, 2);
        tracker = findTracker(*store, QString::number(Unit.imei));
        QCOMPARE((*tracker)->records, 3);
        QCOMPARE((*tracker)->failingRecords, 0);
        const QString text = timelineText(**tracker, *historyTimeline(*store, Unit.imei), Language::English);
        QVERIFY2(text.contains(QStringLiteral("archive downloaded (ok): 3 records, 3 new\n")),
                 qPrintable(text));
        QVERIFY2(text.contains(QStringLiteral("archive downloaded (ok): 2 records, 0 new, 2 changed\n")),
                 qPrintable(text));
    }

    // No secret is stored (the control password, the APN passwords, the PINs), nor anything it
    // can be found from without this bench's key; whether one changed is told all the same.
    void settingsWithoutPassword() {
        QFETCH_GLOBAL(bool, postgres);
        SKIP_WITHOUT_ENGINE(postgres);
        TestDatabase db(postgres);
        auto store = openStore(db);
        QVERIFY(store);
        SettingsRecord record;
        record.setText(field::ControlPassword, field::PasswordWidth, QStringLiteral("Zx81secret"));
        record.setText(field::Sim1ApnPassword, field::ShortTextWidth, QStringLiteral("ApnPw77"));
        record.setU16(field::Sim1Pin, 7391);
        record.setU16(field::Server2Port, 20333);
        QVERIFY(recordSettings(*store, Unit, HistorySource::Cli, false, record));
        record.setU16(field::Server2Port, 8080);
        QVERIFY(recordSettings(*store, Unit, HistorySource::Cli, true, record));
        record.setText(field::ControlPassword, field::PasswordWidth, QStringLiteral("other"));
        record.setText(field::Sim1ApnPassword, field::ShortTextWidth, QStringLiteral("ApnPw78"));
        QVERIFY(recordSettings(*store, Unit, HistorySource::Provision, true, record));

        const auto timeline = historyTimeline(*store, Unit.imei);
        QCOMPARE(timeline->size(), size_t(3));
        QVERIFY(!timeline->at(1).passwordChanged);
        QVERIFY(timeline->at(2).passwordChanged);
        QCOMPARE(timeline->at(1).secretsChanged, 0);
        QCOMPARE(timeline->at(2).secretsChanged, 1 | 2);
        for (const TimelineEntry& e : *timeline)
            QCOMPARE(*e.settings, withoutSecrets(*e.settings));
        const auto tracker = findTracker(*store, QStringLiteral("10234"));
        QVERIFY(tracker && *tracker);
        const QString text = timelineText(**tracker, *timeline, Language::English);
        QVERIFY2(text.contains(QStringLiteral("server2.port: 20333 -> 8080")), qPrintable(text));
        QVERIFY2(text.contains(QStringLiteral("service.password: changed")), qPrintable(text));
        QVERIFY2(text.contains(QStringLiteral("sim1.apn_password: changed")), qPrintable(text));
        QVERIFY2(!text.contains(QStringLiteral("sim1.pin")), qPrintable(text));
        QVERIFY(!text.contains(QStringLiteral("secret")) && !text.contains(QStringLiteral("ApnPw")));
        // Nowhere in the database, in any column, nor in the file.
        const QByteArray pin("\xdf\x1c", 2); // 7391, as the record holds it
        auto rows = store->exec(QStringLiteral("SELECT * FROM settings_records"));
        while (rows->next())
            for (int c = 0; c < rows->record().count(); ++c)
                for (const QByteArray& secret : {QByteArray("Zx81secret"), QByteArray("ApnPw77"), pin})
                    QVERIFY(!rows->value(c).toByteArray().contains(secret));
        if (!postgres)
            for (const QString& file : {db.place().path, db.place().path + QStringLiteral("-wal")})
                for (const QByteArray& secret : {QByteArray("Zx81secret"), QByteArray("ApnPw77")})
                    QVERIFY2(!fileBytes(file).contains(secret), qPrintable(file));
        // The key never enters it.
        rows = store->exec(QStringLiteral("SELECT secret_tags, tag_key FROM settings_records"));
        while (rows->next())
            QVERIFY(!rows->value(0).toByteArray().contains(benchKey()->key.left(8)) &&
                    !rows->value(1).toByteArray().contains(benchKey()->key.left(8)));
    }

    // Benches that open a new database at the same moment each bring it up to date or find it
    // done: none fails.
    void benchesMigrateTogether() {
        QFETCH_GLOBAL(bool, postgres);
        SKIP_WITHOUT_ENGINE(postgres);
        TestDatabase db(postgres);
        const HistoryPlace place = db.place();
        constexpr int Benches = 4;
        QSemaphore ready, go;
        std::array<QString, Benches> failed;
        std::array<int, Benches> versions{};
        std::vector<std::thread> benches;
        for (int i = 0; i < Benches; ++i)
            benches.emplace_back([&, i] {
                ready.release();
                go.acquire();
                auto store = HistoryStore::open(place, Language::English);
                if (!store) {
                    failed[size_t(i)] = store.reason();
                    return;
                }
                versions[size_t(i)] = (*store)->schemaVersion();
                if (auto kept = recordConnection(**store, Unit, HistorySource::Cli); !kept)
                    failed[size_t(i)] = kept.reason();
            });
        ready.acquire(Benches);
        go.release(Benches);
        for (std::thread& t : benches)
            t.join();
        for (int i = 0; i < Benches; ++i) {
            QVERIFY2(failed[size_t(i)].isEmpty(), qPrintable(failed[size_t(i)]));
            QCOMPARE(versions[size_t(i)], historySchemaVersion());
        }
        auto store = openStore(db);
        QCOMPARE(historyTimeline(*store, Unit.imei)->size(), size_t(Benches));
    }

    // A journal of another database left beside the history (a copy of a folder, a restored
    // backup) is replayed into it as it opens: the damage is found then, and nothing is written
    // into the file, whose name and way out the reason give.
    void staleJournalOfAnotherDatabase() {
        QFETCH_GLOBAL(bool, postgres);
        if (postgres) QSKIP("files of an SQLite history only");
        TestDatabase mine(false), theirs(false);
        const QString path = mine.place().path, other = theirs.place().path;
        {
            auto store = openStore(mine);
            QVERIFY(store);
            QVERIFY(mergeDownload(*store, Unit, HistorySource::Cli, records(1, 400)));
        }
        QVERIFY(!QFile::exists(path + QStringLiteral("-wal")));
        const HistoryTracker another{Unit.imei + 1, 777, 1016};
        QVERIFY(mergeDownload(*openStore(theirs), another, HistorySource::Cli, records(5000, 900)));
        {
            // A few of its pages in its log, as a program that ended without emptying it leaves them.
            auto store = openStore(theirs);
            QVERIFY(store);
            QVERIFY(store->exec(QStringLiteral("PRAGMA wal_autocheckpoint=0")));
            QVERIFY(recordConnection(*store, another, HistorySource::Cli));
            for (const char* end : {"-wal", "-shm"})
                QVERIFY(QFile::copy(other + QLatin1String(end), path + QLatin1String(end)));
        }
        auto store = HistoryStore::open(mine.place(), Language::English);
        QString reason = store ? QString() : store.reason();
        if (store) {
            const Result<> kept = recordConnection(**store, Unit, HistorySource::Cli);
            QVERIFY(!kept);
            reason = kept.reason();
        }
        QVERIFY2(reason.contains(path) && reason.contains(QStringLiteral("damaged")) &&
                     reason.contains(QStringLiteral(".recover")),
                 qPrintable(reason));
    }

    // The window against a server that stops answering while it keeps an entry: the window goes
    // on (its entries wait on a thread of their own), the entry is given up within its bound and
    // told in the event log, and the next entries are kept once the server answers again.
    void windowWithFrozenServer() {
        QFETCH_GLOBAL(bool, postgres);
        if (!postgres) QSKIP("a PostgreSQL server's");
        SKIP_WITHOUT_ENGINE(postgres);
#ifndef Q_OS_UNIX
        QSKIP("a server backend is stopped by SIGSTOP, a POSIX signal");
#else
        TestDatabase db(postgres);
        auto store = openStore(db);
        QVERIFY(store);
        HistoryPlace place = db.place();
        place.answerTimeoutMs = 500; // cut off after 1.5 s
        Bench bench(nullptr, &place);
        QVERIFY(bench.notKept().isEmpty()); // the connection, kept
        PgTableLock other(place, {"archive_records"});
        QVERIFY(other.locked());
        int rows = 0;
        bench.download([&](TArchive* a) { rows = a->model()->rowCount(); });
        QCOMPARE(rows, 1 + 17);
        QTRY_COMPARE_WITH_TIMEOUT(other.waiting().size(), 1, 20000);
        const qint64 frozen = other.waiting().front();
        QCOMPARE(::kill(pid_t(frozen), SIGSTOP), 0);
        auto thaw = qScopeGuard([&] { ::kill(pid_t(frozen), SIGCONT); });
        other.release();
        // The window works on while the entry waits: another download, its table shown. Its
        // merge waits on what the stopped backend holds, and the server's own bound ends it.
        rows = 0;
        bench.download([&](TArchive* a) { rows = a->model()->rowCount(); });
        QCOMPARE(rows, 1 + 17);
        const QStringList lines = bench.notKept();
        QVERIFY2(lines.size() == 2 && lines.front().contains(QStringLiteral("did not answer within 0.5 s")) &&
                     lines.back().contains(QStringLiteral("timeout")),
                 qPrintable(lines.join('\n')));
        // The server answers again: the next entry is kept, on a connection made again.
        thaw.dismiss();
        QCOMPARE(::kill(pid_t(frozen), SIGCONT), 0);
        bench.download();
        QCOMPARE(bench.notKept().size(), 2);
        const auto timeline = historyTimeline(*store, historyTracker(bench.w.link().connection()).imei);
        QVERIFY(timeline);
        QCOMPARE(
            std::count_if(timeline->begin(), timeline->end(),
                          [](const TimelineEntry& e) { return e.event.kind == QLatin1String("download"); }),
            1);
#endif
    }

    // A file that is not a database, and a disk that fills: the entry fails with its reason.
    void corruptFileAndFullDisk() {
        QFETCH_GLOBAL(bool, postgres);
        if (postgres) QSKIP("files of an SQLite history only");
        QTemporaryDir dir;
        const QString path = dir.filePath(QStringLiteral("history.sqlite"));
        QFile garbage(path);
        QVERIFY(garbage.open(QIODevice::WriteOnly));
        garbage.write(QByteArray(8192, '\x5a'));
        garbage.close();
        const auto corrupt = HistoryStore::open(*historyPlace(path, Language::English), Language::English);
        QVERIFY(!corrupt);
        QVERIFY2(corrupt.reason().contains(QStringLiteral("not a database")), qPrintable(corrupt.reason()));

        // The disk fills under a history that already holds entries: the write that finds it full
        // fails with its reason (on a disk this small, the WAL's files may already not fit at open).
        SmallDisk disk;
        if (!disk.mounted()) QSKIP("mounting a small disk needs root");
        const QString full = disk.filePath(QStringLiteral("h.sqlite"));
        auto store = HistoryStore::open(*historyPlace(full, Language::English), Language::English);
        QString reason;
        if (store) {
            disk.fill();
            const auto merged = mergeDownload(**store, Unit, HistorySource::Cli, records(1, 2000));
            QVERIFY(!merged);
            reason = merged.reason();
        } else {
            reason = store.reason();
        }
        QVERIFY2(reason.contains(QStringLiteral("full")), qPrintable(reason));
    }

    // The archive window shows this download or the tracker's whole history, read off the window's
    // thread when first chosen; choosing again while it is read, or closing the window, is safe.
    void archiveWindowRecordSets() {
        QFETCH_GLOBAL(bool, postgres);
        if (postgres) QSKIP("the window's part does not depend on the engine");
        TArchive window(nullptr, records(10, 3), Language::English);
        QVERIFY(window.recordSet->isHidden());
        std::atomic<int> reads = 0;
        QSemaphore go;
        window.offerHistory([&] {
            ++reads;
            go.acquire();
            return records(1, 12);
        });
        QVERIFY(!window.recordSet->isHidden());
        QCOMPARE(window.model()->rowCount(), 3);
        const auto choose = [&](int set) {
            window.recordSet->setCurrentIndex(set);
            emit window.recordSet->activated(set);
        };
        choose(1);
        QVERIFY(window.historyLoading());
        QCOMPARE(window.model()->rowCount(), 3); // shown when it arrives
        choose(0);
        choose(1); // the read under way goes on
        go.release();
        QTRY_COMPARE(window.model()->rowCount(), 12);
        QVERIFY(!window.historyLoading());
        for (const int set : {0, 1}) {
            choose(set);
            QCOMPARE(window.model()->rowCount(), set ? 12 : 3);
        }
        QCOMPARE(reads.load(), 1);
        QVERIFY(window.rowCountText().contains(QStringLiteral("12")));

        // Closed while reading: the answer goes nowhere.
        auto* closing = new TArchive(nullptr, records(10, 3), Language::English);
        closing->offerHistory([&] {
            go.acquire();
            return records(1, 12);
        });
        closing->recordSet->setCurrentIndex(1);
        emit closing->recordSet->activated(1);
        delete closing;
        go.release();
        QVERIFY(QThreadPool::globalInstance()->waitForDone(10000));
        QCoreApplication::processEvents();
    }

    // Another bench holds the SQLite file's write lock longer than this one waits: each entry
    // fails with its reason, told in the event log, and the device work completes.
    void lockedDatabase() {
        QFETCH_GLOBAL(bool, postgres);
        if (postgres) QSKIP("an SQLite file's lock");
        TestDatabase db(false);
        HistoryPlace place = db.place();
        place.busyTimeoutMs = 20;
        auto store = HistoryStore::open(place, Language::English);
        QVERIFY(store);
        SqliteWriteLock other(place.path);
        QVERIFY(other.locked());
        const Result<> direct = recordConnection(**store, Unit, HistorySource::Window);
        QVERIFY(!direct);
        QVERIFY2(direct.reason().contains(QStringLiteral("locked")), qPrintable(direct.reason()));

        Bench bench(store->get());
        int rows = 0;
        bench.download([&](TArchive* a) { rows = a->model()->rowCount(); });
        QCOMPARE(rows, 1 + 17);
        const QStringList lines = bench.notKept(); // the connection and the download
        QCOMPARE(lines.size(), 2);
        for (const QString& line : lines)
            QVERIFY2(line.contains(QStringLiteral("database is locked")), qPrintable(line));
    }

    // A database this bench may only read: the download completes in the window, and the event
    // log says that it was not kept.
    void readOnlyDatabase() {
        QFETCH_GLOBAL(bool, postgres);
        if (postgres) QSKIP("an SQLite file's modes");
#ifdef _WIN32
        QSKIP("not on Windows: a folder read-only by its POSIX modes (Windows has its ACL)");
#endif
        TestDatabase db(false);
        // Another bench has it open, so its WAL files are there to read beside.
        auto writer = openStore(db);
        QVERIFY(writer);
        QVERIFY(recordConnection(*writer, Unit, HistorySource::Cli));
        HistoryPlace place = db.place();
        const QString folder = QFileInfo(place.path).absolutePath();
        const auto modes = QFile::permissions(folder);
        if (geteuid() == 0) {
            // Root writes whatever the modes say: the file is opened only to read instead.
            place.readOnly = true;
        } else {
            QVERIFY(
                QFile::setPermissions(place.path, QFile::ReadOwner | QFile::ReadGroup | QFile::ReadOther));
            QVERIFY(QFile::setPermissions(folder, QFile::ReadOwner | QFile::ExeOwner | QFile::ReadGroup |
                                                      QFile::ExeGroup | QFile::ReadOther | QFile::ExeOther));
        }
        const auto restore = qScopeGuard([&] {
            QFile::setPermissions(folder, modes);
            QFile::setPermissions(place.path, QFile::ReadOwner | QFile::WriteOwner);
        });
        auto store = HistoryStore::open(place, Language::English);
        QVERIFY2(store, qPrintable(store.reason()));

        Bench bench(store->get());
        int rows = 0;
        bench.download([&](TArchive* a) { rows = a->model()->rowCount(); });
        QCOMPARE(rows, 1 + 17);
        const QStringList lines = bench.notKept();
        QCOMPARE(lines.size(), 2);
        QVERIFY2(lines.back().contains(QStringLiteral("readonly")), qPrintable(lines.back()));
    }

    // The archive window's whole history of the tracker, read through a connection of its own:
    // the records of earlier downloads with this one; when it cannot be read, the status line
    // says why and this download stays shown.
    void wholeHistoryInArchiveWindow() {
        QFETCH_GLOBAL(bool, postgres);
        SKIP_WITHOUT_ENGINE(postgres);
        TestDatabase db(postgres);
        auto store = openStore(db);
        QVERIFY(store);
        Bench bench(store.get());
        const HistoryTracker tracker = historyTracker(bench.w.link().connection());
        QVERIFY(mergeDownload(*store, tracker, HistorySource::Cli, records(1000, 5))); // gone from the flash
        struct Shown {
            QString status;
            int rows = 0;
            int set = -1;
        };
        const auto chooseWhole = [](Shown& shown) {
            return [&shown](TArchive* a) {
                a->recordSet->setCurrentIndex(1);
                emit a->recordSet->activated(1);
                QTRY_VERIFY(!a->historyLoading());
                shown = {a->statusText(), a->model()->rowCount(), a->recordSet->currentIndex()};
            };
        };
        Shown whole;
        bench.download(chooseWhole(whole));
        QCOMPARE(whole.rows, 1 + 17 + 5);
        QCOMPARE(whole.set, 1);
        // Its SIM2 columns are decided as this download's were, and it says so.
        QCOMPARE(whole.status, QStringLiteral("Столбцы SIM2: по настройкам трекера"));

        QVERIFY(store->exec(QStringLiteral("DROP TABLE archive_records")));
        Shown unread;
        bench.download(chooseWhole(unread));
        QVERIFY2(
            unread.status.startsWith(QStringLiteral("Столбцы SIM2: по настройкам трекера. Вся история не "
                                                    "прочитана: ")),
            qPrintable(unread.status));
        QVERIFY2(unread.status.contains(QStringLiteral("archive_records")), qPrintable(unread.status));
        QCOMPARE(unread.rows, 1 + 17);
        QCOMPARE(unread.set, 0);
        QCOMPARE(bench.notKept().size(), 1); // the second download's merge
    }

    // The time fields follow the record set shown: a time filter turned on over this download
    // does not hide the older records of the whole history, and back again. A range the person
    // typed stays over either set, as the row count says, until Reset.
    void wholeHistoryTimeRangeFollowsTheSet() {
        QFETCH_GLOBAL(bool, postgres);
        if (postgres) QSKIP("the window's part does not depend on the engine");
        TestDatabase db(false);
        auto store = openStore(db);
        QVERIFY(store);
        Bench bench(store.get());
        const HistoryTracker tracker = historyTracker(bench.w.link().connection());
        QVERIFY(mergeDownload(*store, tracker, HistorySource::Cli, records(1000, 5))); // gone from the flash
        const auto choose = [](TArchive* a, int set) {
            a->recordSet->setCurrentIndex(set);
            emit a->recordSet->activated(set);
            QTRY_VERIFY(!a->historyLoading());
            QCOMPARE(a->recordSet->currentIndex(), set);
        };
        // The first minute of the records shown, as the "from" field offers it.
        const auto firstMinute = [](const TArchive* a) {
            const std::vector<ArchiveRecord>& r = a->model()->table().records;
            uint32_t first = UINT32_MAX;
            for (const ArchiveRecord& record : r)
                first = std::min(first, recordTime(record.data()));
            QDateTime shown = shownOfDeviceTime(first);
            shown.setTime(QTime(shown.time().hour(), shown.time().minute()));
            return shown;
        };
        const auto all = [](const TArchive* a) { return int(a->model()->table().records.size()); };

        bench.download([&](TArchive* a) {
            ArchiveFilterBar* bar = a->filterBar;
            const int download = all(a);
            bar->timeCheck->setChecked(true); // the range it offers left as it is
            a->applyFilter();
            QCOMPARE(a->shown()->shownRecords(), download);
            choose(a, 1);
            QCOMPARE(all(a), download + 5);
            QCOMPARE(bar->fromEdit->dateTime(), firstMinute(a));
            QCOMPARE(a->shown()->shownRecords(), download + 5);
            choose(a, 0);
            QCOMPARE(bar->fromEdit->dateTime(), firstMinute(a));
            QCOMPARE(a->shown()->shownRecords(), download);
            QVERIFY(!bar->timeRangeSetByHand());
        });

        bench.download([&](TArchive* a) {
            ArchiveFilterBar* bar = a->filterBar;
            const int download = all(a);
            bar->timeCheck->setChecked(true);
            bar->fromEdit->setDateTime(bar->fromEdit->dateTime().addSecs(-3600)); // typed
            a->applyFilter();
            QVERIFY(bar->timeRangeSetByHand());
            const QDateTime typed = bar->fromEdit->dateTime();
            choose(a, 1);
            QCOMPARE(bar->fromEdit->dateTime(), typed);
            QCOMPARE(a->shown()->shownRecords(), download); // the older records lie before it
            QCOMPARE(a->rowCountText(),
                     QStringLiteral("Показано записей: %1 из %2").arg(download).arg(download + 5));
            bar->resetButton->click();
            a->applyFilter();
            QCOMPARE(bar->fromEdit->dateTime(), firstMinute(a));
            QCOMPARE(a->shown()->shownRecords(), download + 5);
            bar->timeCheck->setChecked(true);
            a->applyFilter();
            QCOMPARE(a->shown()->shownRecords(), download + 5);
        });
    }

    // The settings window compares the form as edited with an earlier record of the history,
    // the previous one offered first, in the lines of the write question.
    void settingsWindowComparesEarlier() {
        QFETCH_GLOBAL(bool, postgres);
        if (postgres) QSKIP("the window's part does not depend on the engine");
        SimOptions options;
        options.autoReports = false;
        SimTracker sim(options);
        DeviceLink link(sim);
        SettingsRecord onTracker;
        onTracker.setU16(field::Server2Port, 8080);
        onTracker.setText(field::ControlPassword, field::PasswordWidth, QStringLiteral("Zx81"));
        TSettingsForm form(nullptr, onTracker, 1016, Language::English);
        form.applyVersionRules();
        form.FillEditor();
        form.attachTracker(link, {});
        QVERIFY(form.compareButton->isHidden());
        SettingsRecord earlier = withoutSecrets(onTracker);
        earlier.setU16(field::Server2Port, 20333);
        const SettingsRecord justRead = withoutSecrets(onTracker);
        form.offerEarlierRecords([&] {
            return std::vector<TSettingsForm::EarlierRecord>{{"now", justRead}, {"before", earlier}};
        });
        QVERIFY(!form.compareButton->isHidden());
        QStringList lines = form.differencesFrom(earlier);
        QCOMPARE(lines.size(), 1);
        QVERIFY2(lines[0].startsWith("server2.port  ") && lines[0].endsWith(": 20333 → 8080"),
                 qPrintable(lines[0]));
        // What the form holds, not what the tracker does: a value typed in.
        form.edit("sEdit5")->setText("30000");
        lines = form.differencesFrom(justRead);
        QCOMPARE(lines.size(), 1);
        QVERIFY2(lines[0].startsWith("server1.port  ") && lines[0].endsWith("→ 30000"), qPrintable(lines[0]));

        // The record just read is offered only when there is no other.
        using Records = std::vector<TSettingsForm::EarlierRecord>;
        QCOMPARE(form.defaultEarlierRecord(Records{{"now", justRead}, {"before", earlier}}), 1);
        QCOMPARE(form.defaultEarlierRecord(Records{{"before", earlier}}), 0);
        QCOMPARE(form.defaultEarlierRecord(Records{{"now", justRead}}), 0);

        // The choice opens on the previous record, wide enough for its title.
        QString offered, compared;
        int width = 0, titleWidth = 0;
        ModalScript compare;
        compare
            .then("QInputDialog",
                  [&](QWidget* w) {
                      auto* choice = static_cast<QInputDialog*>(w);
                      offered = choice->textValue();
                      width = choice->width();
                      QFont bold = choice->font();
                      bold.setBold(true);
                      titleWidth = QFontMetrics(bold).horizontalAdvance(choice->windowTitle());
                      choice->accept();
                  })
            .message(&compared);
        form.compareClick();
        QVERIFY(compare.done());
        QCOMPARE(offered, QStringLiteral("before"));
        QVERIFY2(width > titleWidth + 100,
                 qPrintable(QStringLiteral("%1 for %2").arg(width).arg(titleWidth)));
        QVERIFY2(compared.contains("(2)"), qPrintable(compared));

        // A history that cannot be read is told in the window.
        form.offerEarlierRecords(
            []() -> TSettingsForm::EarlierRecords { return fail(QStringLiteral("disk I/O error")); });
        QString told;
        ModalScript script;
        script.message(&told);
        form.compareClick();
        QVERIFY(script.done());
        QCOMPARE(told, QStringLiteral("История не прочитана: disk I/O error"));
    }
};

QTEST_MAIN(TestHistory)
#include "test_history.moc"

// SPDX-License-Identifier: GPL-3.0-or-later
// The workshop history's store on SQLite and on PostgreSQL: merging downloads record by record,
// migrating a database of the first schema, keeping settings without the control password,
// and failing an entry, not the work, on a corrupt file, a full disk, a locked or read-only
// database; the windows say so in the main window's event log and the archive window's status.
#include "app/window/mainunit.h"
#include "archive/archivedownload.h"
#include "archive/window/archivdlg.h"
#include "history/historyarchive.h"
#include "history/historyread.h"
#include "history/historyrecord.h"
#include "history/historystore.h"
#include "history/historytext.h"
#include "history/passwordhash.h"
#include "historydb.h"
#include "modal.h"
#include "settings/window/settings.h"
#include "sim/simdata.h"
#include "sim/simtracker.h"
#include "smalldisk.h"
#include "testsupport.h"

#include <QComboBox>
#include <QFile>
#include <QPushButton>
#include <QSemaphore>
#include <QThreadPool>
#include <QtTest>
#include <atomic>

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
// `store`; the first status report names the tracker (its connection is kept then).
struct Bench {
    SimTracker sim{quiet()};
    TMainForm w{sim};
    explicit Bench(HistoryStore* store) {
        sim.setRecentRecords({makeSimRecord(2, 1699990000, 2)});
        sim.setFlashBlocks(makeFlashArchive(1));
        w.setHistory(store);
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
    // The event log's lines saying an entry was not kept.
    QStringList notKept() const {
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

    void passwordHash() {
        // RFC 7914, section 11: PBKDF2-HMAC-SHA256 of "passwd" and "salt", one round.
        QCOMPARE(pbkdf2Sha256("passwd", "salt", 1, 64).toHex(),
                 QByteArray("55ac046e56e3089fec1691c22544b605f94185216dde0465e68b9d57c20dacbc"
                            "49ca9cccf179b645991664b39d77ef317c71b845b1e30bd509112041d3a19783"));
        const PasswordHash a = hashPassword("1234", 1000), b = hashPassword("1234", 1000);
        QVERIFY(a.salt != b.salt && a.hash != b.hash); // a salt of its own per record
        QVERIFY(samePassword("1234", a));
        QVERIFY(!samePassword("1235", a));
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
        QCOMPARE(merged->records, 301);
        QCOMPARE(merged->added, 300);
        merged = mergeDownload(*store, Unit, HistorySource::Cli, first);
        QCOMPARE(merged->added, 0);
        // The flash has turned over: older records gone, newer ones come.
        merged = mergeDownload(*store, Unit, HistorySource::Window, records(201, 200));
        QCOMPARE(merged->added, 100);
        // A record number reused with another time is another record.
        ArchiveTable reused = records(5, 1);
        le::put32(reused.records[0].data(), archivefield::Time, 900000000u);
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
            SettingsRecord record;
            record.setU16(field::Server2Port, 20333);
            QVERIFY(recordSettings(*first, Unit, HistorySource::Window, false, record));
            QVERIFY(!mergeDownload(*first, Unit, HistorySource::Cli, records(1, 3))); // no archive yet
        }
        auto store = openStore(db);
        QVERIFY(store);
        QCOMPARE(store->schemaVersion(), historySchemaVersion());
        QCOMPARE(mergeDownload(*store, Unit, HistorySource::Cli, records(1, 3))->added, 3);
        const auto timeline = historyTimeline(*store, Unit.imei);
        QVERIFY(timeline);
        QCOMPARE(timeline->size(), size_t(3));
        QCOMPARE(timeline->at(0).event.kind, QStringLiteral("connect"));
        QCOMPARE(timeline->at(1).settings->u16(field::Server2Port), 20333);
        QCOMPARE(timeline->at(2).event.newRecords, 3);
        // Opening again changes nothing.
        store.reset();
        QCOMPARE(openStore(db)->schemaVersion(), historySchemaVersion());
    }

    // The control password is never stored; whether it changed is told by the salted hash.
    void settingsWithoutPassword() {
        QFETCH_GLOBAL(bool, postgres);
        SKIP_WITHOUT_ENGINE(postgres);
        TestDatabase db(postgres);
        auto store = openStore(db);
        QVERIFY(store);
        SettingsRecord record;
        record.setText(field::ControlPassword, field::PasswordWidth, QStringLiteral("Zx81secret"));
        record.setU16(field::Server2Port, 20333);
        QVERIFY(recordSettings(*store, Unit, HistorySource::Cli, false, record));
        record.setU16(field::Server2Port, 8080);
        QVERIFY(recordSettings(*store, Unit, HistorySource::Cli, true, record));
        record.setText(field::ControlPassword, field::PasswordWidth, QStringLiteral("other"));
        QVERIFY(recordSettings(*store, Unit, HistorySource::Provision, true, record));

        const auto timeline = historyTimeline(*store, Unit.imei);
        QCOMPARE(timeline->size(), size_t(3));
        QVERIFY(!timeline->at(1).passwordChanged);
        QVERIFY(timeline->at(2).passwordChanged);
        for (const TimelineEntry& e : *timeline)
            QVERIFY(passwordBytes(*e.settings).isEmpty());
        const auto tracker = findTracker(*store, QStringLiteral("10234"));
        QVERIFY(tracker && *tracker);
        const QString text = timelineText(**tracker, *timeline, Language::English);
        QVERIFY2(text.contains(QStringLiteral("server2.port: 20333 -> 8080")), qPrintable(text));
        QVERIFY2(text.contains(QStringLiteral("service.password: changed")), qPrintable(text));
        QVERIFY(!text.contains(QStringLiteral("secret")));
        // Nowhere in the database, in any column.
        auto rows =
            store->exec(QStringLiteral("SELECT record, password_salt, password_hash FROM settings_records"));
        while (rows->next())
            for (int c = 0; c < 3; ++c)
                QVERIFY(!rows->value(c).toByteArray().contains("Zx81secret"));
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

    // The settings window compares the record on the tracker with an earlier one of the history.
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
        form.attachTracker(link, {});
        QVERIFY(form.compareButton->isHidden());
        SettingsRecord earlier;
        earlier.setU16(field::Server2Port, 20333);
        form.offerEarlierRecords([&] {
            return std::vector<TSettingsForm::EarlierRecord>{{"read", earlier}};
        });
        QVERIFY(!form.compareButton->isHidden());
        const QStringList lines = form.differencesFrom(earlier);
        QCOMPARE(lines, QStringList{QStringLiteral("server2.port: 20333 -> 8080")});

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

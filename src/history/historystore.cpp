// SPDX-License-Identifier: GPL-3.0-or-later
#include "history/historystore.h"
#include "io/systemuser.h"

#include "history/historyarchive.h"
#include "history/historyfile.h"

#include <QDateTime>
#include <QDir>
#include <QElapsedTimer>
#include <QFileInfo>
#include <QSqlError>
#include <QSysInfo>
#include <QThread>
#include <atomic>

namespace {

QString nextConnectionName() {
    static std::atomic<int> counter{0};
    return QStringLiteral("trovik-history-%1").arg(++counter);
}

QString errorText(const QSqlError& e) {
    const QString text = e.databaseText().trimmed();
    return text.isEmpty() ? e.text().trimmed() : text;
}

} // namespace

QString sourceWord(HistorySource source) {
    switch (source) {
    case HistorySource::Window:
        return QStringLiteral("window");
    case HistorySource::Provision:
        return QStringLiteral("provision");
    case HistorySource::Cli:
        break;
    }
    return QStringLiteral("cli");
}

QString thisBench() {
    return systemUserName() + '@' + QSysInfo::machineHostName();
}

HistoryStore::HistoryStore(QString connection, bool postgres, Language language)
    : connection_(std::move(connection)), postgres_(postgres), language_(language), bench_(thisBench()) {}

HistoryStore::~HistoryStore() {
    db_.close();
    db_ = QSqlDatabase();
    QSqlDatabase::removeDatabase(connection_);
}

int64_t HistoryStore::now() const {
    return clock_ ? clock_() : QDateTime::currentMSecsSinceEpoch();
}

QString HistoryStore::reasonOf(const QSqlQuery& query) {
    return errorText(query.lastError());
}

Result<std::unique_ptr<HistoryStore>> HistoryStore::open(const HistoryPlace& place, Language language,
                                                         int upTo) {
    const bool postgres = place.engine == HistoryPlace::Engine::Postgres;
    std::unique_ptr<HistoryStore> store(new HistoryStore(nextConnectionName(), postgres, language));
    store->shownName_ = place.shownName();
    store->place_ = place;
    const char* driver = postgres ? "QPSQL" : "QSQLITE";
    if (!QSqlDatabase::isDriverAvailable(QLatin1String(driver)))
        return fail(
            BiText{"нет драйвера Qt SQL %1", "the Qt SQL driver %1 is not installed"}.text(language).arg(
                QLatin1String(driver)));
    store->db_ = QSqlDatabase::addDatabase(QLatin1String(driver), store->connection_);
    QSqlDatabase& db = store->db_;
    bool readOnly = place.readOnly;
    if (postgres) {
        db.setHostName(place.host);
        if (place.port > 0) db.setPort(place.port);
        db.setUserName(place.user);
        db.setPassword(place.password);
        db.setDatabaseName(place.database);
        db.setConnectOptions(QStringLiteral("connect_timeout=5"));
    } else {
        // Only a regular file, made owner-only; opened to read alone when it cannot be written.
        const Result<SqliteOpening> file = prepareSqliteFile(place, language);
        if (!file) return file.failure();
        readOnly = file->readOnly;
        db.setDatabaseName(file->databaseName);
        QString options = QStringLiteral("QSQLITE_BUSY_TIMEOUT=%1").arg(place.busyTimeoutMs);
        if (readOnly) options += QStringLiteral(";QSQLITE_OPEN_READONLY");
        if (file->uri) options += QStringLiteral(";QSQLITE_OPEN_URI");
        db.setConnectOptions(options);
    }
    if (!db.open()) return fail(errorText(db.lastError()));
    if (!postgres && !readOnly) {
        // WAL lets benches read while one writes; each commit is still on the disk when it returns
        // as far as the power goes with WAL's NORMAL level.
        if (auto wal = store->useWal(place.busyTimeoutMs); !wal) return wal.failure();
        if (auto sync = store->exec(QStringLiteral("PRAGMA synchronous=NORMAL")); !sync)
            return sync.failure();
    }
    if (auto migrated = store->migrate(upTo); !migrated) return migrated.failure();
    return store;
}

Result<> HistoryStore::useWal(int timeoutMs) {
    // A file already in WAL (every open but the first) is only read. Switching a new file takes
    // it whole for a moment, and SQLite then gives up at once instead of waiting its busy timeout:
    // two benches opening a new file together would lose the second one's entry. A busy switch is
    // tried again for as long as any other lock is waited for.
    QElapsedTimer waited;
    waited.start();
    for (;;) {
        {
            QSqlQuery mode(db_); // ended before the switch: an open read is a transaction
            if (mode.exec(QStringLiteral("PRAGMA journal_mode")) && mode.next() &&
                mode.value(0).toString() == "wal")
                return {};
        }
        QSqlQuery wal(db_);
        if (wal.exec(QStringLiteral("PRAGMA journal_mode=WAL"))) return {};
        const QString code = wal.lastError().nativeErrorCode(); // SQLITE_BUSY, SQLITE_LOCKED
        if ((code != "5" && code != "6") || waited.elapsed() >= timeoutMs) return fail(reasonOf(wal));
        QThread::msleep(20);
    }
}

Result<QSqlQuery> HistoryStore::prepare(const QString& sql) {
    QSqlQuery query(db_);
    query.setForwardOnly(true);
    if (!query.prepare(sql)) return fail(reasonOf(query));
    return query;
}

Result<QSqlQuery> HistoryStore::exec(const QString& sql, const QVariantList& values) {
    if (values.isEmpty()) {
        // Without values nothing is spliced in; run as it is (PostgreSQL prepares no BEGIN).
        QSqlQuery query(db_);
        query.setForwardOnly(true);
        if (!query.exec(sql)) return fail(reasonOf(query));
        return query;
    }
    auto query = prepare(sql);
    if (!query) return query;
    for (int i = 0; i < values.size(); ++i)
        query->bindValue(i, values[i]);
    if (!query->exec()) return fail(reasonOf(*query));
    return query;
}

Result<> HistoryStore::write(const std::function<Result<>()>& work) {
    // SQLite: take the write lock at once, so that two benches queue instead of one failing when
    // its read turns into a write.
    if (auto begun = exec(postgres_ ? QStringLiteral("BEGIN") : QStringLiteral("BEGIN IMMEDIATE")); !begun)
        return begun.failure();
    Result<> done = work();
    if (done) {
        if (auto committed = exec(QStringLiteral("COMMIT")); committed)
            return done;
        else
            done = committed.failure();
    }
    (void)exec(QStringLiteral("ROLLBACK"));
    return done;
}

Result<> HistoryStore::migrate(int upTo) {
    const auto readVersion = [this]() -> Result<int> {
        auto q = exec(QStringLiteral("SELECT version FROM schema_version"));
        if (!q) return q.failure();
        return q->next() ? q->value(0).toInt() : 0;
    };
    // A database already up to date is only read: a read-only one still shows its history.
    if (auto known = readVersion(); known && *known >= upTo) {
        version_ = *known;
        if (version_ > historySchemaVersion())
            return fail(BiText{"база истории новее этой программы (версия %1, известна %2)",
                               "the history database is newer than this program (version %1, known %2)"}
                            .text(language_)
                            .arg(version_)
                            .arg(historySchemaVersion()));
        return {};
    }
    return write([&]() -> Result<> {
        // Two benches starting at once: one migrates, the other then finds it done.
        if (postgres_)
            if (auto lock = exec(QStringLiteral("SELECT pg_advisory_xact_lock(3303330)")); !lock)
                return lock.failure();
        if (auto made =
                exec(QStringLiteral("CREATE TABLE IF NOT EXISTS schema_version (version INTEGER NOT NULL)"));
            !made)
            return made.failure();
        auto known = readVersion();
        if (!known) return known.failure();
        int version = *known;
        if (version == 0)
            if (auto row = exec(QStringLiteral("INSERT INTO schema_version (version) VALUES (0)")); !row)
                return row.failure();
        for (int step = version + 1; step <= upTo; ++step) {
            for (const QString& statement : migrationStatements(step, postgres_))
                if (auto done = exec(statement); !done) return done.failure();
            if (step == recheckStep())
                if (auto marked = markFailingRecords(*this); !marked) return marked.failure();
            version = step;
        }
        if (auto set = exec(QStringLiteral("UPDATE schema_version SET version = ?"), {version}); !set)
            return set.failure();
        version_ = version;
        return {};
    });
}

Result<int64_t> HistoryStore::addEvent(const HistoryTracker& tracker, const HistoryEvent& event) {
    const int64_t at = now();
    // Seen now: a firmware of 0 (not yet known) keeps the one known before.
    auto seen = exec(
        QStringLiteral("INSERT INTO trackers (imei, device_id, firmware, first_seen, last_seen, bench) "
                       "VALUES (?, ?, ?, ?, ?, ?) ON CONFLICT (imei) DO UPDATE SET "
                       "device_id = excluded.device_id, "
                       "firmware = CASE WHEN excluded.firmware > 0 THEN excluded.firmware "
                       "ELSE trackers.firmware END, "
                       "last_seen = CASE WHEN excluded.last_seen > trackers.last_seen "
                       "THEN excluded.last_seen ELSE trackers.last_seen END, "
                       "bench = excluded.bench"),
        {qint64(tracker.imei), qint64(tracker.deviceId), tracker.firmware, qint64(at), qint64(at), bench_});
    if (!seen) return seen.failure();
    const auto orNull = [](qint64 v) { return v < 0 ? QVariant() : QVariant(v); };
    const auto textOrNull = [](const QString& s) { return s.isEmpty() ? QVariant() : QVariant(s); };
    auto added =
        exec(QStringLiteral("INSERT INTO events (imei, at, kind, source, bench, device_id, firmware, "
                            "outcome, note, file_name, file_size, sha256, records, new_records) "
                            "VALUES (?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?) RETURNING id"),
             {qint64(tracker.imei), qint64(at), event.kind, sourceWord(event.source), bench_,
              qint64(tracker.deviceId), tracker.firmware, event.outcome, textOrNull(event.note),
              textOrNull(event.fileName), orNull(event.fileSize), textOrNull(event.sha256),
              orNull(event.records), orNull(event.newRecords)});
    if (!added) return added.failure();
    if (!added->next()) return fail(reasonOf(*added));
    return int64_t(added->value(0).toLongLong());
}

// SPDX-License-Identifier: GPL-3.0-or-later
#include "history/historystore.h"
#include "io/systemuser.h"

#include "history/historyarchive.h"
#include "history/historyfile.h"
#include "history/historyrecord.h"
#include "history/storesystem.h"

#include <QDateTime>
#include <QDir>
#include <QElapsedTimer>
#include <QFile>
#include <QFileInfo>
#include <QScopeGuard>
#include <QSqlDriver>
#include <QSqlError>
#include <QSysInfo>
#include <QThread>
#include <atomic>
#include <chrono>
#include <condition_variable>
#include <cstdio>
#include <mutex>
#include <set>
#include <thread>

namespace {

// Qt registers connections by name for the whole process, and adding a name again replaces the
// older connection. The counter gives each store its own name, also when stores are opened from
// several threads.
QString nextConnectionName() {
    static std::atomic<int> counter{0};
    return QStringLiteral("trovik-history-%1").arg(++counter);
}

// The first line of a text from the server or the driver, so that it stays one line of ours.
QString firstLine(const QString& text) {
    return text.trimmed().section(QLatin1Char('\n'), 0, 0).trimmed();
}

QString errorText(const QSqlError& e) {
    const QString text = e.databaseText().trimmed();
    return firstLine(text.isEmpty() ? e.text() : text);
}

// The few libpq calls the Qt driver does not offer, taken from the libpq the driver has loaded
// (nothing more to build against).
struct Libpq {
    using Processor = void (*)(void*, const char*);
    int (*socket)(const void*) = nullptr;
    Processor (*setNoticeProcessor)(void*, Processor, void*) = nullptr;
};

const Libpq& libpq() {
    static const Libpq functions = [] {
        Libpq l;
        l.socket = reinterpret_cast<int (*)(const void*)>(loadedLibpqFunction("PQsocket"));
        l.setNoticeProcessor = reinterpret_cast<Libpq::Processor (*)(void*, Libpq::Processor, void*)>(
            loadedLibpqFunction("PQsetNoticeProcessor"));
        return l;
    }();
    return functions;
}

void* pgConnection(const QSqlDatabase& db) {
    const QVariant handle = db.driver() ? db.driver()->handle() : QVariant();
    // Qt names the type as libpq declares it: PGconn is struct pg_conn.
    if (!handle.isValid() ||
        (qstrcmp(handle.typeName(), "pg_conn*") != 0 && qstrcmp(handle.typeName(), "PGconn*") != 0))
        return nullptr;
    return *static_cast<void* const*>(handle.constData());
}

// A notice of the server (a WARNING as it ends a connection) as one line of ours.
void tellNotice(void* language, const char* text) {
    const Language l = Language(reinterpret_cast<intptr_t>(language));
    const QString line = BiText{"история: сервер базы: %1", "history: the database server: %1"}.text(l).arg(
        firstLine(QString::fromUtf8(text)));
    std::fprintf(stderr, "%s\n", qPrintable(line));
}

// On a thread whose connection was cut off, the driver's complaints that follow (it cannot free
// its statements) say nothing the entry's own line does not.
thread_local bool driverQuiet = false;
QtMessageHandler previousHandler = nullptr;
std::atomic<int> driverLanguage{int(Language::English)}; // of the history opened last

bool fromSqlDriver(const QString& text) {
    for (const char* start :
         {"QPSQL", "QSQLite", "QSqlQuery::", "QSqlDatabasePrivate::", "Unable to free statement",
          "Unable to get result", "Unable to send query", "Unable to create query"})
        if (text.startsWith(QLatin1String(start))) return true;
    return false;
}

void sqlMessageFilter(QtMsgType type, const QMessageLogContext& context, const QString& text) {
    if (type == QtWarningMsg && fromSqlDriver(text)) {
        if (driverQuiet) return;
        const QString line = BiText{"история: драйвер базы: %1", "history: the database driver: %1"}
                                 .text(Language(driverLanguage.load()))
                                 .arg(firstLine(text));
        std::fprintf(stderr, "%s\n", qPrintable(line));
        return;
    }
    if (previousHandler)
        previousHandler(type, context, text);
    else
        qt_message_output(type, context, text);
}

// Once a program opens a history: Qt's SQL drivers speak through the filter.
void filterDriverMessages() {
    static std::once_flag once;
    std::call_once(once, [] { previousHandler = qInstallMessageHandler(sqlMessageFilter); });
}

// The SQLite files this process has open: their journals are live ones.
std::mutex openFilesMutex;
std::multiset<QString> openFiles;

} // namespace

// Cuts a PostgreSQL connection whose server has not answered a statement in time: a backend
// that is stopped, a network gone quiet, a server that keeps the socket open but says nothing.
// The statement then fails as on a lost server (the blocked read returns), on its own thread.
class HistoryStore::AnswerWatch {
  public:
    AnswerWatch() : thread_([this] { watch(); }) {}
    ~AnswerWatch() {
        {
            const std::lock_guard lock(mutex_);
            stop_ = true;
        }
        wake_.notify_all();
        thread_.join();
    }
    void arm(int socket, std::chrono::milliseconds within) {
        {
            const std::lock_guard lock(mutex_);
            socket_ = socket;
            deadline_ = std::chrono::steady_clock::now() + within;
            armed_ = true;
        }
        wake_.notify_all();
    }
    void disarm() {
        const std::lock_guard lock(mutex_);
        armed_ = false;
    }
    void cutNow() {
        const std::lock_guard lock(mutex_);
        if (socket_ >= 0) cutSocket(socket_);
        armed_ = false;
        cut_ = true;
    }
    // Whether the connection was cut since the last call (then it must be opened again).
    bool takeCut() {
        const std::lock_guard lock(mutex_);
        return std::exchange(cut_, false);
    }
    bool cut() const {
        const std::lock_guard lock(mutex_);
        return cut_;
    }

  private:
    void watch() {
        std::unique_lock lock(mutex_);
        while (!stop_) {
            if (!armed_) {
                wake_.wait(lock);
                continue;
            }
            wake_.wait_until(lock, deadline_);
            if (armed_ && !stop_ && std::chrono::steady_clock::now() >= deadline_) {
                if (socket_ >= 0) cutSocket(socket_);
                armed_ = false;
                cut_ = true;
            }
        }
    }

    mutable std::mutex mutex_;
    std::condition_variable wake_;
    int socket_ = -1;
    std::chrono::steady_clock::time_point deadline_;
    bool armed_ = false, cut_ = false, stop_ = false;
    std::thread thread_;
};

// addEvent stores these words in the `source` column, so changing one would leave older rows with
// the former word. `Cli` leaves the switch and shares the final return.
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
    watch_.reset();
    db_.close();
    db_ = QSqlDatabase();
    QSqlDatabase::removeDatabase(connection_);
    if (!openFile_.isEmpty()) {
        const std::lock_guard lock(openFilesMutex);
        if (const auto at = openFiles.find(openFile_); at != openFiles.end()) openFiles.erase(at);
    }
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
    filterDriverMessages();
    driverLanguage = int(language);
    const char* driver = postgres ? "QPSQL" : "QSQLITE";
    if (!QSqlDatabase::isDriverAvailable(QLatin1String(driver)))
        return fail(
            BiText{"нет драйвера Qt SQL %1", "the Qt SQL driver %1 is not installed"}.text(language).arg(
                QLatin1String(driver)));
    store->db_ = QSqlDatabase::addDatabase(QLatin1String(driver), store->connection_);
    QSqlDatabase& db = store->db_;
    bool readOnly = place.readOnly;
    bool journal = false;
    if (postgres) {
        db.setHostName(place.host);
        if (place.port > 0) db.setPort(place.port);
        db.setUserName(place.user);
        db.setPassword(place.password);
        db.setDatabaseName(place.database);
        // Every wait bounded on the server too: a statement, a lock another bench holds, a
        // network that drops without a word (keepalives, the TCP user timeout); notices below
        // warnings (a table that exists already) are not sent.
        db.setConnectOptions(
            QStringLiteral(
                "connect_timeout=5;keepalives=1;keepalives_idle=5;keepalives_interval=2;"
                "keepalives_count=3;tcp_user_timeout=%1;application_name=trovik;"
                "options='-c statement_timeout=%1 -c lock_timeout=%2 -c client_min_messages=warning'")
                .arg(place.answerTimeoutMs)
                .arg(place.busyTimeoutMs));
        store->watch_ = std::make_unique<AnswerWatch>();
    } else {
        // Only a regular file, made owner-only; opened to read alone when it cannot be written.
        const Result<SqliteOpening> file = prepareSqliteFile(place, language);
        if (!file) return file.failure();
        readOnly = file->readOnly;
        // A journal an earlier run left is replayed into the file at its first read: a stale one
        // of another database would damage it unseen. One that a bench has open now is its own.
        store->openFile_ = QFileInfo(place.path).absoluteFilePath();
        const std::lock_guard lock(openFilesMutex);
        journal = !readOnly && !openFiles.contains(store->openFile_) && journalLeftOver(place.path);
        openFiles.insert(store->openFile_);
        db.setDatabaseName(file->databaseName);
        QString options = QStringLiteral("QSQLITE_BUSY_TIMEOUT=%1").arg(place.busyTimeoutMs);
        if (readOnly) options += QStringLiteral(";QSQLITE_OPEN_READONLY");
        if (file->uri) options += QStringLiteral(";QSQLITE_OPEN_URI");
        db.setConnectOptions(options);
    }
    if (!db.open()) return fail(errorText(db.lastError()));
    if (postgres) store->onConnected();
    if (!postgres && journal)
        if (auto whole = store->checkWhole(); !whole) return whole.failure();
    if (!postgres && !readOnly && store->damaged_.isEmpty()) {
        // WAL lets benches read while one writes; each commit is still on the disk when it returns
        // as far as the power goes with WAL's NORMAL level.
        if (auto wal = store->useWal(place.busyTimeoutMs); !wal) return wal.failure();
        if (auto sync = store->exec(QStringLiteral("PRAGMA synchronous=NORMAL")); !sync)
            return sync.failure();
        // Nothing deleted or replaced stays readable in the file's free space.
        if (auto zero = store->exec(QStringLiteral("PRAGMA secure_delete=ON")); !zero) return zero.failure();
    }
    if (auto migrated = store->migrate(upTo); !migrated) return migrated.failure();
    return store;
}

Result<> HistoryStore::useWal(int timeoutMs) {
    // A file already in WAL (every open but the first) is only read. Switching a new file takes
    // it whole for a moment, and SQLite then gives up at once instead of waiting its busy timeout:
    // two benches opening a new file together would lose the second one's entry. A busy switch is
    // tried again for as long as any other lock is waited for. Reading the mode waits the busy
    // timeout itself when another bench holds the file whole: that wait is the whole of it.
    QElapsedTimer waited;
    waited.start();
    const auto busy = [&](const QSqlQuery& q) {
        const QString code = q.lastError().nativeErrorCode(); // SQLITE_BUSY, SQLITE_LOCKED
        return code == "5" || code == "6";
    };
    for (;;) {
        {
            QSqlQuery mode(db_); // ended before the switch: an open read is a transaction
            if (!mode.exec(QStringLiteral("PRAGMA journal_mode"))) {
                if (!busy(mode) || waited.elapsed() >= timeoutMs) return fail(reasonOf(mode));
                QThread::msleep(20);
                continue;
            }
            if (mode.next() && mode.value(0).toString() == "wal") return {};
        }
        QSqlQuery wal(db_);
        if (wal.exec(QStringLiteral("PRAGMA journal_mode=WAL"))) return {};
        if (!busy(wal) || waited.elapsed() >= timeoutMs) return fail(reasonOf(wal));
        QThread::msleep(20);
    }
}

Result<> HistoryStore::checkWhole() {
    QSqlQuery check(db_);
    if (!check.exec(QStringLiteral("PRAGMA integrity_check(1)"))) return fail(reasonOf(check));
    const QString verdict = check.next() ? check.value(0).toString() : QString();
    if (verdict == QLatin1String("ok")) return {};
    damaged_ = BiText{"файл истории %1 повреждён (%2), в него ничего не пишется; переименуйте его вместе с "
                      "%1-wal и %1-shm, чтобы начать новую историю, или спасите, что в нём есть: "
                      "sqlite3 %1 .recover | sqlite3 НОВЫЙ.sqlite",
                      "the history file %1 is damaged (%2), nothing is written into it; move it aside with "
                      "%1-wal and %1-shm to start a new history, or save what it holds: "
                      "sqlite3 %1 .recover | sqlite3 NEW.sqlite"}
                   .text(language_)
                   .arg(place_.path, firstLine(verdict));
    return {};
}

void HistoryStore::onConnected() {
    // Notices the server still sends (a WARNING as it ends connections) become one line each.
    if (void* conn = pgConnection(db_); conn && libpq().setNoticeProcessor)
        libpq().setNoticeProcessor(conn, tellNotice, reinterpret_cast<void*>(intptr_t(language_)));
}

QString HistoryStore::failedReason(const QSqlQuery& query) const {
    if (!watch_ || !watch_->cut()) return reasonOf(query);
    return cutReason();
}

QString HistoryStore::cutReason() const {
    driverQuiet = true;
    return BiText{"сервер базы не ответил за %1 с", "the database server did not answer within %1 s"}
        .text(language_)
        .arg(QString::number(place_.answerTimeoutMs / 1000.0, 'f', place_.answerTimeoutMs % 1000 ? 1 : 0));
}

Result<> HistoryStore::reconnectIfCut() {
    if (!watch_ || !watch_->cut()) return {};
    if (inTransaction_) return fail(cutReason());
    (void)watch_->takeCut();
    db_.close();
    driverQuiet = false;
    if (!db_.open()) return fail(errorText(db_.lastError()));
    onConnected();
    return {};
}

Result<> HistoryStore::execBounded(QSqlQuery& query, const QString* sql) {
    if (watch_) {
        void* conn = pgConnection(db_);
        const int socket = conn && libpq().socket ? libpq().socket(conn) : -1;
        // The server's own bound comes first while it answers at all.
        watch_->arm(socket, std::chrono::milliseconds(place_.answerTimeoutMs + 1000));
    }
    const bool ok = sql ? query.exec(*sql) : query.exec();
    if (ok) return {}; // the bound runs on while the rows are read (settle)
    const QString reason = failedReason(query);
    // What the driver says of a transaction that failed (it cannot free its statements in it)
    // follows from this failure, which the entry's line tells.
    if (inTransaction_ && postgres_) driverQuiet = true;
    if (watch_) watch_->disarm();
    return fail(reason);
}

void HistoryStore::settle() {
    if (watch_) watch_->disarm();
}

void HistoryStore::cutOff() {
    if (watch_) watch_->cutNow();
}

Result<QSqlQuery> HistoryStore::prepare(const QString& sql) {
    if (auto open = reconnectIfCut(); !open) return open.failure();
    QSqlQuery query(db_);
    query.setForwardOnly(true);
    // PostgreSQL prepares on the server: a round trip, bounded as a statement is.
    if (watch_) {
        void* conn = pgConnection(db_);
        watch_->arm(conn && libpq().socket ? libpq().socket(conn) : -1,
                    std::chrono::milliseconds(place_.answerTimeoutMs + 1000));
    }
    const bool prepared = query.prepare(sql);
    const QString reason = prepared ? QString() : failedReason(query);
    settle();
    if (!prepared) return fail(reason);
    return query;
}

Result<> HistoryStore::run(QSqlQuery& query) {
    if (watch_ && watch_->cut()) return fail(cutReason());
    return execBounded(query, nullptr);
}

Result<QSqlQuery> HistoryStore::exec(const QString& sql, const QVariantList& values) {
    if (values.isEmpty()) {
        if (auto open = reconnectIfCut(); !open) return open.failure();
        // Without values nothing is spliced in; run as it is (PostgreSQL prepares no BEGIN).
        QSqlQuery query(db_);
        query.setForwardOnly(true);
        if (auto done = execBounded(query, &sql); !done) return done.failure();
        return query;
    }
    auto query = prepare(sql);
    if (!query) return query;
    for (int i = 0; i < values.size(); ++i)
        query->bindValue(i, values[i]);
    if (auto done = execBounded(*query, nullptr); !done) return done.failure();
    return query;
}

Result<> HistoryStore::write(const std::function<Result<>()>& work) {
    if (!damaged_.isEmpty()) return fail(damaged_);
    // SQLite: take the write lock at once, so that two benches queue instead of one failing when
    // its read turns into a write.
    if (auto begun = exec(postgres_ ? QStringLiteral("BEGIN") : QStringLiteral("BEGIN IMMEDIATE")); !begun)
        return begun.failure();
    inTransaction_ = true;
    const auto speak = qScopeGuard([this] {
        if (!watch_ || !watch_->cut()) driverQuiet = false;
    });
    Result<> done = work();
    if (done) {
        if (auto committed = exec(QStringLiteral("COMMIT")); committed)
            done = {};
        else
            done = committed.failure();
    }
    if (!done) (void)exec(QStringLiteral("ROLLBACK"));
    inTransaction_ = false;
    settle();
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
    bool scrubbed = false;
    const Result<> migrated = write([&]() -> Result<> {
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
            if (step == scrubStep()) {
                if (auto blanked = scrubSecrets(*this); !blanked) return blanked.failure();
                scrubbed = true;
            }
            version = step;
        }
        if (auto set = exec(QStringLiteral("UPDATE schema_version SET version = ?"), {version}); !set)
            return set.failure();
        version_ = version;
        return {};
    });
    if (!migrated || !scrubbed) return migrated;
    // What the secrets were is gone from the tables; the pages that held them go too: SQLite
    // zeroes what it frees (secure_delete) and the log is emptied into the file; PostgreSQL
    // writes the table anew (dead rows would keep them until a vacuum). Its own write-ahead log
    // and backups hold them until they are recycled.
    (void)exec(postgres_ ? QStringLiteral("VACUUM FULL settings_records")
                         : QStringLiteral("PRAGMA wal_checkpoint(TRUNCATE)"));
    settle();
    return {};
}

// Must run inside write(), because it changes two tables: the tracker's row is inserted or
// refreshed, then the event is added. On a known IMEI `first_seen` is left alone, and `last_seen`
// only moves forward, so an entry with an earlier clock does not pull it back.
Result<int64_t> HistoryStore::addEvent(const HistoryTracker& tracker, const HistoryEvent& event) {
    // Taken once, so the event's time and the tracker's seen time are the same.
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
    // Negative means not told and becomes NULL, while 0 is stored as a real count or size.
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
    // RETURNING hands the new id back as a row, so the query has to be stepped before it can be
    // read; no row counts as a failure.
    if (!added->next()) return fail(reasonOf(*added));
    return int64_t(added->value(0).toLongLong());
}

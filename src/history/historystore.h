// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// The workshop memory's one connection: opened from its place, its schema brought up to date,
// and the writes every entry goes through (one transaction each, all values bound). Whoever
// keeps history is handed the store; nothing reaches it through a global.
//
// A failure (a locked, read-only or corrupt database, a full disk, a lost server) comes back as
// a Result: the caller says that the entry was not kept and goes on with its device work.
#include "history/historyplace.h"
#include "history/historyschema.h"
#include "io/result.h"
#include "language/uilanguage.h"

#include <QSqlDatabase>
#include <QSqlQuery>
#include <QVariantList>
#include <cstdint>
#include <functional>
#include <memory>

// Where an entry came from.
enum class HistorySource { Window, Cli, Provision };

// A tracker as the history names it: by its IMEI, with the device ID and firmware
// (major × 100 + minor, 0 when not known) it had when seen.
struct HistoryTracker {
    int64_t imei = 0;
    int64_t deviceId = 0;
    int firmware = 0;
};

// One line of a tracker's timeline as written: what happened, from where, and its details.
struct HistoryEvent {
    QString kind; // connect, settings_read, settings_write, download, firmware, provision
    HistorySource source = HistorySource::Cli;
    QString outcome; // ok, failed, ...
    QString note;    // changed keys, a reason
    QString fileName, sha256;
    qint64 fileSize = -1, records = -1, newRecords = -1; // -1: not told
    // A download's: records whose bytes differ from those held (their delivery mark, mostly),
    // records failing their check, the flash block it stopped at; -1: not told.
    qint64 changedRecords = -1, failingRecords = -1, stoppedBlock = -1;

    static HistoryEvent of(QString kind, HistorySource source, QString outcome, QString note = {}) {
        HistoryEvent e;
        e.kind = std::move(kind);
        e.source = source;
        e.outcome = std::move(outcome);
        e.note = std::move(note);
        return e;
    }
};

class HistoryStore {
  public:
    // Opens the database (an SQLite file and its folder are created when missing) and applies
    // the migrations it lacks, up to `upTo` (tests stop at an earlier version).
    static Result<std::unique_ptr<HistoryStore>> open(const HistoryPlace& place, Language language,
                                                      int upTo = historySchemaVersion());
    ~HistoryStore();
    HistoryStore(const HistoryStore&) = delete;
    HistoryStore& operator=(const HistoryStore&) = delete;

    bool postgres() const { return postgres_; }
    int schemaVersion() const { return version_; }
    Language language() const { return language_; }
    const QString& shownName() const { return shownName_; }
    // Where it was opened from: a reader on another thread opens its own connection there
    // (a Qt SQL connection serves only the thread that opened it).
    const HistoryPlace& place() const { return place_; }

    // Who keeps the entries: user@host by default.
    const QString& bench() const { return bench_; }
    void setBench(const QString& bench) { bench_ = bench; }
    // The time entries get, in milliseconds since 1970 UTC: now, unless a script sets its own.
    int64_t now() const;
    void setClock(std::function<int64_t()> clock) { clock_ = std::move(clock); }

    // Runs one statement with its values bound in order. On PostgreSQL each statement is
    // bounded (place().answerTimeoutMs): one the server does not answer in time is cut off with
    // the connection, which the next statement opens again.
    Result<QSqlQuery> exec(const QString& sql, const QVariantList& values = {});
    // A prepared statement for many rows; run it with run(), bounded as exec() is.
    Result<QSqlQuery> prepare(const QString& sql);
    Result<> run(QSqlQuery& query);
    // The rows of the last statement have been read: its bound no longer runs.
    void settle();
    // Cuts the connection at once (a window closing while a statement waits for a server that
    // does not answer): the statement fails, and with it its entry.
    void cutOff();
    // `work` in one write transaction: committed when it succeeds, rolled back otherwise.
    Result<> write(const std::function<Result<>()>& work);

    // Within write(): the tracker is noted as seen now and the event added; its id.
    Result<int64_t> addEvent(const HistoryTracker& tracker, const HistoryEvent& event);

    // The reason of a failed statement, for "history: ... not kept".
    static QString reasonOf(const QSqlQuery& query);

    class AnswerWatch;

  private:
    HistoryStore(QString connection, bool postgres, Language language);
    Result<> migrate(int upTo);
    // SQLite's write-ahead log, so that benches read while one writes.
    Result<> useWal(int timeoutMs);
    // SQLite: a file opened beside a journal of an earlier run is checked before it is written.
    Result<> checkWhole();
    // PostgreSQL: after a connection is made, its server's notices go to one line each.
    void onConnected();
    // A connection cut off by the watch is opened again before the next statement.
    Result<> reconnectIfCut();
    Result<> execBounded(QSqlQuery& query, const QString* sql);
    // The reason of a statement that failed, ours when the watch cut it off.
    QString failedReason(const QSqlQuery& query) const;
    QString cutReason() const;

    QString connection_;
    QSqlDatabase db_;
    bool postgres_ = false;
    Language language_;
    int version_ = 0;
    QString bench_, shownName_;
    HistoryPlace place_;
    std::function<int64_t()> clock_;
    std::unique_ptr<AnswerWatch> watch_;
    QString damaged_; // why the file is not written: it failed its check
    bool inTransaction_ = false;
    QString openFile_; // SQLite: the file, as this process counts its open ones
};

// "window", "cli", "provision" as stored.
QString sourceWord(HistorySource source);
// user@host of this process.
QString thisBench();

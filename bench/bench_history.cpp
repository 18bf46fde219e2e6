// SPDX-License-Identifier: GPL-3.0-or-later
// The workshop history: merging a full download into a history that already holds it, on SQLite
// and (when TROVIK_TEST_PG_URL names a cluster whose user may create databases) on PostgreSQL;
// the timeline of a tracker with a million archive records, and the check of such a file when
// it is opened beside a journal of an earlier run.
#include "fullarchive.h"
#include "history/historyarchive.h"
#include "history/historyread.h"
#include "history/historyrecord.h"
#include "history/historytext.h"

#include <QFile>
#include <QFileInfo>
#include <QSqlDatabase>
#include <QSqlQuery>
#include <QTemporaryDir>
#include <benchmark/benchmark.h>
#include <optional>
#include <unistd.h>

namespace {

const HistoryTracker Unit{356938035643809, 10234, 1016};

std::unique_ptr<HistoryStore> openIn(const QTemporaryDir& dir) {
    auto store = HistoryStore::open(
        *historyPlace(dir.filePath(QStringLiteral("h.sqlite")), Language::English), Language::English);
    return store ? std::move(*store) : nullptr;
}

// The full archive (about 70,000 records) again: every record is found held already.
void BM_HistoryMergeFullAgain(benchmark::State& state) {
    QTemporaryDir dir;
    auto store = openIn(dir);
    if (!store || !mergeDownload(*store, Unit, HistorySource::Cli, fullTable()))
        return state.SkipWithError("open");
    for (auto _ : state) {
        const auto merged = mergeDownload(*store, Unit, HistorySource::Cli, fullTable());
        if (!merged || merged->added != 0) return state.SkipWithError("merge");
    }
    state.counters["records"] = double(fullTable().records.size());
}
BENCHMARK(BM_HistoryMergeFullAgain)->Unit(benchmark::kMillisecond)->Iterations(5);

// A database of its own in the cluster TROVIK_TEST_PG_URL names, dropped at the end.
class PgDatabase {
  public:
    PgDatabase() : name_(QStringLiteral("trovik_bench_%1").arg(getpid())) {
        if (qEnvironmentVariable("TROVIK_TEST_PG_URL").isEmpty()) return;
        made_ = admin(QStringLiteral("DROP DATABASE IF EXISTS %1").arg(name_)) &&
                admin(QStringLiteral("CREATE DATABASE %1").arg(name_));
    }
    ~PgDatabase() {
        if (made_) admin(QStringLiteral("DROP DATABASE IF EXISTS %1 WITH (FORCE)").arg(name_));
    }
    std::optional<HistoryPlace> place() const {
        if (!made_) return std::nullopt;
        HistoryPlace p = *historyPlace(qEnvironmentVariable("TROVIK_TEST_PG_URL"), Language::English);
        p.database = name_;
        return p;
    }

  private:
    static bool admin(const QString& sql) {
        const HistoryPlace p = *historyPlace(qEnvironmentVariable("TROVIK_TEST_PG_URL"), Language::English);
        bool ok = false;
        {
            QSqlDatabase db = QSqlDatabase::addDatabase(QStringLiteral("QPSQL"), QStringLiteral("bench-admin"));
            db.setHostName(p.host);
            if (p.port > 0) db.setPort(p.port);
            db.setUserName(p.user);
            db.setPassword(p.password);
            db.setDatabaseName(p.database);
            ok = db.open() && QSqlQuery(db).exec(sql);
        }
        QSqlDatabase::removeDatabase(QStringLiteral("bench-admin"));
        return ok;
    }
    QString name_;
    bool made_ = false;
};

// The same on PostgreSQL, a thousand records a statement.
void BM_HistoryMergeFullAgainPostgres(benchmark::State& state) {
    const PgDatabase db;
    const auto place = db.place();
    if (!place) return state.SkipWithError("TROVIK_TEST_PG_URL is not set (scripts/pg-test-cluster.sh start)");
    auto store = HistoryStore::open(*place, Language::English);
    if (!store || !mergeDownload(**store, Unit, HistorySource::Cli, fullTable()))
        return state.SkipWithError("open");
    for (auto _ : state) {
        const auto merged = mergeDownload(**store, Unit, HistorySource::Cli, fullTable());
        if (!merged || merged->added != 0) return state.SkipWithError("merge");
    }
    state.counters["records"] = double(fullTable().records.size());
}
BENCHMARK(BM_HistoryMergeFullAgainPostgres)->Unit(benchmark::kMillisecond)->Iterations(5);

// `trovik-cli history IMEI` of a tracker holding a million records and a year of entries.
void BM_HistoryTimelineMillion(benchmark::State& state) {
    QTemporaryDir dir;
    auto store = openIn(dir);
    if (!store) return state.SkipWithError("open");
    ArchiveTable batch;
    batch.records.resize(50000);
    uint32_t number = 0;
    for (int round = 0; round < 20; ++round) {
        for (ArchiveRecord& r : batch.records) {
            r = fullTable().records[number % fullTable().records.size()];
            le::put32(r.data(), archivefield::RecordNo, number);
            sealArchiveRecord(r.data()); // a record as a tracker gives it, passing its check
            ++number;
        }
        if (!mergeDownload(*store, Unit, HistorySource::Cli, batch)) return state.SkipWithError("fill");
    }
    SettingsRecord record;
    for (int day = 0; day < 300; ++day) {
        record.setU16(field::Server2Port, 20000 + day % 7);
        (void)recordConnection(*store, Unit, HistorySource::Window);
        (void)recordSettings(*store, Unit, HistorySource::Window, day % 2, record);
    }
    for (auto _ : state) {
        const auto tracker = findTracker(*store, QStringLiteral("356938035643809"));
        const auto timeline = historyTimeline(*store, (*tracker)->imei);
        const QString text = timelineText(**tracker, *timeline, Language::English);
        benchmark::DoNotOptimize(text.size());
    }
    state.counters["records"] = 1e6;
}
BENCHMARK(BM_HistoryTimelineMillion)->Unit(benchmark::kMillisecond);

// Opening a history of a million records beside a journal an earlier run left: the file is
// checked whole (PRAGMA integrity_check) before anything is written into it.
void BM_HistoryOpenCheckMillion(benchmark::State& state) {
    QTemporaryDir dir;
    const QString path = dir.filePath(QStringLiteral("h.sqlite"));
    {
        auto store = openIn(dir);
        if (!store) return state.SkipWithError("open");
        ArchiveTable batch;
        batch.records.resize(50000);
        uint32_t number = 0;
        for (int round = 0; round < 20; ++round) {
            for (ArchiveRecord& r : batch.records) {
                r = fullTable().records[number % fullTable().records.size()];
                le::put32(r.data(), archivefield::RecordNo, number);
                sealArchiveRecord(r.data());
                ++number;
            }
            if (!mergeDownload(*store, Unit, HistorySource::Cli, batch)) return state.SkipWithError("fill");
        }
    }
    const bool beside = state.range(0) == 1;
    for (auto _ : state) {
        // Empty: nothing to replay, the check all the same. Without it, an open as every open.
        QFile journal(path + QStringLiteral("-wal"));
        if (beside && !journal.open(QIODevice::WriteOnly)) return state.SkipWithError("journal");
        journal.close();
        auto store = HistoryStore::open(*historyPlace(path, Language::English), Language::English);
        if (!store) return state.SkipWithError("check");
    }
    state.counters["MB"] = double(QFileInfo(path).size()) / 1e6;
}
BENCHMARK(BM_HistoryOpenCheckMillion)->Arg(0)->Arg(1)->Unit(benchmark::kMillisecond)->Iterations(3);

} // namespace

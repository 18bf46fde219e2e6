// SPDX-License-Identifier: GPL-3.0-or-later
// The workshop history on SQLite: merging a full download into a history that already holds it,
// and the timeline of a tracker with a million archive records.
#include "fullarchive.h"
#include "history/historyarchive.h"
#include "history/historyread.h"
#include "history/historyrecord.h"
#include "history/historytext.h"

#include <QTemporaryDir>
#include <benchmark/benchmark.h>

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

} // namespace

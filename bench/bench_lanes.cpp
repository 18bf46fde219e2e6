// SPDX-License-Identifier: GPL-3.0-or-later
// Whole-archive downloads of 1 to 16 simulated trackers at a real tracker's pace, each in a lane
// of its own (a thread with its own door and link, as the provisioning line's lanes): the wall
// time against one tracker's, and the CPU the lanes take.
#include "archive/archivedownload.h"
#include "sim/simbench.h"
#include "sim/simdata.h"

#include <QElapsedTimer>
#include <benchmark/benchmark.h>
#include <ctime>
#include <thread>

namespace {

struct Quiet : RunProgress {
    void begin() override {}
    void step(int, const QString&) override {}
    void end() override {}
};

double cpuSeconds() {
    timespec t{};
    clock_gettime(CLOCK_PROCESS_CPUTIME_ID, &t);
    return double(t.tv_sec) + double(t.tv_nsec) / 1e9;
}

void BM_LanesArchiveDownload(benchmark::State& state) {
    const int trackers = int(state.range(0));
    const int blocks = int(state.range(1));
    for (auto _ : state) {
        SimBench bench;
        for (int k = 0; k < trackers; ++k) {
            SimOptions o;
            o.autoReports = false;
            o.latencyMs = 4;
            o.jitterMs = 1;
            o.paceSeed += quint32(k);
            SimTracker& t = bench.add(std::make_unique<SimTracker>(o));
            t.setIdentity(30001 + k, 356938035650000LL + k);
            t.setRecentRecords(makeRecentRecords(119, 80000));
            t.setFlashBlocks(makeFlashArchive(blocks));
        }
        const double cpuBefore = cpuSeconds();
        QElapsedTimer wall;
        wall.start();
        std::vector<std::thread> lanes;
        std::vector<int> rows(size_t(trackers), 0);
        for (int k = 0; k < trackers; ++k)
            lanes.emplace_back([&bench, &rows, k] {
                const std::unique_ptr<HidTransport> port = bench.newPort();
                DeviceLink link(*port);
                link.setWantedPath(SimBench::nodePathOf(k));
                link.tick();
                Quiet progress;
                ArchiveTable table;
                downloadArchive(link, true, progress, table, Language::English);
                rows[size_t(k)] = int(table.records.size());
            });
        for (std::thread& t : lanes)
            t.join();
        state.counters["wall_s"] = double(wall.nsecsElapsed()) / 1e9;
        state.counters["cpu_s"] = cpuSeconds() - cpuBefore;
        state.counters["rows_per_tracker"] = rows.front();
    }
}
// 400 blocks keep a run short; the time of a full archive (4096) is ten times as long at this pace.
BENCHMARK(BM_LanesArchiveDownload)
    ->ArgsProduct({{1, 2, 4, 8, 16}, {400}})
    ->Iterations(1)
    ->Unit(benchmark::kSecond)
    ->UseRealTime();

} // namespace

// SPDX-License-Identifier: GPL-3.0-or-later
// A full archive download at a real tracker's pace, through the progress window the
// configurator shows: how long the event loop ever waits, and what the download adds to the
// time the tracker itself takes.
#include "archive/archivedownload.h"
#include "sim/simdata.h"
#include "window/progress.h"

#include <QElapsedTimer>
#include <QTimer>
#include <QWidget>
#include <algorithm>
#include <benchmark/benchmark.h>

namespace {

// The longest time between two ticks of a 5 ms timer: what a click, a repaint or a move of
// the progress window waits for at worst.
class StallMeter {
  public:
    StallMeter() {
        timer_.setTimerType(Qt::PreciseTimer);
        timer_.setInterval(5);
        QObject::connect(&timer_, &QTimer::timeout, [this] { tick(); });
    }
    void start() {
        since_.start();
        timer_.start();
    }
    double stop() {
        tick();
        timer_.stop();
        return double(longestNs_) / 1e6;
    }

  private:
    void tick() {
        longestNs_ = std::max(longestNs_, since_.nsecsElapsed());
        since_.restart();
    }
    QTimer timer_;
    QElapsedTimer since_;
    qint64 longestNs_ = 0;
};

void BM_PacedArchiveDownload(benchmark::State& state) {
    SimOptions paced;
    paced.autoReports = false;
    paced.latencyMs = double(state.range(0));
    QWidget owner;
    owner.resize(700, 500);
    owner.show();
    for (auto _ : state) {
        SimTracker sim(paced);
        sim.setRecentRecords(makeRecentRecords(119, 80000));
        sim.setFlashBlocks(makeFlashArchive(4096));
        DeviceLink link(sim);
        link.tick();
        const qint64 before = sim.pacedMicroseconds();
        WindowProgress progress(&owner, Language::Russian, ProgressRun::Archive, RunHold::Stop::AtNextStep);
        ArchiveTable table;
        StallMeter meter;
        QElapsedTimer wall;
        wall.start();
        meter.start();
        downloadArchive(link, true, progress, table, Language::Russian);
        const double stallMs = meter.stop();
        const double wallS = double(wall.nsecsElapsed()) / 1e9;
        const double pacedS = double(sim.pacedMicroseconds() - before) / 1e6;
        state.counters["stall_ms"] = stallMs;
        state.counters["wall_s"] = wallS;
        state.counters["paced_s"] = pacedS;
        state.counters["over_pct"] = (wallS / pacedS - 1) * 100;
        state.counters["exchanges"] = sim.recentRequests() + sim.flashRequests();
    }
}
BENCHMARK(BM_PacedArchiveDownload)->Arg(4)->Iterations(1)->Unit(benchmark::kSecond);

} // namespace

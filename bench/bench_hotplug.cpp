// SPDX-License-Identifier: GPL-3.0-or-later
// One searching tick: enumerating every HID device (without a hotplug watcher) against waiting
// for the watcher's events, on the real hidapi door.
#include "device/devicelink.h"
#include "device/hidapitransport.h"
#include "device/hotplugwatcher.h"

#include <benchmark/benchmark.h>

namespace {

// A watcher on a system where nothing is plugged in: it works and stays silent.
struct SilentWatcher : HotplugWatcher {
    bool works() const override { return true; }
};

void BM_SearchTickEnumerating(benchmark::State& state) {
    HidapiTransport hid;
    DeviceLink link(hid);
    link.initHid();
    for (auto _ : state)
        benchmark::DoNotOptimize(link.tick());
}
BENCHMARK(BM_SearchTickEnumerating)->Unit(benchmark::kMicrosecond);

void BM_SearchTickWatching(benchmark::State& state) {
    HidapiTransport hid;
    SilentWatcher watcher;
    DeviceLink link(hid);
    link.initHid();
    link.setWatcher(&watcher);
    link.tick(); // the one enumeration at start
    for (auto _ : state)
        benchmark::DoNotOptimize(link.tick());
}
BENCHMARK(BM_SearchTickWatching)->Unit(benchmark::kMicrosecond);

} // namespace

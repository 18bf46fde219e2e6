#!/usr/bin/env bash
# SPDX-License-Identifier: GPL-3.0-or-later
# Idle CPU of the whole configurator process, searching and connected, with hotplug events and
# input notices (today) and with an enumeration and a read on every 10 ms tick (before;
# `--no-hotplug`), beside a shown Qt window that does nothing: all runs start together and are
# measured over the same seconds.
# Usage: bench/idle_cpu.sh [seconds, default 30]
set -euo pipefail
cd "$(dirname "$0")/.."
seconds=${1:-30}
# TROVIK_BIN: a configurator already built (else a release build is made); BEFORE_BIN: an
# older one, measured connected beside it.
if [ -z "${TROVIK_BIN:-}" ]; then
  cmake -S . -B build-bench -G Ninja -DCMAKE_BUILD_TYPE=Release -DTROVIK_BUILD_TESTS=OFF -DTROVIK_BUILD_BENCH=ON >/dev/null
  cmake --build build-bench -j"$(scripts/jobs.sh)" --target trovik trovik_idle_window >/dev/null
fi
bin=${TROVIK_BIN:-build-bench/src/trovik}
# The baseline: a shown Qt window that does nothing.
idle_window=${IDLE_WINDOW_BIN:-build-bench/bench/trovik_idle_window}
export QT_QPA_PLATFORM=offscreen
# As most desktops run it: TZ unset, the zone from /etc/localtime.
unset TZ

names=("a Qt window doing nothing (the baseline)"
       "searching, real HID bus, enumerate every tick (before)"
       "searching, simulated bus, enumerate every tick (before)"
       "searching, simulated bus, hotplug events (now)"
       "connected to the simulated tracker, reading on every tick (--no-hotplug)"
       "connected to the simulated tracker, reading when a report comes (now)")
runs=("$idle_window"
      "$bin --no-hotplug"
      "$bin --simulate --sim-appear-after 1000000 --no-hotplug"
      "$bin --simulate --sim-appear-after 1000000"
      "$bin --simulate --sim-appear-after 0 --no-hotplug"
      "$bin --simulate --sim-appear-after 0")
if [ -n "${BEFORE_BIN:-}" ]; then
  names+=("connected to the simulated tracker, the older build")
  runs+=("$BEFORE_BIN --simulate --sim-appear-after 0")
fi
pids=()
for run in "${runs[@]}"; do
  $run >/dev/null 2>&1 &
  pids+=($!)
done
trap 'kill "${pids[@]}" 2>/dev/null || true' EXIT

# CPU time of the whole process so far (every thread, also those that ended), in ns.
hz=$(getconf CLK_TCK)
cpu_ns() {
  kill -0 "$1" 2>/dev/null || { echo "a configurator run ended early" >&2; exit 1; }
  awk -v hz="$hz" '{sub(/^.*\) /, ""); printf "%.0f\n", ($12 + $13) * 1e9 / hz}' "/proc/$1/stat"
}

sleep 3 # start-up is not idle time
before=()
for pid in "${pids[@]}"; do before+=("$(cpu_ns "$pid")"); done
start=$(date +%s.%N)
sleep "$seconds"
end=$(date +%s.%N)
printf '| idle configurator over %ss | CPU, %% of one core |\n|---|---|\n' "$seconds"
for i in "${!pids[@]}"; do
  after=$(cpu_ns "${pids[$i]}")
  awk -v a="$after" -v b="${before[$i]}" -v s="$start" -v e="$end" -v n="${names[$i]}" \
    'BEGIN { printf "| %s | %.3f %% |\n", n, (a - b) / ((e - s) * 1e9) * 100 }'
done

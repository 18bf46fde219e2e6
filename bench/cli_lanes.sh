#!/usr/bin/env bash
# SPDX-License-Identifier: GPL-3.0-or-later
# trovik-cli's provisioning line on 1, 2, 4, 8 and 16 simulated trackers at a real tracker's pace
# (--sim-latency 4,1), a lane each: the wall time and CPU of a line of as many units as trackers.
# Usage: bench/cli_lanes.sh [trovik-cli, default: a release build is made]
set -euo pipefail
cd "$(dirname "$0")/.."
cli=${1:-}
if [ -z "$cli" ]; then
  cmake -S . -B build-bench -G Ninja -DCMAKE_BUILD_TYPE=Release -DTROVIK_BUILD_TESTS=OFF -DTROVIK_BUILD_BENCH=ON >/dev/null
  cmake --build build-bench -j"$(scripts/jobs.sh)" --target trovik-cli >/dev/null
  cli=build-bench/src/trovik-cli
fi
cli=$(realpath "$cli")
dir=$(mktemp -d)
trap 'rm -rf "$dir"' EXIT
cd "$dir"
"$cli" settings read -o template.tcfg --simulate >/dev/null 2>&1
printf '%-9s %-8s %s\n' trackers wall_s cpu_s
for n in 1 2 4 8 16; do
  rm -f report.csv
  /usr/bin/time -f "%e %U %S" -o t.txt "$cli" provision template.tcfg --report report.csv --count "$n" \
    --simulate --sim-trackers "$n" --sim-latency 4,1 --no-history >/dev/null 2>&1
  read -r wall user sys <t.txt
  printf '%-9s %-8s %s\n' "$n" "$wall" "$(python3 -c "print(f'{$user + $sys:.2f}')")"
done

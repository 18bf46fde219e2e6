#!/usr/bin/env bash
# SPDX-License-Identifier: GPL-3.0-or-later
# trovik-cli's exports of a full simulated archive (4096 blocks), each beside `cp` of its own
# output file: the best of five runs of each, wall time.
# Usage: bench/cli_exports.sh [trovik-cli, default: a release build is made]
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
export TZ=Europe/Moscow
best() { # best wall time in ms of five runs of a command
  python3 - "$@" <<'PY'
import subprocess, sys, time
times = []
for _ in range(5):
    t = time.perf_counter()
    subprocess.run(sys.argv[1:], check=True, stdout=subprocess.DEVNULL, stderr=subprocess.DEVNULL)
    times.append((time.perf_counter() - t) * 1000)
print(f"{min(times):.1f}")
PY
}
# Without the workshop history: merging the download into it is not part of an export.
run=("$cli" --no-history --simulate --sim-appear-after 0 --sim-blocks 4096 --lang en archive)
base=$(best "${run[@]}" --summary)
printf '| trovik-cli, full archive | output | export | less the summary | cp of the output | export / cp | less the summary / cp |\n|---|---|---|---|---|---|---|\n'
printf '| summary (no file: start, simulated flash, download) | - | %s ms | - | - | - | - |\n' "$base"
for format in csv gpx kml json geojson; do
  ms=$(best "${run[@]}" --format "$format" -o "out.$format")
  cp_ms=$(best cp "out.$format" "copy.$format")
  size=$(stat -c %s "out.$format")
  awk -v f="$format" -v s="$size" -v a="$ms" -v z="$base" -v b="$cp_ms" \
    'BEGIN { c = b > 0 ? b : 1; printf "| %s | %.1f MB | %.0f ms | %.0f ms | %.1f ms | %.0f× | %.1f× |\n", f, s / 1048576, a, a - z, b, a / c, (a - z) / c }'
done

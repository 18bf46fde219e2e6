#!/usr/bin/env bash
# SPDX-License-Identifier: GPL-3.0-or-later
# Builds the libFuzzer targets with clang (ASan + UBSan) and runs each for a bounded time,
# starting from the seeds in fuzz/corpus. Usage: fuzz/run.sh [seconds per target, default 60]
set -euo pipefail
cd "$(dirname "$0")/.."
seconds="${1:-60}"

CC=clang CXX=clang++ cmake -S . -B build-fuzz -G Ninja -DTROVIK_FUZZ=ON -DCMAKE_BUILD_TYPE=RelWithDebInfo -DCMAKE_UNITY_BUILD=ON >/dev/null
cmake --build build-fuzz -j"$(scripts/jobs.sh)"

work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
failed=0
for target in status textlog archive settings files replay; do
  mkdir -p "$work/$target"
  cp fuzz/corpus/$target/* "$work/$target/" 2>/dev/null || true
  echo "== fuzz_$target for ${seconds}s"
  if ! build-fuzz/fuzz/fuzz_$target -max_total_time="$seconds" -timeout=10 -rss_limit_mb=2048 \
       -max_len=70000 -print_final_stats=1 -artifact_prefix="$work/" "$work/$target" > "$work/$target.log" 2>&1; then
    tail -n 40 "$work/$target.log"
    mkdir -p fuzz/findings && cp "$work"/crash-* "$work"/timeout-* "$work"/leak-* fuzz/findings/ 2>/dev/null || true
    failed=1
  else
    grep -E 'stat::number_of_executed_units|Done' "$work/$target.log" | tail -n 2
  fi
done
exit $failed

#!/usr/bin/env bash
# Builds the benchmarks (release) and prints a summary table. Usage: bench/run.sh [filter]
set -euo pipefail
cd "$(dirname "$0")/.."
cmake -S . -B build-bench -G Ninja -DCMAKE_BUILD_TYPE=Release -DTROVIK_BUILD_TESTS=OFF -DTROVIK_BUILD_BENCH=ON >/dev/null
cmake --build build-bench -j2 --target trovik_bench >/dev/null
out=$(mktemp)
QT_QPA_PLATFORM=offscreen build-bench/bench/trovik_bench --benchmark_filter="${1:-.}" \
  --benchmark_format=json --benchmark_out="$out" --benchmark_out_format=json >/dev/null
python3 - "$out" <<'PY'
import json, sys
runs = {b["name"].split("/iterations:")[0]: b for b in json.load(open(sys.argv[1]))["benchmarks"]}
def t(name):
    b = runs.get(name)
    return None if b is None else (b["real_time"], b["time_unit"])
def fmt(name):
    v = t(name)
    return "-" if v is None else f"{v[0]:.3g} {v[1]}"
rows = [
    ("status decode", fmt("BM_StatusDecode")),
    ("device time text", fmt("BM_FormatDeviceTime")),
    ("archive row texts", fmt("BM_FormatArchiveRow")),
    ("status decode and show (with repaint)", fmt("BM_StatusShow")),
    ("log append, per line, log of 1e3 lines", fmt("BM_LogAppend/1000")),
    ("log append, per line, log of 1e6 lines", fmt("BM_LogAppend/1000000")),
    ("naive log (text set again), per line at 1e3", fmt("BM_LogAppendNaive/1000")),
    ("idle tick, connected", fmt("BM_IdleTickConnected")),
    ("idle tick, searching (hidapi enumerate)", fmt("BM_IdleTickSearchingHidapi")),
    ("full flash download to window ready", fmt("BM_ArchiveDownloadToWindow")),
    ("  of which the simulated tracker", fmt("BM_ArchiveTrackerShare")),
    ("CSV export of a full archive", fmt("BM_CsvExportFullArchive")),
    ("firmware upload, 256 blocks", fmt("BM_FirmwarePerBlock")),
    ("start-up to window shown", fmt("BM_StartupToWindowShown")),
]
mem = runs.get("BM_ArchiveTableMemory", {}).get("model_MB")
naive = runs.get("BM_ArchiveTableMemoryNaive", {}).get("items_MB")
if mem is not None: rows.append(("full archive table memory (model/view)", f"{mem:.1f} MB"))
if naive is not None: rows.append(("  naive: one item per cell", f"{naive:.1f} MB"))
w = max(len(r[0]) for r in rows)
print(f"| {'measure'.ljust(w)} | result |\n|{'-' * (w + 2)}|--------|")
for name, value in rows: print(f"| {name.ljust(w)} | {value} |")
a, b = t("BM_LogAppend/1000"), t("BM_LogAppendNaive/1000")
if a and b: print(f"\nnaive log / ours at 1e3 lines: {b[0] / a[0]:.0f}x")
if mem and naive: print(f"naive table / model memory: {naive / max(mem, 0.1):.0f}x")
PY

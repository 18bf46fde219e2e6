#!/usr/bin/env bash
# SPDX-License-Identifier: GPL-3.0-or-later
# Builds the benchmarks (release) and prints a summary table. Usage: bench/run.sh [filter]
set -euo pipefail
cd "$(dirname "$0")/.."
# TROVIK_BENCH: a trovik_bench already built (else a release build is made).
if [ -z "${TROVIK_BENCH:-}" ]; then
  cmake -S . -B build-bench -G Ninja -DCMAKE_BUILD_TYPE=Release -DTROVIK_BUILD_TESTS=OFF -DTROVIK_BUILD_BENCH=ON >/dev/null
  cmake --build build-bench -j"$(scripts/jobs.sh)" --target trovik_bench >/dev/null
fi
bench=${TROVIK_BENCH:-build-bench/bench/trovik_bench}
dir=$(mktemp -d)
trap 'rm -rf "$dir"' EXIT
# Memory is measured in processes of its own, so that what earlier runs freed does not hide it.
filters=("BM_(Status|Format|Log|Idle|SearchTick|ArchiveTracker|ArchiveDownload|Csv|ArchiveSort|ArchiveFilter|ArchiveChart|TrackExport|Track(FirstPaint|Repaint|EveryPoint)|Export|CopyExport|Firmware|Startup|Report|History)" "BM_ArchiveTableMemory/" "BM_ArchiveTableMemoryNaive" "BM_ArchiveTabsMemory" "BM_PacedArchiveDownload")
[ $# -gt 0 ] && filters=("$1")
i=0
for filter in "${filters[@]}"; do
  QT_QPA_PLATFORM=offscreen "$bench" --benchmark_filter="$filter" \
    --benchmark_out="$dir/$i.json" --benchmark_out_format=json >/dev/null 2>&1
  i=$((i + 1))
done
python3 - "$dir"/*.json <<'PY'
import json, sys
runs = {}
for path in sys.argv[1:]:
    for b in json.load(open(path))["benchmarks"]:
        runs[b["name"].split("/iterations:")[0]] = b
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
    ("searching tick, enumerating (no hotplug watcher)", fmt("BM_SearchTickEnumerating")),
    ("searching tick, waiting for hotplug events", fmt("BM_SearchTickWatching")),
    ("full flash download to window ready", fmt("BM_ArchiveDownloadToWindow")),
    ("  of which the simulated tracker", fmt("BM_ArchiveTrackerShare")),
    ("CSV export of a full archive", fmt("BM_CsvExportFullArchive")),
    ("sort of a full archive by time (first click)", fmt("BM_ArchiveSort/column:1")),
    ("sort of a full archive by battery voltage", fmt("BM_ArchiveSort/column:2")),
    ("  naive: by shown text, voltage", fmt("BM_ArchiveSortByText/column:2")),
    ("filter pass of a full archive, a word", fmt("BM_ArchiveFilterWord")),
    ("chart draw of a full archive, 1200x700", fmt("BM_ArchiveChartDraw")),
    ("  naive: every point in each line", fmt("BM_ArchiveChartDrawEveryPoint")),
    ("GPX export of a full archive's track", fmt("BM_TrackExport/format:0")),
    ("KML export of a full archive's track", fmt("BM_TrackExport/format:1")),
    ("GeoJSON export of a full archive's track", fmt("BM_TrackExport/format:2")),
    ("service report of a full archive: findings", fmt("BM_ReportFindings")),
    ("service report of a full archive: PDF / HTML (goal: under 2 s)", fmt("BM_ReportDocument/html:0") + " / " + fmt("BM_ReportDocument/html:1")),
    ("track tab, full archive, 1200x700: first paint", fmt("BM_TrackFirstPaint")),
    ("  repaint with another row ringed", fmt("BM_TrackRepaint")),
    ("  before: every segment stroked", fmt("BM_TrackEveryPoint")),
] + [(f"{n} export made and written / cp of it", f'{fmt(f"BM_Export/format:{i}")} / {fmt(f"BM_CopyExport/format:{i}")}')
     for i, n in enumerate(["CSV", "GPX", "KML", "JSON", "GeoJSON"])] + [
    ("firmware upload, 256 blocks", fmt("BM_FirmwarePerBlock")),
    ("start-up to window shown", fmt("BM_StartupToWindowShown")),
    ("history: a full download merged again (SQLite)", fmt("BM_HistoryMergeFullAgain")),
    ("history: timeline of a tracker with 1e6 records", fmt("BM_HistoryTimelineMillion")),
]
mem = runs.get("BM_ArchiveTableMemory", {}).get("model_MB")
naive = runs.get("BM_ArchiveTableMemoryNaive", {}).get("items_MB")
rows.insert(11, ("  rows in the table", f'{runs.get("BM_ArchiveDownloadToWindow", {}).get("rows", 0):.0f}'))
if mem is not None: rows.append(("full archive table memory (model/view)", f"{mem:.1f} MB"))
if naive is not None: rows.append(("  naive: one item per cell", f"{naive:.1f} MB"))
tabs = runs.get("BM_ArchiveTabsMemory", {})
if "B_per_row" in tabs:
    rows.append(("archive window, every tab opened, the track last: heap a row", f'{tabs["B_per_row"]:.0f} B'))
    rows.append(("  the table alone / the window with the table tab / charts shown",
                 f'{tabs["table_B_per_row"]:.0f} B / {tabs["table_tab_B_per_row"]:.0f} B / {tabs["charts_B_per_row"]:.0f} B'))
    rows.append(("  the window whatever its rows / everything over the rows",
                 f'{tabs["fixed_MB"]:.1f} MB / {tabs["all_in_B_per_row"]:.0f} B'))
paced = runs.get("BM_PacedArchiveDownload/4")
if paced is not None:
    rows.append(("full flash at 4 ms an exchange: longest event-loop stall", f'{paced["stall_ms"]:.1f} ms'))
    rows.append(("  wall time / the tracker's own time (sum of latencies)",
                 f'{paced["wall_s"]:.2f} s / {paced["paced_s"]:.2f} s (+{paced["over_pct"]:.1f} %)'))
w = max(len(r[0]) for r in rows)
print(f"| {'measure'.ljust(w)} | result |\n|{'-' * (w + 2)}|--------|")
for name, value in rows: print(f"| {name.ljust(w)} | {value} |")
a, b = t("BM_LogAppend/1000"), t("BM_LogAppendNaive/1000")
if a and b: print(f"\nnaive log / ours at 1e3 lines: {b[0] / a[0]:.0f}x")
for ours, other, what in [("BM_ArchiveSort/column:2", "BM_ArchiveSortByText/column:2", "sort by text"),
                         ("BM_ArchiveChartDraw", "BM_ArchiveChartDrawEveryPoint", "chart with every point"),
                         ("BM_TrackFirstPaint", "BM_TrackEveryPoint", "track with every segment")]:
    a, b = t(ours), t(other)
    if a and b: print(f"naive {what} / ours: {b[0] / a[0]:.0f}x")
if mem and naive: print(f"naive table / model memory: {naive / max(mem, 0.1):.0f}x")
for i, n in enumerate(["CSV", "GPX", "KML", "JSON", "GeoJSON"]):
    a, b = t(f"BM_Export/format:{i}"), t(f"BM_CopyExport/format:{i}")
    if a and b: print(f"{n} export / cp of its output: {a[0] / b[0]:.1f}x")
PY

// SPDX-License-Identifier: GPL-3.0-or-later
// The service report of a full archive (about 70,000 records): the findings, the charts and the
// track drawn by the archive window's widgets, and the whole PDF (goal: under 2 s).
#include "fullarchive.h"
#include "report/paint/reportdocument.h"
#include "sim/simdata.h"

#include <benchmark/benchmark.h>

namespace {

ReportFacts benchFacts() {
    ReportFacts f;
    f.identity = {10234, 356938035643809, true};
    f.firmware = 1016;
    SettingsRecord record;
    const auto bytes = defaultSimSettings();
    std::copy(bytes.begin(), bytes.end(), record.data());
    f.settings = record;
    f.madeAt = QDateTime::currentDateTime();
    return f;
}

void BM_ReportFindings(benchmark::State& state) {
    const ReportFacts facts = benchFacts();
    for (auto _ : state)
        benchmark::DoNotOptimize(findInArchive(fullTable(), fullTableRows(), &*facts.settings).withFix);
    state.counters["records"] = double(fullTable().records.size());
}
BENCHMARK(BM_ReportFindings)->Unit(benchmark::kMillisecond);

void BM_ReportDocument(benchmark::State& state) {
    const ReportInput input{fullTable(), fullTableRows(), benchFacts(), Language::English};
    const auto format = state.range(0) ? ReportFormat::Html : ReportFormat::Pdf;
    size_t bytes = 0;
    for (auto _ : state)
        bytes = size_t(reportDocument(input, format).size());
    state.counters["bytes"] = double(bytes);
}
BENCHMARK(BM_ReportDocument)->ArgName("html")->Arg(0)->Arg(1)->Unit(benchmark::kMillisecond);

} // namespace

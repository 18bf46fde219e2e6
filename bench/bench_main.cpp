// SPDX-License-Identifier: GPL-3.0-or-later
// Speed and memory of the configurator's hot paths, against the simulated tracker.
// Where a naive alternative is natural it is measured in the same run.
#include "app/window/mainunit.h"
#include "archive/archivedownload.h"
#include "archive/window/archivdlg.h"
#include "device/devicetime.h"
#include "device/hidapitransport.h"
#include "firmware/firmwareupload.h"
#include "fullarchive.h"

#include <QApplication>
#include <QBuffer>
#include <QPlainTextEdit>
#include <QTableWidget>
#include <QTimer>
#include <benchmark/benchmark.h>
#include <fstream>

namespace {

// Times the configurator's status, log, archive, firmware and startup code against simulated
// trackers, and holds the main that runs the benchmarks. One QApplication made in main serves them
// all, and it must exist before any of them builds a widget. The decoding and log benchmarks
// prepare their input before the timed loop, while the download, firmware and startup ones build
// their objects inside it, so that work is part of the figure. The two memory benchmarks report
// the growth in resident memory between two readings instead of relying on time.
double residentMb() {
    std::ifstream statm("/proc/self/statm");
    // The first two fields of statm are counts of pages, hence the page size below: 25,600 pages
    // of 4,096 bytes give 100 MB. If the file can't be read, resident stays 0 and so does the
    // result.
    long size = 0, resident = 0;
    statm >> size >> resident;
    return resident * double(sysconf(_SC_PAGESIZE)) / (1024.0 * 1024.0);
}

// Ignores the calls a download or upload makes on its progress, so no drawing of progress enters
// the timings.
struct NullProgress : RunProgress {
    void begin() override {}
    void step(int, const QString&) override {}
    void end() override {}
};

std::vector<uint8_t> textReport(const char* text) {
    std::vector<uint8_t> r(64, 0);
    r[0] = 1;
    // Pads a short text with zeros up to byte 63. A text of 63 characters or more is cut to 63 and
    // leaves no closing zero, so readers must go by the length of 64.
    std::strncpy(reinterpret_cast<char*>(r.data() + 1), text, 63);
    return r;
}

void BM_StatusDecode(benchmark::State& state) {
    SimTracker sim(quietSim());
    const auto report = sim.makeStatusReport();
    for (auto _ : state)
        benchmark::DoNotOptimize(decodeStatus(parseStatusReport(report.data()), Language::Russian));
}
BENCHMARK(BM_StatusDecode);

void BM_FormatDeviceTime(benchmark::State& state) {
    uint32_t t = 1765000000;
    // The time moves on each pass, so no two neighbouring calls format the same value. The
    // unsigned sum wraps round after about 1.4 million passes, which is well defined.
    for (auto _ : state)
        benchmark::DoNotOptimize(FormatDeviceTime(t += 1800, Language::Russian));
}
BENCHMARK(BM_FormatDeviceTime);

void BM_FormatArchiveRow(benchmark::State& state) {
    const SimRecord r = makeSimRecord(5, 1765000000, 5);
    for (auto _ : state)
        benchmark::DoNotOptimize(FormatArchiveRow(r.data(), true, Language::Russian));
}
BENCHMARK(BM_FormatArchiveRow);

void BM_StatusShow(benchmark::State& state) {
    SimTracker sim(quietSim());
    TMainForm w(sim);
    // Otherwise the processEvents call in the loop could also run this timer's work and add it to
    // the repaint.
    w.Timer1->stop();
    w.show();
    const auto report = sim.makeStatusReport();
    for (auto _ : state) {
        w.ShowStatusReport(parseStatusReport(report.data()));
        QCoreApplication::processEvents(); // the repaint it causes
    }
}
BENCHMARK(BM_StatusShow)->Unit(benchmark::kMicrosecond);

// Appending one line to a log that already holds `depth` lines.
void BM_LogAppend(benchmark::State& state) {
    SimTracker sim(quietSim());
    TMainForm w(sim);
    w.Timer1->stop();
    const auto six = textReport("12:00:01 GNSS: fix\r12:00:02 GSM on\r12:00:03 sent\r");
    // One report carries three lines, hence the step of 3: a depth of 1000 takes 334 reports,
    // which is 1002 lines.
    for (int64_t n = 0; n < state.range(0); n += 3)
        w.AppendTextReport(six.data(), 64);
    const auto one = textReport("12:00:04 Event: interval\r");
    for (auto _ : state)
        w.AppendTextReport(one.data(), 64);
    state.SetItemsProcessed(state.iterations());
}
// The fixed count adds the same 3000 lines at both depths, and spares the library's trial runs,
// each of which would fill the log again.
BENCHMARK(BM_LogAppend)->Arg(1000)->Arg(1000000)->Iterations(3000)->Unit(benchmark::kMicrosecond);

// The naive way: the whole text set again for every line.
void BM_LogAppendNaive(benchmark::State& state) {
    QPlainTextEdit memo;
    QString text;
    for (int64_t n = 0; n < state.range(0); ++n)
        text += QStringLiteral("12:00:01 GNSS: fix\r\n");
    for (auto _ : state) {
        text += QStringLiteral("12:00:04 Event: interval\r\n");
        memo.setPlainText(text);
    }
    state.SetItemsProcessed(state.iterations());
}
BENCHMARK(BM_LogAppendNaive)->Arg(1000)->Iterations(300)->Unit(benchmark::kMicrosecond);

void BM_IdleTickConnected(benchmark::State& state) {
    SimTracker sim(quietSim());
    DeviceLink link(sim);
    // The first tick stays out of the timing, so the loop measures a link already past its start.
    link.tick();
    for (auto _ : state)
        benchmark::DoNotOptimize(link.tick());
}
BENCHMARK(BM_IdleTickConnected);

// The link has no hotplug watcher, so its ticks enumerate the HID devices, and the figure depends
// on the machine it runs on.
void BM_IdleTickSearchingHidapi(benchmark::State& state) {
    HidapiTransport hid;
    DeviceLink link(hid);
    link.initHid();
    for (auto _ : state)
        benchmark::DoNotOptimize(link.tick());
}
BENCHMARK(BM_IdleTickSearchingHidapi)->Unit(benchmark::kMicrosecond);

// The simulated tracker's own share of a full download, to take out of the figure below.
void BM_ArchiveTrackerShare(benchmark::State& state) {
    SimTracker& sim = fullTracker();
    DeviceLink link(sim);
    link.tick();
    // Sized for the larger of the two reports. Byte 0 carries the report number and is set before
    // every request, since the reply lands in the same buffer.
    std::vector<uint8_t> buffer(1025);
    for (auto _ : state) {
        for (int i = 0; i < 119; ++i) {
            buffer[0] = 8;
            sim.getFeatureReport(buffer.data(), 58);
        }
        for (int i = 0; i < 4096; ++i) {
            buffer[0] = 11;
            sim.getFeatureReport(buffer.data(), 1025);
        }
    }
}
BENCHMARK(BM_ArchiveTrackerShare)->Unit(benchmark::kMillisecond);

// From the first request to the archive window ready, full flash, progress window shown.
void BM_ArchiveDownloadToWindow(benchmark::State& state) {
    QWidget owner;
    for (auto _ : state) {
        DeviceLink link(fullTracker());
        link.tick();
        NullProgress progress;
        ArchiveTable table;
        downloadArchive(link, true, progress, table, Language::Russian);
        TArchive window(&owner, std::move(table), Language::Russian);
        window.show();
        QCoreApplication::processEvents();
        state.counters["rows"] = window.model()->rowCount();
    }
}
BENCHMARK(BM_ArchiveDownloadToWindow)->Unit(benchmark::kMillisecond)->Iterations(3);

void BM_ArchiveTableMemory(benchmark::State& state) {
    for (auto _ : state) {
        const double before = residentMb();
        ArchiveTable table = fullTable(); // the records the model holds count too
        auto* window = new TArchive(nullptr, std::move(table), Language::Russian);
        window->show();
        QCoreApplication::processEvents();
        state.counters["model_MB"] = residentMb() - before;
        delete window;
    }
}
// A second pass could reuse pages the first one left resident, and its growth would come out too
// small.
BENCHMARK(BM_ArchiveTableMemory)->Iterations(1)->Unit(benchmark::kMillisecond);

// The naive table: one item object per cell.
void BM_ArchiveTableMemoryNaive(benchmark::State& state) {
    for (auto _ : state) {
        // Fetched before the first reading, so the records stay out of the figure and only the
        // grid and its texts are counted.
        const ArchiveTable& table = fullTable();
        const double before = residentMb();
        auto* grid = new QTableWidget(table.rowCount(), ArchiveColumns);
        for (int r = 0; r < table.rowCount(); ++r) {
            const QStringList cells = table.rowTexts(r, Language::Russian);
            // The grid owns its items, so deleting it frees them too.
            for (int c = 0; c < ArchiveColumns; ++c)
                grid->setItem(r, c, new QTableWidgetItem(cells[c]));
        }
        grid->show();
        QCoreApplication::processEvents();
        state.counters["items_MB"] = residentMb() - before;
        delete grid;
    }
}
BENCHMARK(BM_ArchiveTableMemoryNaive)->Iterations(1)->Unit(benchmark::kMillisecond);

void BM_CsvExportFullArchive(benchmark::State& state) {
    const ArchiveTable& table = fullTable();
    for (auto _ : state) {
        const QByteArray csv = archiveCsv(table, Language::Russian);
        state.counters["MB"] = csv.size() / (1024.0 * 1024.0);
    }
}
BENCHMARK(BM_CsvExportFullArchive)->Unit(benchmark::kMillisecond);

void BM_FirmwarePerBlock(benchmark::State& state) {
    const QByteArray image(256 * 1024, '\x5A');
    for (auto _ : state) {
        // A new tracker, link and buffer each pass, so every upload starts from the same state and
        // reads the image from its first byte.
        SimTracker sim(quietSim());
        DeviceLink link(sim);
        link.tick();
        QBuffer buffer;
        buffer.setData(image);
        buffer.open(QIODevice::ReadOnly);
        NullProgress progress;
        uploadFirmware(link, buffer, image.size(), progress, Language::Russian);
    }
    // Counts each KiB of the image as one item: 256 * 1024 bytes make 256 items a pass. Change it
    // together with the image size.
    state.SetItemsProcessed(state.iterations() * 256);
}
BENCHMARK(BM_FirmwarePerBlock)->Unit(benchmark::kMillisecond);

void BM_StartupToWindowShown(benchmark::State& state) {
    for (auto _ : state) {
        // Declared before the form, so it is destroyed after the form that refers to it. Both
        // destructors run inside the timed loop.
        SimTracker sim(quietSim());
        TMainForm w(sim);
        w.show();
        QCoreApplication::processEvents();
    }
}
BENCHMARK(BM_StartupToWindowShown)->Unit(benchmark::kMillisecond);

} // namespace

int main(int argc, char** argv) {
    // Must come before QApplication, which picks its platform plugin when constructed. A platform
    // already set in the environment is kept.
    qputenv("QT_QPA_PLATFORM",
            qgetenv("QT_QPA_PLATFORM").isEmpty() ? "offscreen" : qgetenv("QT_QPA_PLATFORM"));
    QApplication app(argc, argv);
    benchmark::Initialize(&argc, argv);
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    return 0;
}

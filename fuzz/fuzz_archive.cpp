// SPDX-License-Identifier: GPL-3.0-or-later
// Archive records and flash blocks: the input is the tracker's flash, downloaded through the
// simulated tracker and formatted row by row, as the archive window and its CSV do.
#include "archive/archivedownload.h"
#include "sim/simtracker.h"

namespace {
struct Quiet : RunProgress {
    void begin() override {}
    void step(int, const QString&) override {}
    void end() override {}
};
} // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    SimOptions options;
    options.autoReports = false;
    SimTracker sim(options);
    std::vector<SimRecord> recent;
    size_t at = 0;
    for (int i = 0; i < 4 && at + 57 <= size; ++i, at += 57) {
        SimRecord r;
        std::copy_n(data + at, 57, r.begin());
        recent.push_back(r);
    }
    std::vector<SimBlock> flash;
    for (; at + 1024 <= size && flash.size() < 64; at += 1024) {
        SimBlock b;
        std::copy_n(data + at, 1024, b.begin());
        flash.push_back(b);
    }
    if (recent.empty()) return 0;
    for (SimRecord& r : recent)
        sealArchiveRecord(r.data()); // let the download go on to the flash
    sim.setRecentRecords(recent);
    sim.setFlashBlocks(flash);
    DeviceLink link(sim);
    link.tick();
    Quiet quiet;
    ArchiveTable table;
    if (downloadArchive(link, size % 2, quiet, table) != ArchiveOutcome::Done) return 0;
    const QByteArray csv = archiveCsv(archiveTitles(size % 3 == 0), table);
    if (csv.count("\r\n") != table.rowCount() + 1) __builtin_trap(); // a cell broke a line
    return 0;
}

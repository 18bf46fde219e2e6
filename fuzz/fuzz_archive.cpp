// SPDX-License-Identifier: GPL-3.0-or-later
// Archive records and flash blocks: the input describes the tracker's recent records and its
// flash, downloaded through the simulated tracker and formatted row by row, as the archive
// window and its CSV do.
//
// Layout: one byte of flags (bits 0-3: which of the four recent records get a valid checksum,
// so the reject path is fuzzed too; bit 4: SIM2 columns; bit 5: English titles), four raw
// 57-byte recent records, then one 58-byte chunk per flash block: a byte saying how many of the
// block's 17 slots hold the record that follows (the rest erased; 0xFF: the whole block
// erased), and that record. Blocks cost 58 input bytes, so many are reachable.
#include "archive/archivedownload.h"
#include "sim/simtracker.h"

#include <cstring>

namespace {
struct Quiet : RunProgress {
    void begin() override {}
    void step(int, const QString&) override {}
    void end() override {}
};
constexpr size_t RecentCount = 4, ChunkSize = 1 + ArchiveRecordSize;
} // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    if (size < 1 + RecentCount * ArchiveRecordSize) return 0;
    const uint8_t flags = data[0];
    size_t at = 1;
    std::vector<SimRecord> recent(RecentCount);
    for (size_t i = 0; i < RecentCount; ++i, at += ArchiveRecordSize) {
        std::copy_n(data + at, ArchiveRecordSize, recent[i].begin());
        if (flags >> i & 1) sealArchiveRecord(recent[i].data());
    }
    std::vector<SimBlock> flash;
    for (; at + ChunkSize <= size && flash.size() < size_t(reports::FlashBlockCount); at += ChunkSize) {
        SimBlock b;
        b.fill(0xFF);
        const int filled = data[at] == 0xFF ? 0 : data[at] % (ArchiveSlotsPerBlock + 1);
        for (int slot = 0; slot < filled; ++slot)
            std::memcpy(b.data() + slot * ArchiveRecordSize, data + at + 1, ArchiveRecordSize);
        flash.push_back(b);
    }
    SimOptions options;
    options.autoReports = false;
    SimTracker sim(options);
    sim.setRecentRecords(recent);
    sim.setFlashBlocks(flash);
    DeviceLink link(sim);
    link.tick();
    Quiet quiet;
    ArchiveTable table;
    if (downloadArchive(link, flags & 0x10, quiet, table, Language::Russian) != ArchiveOutcome::Done)
        return 0;
    const QByteArray csv = archiveCsv(table, languageOf(flags & 0x20));
    if (csv.count("\r\n") != table.rowCount() + 1) __builtin_trap(); // a cell broke a line
    return 0;
}

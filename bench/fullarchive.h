// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// The simulated tracker with a full flash (4096 blocks of 17 records, and 119 recent records),
// and its archive downloaded once, shared by the benchmarks.
#include "archive/archivedownload.h"
#include "sim/simdata.h"

#include <numeric>

inline SimOptions quietSim() {
    SimOptions o;
    o.autoReports = false;
    return o;
}

inline SimTracker& fullTracker() {
    static SimTracker* sim = [] {
        auto* s = new SimTracker(quietSim());
        s->setRecentRecords(makeRecentRecords(119, 80000));
        s->setFlashBlocks(makeFlashArchive(4096));
        return s;
    }();
    return *sim;
}

inline ArchiveTable& fullTable() {
    static ArchiveTable table = [] {
        struct NoProgress : RunProgress {
            void begin() override {}
            void step(int, const QString&) override {}
            void end() override {}
        };
        DeviceLink link(fullTracker());
        link.tick();
        NoProgress progress;
        ArchiveTable t;
        downloadArchive(link, true, progress, t, Language::Russian);
        return t;
    }();
    return table;
}

// Every row of the full archive in download order, as an unfiltered, unsorted view shows them.
inline const std::vector<int>& fullTableRows() {
    static const std::vector<int> rows = [] {
        std::vector<int> r(size_t(fullTable().rowCount()));
        std::iota(r.begin(), r.end(), 0);
        return r;
    }();
    return rows;
}

// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// The archive of a full flash (4096 blocks), downloaded once from the simulated tracker.
#include "archive/archivedownload.h"
#include "sim/simdata.h"
#include "testsupport.h"

inline const ArchiveTable& fullArchive() {
    static const ArchiveTable table = [] {
        SimTracker sim(quiet());
        DeviceLink link(sim);
        link.tick();
        sim.setRecentRecords(makeRecentRecords(119, 69800));
        sim.setFlashBlocks(makeFlashArchive(4096, 9));
        RecordingProgress progress;
        ArchiveTable t;
        downloadArchive(link, true, progress, t, Language::Russian);
        // Some sessions were never delivered (the delivery mark is not under the CRC).
        for (size_t i = 0; i < t.records.size(); i += 7)
            t.records[i][56] = 0xFF;
        return t;
    }();
    return table;
}

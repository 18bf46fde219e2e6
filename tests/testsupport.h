// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// Small helpers shared by the test suites.
#include "device/runprogress.h"
#include "sim/simtracker.h"

#include <utility>
#include <vector>
#ifdef _WIN32
// No root there: the checks that root would pass all run.
inline int geteuid() {
    return 1;
}
#else
#include <unistd.h>
#endif

// A simulated tracker that sends nothing on its own: the test queues what it reads.
inline SimOptions quiet() {
    SimOptions o;
    o.autoReports = false;
    return o;
}

// Keeps every progress step of a run; with stopAtStep set, asks the run to stop once more
// steps than that were shown (a Cancel pressed while step stopAtStep was shown).
struct RecordingProgress : RunProgress {
    int begins = 0, ends = 0;
    int stopAtStep = -1;
    std::vector<std::pair<int, QString>> steps;
    std::vector<std::pair<int, int>> blocks; // blocks done, of all
    void begin() override { ++begins; }
    void step(int percent, const QString& status) override { steps.emplace_back(percent, status); }
    void end() override { ++ends; }
    bool stopRequested() const override { return stopAtStep >= 0 && int(steps.size()) > stopAtStep; }
    void blocksDone(int done, int total) override { blocks.emplace_back(done, total); }
};

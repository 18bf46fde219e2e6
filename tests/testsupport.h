// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// Small helpers shared by the test suites.
#include "device/runprogress.h"
#include "sim/simtracker.h"

#include <utility>
#include <vector>

// A simulated tracker that sends nothing on its own: the test queues what it reads.
inline SimOptions quiet() {
    SimOptions o;
    o.autoReports = false;
    return o;
}

// Keeps every progress step of a run.
struct RecordingProgress : RunProgress {
    int begins = 0, ends = 0;
    std::vector<std::pair<int, QString>> steps;
    void begin() override { ++begins; }
    void step(int percent, const QString& status) override { steps.emplace_back(percent, status); }
    void end() override { ++ends; }
};

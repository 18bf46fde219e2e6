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

// A PDF's text is read back by the host's pdftotext, which a Windows program under Wine cannot
// start; what comes before (the PDF written) is still checked.
#ifdef _WIN32
#define SKIP_PDF_TEXT_ON_WINDOWS() QSKIP("not on Windows: the PDF's text is read back by pdftotext")
#else
#define SKIP_PDF_TEXT_ON_WINDOWS() static_cast<void>(0)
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

// SPDX-License-Identifier: GPL-3.0-or-later
#include "sim/simbench.h"

#include <cerrno>

std::string SimBench::nodePathOf(int k) {
    return "/dev/hidraw" + std::to_string(3 + k);
}

SimTracker& SimBench::add(std::unique_ptr<SimTracker> tracker) {
    tracker->setNodePath(nodePathOf(count()));
    // One bus, one stream of events, whichever tracker comes or goes.
    tracker->watcher().setListener([this](const HotplugEvent& e) { watcher_.announce(e); });
    trackers_.push_back(std::move(tracker));
    return *trackers_.back();
}

SimTracker* SimBench::byPath(const std::string& path) {
    for (const auto& t : trackers_)
        if (t->nodePath() == path) return t.get();
    return nullptr;
}

std::vector<HidDeviceInfo> SimBench::enumerate(uint16_t vendorId, uint16_t productId) {
    std::vector<HidDeviceInfo> all;
    for (const auto& t : trackers_) {
        std::vector<HidDeviceInfo> one = t->enumerate(vendorId, productId);
        all.insert(all.end(), one.begin(), one.end());
    }
    return all;
}

HidrawNodeAccess SimBench::inspectNode(const std::string& path) {
    if (SimTracker* t = byPath(path)) return t->inspectNode(path);
    HidrawNodeAccess n;
    n.path = path;
    n.openError = ENOENT;
    return n;
}

bool SimBench::open(const std::string& path) {
    close();
    SimTracker* t = byPath(path);
    if (!t) {
        problem_ = problemFromNode(inspectNode(path));
        return false;
    }
    if (!t->open(path)) {
        problem_ = t->openProblem();
        return false;
    }
    problem_ = {};
    open_ = t;
    return true;
}

void SimBench::close() {
    if (open_) open_->close();
    open_ = nullptr;
}

bool SimBench::watchInput(InputListener listener) {
    return open_ && open_->watchInput(std::move(listener));
}

// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// Several simulated trackers attached at once, as on a hub of a workshop's bench: each on a node
// of its own, listed together, one of them opened at a time through this door.
#include "sim/simtracker.h"

#include <memory>
#include <mutex>
#include <vector>

class SimBench : public HidTransport {
  public:
    // The node of the k-th tracker (from 0), as the kernel numbers them one after another.
    static std::string nodePathOf(int k);

    // Takes the tracker onto the bench under the next node; its plugging is announced by the
    // bench's watcher.
    SimTracker& add(std::unique_ptr<SimTracker> tracker);
    int count() const { return int(trackers_.size()); }
    SimTracker& tracker(int k) { return *trackers_.at(size_t(k)); }
    SimHotplugWatcher& watcher() { return watcher_; }

    // HidTransport
    int init() override { return 0; }
    std::vector<HidDeviceInfo> enumerate(uint16_t vendorId, uint16_t productId) override;
    bool open(const std::string& path) override;
    LinkProblem openProblem() const override { return problem_; }
    HidrawNodeAccess inspectNode(const std::string& path) override;
    std::string backendName() const override { return "simulated trackers"; }
    bool isOpen() const override { return open_ && open_->isOpen(); }
    int setNonblocking(bool on) override { return open_ ? open_->setNonblocking(on) : -1; }
    int read(uint8_t* buffer, size_t length) override { return open_ ? open_->read(buffer, length) : -1; }
    int sendFeatureReport(const uint8_t* buffer, size_t length) override {
        return open_ ? open_->sendFeatureReport(buffer, length) : -1;
    }
    int getFeatureReport(uint8_t* buffer, size_t length) override {
        return open_ ? open_->getFeatureReport(buffer, length) : -1;
    }
    void close() override;
    bool watchInput(InputListener listener) override;
    // A door of its own onto the bench, for a lane's thread: it opens a tracker no other door has
    // open (another's is busy), and each tracker's exchanges are its own, under its own lock.
    // The bench outlives its ports; its trackers make no timers of their own meanwhile (no
    // input watch, no line of units).
    std::unique_ptr<HidTransport> newPort() override;

  private:
    class Port;
    SimTracker* byPath(const std::string& path);
    std::mutex& lockOf(const SimTracker* tracker);

    std::vector<std::unique_ptr<SimTracker>> trackers_;
    std::vector<std::unique_ptr<std::mutex>> locks_; // one per tracker
    std::vector<const SimTracker*> portOpen_;        // held open by a port
    std::mutex portsLock_;
    SimTracker* open_ = nullptr;
    LinkProblem problem_;
    SimHotplugWatcher watcher_;
};

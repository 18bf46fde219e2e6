// SPDX-License-Identifier: GPL-3.0-or-later
#include "sim/simbench.h"

#include "device/reports.h"

#include <algorithm>
#include <cerrno>

// Presents a set of simulated trackers as one HID bus. The bench can itself hold one tracker open,
// while newPort hands out separate transports that each open a tracker of their own, so several
// lanes can work side by side. Ports share the list of trackers opened by ports, guarded by
// portsLock_, and one mutex per tracker that serialises their calls to it. Where both locks are
// held together, portsLock_ is taken first; the reverse order could deadlock.
std::string SimBench::nodePathOf(int k) {
    // Numbering starts at 3: index 0 is /dev/hidraw3 and index 2 is /dev/hidraw5.
    return "/dev/hidraw" + std::to_string(3 + k);
}

SimTracker& SimBench::add(std::unique_ptr<SimTracker> tracker) {
    tracker->setNodePath(nodePathOf(count()));
    // One bus, one stream of events, whichever tracker comes or goes.
    tracker->watcher().setListener([this](const HotplugEvent& e) { watcher_.announce(e); });
    trackers_.push_back(std::move(tracker));
    // locks_ runs parallel to trackers_, and lockOf depends on equal indexes. The mutex sits
    // behind a pointer because it cannot be moved when the vector grows, and references to it stay
    // valid.
    locks_.push_back(std::make_unique<std::mutex>());
    return *trackers_.back();
}

SimTracker* SimBench::byPath(const std::string& path) {
    for (const auto& t : trackers_)
        if (t->nodePath() == path) return t.get();
    return nullptr;
}

std::mutex& SimBench::lockOf(const SimTracker* tracker) {
    for (size_t k = 0; k < trackers_.size(); ++k)
        if (trackers_[k].get() == tracker) return *locks_[k];
    // A tracker not in the list gets the first lock, so the bench must hold at least one tracker
    // when this is reached.
    return *locks_.front();
}

std::vector<HidDeviceInfo> SimBench::enumerate(uint16_t vendorId, uint16_t productId) {
    std::vector<HidDeviceInfo> all;
    for (const auto& t : trackers_) {
        {
            // One held open by a port's lane is listed as it is, without waiting for its lock: a
            // lane going from one exchange to the next would keep it for ever.
            const std::lock_guard ports(portsLock_);
            if (std::find(portOpen_.begin(), portOpen_.end(), t.get()) != portOpen_.end()) {
                // Zero matches any vendor or product, as in hidapi.
                if ((vendorId == 0 || vendorId == reports::VendorId) &&
                    (productId == 0 || productId == reports::ProductId))
                    all.push_back({reports::VendorId, reports::ProductId, t->nodePath(), "USB"});
                continue;
            }
        }
        // portsLock_ is already released here, so waiting for a busy tracker does not hold up
        // ports that are opening or closing.
        const std::lock_guard lock(lockOf(t.get()));
        std::vector<HidDeviceInfo> one = t->enumerate(vendorId, productId);
        all.insert(all.end(), one.begin(), one.end());
    }
    return all;
}

HidrawNodeAccess SimBench::inspectNode(const std::string& path) {
    if (SimTracker* t = byPath(path)) return t->inspectNode(path);
    HidrawNodeAccess n;
    n.path = path;
    // An unknown path reads like a device node that does not exist, and open() turns this into its
    // problem.
    n.openError = ENOENT;
    return n;
}

bool SimBench::open(const std::string& path) {
    // The tracker held before is let go first, so a failed open leaves the bench with none open.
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

// One lane's transport onto the bench. It keeps its own open tracker and problem, apart from the
// bench's, and must not outlive the bench, whose locks and lists it uses up to its destructor.
class SimBench::Port : public HidTransport {
  public:
    explicit Port(SimBench& bench) : bench_(bench) {}
    ~Port() override { Port::close(); }
    int init() override { return 0; }
    std::vector<HidDeviceInfo> enumerate(uint16_t vendorId, uint16_t productId) override {
        return bench_.enumerate(vendorId, productId);
    }
    bool open(const std::string& path) override {
        close();
        SimTracker* t = bench_.byPath(path);
        if (!t) {
            problem_ = problemFromNode(bench_.inspectNode(path));
            return false;
        }
        {
            // Held from the busy check until the tracker is listed, so two ports cannot both find
            // it free and open it.
            const std::lock_guard ports(bench_.portsLock_);
            if (std::find(bench_.portOpen_.begin(), bench_.portOpen_.end(), t) != bench_.portOpen_.end()) {
                problem_ = LinkProblem::of(LinkProblem::Kind::Busy, path);
                return false;
            }
            const std::lock_guard lock(bench_.lockOf(t));
            if (!t->open(path)) {
                problem_ = t->openProblem();
                return false;
            }
            bench_.portOpen_.push_back(t);
        }
        problem_ = {};
        open_ = t;
        return true;
    }
    LinkProblem openProblem() const override { return problem_; }
    HidrawNodeAccess inspectNode(const std::string& path) override {
        SimTracker* t = bench_.byPath(path);
        if (!t) return bench_.inspectNode(path);
        const std::lock_guard lock(bench_.lockOf(t));
        return t->inspectNode(path);
    }
    std::string backendName() const override { return "simulated trackers"; }
    bool isOpen() const override { return open_ != nullptr; }
    int setNonblocking(bool on) override {
        return call([&] { return open_->setNonblocking(on); });
    }
    int read(uint8_t* buffer, size_t length) override {
        return call([&] { return open_->read(buffer, length); });
    }
    int sendFeatureReport(const uint8_t* buffer, size_t length) override {
        return call([&] { return open_->sendFeatureReport(buffer, length); });
    }
    int getFeatureReport(uint8_t* buffer, size_t length) override {
        return call([&] { return open_->getFeatureReport(buffer, length); });
    }
    void close() override {
        // Makes a repeated close harmless; open() and the destructor both call it whether or not a
        // tracker is open.
        if (!open_) return;
        const std::lock_guard ports(bench_.portsLock_);
        {
            const std::lock_guard lock(bench_.lockOf(open_));
            open_->close();
        }
        // The tracker leaves the list only after it is closed, and under the same ports lock, so
        // another port sees it either as busy or as fully closed.
        std::erase(bench_.portOpen_, open_);
        open_ = nullptr;
    }

  private:
    // Runs one exchange under the tracker's lock, or returns -1, the usual hidapi error value,
    // when nothing is open. The lock lasts for the whole call, a read included, and is released
    // between calls.
    template <class F> int call(F f) {
        if (!open_) return -1;
        const std::lock_guard lock(bench_.lockOf(open_));
        return f();
    }
    SimBench& bench_;
    SimTracker* open_ = nullptr;
    LinkProblem problem_;
};

std::unique_ptr<HidTransport> SimBench::newPort() {
    return std::make_unique<Port>(*this);
}

// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// Tells the link when HID device nodes come, change or go, so that while no tracker is
// connected it need not enumerate every device on every tick.
#include <cstdint>
#include <functional>
#include <memory>
#include <string>

struct HotplugEvent {
    enum class Action { Add, Change, Remove };
    Action action = Action::Add;
    std::string path;      // the device node, "/dev/hidraw3"
    bool idsKnown = false; // a removed node no longer says whose it was
    uint16_t vendorId = 0;
    uint16_t productId = 0;
};

class HotplugWatcher {
  public:
    using Listener = std::function<void(const HotplugEvent&)>;
    virtual ~HotplugWatcher() = default;
    // False when events cannot be counted on (no udev running): the link then enumerates on
    // every tick as it would without a watcher.
    virtual bool works() const = 0;
    void setListener(Listener listener) { listener_ = std::move(listener); }

  protected:
    void report(const HotplugEvent& event) {
        if (listener_) listener_(event);
    }

  private:
    Listener listener_;
};

// The system's watcher (udev on Linux), or null where there is none.
std::unique_ptr<HotplugWatcher> makeSystemHotplugWatcher();

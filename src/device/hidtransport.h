// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// The one door to a device. Results follow hidapi: byte counts, 0 from a read with
// nothing waiting, -1 on failure, report ID in byte 0 of every buffer.
#include "device/hidrawnode.h"
#include "device/linkproblem.h"

#include <cstddef>
#include <cstdint>
#include <functional>
#include <memory>
#include <string>
#include <utility>
#include <vector>

struct HidDeviceInfo {
    HidDeviceInfo() = default;
    HidDeviceInfo(uint16_t vendor, uint16_t product, std::string nodePath, std::string busText = {})
        : vendorId(vendor), productId(product), path(std::move(nodePath)), bus(std::move(busText)) {}
    uint16_t vendorId = 0;
    uint16_t productId = 0;
    std::string path;
    std::string bus;    // "USB", "Bluetooth", ... when the backend says
    std::string serial; // the USB serial number, when the device has one
};

class HidTransport {
  public:
    virtual ~HidTransport() = default;

    // Starts the HID access; the result is informative only.
    virtual int init() = 0;
    // Devices matching the IDs as the backend enumerates them. Backends may return more
    // than asked (hidapi treats vendor 0 as "any vendor"): callers filter.
    virtual std::vector<HidDeviceInfo> enumerate(uint16_t vendorId, uint16_t productId) = 0;
    virtual bool open(const std::string& path) = 0;
    // Why the last `open` failed: no access to the node (with its owner and mode), busy, gone.
    virtual LinkProblem openProblem() const = 0;
    // What the system says about a device's node: owner, mode, ACL, whether this user can open it.
    virtual HidrawNodeAccess inspectNode(const std::string& path) { return inspectHidrawNode(path); }
    // The library and backend behind this door, as the diagnostics print it.
    virtual std::string backendName() const = 0;
    virtual bool isOpen() const = 0;
    virtual int setNonblocking(bool on) = 0;
    virtual int read(uint8_t* buffer, size_t length) = 0;
    virtual int sendFeatureReport(const uint8_t* buffer, size_t length) = 0;
    virtual int getFeatureReport(uint8_t* buffer, size_t length) = 0;
    virtual void close() = 0;

    // A door that can tell when input arrives calls the listener (from the event loop) once a
    // report may be waiting or the device has gone, and returns true; the cycle then need not
    // read on every tick. The listener is told `watching` false when the door can tell no more.
    // An empty listener, or close(), ends the watch.
    // Another door to the same devices, for another thread: each opens a tracker of its own, so
    // that one tracker's exchanges never wait on another's. Null where there is none.
    virtual std::unique_ptr<HidTransport> newPort() { return nullptr; }

    using InputListener = std::function<void(bool watching)>;
    virtual bool watchInput(InputListener listener) {
        (void)listener;
        return false;
    }
};

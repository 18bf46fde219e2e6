// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
#include "device/hidtransport.h"
#include "device/nodeinputwatch.h"

#include <memory>

// Declares the hidapi-backed transport, which owns its device handle and the optional input watch;
// naming the handle's struct here spares files that include this header from including hidapi's
// own.
struct hid_device_;

// HidTransport over the hidapi library (hidraw backend on Linux).
class HidapiTransport : public HidTransport {
  public:
    ~HidapiTransport() override;
    int init() override;
    std::vector<HidDeviceInfo> enumerate(uint16_t vendorId, uint16_t productId) override;
    bool open(const std::string& path) override;
    LinkProblem openProblem() const override { return problem_; }
    std::string backendName() const override;
    bool isOpen() const override { return device_ != nullptr; }
    int setNonblocking(bool on) override;
    int read(uint8_t* buffer, size_t length) override;
    int sendFeatureReport(const uint8_t* buffer, size_t length) override;
    int getFeatureReport(uint8_t* buffer, size_t length) override;
    void close() override;
    // Through a second reader of the device's hidraw node.
    bool watchInput(InputListener listener) override;
    // The new port starts closed and shares neither handle nor watch with this one.
    std::unique_ptr<HidTransport> newPort() override { return std::make_unique<HidapiTransport>(); }

  private:
    hid_device_* device_ = nullptr;
    // Set by each open(), even a failed one, so device_ and not this tells whether a device is
    // open.
    std::string path_;
    std::unique_ptr<NodeInputWatch> inputWatch_;
    // The outcome of the last open(); close() leaves it as it is.
    LinkProblem problem_;
};

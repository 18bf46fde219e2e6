// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// A door in front of another: everything passes through unchanged, and every exchange is told
// to the sinks listening (a recording file, a support bundle being gathered), the control
// password blanked.
#include "device/hidtransport.h"
#include "replay/exchange.h"

#include <QElapsedTimer>
#include <memory>
#include <vector>

class TapTransport : public HidTransport {
  public:
    explicit TapTransport(std::unique_ptr<HidTransport> inner);

    HidTransport& inner() { return *inner_; }
    const HidTransport& inner() const { return *inner_; }
    void addSink(ExchangeSink* sink);
    void removeSink(ExchangeSink* sink);
    // A sink that lives as long as the door (the recording file).
    void keepSink(std::unique_ptr<ExchangeSink> sink);

    int init() override { return inner_->init(); }
    std::vector<HidDeviceInfo> enumerate(uint16_t vendorId, uint16_t productId) override {
        return inner_->enumerate(vendorId, productId);
    }
    bool open(const std::string& path) override { return inner_->open(path); }
    LinkProblem openProblem() const override { return inner_->openProblem(); }
    HidrawNodeAccess inspectNode(const std::string& path) override { return inner_->inspectNode(path); }
    std::string backendName() const override { return inner_->backendName(); }
    bool isOpen() const override { return inner_->isOpen(); }
    int setNonblocking(bool on) override { return inner_->setNonblocking(on); }
    int read(uint8_t* buffer, size_t length) override;
    int sendFeatureReport(const uint8_t* buffer, size_t length) override;
    int getFeatureReport(uint8_t* buffer, size_t length) override;
    void close() override { inner_->close(); }
    bool watchInput(InputListener listener) override { return inner_->watchInput(std::move(listener)); }

  private:
    void tell(Exchange::Kind kind, uint8_t id, int result, const uint8_t* bytes, qsizetype count);

    std::unique_ptr<HidTransport> inner_;
    std::vector<ExchangeSink*> sinks_;
    std::vector<std::unique_ptr<ExchangeSink>> kept_;
    QElapsedTimer clock_;
};

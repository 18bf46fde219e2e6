// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// The connection to the tracker and one step of the 10 ms polling cycle.
#include "hidtransport.h"
#include "reports.h"

#include <array>
#include <cstdint>

using ReportBufferType = std::array<uint8_t, reports::InputLength>;

class DeviceLink {
  public:
    enum class State { Searching, Opened, Connected };
    // What a tick did, for the caller to act on.
    enum class TickEvent { None, Connected, Lost, TextReport, StatusReport, Dropped };

    explicit DeviceLink(HidTransport& transport);

    // Initialises HID access once, when the main window is created.
    void initHid();
    TickEvent tick();
    // Sent when the main window closes; only a connected device hears it.
    void sendStop();

    // Long runs (archive download, firmware upload) hold the cycle while they exchange reports.
    void hold() { ++holds_; }
    void release() {
        if (holds_ > 0) --holds_;
    }
    bool isHeld() const { return holds_ > 0; }

    State state() const;
    bool connected() const { return connected_; }
    bool passwordAccepted() const { return passwordAccepted_; }
    void setPasswordAccepted() { passwordAccepted_ = true; }
    HidTransport& transport() { return transport_; }
    ReportBufferType& reportBuffer() { return reportBuffer_; }
    const ReportBufferType& reportBuffer() const { return reportBuffer_; }
    int lastReadCount() const { return lastReadCount_; }

  private:
    bool openTracker();
    bool handshake();
    void lose();

    HidTransport& transport_;
    ReportBufferType reportBuffer_{};
    bool connected_ = false;
    bool passwordAccepted_ = false;
    int holds_ = 0;
    int lastReadCount_ = 0;
};

// Seconds since 1970-01-01 UTC of the PC's clock, as the clock command carries it.
uint32_t currentUtcSeconds();

// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// The connection to the tracker and one step of the 10 ms polling cycle.
#include "hidtransport.h"
#include "linkproblem.h"
#include "reports.h"

#include <array>
#include <cstdint>

using ReportBufferType = std::array<uint8_t, reports::InputLength>;

class DeviceLink {
  public:
    enum class State { Searching, Opened, Connected };
    // What a tick did, for the caller to act on.
    // ProblemChanged: the reason why no tracker is usable changed (see problem()).
    enum class TickEvent { None, Connected, Lost, TextReport, StatusReport, Dropped, ProblemChanged };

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
    // Why no tracker is usable while not connected; Kind::None while connected.
    const LinkProblem& problem() const { return problem_; }

  private:
    enum class Handshake { Accepted, StartRefused, NoAnswer };
    bool openTracker();
    Handshake handshake();
    void lose();
    TickEvent noteProblem(LinkProblem problem);

    HidTransport& transport_;
    ReportBufferType reportBuffer_{};
    bool connected_ = false;
    bool passwordAccepted_ = false;
    int holds_ = 0;
    int lastReadCount_ = 0;
    std::string openPath_;
    LinkProblem problem_ = LinkProblem::of(LinkProblem::Kind::NotPresent);
    LinkProblem pendingProblem_ = LinkProblem::of(LinkProblem::Kind::NotPresent);
};

// Seconds since 1970-01-01 UTC of the PC's clock, as the clock command carries it.
uint32_t currentUtcSeconds();

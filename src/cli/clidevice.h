// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// The command-line tool's connection: the same device search and handshake as the
// configurator, driven by its own 10 ms loop instead of a window's timer.
#include "device/devicelink.h"
#include "device/eventlog.h"
#include "replay/replaytransport.h"

#include <functional>
#include <memory>

class CliDevice {
  public:
    explicit CliDevice(std::unique_ptr<HidTransport> transport);

    // Ticks until the link is connected or `seconds` pass.
    bool waitConnected(double seconds);
    // Ticks for up to `seconds`; `onReport` gets the news of every text and status report and
    // returns false to stop. Stops too when the reader of standard output has gone. False when the
    // device was lost. A replayed tracker that has played its last report ends the run at once:
    // nothing more will come.
    bool run(double seconds, const std::function<bool(const DeviceLink::News&)>& onReport);
    // Waits up to `seconds` for one status report so that the firmware version is known.
    void learnVersion(double seconds);

    DeviceLink& link() { return link_; }
    // The replayed tracker this talks to; null for a tracker.
    const ReplayTransport* replay() const { return replayBehind(*transport_); }
    bool replayEnded() const { return replay() && replay()->ended(); }

  private:
    std::unique_ptr<HidTransport> transport_;
    DeviceLink link_;
};

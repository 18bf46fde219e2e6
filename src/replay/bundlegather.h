// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// Gathers a support bundle from the tracker on the link, the same for the window and the
// command-line tool: the reports for a while, the settings record, the whole archive and the
// doctor's findings, all as they passed the device door.
#include "device/devicelink.h"
#include "device/runprogress.h"
#include "io/result.h"
#include "replay/bundle.h"
#include "replay/taptransport.h"

#include <functional>

// Keeps every exchange told to it.
class ExchangeCapture : public ExchangeSink {
  public:
    void exchanged(const Exchange& exchange) override { exchanges.push_back(exchange); }
    std::vector<Exchange> exchanges;
};

struct BundleRequest {
    double seconds = 10; // how long to gather status and text reports
    // Lets the polling cycle run for that long; false when it was stopped or the tracker lost.
    std::function<bool(double seconds)> runCycle;
    RunProgress* progress = nullptr; // the archive download's
    Language language = Language::English;
    QString program; // name and version
};

// `tap` is the door the link talks through. Fails, saying why, when no tracker is connected or
// it is lost on the way.
Result<Bundle> gatherBundle(DeviceLink& link, TapTransport& tap, const BundleRequest& request);
// The bundle of exchanges already gathered (the reports, the record and the archive among them).
Bundle bundleFromExchanges(const std::vector<Exchange>& exchanges, const DeviceLink& link);
// The system this runs on, as a bundle names it.
QCborMap systemDescription(const std::string& backend);

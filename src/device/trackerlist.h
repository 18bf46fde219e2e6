// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// The trackers attached through one door, each looked at in turn: which it is and whether it
// can be used, so that a person or a script can choose one of several.
#include "device/hidtransport.h"
#include "device/trackerconnection.h"

#include <QString>
#include <functional>
#include <vector>

struct AttachedTracker {
    std::string path;
    std::string serial;         // the USB serial number, when the device has one
    LinkProblem problem;        // Kind::None: usable
    TrackerIdentity identity;   // known once a status report was read
    uint16_t deviceVersion = 0; // firmware major * 100 + minor; 0: not learnt
    bool usable() const { return problem.kind == LinkProblem::Kind::None; }
};

// Opens each tracker of ours the door lists, takes the handshake and waits up to `statusSeconds`
// for its first status report, then stops and closes it again. `stop` (optional) ends the wait
// early, as a signal does.
std::vector<AttachedTracker> listTrackers(HidTransport& transport, double statusSeconds,
                                          const std::function<bool()>& stop = {});

// A tracker named by the person: its node path, IMEI or device ID.
bool matchesSelector(const AttachedTracker& tracker, const QString& selector);

// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// What the program knows of the tracker at the other end of one link: which tracker it is,
// its firmware version and the settings record held for it. The link owns it and keeps it
// when the tracker goes, so that a window can tell whether the same one came back.
#include "settings/settingsrecord.h"

#include <cstdint>

// Which tracker a status report came from: its device ID on the server and its IMEI.
struct TrackerIdentity {
    int32_t deviceId = 0;
    int64_t imei = 0;
    bool known = false; // a status report has been read
    bool operator==(const TrackerIdentity&) const = default;
};

struct TrackerConnection {
    TrackerIdentity identity; // of the last status report
    // Firmware major * 100 + minor of the latest status report; 0 until the first one, never reset.
    uint16_t DeviceVersion = 0;
    // The settings record held; all zeros until the first read or load.
    SettingsRecord SettingsBlock;
    // The link's connection number when SettingsBlock was last read from the tracker; 0: never.
    int settingsReadIn = 0;
};

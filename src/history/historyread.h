// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// Reading the history back: the trackers seen, one tracker's timeline, its settings records.
#include "history/historystore.h"
#include "settings/settingsrecord.h"

#include <optional>
#include <vector>

struct TrackerSummary {
    int64_t imei = 0, deviceId = 0;
    int firmware = 0;
    int64_t firstSeen = 0, lastSeen = 0; // ms since 1970 UTC
    QString bench;                       // where it was seen last
    int64_t records = 0;                 // archive records held that pass their check
    int64_t failingRecords = 0;          // held, marked as failing it
};

// Every tracker, the one seen last first.
Result<std::vector<TrackerSummary>> historyTrackers(HistoryStore& store);

// The tracker an IMEI or a device ID (digits) names; an IMEI is looked for first, then the
// tracker seen last with that device ID. Nothing when none is held.
Result<std::optional<TrackerSummary>> findTracker(HistoryStore& store, const QString& id);

struct TimelineEntry {
    int64_t id = 0, at = 0;
    HistoryEvent event;
    QString bench;
    int64_t deviceId = 0;
    int firmware = 0;
    std::optional<SettingsRecord> settings; // settings_read, settings_write: without its password
    bool passwordChanged = false;
    int secretsChanged = 0; // bits of RecordSecrets (secrettag.h) that changed; bit 0 the password
};

// The tracker's events in the order they happened.
Result<std::vector<TimelineEntry>> historyTimeline(HistoryStore& store, int64_t imei);

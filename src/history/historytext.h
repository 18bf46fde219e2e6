// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// The history as text, in either language: the trackers seen, and one tracker's timeline with
// its settings changes as the keys whose values differ from the record before.
#include "history/historyread.h"

#include <QString>

// "10.16" for 1016; "?" when not known.
QString firmwareText(int firmware);
// A time of the history in local time, "2025-12-10 14:03:12".
QString historyTimeText(int64_t msecs);

QString trackersText(const std::vector<TrackerSummary>& trackers, Language language);
QString timelineText(const TrackerSummary& tracker, const std::vector<TimelineEntry>& entries,
                     Language language);

// "server2.port: 20333 -> 8080" for each setting that differs (the control password only by
// `passwordChanged`), for firmware `version`.
QStringList settingsChangeLines(const SettingsRecord& before, const SettingsRecord& after,
                                bool passwordChanged, int version, Language language);

// "history: REASON; this entry was not kept", for a write that failed.
QString notKeptText(const QString& reason, Language language);

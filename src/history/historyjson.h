// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// The history as JSON, for scripts: what historytext.h tells, with the keys in English, the
// times in ISO 8601 with their offset from UTC, and a settings record's changes by key with both
// values (in the language asked for, as settings show gives them).
#include "history/historyread.h"

#include <QJsonArray>
#include <QJsonObject>

// One object a tracker, the one seen last first.
QJsonArray trackersJson(const std::vector<TrackerSummary>& trackers);
// {"tracker": {...}, "events": [...]}, the events oldest first.
QJsonObject timelineJson(const TrackerSummary& tracker, const std::vector<TimelineEntry>& entries,
                         Language language);

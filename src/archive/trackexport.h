// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// The track of the archive as GPX 1.1, KML 2.2 or GeoJSON: the positions with a valid fix of
// the given table rows, in time order, split into segments where the tracker was silent for
// more than two hours. Records without a valid fix are left out and counted.
#include "archive/archivedownload.h"

#include "archive/jsonwriter.h"

#include <QByteArray>
#include <vector>

enum class TrackFormat { Gpx, Kml, GeoJson };

struct TrackFile {
    QByteArray bytes;
    int points = 0;  // positions written
    int leftOut = 0; // records of the rows without a valid fix
};

constexpr uint32_t TrackGapSeconds = 2 * 3600;

TrackFile trackFile(TrackFormat format, const ArchiveTable& table, const std::vector<int>& rows,
                    Language language);
// A record's fields as the GeoJSON track names them (its "records" properties); the time in UTC,
// or with `shownTime` as the table shows it.
void recordProperties(json::Object& properties, const uint8_t* record, bool sim2InUse,
                      bool shownTime = false);
// File suffix and dialog filter of a format.
const char* trackSuffix(TrackFormat format);

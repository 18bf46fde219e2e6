// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// The archive as JSON for scripts: an array with an object per record, its fields as typed
// values under the names the GeoJSON track gives them.
#include "archive/archivedownload.h"
#include "archive/jsonwriter.h"

#include <QByteArray>
#include <vector>

// A record's fields, set into `object`: those of the GeoJSON track (recordProperties), the time as the table
// shows it (ISO 8601 with the local standard-time offset), and what only the table holds.
// A value is there when the table shows its cell: no position fields when the receiver
// failed, no SIM fields when that SIM failed or is not in use. A position that is no number
// (a corrupt record) is written as null, as JSON has no NaN.
void archiveRecordJson(json::Object& object, const uint8_t* record, bool sim2InUse);

// The records of the given table rows, in the order given, one object a line; rows that hold
// no record (added for a block but not filled) are left out.
QByteArray archiveJson(const ArchiveTable& table, const std::vector<int>& rows);

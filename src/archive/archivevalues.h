// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// The values behind a record's cells, as numbers: for sorting, filtering, charts and the track.
#include "archive/archivefields.h"

#include <QString>
#include <cmath>
#include <cstdint>
#include <optional>

// Signal quality of SIM 1 or 2; none when that SIM failed (or, for SIM2, is not in use).
std::optional<int> signalQuality(const uint8_t* record, int sim, bool sim2InUse);
// The network cell a SIM was registered in; none when that SIM failed (or, for SIM2, is not in use).
struct NetworkCell {
    int mcc = 0, mnc = 0, lac = 0, cid = 0;
};
std::optional<NetworkCell> networkCell(const uint8_t* record, int sim, bool sim2InUse);
// The record was delivered to at least one server ("1,2", "1" or "2" in the Sent column).
bool isSent(const uint8_t* record);

// The receiver did not fail: the table shows the position cells (the position may still be
// no fix).
bool hasPositionCells(const uint8_t* record);
// A position the receiver vouched for: no GPS failure, finite, on the globe, and not the 0,0
// a receiver reports before its first fix.
bool hasValidFix(const uint8_t* record);

// A value to as many decimals as its cell shows (or the device measures), as the nearest
// number to that decimal: JSON then writes 321.4, not 321.40000000000003.
double roundedTo(double value, int decimals);

// The value a column sorts by: its number for numeric columns (NaN where the cell is empty),
// none for the columns that sort by their text.
std::optional<double> numericSortKey(const uint8_t* record, int column, bool sim2InUse);

// SPDX-License-Identifier: GPL-3.0-or-later
#include "archive/archivevalues.h"

#include "archive/archiverecord.h"

#include <charconv>
#include <cmath>
#include <limits>

namespace {
// Marks an empty cell in a numeric column, as opposed to nullopt, which tells the caller that the
// column sorts by text.
constexpr double Empty = std::numeric_limits<double>::quiet_NaN();
} // namespace

// The SIM bytes are stored even after a failure, so the failure bit is tested before they are
// used.
std::optional<int> signalQuality(const uint8_t* r, int sim, bool sim2InUse) {
    if (simFailed(r, sim) || (sim == 2 && !sim2InUse)) return std::nullopt;
    return simFields(r, sim).csq;
}

std::optional<NetworkCell> networkCell(const uint8_t* r, int sim, bool sim2InUse) {
    // Reuses the signal test so that both follow the same rule. It asks whether a value is there,
    // so a signal of 0 still gives a cell.
    if (!signalQuality(r, sim, sim2InUse)) return std::nullopt;
    const SimFields f = simFields(r, sim);
    return NetworkCell{f.mcc, f.mnc, f.lac, f.cid};
}

bool isSent(const uint8_t* r) {
    using namespace archivefield;
    const uint8_t mark = sentMark(r);
    return mark == SentToBoth || mark == SentToServer2 || mark == SentToServer1;
}

bool hasPositionCells(const uint8_t* r) {
    return !gpsFailed(r);
}

bool hasValidFix(const uint8_t* r) {
    if (!hasPositionCells(r)) return false;
    const double lat = latitude(r), lon = longitude(r);
    // This must come before the range tests: every comparison with NaN there is false, so NaN
    // would pass them.
    if (!std::isfinite(lat) || !std::isfinite(lon)) return false;
    // Longitude runs from -180 up to but not including 180, while both poles are allowed.
    if (std::fabs(lat) > 90 || lon < -180 || lon >= 180) return false;
    // Only both being zero counts as no fix; latitude 0 with longitude 10 is a valid point on the
    // equator.
    return lat != 0 || lon != 0;
}

double roundedTo(double value, int decimals) {
    // Through the text the table shows, so that a tie rounds as printf rounds it (to even):
    // scaling and std::round would turn 55.7578125 into 55.757813 where the table says 55.757812.
    char text[64];
    const auto [end, error] = std::to_chars(text, text + sizeof text, value, std::chars_format::fixed, decimals);
    double rounded = value;
    // If the text does not fit the buffer, as with 1e100, or the value is not finite, the value is
    // returned unchanged.
    if (error == std::errc() && std::isfinite(value)) std::from_chars(text, end, rounded);
    return rounded;
}

std::optional<double> numericSortKey(const uint8_t* r, int column, bool sim2InUse) {
    const bool fix = hasPositionCells(r);
    switch (column) {
    case 0:
        return recordNumber(r);
    case 1:
        return recordTime(r);
    case 2:
        return batteryMillivolts(r);
    case 3:
        return temperatureCelsius(r);
    case 4:
        return sessionSeconds(r);
    case 8:
        return fix ? latitude(r) : Empty;
    case 9:
        return fix ? longitude(r) : Empty;
    case 10:
        return fix ? altitude(r) : Empty;
    case 11:
        // Speed and course sort by their stored tenths, which gives the order of the shown values
        // without converting them.
        return fix ? velocityTenths(r) : Empty;
    case 12:
        return fix ? courseTenths(r) : Empty;
    case 13:
        return fix ? satellitesInView(r) : Empty;
    case 14:
    case 17: {
        // Columns 14 and 17 are the signal cells of SIM1 and SIM2; their other cells sort as text.
        const std::optional<int> csq = signalQuality(r, column == 14 ? 1 : 2, sim2InUse);
        return csq ? double(*csq) : Empty;
    }
    default:
        return std::nullopt;
    }
}

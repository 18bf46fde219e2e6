// SPDX-License-Identifier: GPL-3.0-or-later
#include "archive/archivevalues.h"

#include "archive/archiverecord.h"
#include "device/bytes.h"

#include <charconv>
#include <cmath>
#include <limits>

namespace {
constexpr uint8_t GpsFailed = 0x02, Sim1Failed = 0x10, Sim2Failed = 0x20;
constexpr double Empty = std::numeric_limits<double>::quiet_NaN();
} // namespace

uint32_t recordTime(const uint8_t* r) {
    return le::u32(r, 19);
}
double batteryVolts(const uint8_t* r) {
    return le::u16(r, 39) * 0.001;
}
int temperatureCelsius(const uint8_t* r) {
    return le::s8(r, 45);
}
double latitude(const uint8_t* r) {
    return double(le::f32(r, 4));
}
double longitude(const uint8_t* r) {
    return double(le::f32(r, 8));
}

std::optional<int> signalQuality(const uint8_t* r, int sim, bool sim2InUse) {
    if (sim == 1) return (r[49] & Sim1Failed) ? std::nullopt : std::optional<int>(r[23]);
    if (!sim2InUse || (r[49] & Sim2Failed)) return std::nullopt;
    return r[31];
}

std::optional<NetworkCell> networkCell(const uint8_t* r, int sim, bool sim2InUse) {
    if (!signalQuality(r, sim, sim2InUse)) return std::nullopt;
    const int at = sim == 1 ? 23 : 31; // the SIM's eight bytes: quality, MCC, MNC, LAC, CID
    return NetworkCell{le::u16(r, at + 1), r[at + 3], le::u16(r, at + 4), le::u16(r, at + 6)};
}

bool isSent(const uint8_t* r) {
    return r[56] == 0x00 || r[56] == 0x0F || r[56] == 0xF0;
}

bool hasPositionCells(const uint8_t* r) {
    return !(r[49] & GpsFailed);
}

bool hasValidFix(const uint8_t* r) {
    if (!hasPositionCells(r)) return false;
    const double lat = latitude(r), lon = longitude(r);
    if (!std::isfinite(lat) || !std::isfinite(lon)) return false;
    if (std::fabs(lat) > 90 || lon < -180 || lon >= 180) return false;
    return lat != 0 || lon != 0;
}

double roundedTo(double value, int decimals) {
    // Through the text the table shows, so that a tie rounds as printf rounds it (to even):
    // scaling and std::round would turn 55.7578125 into 55.757813 where the table says 55.757812.
    char text[64];
    const auto [end, error] = std::to_chars(text, text + sizeof text, value, std::chars_format::fixed, decimals);
    double rounded = value;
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
        return le::u16(r, 39);
    case 3:
        return temperatureCelsius(r);
    case 4:
        return le::u16(r, 43);
    case 8:
        return fix ? latitude(r) : Empty;
    case 9:
        return fix ? longitude(r) : Empty;
    case 10:
        return fix ? le::s16(r, 12) : Empty;
    case 11:
        return fix ? le::u16(r, 14) : Empty;
    case 12:
        return fix ? le::u16(r, 16) : Empty;
    case 13:
        return fix ? (r[18] & 0x0F) + (r[18] >> 4) : Empty;
    case 14:
    case 17: {
        const std::optional<int> csq = signalQuality(r, column == 14 ? 1 : 2, sim2InUse);
        return csq ? double(*csq) : Empty;
    }
    default:
        return std::nullopt;
    }
}

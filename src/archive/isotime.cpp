// SPDX-License-Identifier: GPL-3.0-or-later
#include "archive/isotime.h"

#include "archive/archivefilter.h"
#include "device/devicetime.h"

namespace {

struct Civil {
    int64_t year;
    unsigned month, day;
};

// The calendar date of a day counted from 1970-01-01 (proleptic Gregorian, as QDate counts).
Civil civilFromDays(int64_t days) {
    days += 719468;
    const int64_t era = (days >= 0 ? days : days - 146096) / 146097;
    const auto dayOfEra = unsigned(days - era * 146097);
    const unsigned yearOfEra = (dayOfEra - dayOfEra / 1460 + dayOfEra / 36524 - dayOfEra / 146096) / 365;
    const unsigned dayOfYear = dayOfEra - (365 * yearOfEra + yearOfEra / 4 - yearOfEra / 100);
    const unsigned mp = (5 * dayOfYear + 2) / 153;
    const unsigned day = dayOfYear - (153 * mp + 2) / 5 + 1;
    const unsigned month = mp < 10 ? mp + 3 : mp - 9;
    return {int64_t(yearOfEra) + era * 400 + (month <= 2), month, day};
}

void two(std::string& out, unsigned value) {
    out += char('0' + value / 10 % 10);
    out += char('0' + value % 10);
}

// "YYYY-MM-DDTHH:MM:SS" of seconds since 1970 (from 1970 to 9999).
void appendDateTime(std::string& out, int64_t seconds) {
    const Civil c = civilFromDays(seconds / 86400);
    const auto s = unsigned(seconds % 86400);
    const auto year = unsigned(c.year);
    two(out, year / 100);
    two(out, year % 100);
    out += '-';
    two(out, c.month);
    out += '-';
    two(out, c.day);
    out += 'T';
    two(out, s / 3600);
    out += ':';
    two(out, s / 60 % 60);
    out += ':';
    two(out, s % 60);
}

} // namespace

void appendIsoUtc(std::string& out, uint32_t deviceTime) {
    appendDateTime(out, deviceTime); // a 32-bit time stays within four-digit years
    out += 'Z';
}

void appendShownIso(std::string& out, uint32_t deviceTime) {
    const int64_t shown = int64_t(deviceTime) - StandardTimeOffset();
    constexpr int64_t YearTenThousand = 253402300800; // 10000-01-01
    if (shown < 0 || shown >= YearTenThousand) {      // only with a TZ no real zone has
        out += shownIsoTime(deviceTime).toStdString();
        return;
    }
    appendDateTime(out, shown);
    const int32_t east = -StandardTimeOffset();
    const uint32_t minutes = uint32_t(east < 0 ? -int64_t(east) : int64_t(east)) / 60;
    out += east < 0 ? '-' : '+';
    // As QString::arg writes a width of 2: more digits when the hours need them.
    const std::string hours = std::to_string(minutes / 60);
    if (hours.size() < 2) out += '0';
    out += hours;
    out += ':';
    two(out, minutes % 60);
}

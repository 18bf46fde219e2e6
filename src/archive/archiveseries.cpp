// SPDX-License-Identifier: GPL-3.0-or-later
#include "archive/archiveseries.h"

#include "archive/archivevalues.h"

#include <algorithm>

// Turns the chosen rows into chart points in time order. It gathers pointers to the valid records,
// sorts those instead of the records, and fills every series in one pass, so the table must stay
// unchanged while it runs.
ArchiveSeries archiveSeries(const ArchiveTable& table, const std::vector<int>& rows) {
    std::vector<const uint8_t*> records;
    records.reserve(rows.size());
    for (int row : rows)
        if (row >= 0 && size_t(row) < table.records.size())
            records.push_back(table.records[size_t(row)].data());
    // The sort is stable, so records with equal times keep the order of the given rows.
    std::stable_sort(records.begin(), records.end(),
                     [](const uint8_t* a, const uint8_t* b) { return recordTime(a) < recordTime(b); });
    ArchiveSeries s;
    for (auto* v : {&s.volts, &s.temperature, &s.signal1, &s.signal2})
        v->reserve(records.size());
    for (const uint8_t* r : records) {
        // Converted to double before multiplying, since milliseconds would overflow 32 bits.
        const double x = double(recordTime(r)) * 1000;
        s.volts.emplace_back(x, batteryVolts(r));
        s.temperature.emplace_back(x, temperatureCelsius(r));
        // CSQ 99 is the modem's "not known"; it is no level to draw.
        const int csq1 = signalQuality(r, 1, table.sim2InUse).value_or(99);
        const int csq2 = signalQuality(r, 2, table.sim2InUse).value_or(99);
        // A missing signal was replaced by 99, so this one limit leaves out both missing and
        // unknown levels.
        if (csq1 <= 31) s.signal1.emplace_back(x, csq1);
        if (csq2 <= 31) s.signal2.emplace_back(x, csq2);
        if (!isSent(r)) s.failedSends.emplace_back(x, csq1 <= 31 ? csq1 : 0);
    }
    if (!records.empty()) {
        // With no records both ends keep their initial 0.
        s.firstX = double(recordTime(records.front())) * 1000;
        s.lastX = double(recordTime(records.back())) * 1000;
    }
    return s;
}

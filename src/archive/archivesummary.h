// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// What an archive comes to at a glance: how many records over what time, the battery and the
// temperature, how many sessions were delivered and which failures the records note most.
// Records that fail CheckArchiveRecord are counted apart and nowhere else: the table shows flash
// records unchecked, and one damaged record would otherwise say 65 V or -128 °C.
#include "archive/archivedownload.h"

#include <QString>
#include <cstdint>
#include <utility>
#include <vector>

struct ArchiveSummary {
    int records = 0; // that pass CheckArchiveRecord; every figure below is over these
    int leftOut = 0; // records of the rows that fail it
    int sent = 0;
    uint32_t firstTime = 0, lastTime = 0;                   // device times
    double batteryMin = 0, batteryMax = 0, batteryLast = 0; // volts; last: the latest record's
    int temperatureMin = 0, temperatureMax = 0;             // °C
    // Each word of the "Errors" column with the number of records noting it, most first
    // (a tie by the word).
    std::vector<std::pair<QString, int>> errors;
};

// Over the records of the given table rows; rows that hold no record are passed over, records
// that fail CheckArchiveRecord only counted.
ArchiveSummary summarizeArchive(const ArchiveTable& table, const std::vector<int>& rows);

// The summary's figures as `archive --summary` and the service report write them, so that both
// say the same: "3.92 V", "-13 °C", "97.6% (747 of 765)", "GPS 35, Bat 25" (at most `most`).
QString summaryVolts(double volts);
QString summaryCelsius(int celsius);
QString summaryShare(int part, int whole, Language language);
QString summaryErrors(const ArchiveSummary& summary, size_t most, Language language);
// The records left out: "12 (checksum wrong or time missing)"; empty when none was.
QString summaryLeftOut(const ArchiveSummary& summary, Language language);

// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// The findings as sentences with their figures, in either language; figures the archive summary
// also gives are written as `archive --summary` writes them.
#include "report/findings.h"

#include <QString>
#include <QStringList>
#include <vector>

struct FindingTexts {
    QStringList overview;  // records and those left out, delivery, fix, silences, temperature, failures
    QStringList batteries; // the batteries at a glance, then one sentence per battery
    // The same batteries as a table (a long archive has dozens): the column titles, then a row
    // per battery: number, fitted, replaced, service, voltage.
    QStringList batteryColumns;
    std::vector<QStringList> batteryRows;
};

FindingTexts findingTexts(const ArchiveFindings& findings, Language language);

// "5.5 h" below two days, "3.2 days" from then on.
QString durationText(int64_t seconds, Language language);

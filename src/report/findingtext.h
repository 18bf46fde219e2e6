// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// The findings as sentences with their figures, in either language; figures the archive summary
// also gives are written as `archive --summary` writes them.
#include "report/findings.h"

#include <QString>
#include <QStringList>

struct FindingTexts {
    QStringList overview;  // records and those left out, delivery, fix, silences, temperature, failures
    QStringList batteries; // the batteries at a glance, then one sentence per battery
};

FindingTexts findingTexts(const ArchiveFindings& findings, Language language);

// "5.5 h" below two days, "3.2 days" from then on.
QString durationText(int64_t seconds, Language language);

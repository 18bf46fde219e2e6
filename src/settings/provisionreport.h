// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// The report of a provisioning line: one CSV line per unit, appended and put on the disk as
// each unit ends, so a line that is interrupted loses no unit's record.
#include "io/result.h"
#include "settings/provisioning.h"

#include <QString>

// Appends the unit's line (UTF-8, CR LF), with the column names first when the file is new or
// empty. A failure, its reason naming the file, when it cannot be written whole; the file then
// holds what it held before.
Result<> appendProvisionReport(const QString& path, const UnitOutcome& outcome, Language language);

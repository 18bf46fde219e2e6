// SPDX-License-Identifier: GPL-3.0-or-later
#include "settings/provisionreport.h"

#include "io/filewrite.h"

// Builds the header and the unit's line as UTF-8 for appendLine, and puts the path into the reason
// of a failure.
Result<> appendProvisionReport(const QString& path, const UnitOutcome& outcome, Language language) {
    const Result<> written =
        appendLine(path, provisionReportHeader().toUtf8(), provisionReportLine(outcome).toUtf8(), language);
    if (!written) return fail(cannotWriteText(path, written.reason(), language));
    return {};
}

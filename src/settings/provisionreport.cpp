// SPDX-License-Identifier: GPL-3.0-or-later
#include "settings/provisionreport.h"

#include "io/filewrite.h"

bool appendProvisionReport(const QString& path, const UnitOutcome& outcome, QString* error,
                           Language language) {
    const FileWriteResult written =
        appendLine(path, provisionReportHeader().toUtf8(), provisionReportLine(outcome).toUtf8(), language);
    if (!written.ok) *error = cannotWriteText(path, written.reason, language);
    return written.ok;
}

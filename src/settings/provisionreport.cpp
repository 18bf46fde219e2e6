// SPDX-License-Identifier: GPL-3.0-or-later
#include "provisionreport.h"

#include "io/filewrite.h"

#include <QFileInfo>

bool appendProvisionReport(const QString& path, const UnitOutcome& outcome, QString* error) {
    const QFileInfo file(path);
    const bool fresh = !file.exists() || (file.isFile() && file.size() == 0);
    const QByteArray bytes =
        ((fresh ? provisionReportHeader() : QString()) + provisionReportLine(outcome)).toUtf8();
    const FileWriteResult written = appendToFile(path, bytes);
    if (!written.ok) *error = QStringLiteral("Cannot write \"%1\": %2").arg(path, written.reason);
    return written.ok;
}

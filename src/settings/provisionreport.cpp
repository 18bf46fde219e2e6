// SPDX-License-Identifier: GPL-3.0-or-later
#include "provisionreport.h"

#include <QFile>
#include <QFileInfo>
#include <unistd.h>

bool appendProvisionReport(const QString& path, const UnitOutcome& outcome, QString* error) {
    QFile file(path);
    const bool fresh = !QFileInfo(path).exists() || (QFileInfo(path).isFile() && QFileInfo(path).size() == 0);
    if (!file.open(QIODevice::WriteOnly | QIODevice::Append)) {
        *error = QStringLiteral("Cannot write \"%1\": %2").arg(path, file.errorString());
        return false;
    }
    const QByteArray bytes =
        ((fresh ? provisionReportHeader() : QString()) + provisionReportLine(outcome)).toUtf8();
    const bool whole = file.write(bytes) == bytes.size() && file.flush() &&
                       (!QFileInfo(path).isFile() || ::fsync(file.handle()) == 0);
    if (!whole) {
        *error = QStringLiteral("Cannot write \"%1\": %2").arg(path, file.errorString());
        return false;
    }
    file.close();
    return true;
}

// SPDX-License-Identifier: GPL-3.0-or-later
#include "unitsfile.h"

#include "editormodel.h"

#include <QSet>

std::vector<QStringList> csvRows(const QString& text) {
    std::vector<QStringList> rows;
    QStringList row;
    QString cell;
    bool quoted = false, cellStarted = false;
    const auto endCell = [&] {
        row << cell;
        cell.clear();
        cellStarted = false;
    };
    const auto endRow = [&] {
        endCell();
        if (!(row.size() == 1 && row[0].isEmpty())) rows.push_back(row);
        row.clear();
    };
    for (qsizetype i = 0; i < text.size(); ++i) {
        const QChar c = text.at(i);
        if (quoted) {
            if (c == '"' && i + 1 < text.size() && text.at(i + 1) == '"') {
                cell += '"';
                ++i;
            } else if (c == '"') {
                quoted = false;
            } else {
                cell += c;
            }
        } else if (c == '"' && !cellStarted) {
            quoted = cellStarted = true;
        } else if (c == ',') {
            endCell();
        } else if (c == '\n') {
            endRow();
        } else if (c != '\r') {
            cell += c;
            cellStarted = true;
        }
    }
    if (cellStarted || !cell.isEmpty() || !row.isEmpty()) endRow();
    return rows;
}

QString csvLine(const QStringList& cells) {
    QStringList quoted;
    for (const QString& c : cells) {
        if (c.contains(',') || c.contains('"') || c.contains('\n') || c.contains('\r'))
            quoted << '"' + QString(c).replace(QLatin1String("\""), QLatin1String("\"\"")) + '"';
        else
            quoted << c;
    }
    return quoted.join(',') + QStringLiteral("\r\n");
}

bool UnitsFile::parse(const QByteArray& bytes, QString* error) {
    QString text = QString::fromUtf8(bytes);
    if (text.startsWith(QChar(0xFEFF))) text.remove(0, 1);
    std::vector<QStringList> rows = csvRows(text);
    if (rows.empty()) {
        *error = QStringLiteral("the units file is empty; its first line names the columns");
        return false;
    }
    header_.clear();
    for (const QString& h : rows.front())
        header_ << h.trimmed();
    if (!header_.contains("imei") && !header_.contains("device_id")) {
        *error = QStringLiteral("the units file needs an imei or a device_id column");
        return false;
    }
    QSet<QString> seen;
    for (const QString& column : header_) {
        if (column != "imei" && column != "device_id" && !editor::controlByKey(column)) {
            *error = QStringLiteral("the units file has a column \"%1\" that is not a setting key "
                                    "(see trovik-cli settings keys)")
                         .arg(column);
            return false;
        }
        if (seen.contains(column)) {
            *error = QStringLiteral("the units file names the column \"%1\" twice").arg(column);
            return false;
        }
        seen.insert(column);
    }
    rows.erase(rows.begin());
    QSet<QString> ids;
    for (size_t r = 0; r < rows.size(); ++r) {
        if (rows[r].size() != header_.size()) {
            *error = QStringLiteral("row %1 of the units file has %2 cells where the first line names %3")
                         .arg(r + 1)
                         .arg(rows[r].size())
                         .arg(header_.size());
            return false;
        }
        for (const char* idColumn : {"imei", "device_id"}) {
            const QString id = rows[r].value(header_.indexOf(QLatin1String(idColumn))).trimmed();
            if (id.isEmpty()) continue;
            if (ids.contains(QLatin1String(idColumn) + id)) {
                *error =
                    QStringLiteral("%1 %2 stands in more than one row of the units file").arg(idColumn, id);
                return false;
            }
            ids.insert(QLatin1String(idColumn) + id);
        }
    }
    rows_ = std::move(rows);
    return true;
}

std::optional<std::vector<std::pair<QString, QString>>> UnitsFile::rowFor(const QString& imei,
                                                                          const QString& deviceId) const {
    const qsizetype imeiColumn = header_.indexOf("imei"), idColumn = header_.indexOf("device_id");
    for (const QStringList& row : rows_) {
        const bool byImei = imeiColumn >= 0 && !imei.isEmpty() && row[imeiColumn].trimmed() == imei;
        const bool byId = idColumn >= 0 && !deviceId.isEmpty() && row[idColumn].trimmed() == deviceId;
        if (!byImei && !byId) continue;
        std::vector<std::pair<QString, QString>> values;
        for (qsizetype c = 0; c < header_.size(); ++c)
            if (c != imeiColumn && c != idColumn && !row[c].isEmpty())
                values.emplace_back(header_[c], row[c]);
        return values;
    }
    return std::nullopt;
}

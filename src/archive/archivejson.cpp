// SPDX-License-Identifier: GPL-3.0-or-later
#include "archive/archivejson.h"

#include "archive/archivefilter.h"
#include "archive/archivevalues.h"
#include "archive/trackexport.h"

#include <QJsonArray>
#include <QJsonDocument>

QJsonObject archiveRecordJson(const uint8_t* r, bool sim2InUse) {
    QJsonObject o = recordProperties(r, sim2InUse);
    o.insert("time", shownIsoTime(recordTime(r)));
    o.insert("valid_fix", hasValidFix(r));
    if (hasPositionCells(r)) {
        o.insert("latitude", roundedTo(latitude(r), 6));
        o.insert("longitude", roundedTo(longitude(r), 6));
    } else {
        for (const char* key : {"altitude", "velocity", "course", "satellites"})
            o.remove(QLatin1String(key));
    }
    for (int sim : {1, 2})
        if (const auto cell = networkCell(r, sim, sim2InUse)) {
            const QString n = QString::number(sim);
            o.insert("mcc" + n, cell->mcc);
            o.insert("mnc" + n, cell->mnc);
            o.insert("lac" + n, cell->lac);
            o.insert("cid" + n, cell->cid);
        }
    return o;
}

QByteArray archiveJson(const ArchiveTable& table, const std::vector<int>& rows) {
    QByteArray out("[");
    const char* separator = "\n";
    for (const int row : rows) {
        if (row < 0 || size_t(row) >= table.records.size()) continue;
        out += separator;
        out += QJsonDocument(archiveRecordJson(table.records[size_t(row)].data(), table.sim2InUse))
                   .toJson(QJsonDocument::Compact);
        separator = ",\n";
    }
    out += "\n]\n";
    return out;
}

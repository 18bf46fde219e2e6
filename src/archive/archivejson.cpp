// SPDX-License-Identifier: GPL-3.0-or-later
#include "archive/archivejson.h"

#include "archive/archivevalues.h"
#include "archive/exportbuffer.h"
#include "archive/trackexport.h"

// Turns archive records into JSON text. archiveJson walks the given rows, has archiveRecordJson
// fill one object that is cleared for each record, and writes it into an ExportBuffer that gives
// up its bytes at the end. The shared properties are set first, so the later steps can add keys to
// them or take keys out.
void archiveRecordJson(json::Object& o, const uint8_t* r, bool sim2InUse) {
    recordProperties(o, r, sim2InUse, true);
    o.set("valid_fix", hasValidFix(r));
    if (hasPositionCells(r)) {
        o.set("latitude", roundedTo(latitude(r), 6));
        o.set("longitude", roundedTo(longitude(r), 6));
    } else {
        for (const char* key : {"altitude", "velocity", "course", "satellites"})
            o.remove(key);
    }
    static const char* const Keys[2][4] = {{"mcc1", "mnc1", "lac1", "cid1"},
                                           {"mcc2", "mnc2", "lac2", "cid2"}};
    for (int sim : {1, 2})
        if (const auto cell = networkCell(r, sim, sim2InUse)) {
            const char* const* k = Keys[sim - 1];
            o.set(k[0], cell->mcc);
            o.set(k[1], cell->mnc);
            o.set(k[2], cell->lac);
            o.set(k[3], cell->cid);
        }
}

QByteArray archiveJson(const ArchiveTable& table, const std::vector<int>& rows) {
    // A record with both SIMs' cells is some 390 bytes.
    ExportBuffer buffer(rows.size() * 400 + 4);
    std::string& out = buffer.text();
    out += '[';
    // Written before a record, never after it, so a skipped row leaves no stray comma and the last
    // object has none behind it. Without records the result is still a valid empty array.
    const char* separator = "\n";
    json::Object o;
    for (const int row : rows) {
        if (row < 0 || size_t(row) >= table.records.size()) continue;
        out += separator;
        o.clear();
        archiveRecordJson(o, table.records[size_t(row)].data(), table.sim2InUse);
        o.writeTo(out);
        separator = ",\n";
        buffer.piece();
    }
    out += "\n]\n";
    return buffer.take();
}

// SPDX-License-Identifier: GPL-3.0-or-later
#include "history/historyarchive.h"

#include "archive/archivefields.h"

#include <algorithm>

Result<MergeCount> mergeDownload(HistoryStore& store, const HistoryTracker& tracker, HistorySource source,
                                 const ArchiveTable& table, const QString& outcome) {
    MergeCount count;
    count.records = qint64(table.records.size());
    const Result<> done = store.write([&]() -> Result<> {
        auto id = store.addEvent(tracker, HistoryEvent::of(QStringLiteral("download"), source, outcome));
        if (!id) return id.failure();
        // A record held already (from an earlier download, or from another bench a moment ago)
        // is left as it is.
        auto insert =
            store.prepare(QStringLiteral("INSERT INTO archive_records (imei, record_no, time, bytes, "
                                         "event_id) VALUES (?, ?, ?, ?, ?) ON CONFLICT DO NOTHING"));
        if (!insert) return insert.failure();
        insert->bindValue(0, qint64(tracker.imei));
        insert->bindValue(4, qint64(*id));
        for (const ArchiveRecord& r : table.records) {
            insert->bindValue(1, qint64(recordNumber(r.data())));
            insert->bindValue(2, qint64(recordTime(r.data())));
            insert->bindValue(3, QByteArray(reinterpret_cast<const char*>(r.data()), ArchiveRecordSize));
            if (!insert->exec()) return fail(HistoryStore::reasonOf(*insert));
            count.added += std::max(0, insert->numRowsAffected());
        }
        insert->finish();
        if (auto e = store.exec(QStringLiteral("UPDATE events SET records = ?, new_records = ? WHERE id = ?"),
                                {count.records, count.added, qint64(*id)});
            !e)
            return e.failure();
        if (auto t = store.exec(QStringLiteral("UPDATE trackers SET records = records + ? WHERE imei = ?"),
                                {count.added, qint64(tracker.imei)});
            !t)
            return t.failure();
        return {};
    });
    if (!done) return done.failure();
    return count;
}

Result<ArchiveTable> historyArchive(HistoryStore& store, int64_t imei, bool sim2InUse) {
    auto rows = store.exec(QStringLiteral("SELECT bytes FROM archive_records WHERE imei = ? "
                                          "ORDER BY record_no DESC, time DESC"),
                           {qint64(imei)});
    if (!rows) return rows.failure();
    ArchiveTable table;
    table.sim2InUse = sim2InUse;
    while (rows->next()) {
        const QByteArray bytes = rows->value(0).toByteArray();
        if (bytes.size() != ArchiveRecordSize) continue; // not a record: nothing to show
        ArchiveRecord r;
        std::copy_n(reinterpret_cast<const uint8_t*>(bytes.constData()), ArchiveRecordSize, r.begin());
        table.records.push_back(r);
    }
    return table;
}

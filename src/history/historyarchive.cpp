// SPDX-License-Identifier: GPL-3.0-or-later
#include "history/historyarchive.h"

#include "archive/archivefields.h"

#include <algorithm>
#include <unordered_map>

namespace {

uint64_t recordKey(const ArchiveRecord& r) {
    return uint64_t(recordNumber(r.data())) << 32 | recordTime(r.data());
}

QByteArray bytesOf(const ArchiveRecord& r) {
    return QByteArray(reinterpret_cast<const char*>(r.data()), ArchiveRecordSize);
}

// Each record of the download once, in the order first met, as the copy read last: the flash
// is read after the recent list. A copy that fails its check does not take the place of one
// that passes (a damaged read is not the tracker's word on a record it gave whole).
std::vector<const ArchiveRecord*> distinctRecords(const ArchiveTable& table) {
    std::vector<const ArchiveRecord*> distinct;
    distinct.reserve(table.records.size());
    std::unordered_map<uint64_t, size_t> at;
    at.reserve(table.records.size());
    for (const ArchiveRecord& r : table.records) {
        const auto [it, fresh] = at.try_emplace(recordKey(r), distinct.size());
        if (fresh)
            distinct.push_back(&r);
        else if (CheckArchiveRecord(r.data()) || !CheckArchiveRecord(distinct[it->second]->data()))
            distinct[it->second] = &r;
    }
    return distinct;
}

QString outcomeWord(ArchiveOutcome outcome) {
    switch (outcome) {
    case ArchiveOutcome::Done:
        return QStringLiteral("ok");
    case ArchiveOutcome::Stopped:
        return QStringLiteral("stopped");
    default:
        return QStringLiteral("failed");
    }
}

} // namespace

Result<MergeCount> mergeDownload(HistoryStore& store, const HistoryTracker& tracker, HistorySource source,
                                 const ArchiveTable& table, ArchiveOutcome outcome) {
    const std::vector<const ArchiveRecord*> distinct = distinctRecords(table);
    const qint64 stoppedAt = table.failedBlock >= 0    ? table.failedBlock
                             : table.stoppedBlock >= 0 ? table.stoppedBlock
                                                       : -1;
    MergeCount count;
    qint64 rowsAdded = 0; // failing records too: the tracker's count of rows held
    const Result<> done = store.write([&]() -> Result<> {
        auto id = store.addEvent(tracker,
                                 HistoryEvent::of(QStringLiteral("download"), source, outcomeWord(outcome)));
        if (!id) return id.failure();
        auto insert = store.prepare(
            QStringLiteral("INSERT INTO archive_records (imei, record_no, time, bytes, crc_ok, event_id) "
                           "VALUES (?, ?, ?, ?, ?, ?) ON CONFLICT DO NOTHING"));
        if (!insert) return insert.failure();
        // A record held already (from an earlier download, or from another bench a moment ago)
        // takes the bytes the tracker gives now: its delivery mark lies outside the CRC and
        // changes on the tracker. A copy failing its check leaves a sound one as it is.
        auto update = store.prepare(QStringLiteral(
            "UPDATE archive_records SET bytes = ?, crc_ok = ? WHERE imei = ? AND record_no = ? "
            "AND time = ? AND bytes <> ? AND (? = 1 OR crc_ok = 0)"));
        if (!update) return update.failure();
        insert->bindValue(0, qint64(tracker.imei));
        insert->bindValue(5, qint64(*id));
        update->bindValue(2, qint64(tracker.imei));
        for (const ArchiveRecord* r : distinct) {
            const QByteArray bytes = bytesOf(*r);
            const int ok = CheckArchiveRecord(r->data()) ? 1 : 0;
            const qint64 number = recordNumber(r->data()), time = recordTime(r->data());
            insert->bindValue(1, number);
            insert->bindValue(2, time);
            insert->bindValue(3, bytes);
            insert->bindValue(4, ok);
            if (!insert->exec()) return fail(HistoryStore::reasonOf(*insert));
            const bool added = insert->numRowsAffected() > 0;
            bool changed = false;
            if (!added) {
                update->bindValue(0, bytes);
                update->bindValue(1, ok);
                update->bindValue(3, number);
                update->bindValue(4, time);
                update->bindValue(5, bytes);
                update->bindValue(6, ok);
                if (!update->exec()) return fail(HistoryStore::reasonOf(*update));
                changed = update->numRowsAffected() > 0;
            }
            rowsAdded += added ? 1 : 0;
            if (!ok) {
                ++count.failing;
                continue;
            }
            ++count.records;
            count.added += added ? 1 : 0;
            count.changed += changed ? 1 : 0;
        }
        insert->finish();
        update->finish();
        if (auto e = store.exec(
                QStringLiteral("UPDATE events SET records = ?, new_records = ?, changed_records = ?, "
                               "failing_records = ?, stopped_block = ? WHERE id = ?"),
                {count.records, count.added, count.changed, count.failing,
                 stoppedAt < 0 ? QVariant() : QVariant(stoppedAt), qint64(*id)});
            !e)
            return e.failure();
        if (auto t = store.exec(QStringLiteral("UPDATE trackers SET records = records + ? WHERE imei = ?"),
                                {rowsAdded, qint64(tracker.imei)});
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

Result<> markFailingRecords(HistoryStore& store) {
    auto rows = store.exec(QStringLiteral("SELECT imei, record_no, time, bytes FROM archive_records"));
    if (!rows) return rows.failure();
    QVariantList imeis, numbers, times;
    while (rows->next()) {
        const QByteArray bytes = rows->value(3).toByteArray();
        if (bytes.size() == ArchiveRecordSize &&
            CheckArchiveRecord(reinterpret_cast<const uint8_t*>(bytes.constData())))
            continue;
        imeis << rows->value(0);
        numbers << rows->value(1);
        times << rows->value(2);
    }
    rows->finish();
    auto mark = store.prepare(QStringLiteral(
        "UPDATE archive_records SET crc_ok = 0 WHERE imei = ? AND record_no = ? AND time = ?"));
    if (!mark) return mark.failure();
    for (qsizetype i = 0; i < imeis.size(); ++i) {
        mark->bindValue(0, imeis[i]);
        mark->bindValue(1, numbers[i]);
        mark->bindValue(2, times[i]);
        if (!mark->exec()) return fail(HistoryStore::reasonOf(*mark));
    }
    return {};
}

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
        // A record held already (from an earlier download, or from another bench a moment ago)
        // takes the bytes the tracker gives now: its delivery mark lies outside the CRC and
        // changes on the tracker. A copy failing its check leaves a sound one as it is. The row
        // comes back when it was added (it names this download) or changed (an earlier one).
        auto merge = store.prepare(QStringLiteral(
            "INSERT INTO archive_records (imei, record_no, time, bytes, crc_ok, event_id) "
            "VALUES (?, ?, ?, ?, ?, ?) ON CONFLICT (imei, record_no, time) DO UPDATE SET "
            "bytes = excluded.bytes, crc_ok = excluded.crc_ok WHERE archive_records.bytes <> excluded.bytes "
            "AND (excluded.crc_ok = 1 OR archive_records.crc_ok = 0) RETURNING event_id"));
        if (!merge) return merge.failure();
        merge->bindValue(0, qint64(tracker.imei));
        merge->bindValue(5, qint64(*id));
        for (const ArchiveRecord* r : distinct) {
            const int ok = CheckArchiveRecord(r->data()) ? 1 : 0;
            merge->bindValue(1, qint64(recordNumber(r->data())));
            merge->bindValue(2, qint64(recordTime(r->data())));
            merge->bindValue(3, bytesOf(*r));
            merge->bindValue(4, ok);
            if (!merge->exec()) return fail(HistoryStore::reasonOf(*merge));
            const bool touched = merge->next();
            const bool added = touched && merge->value(0).toLongLong() == *id;
            const bool changed = touched && !added;
            rowsAdded += added ? 1 : 0;
            if (!ok) {
                ++count.failing;
                continue;
            }
            ++count.records;
            count.added += added ? 1 : 0;
            count.changed += changed ? 1 : 0;
        }
        merge->finish();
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

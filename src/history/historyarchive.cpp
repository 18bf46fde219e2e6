// SPDX-License-Identifier: GPL-3.0-or-later
#include "history/historyarchive.h"

#include "archive/archivefields.h"

#include <algorithm>
#include <optional>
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

// Records a merge statement takes.
constexpr size_t MergeBatch = 1000;

// The merge of `rows` records of one tracker and download (numbers the program made, written in
// the statement), each record's number, time, bytes and check bound in turn.
QString mergeStatement(int rows, int64_t imei, int64_t eventId) {
    const QString row = QStringLiteral("(%1, ?, ?, ?, ?, %2)").arg(imei).arg(eventId);
    QString sql = QStringLiteral(
        "INSERT INTO archive_records (imei, record_no, time, bytes, crc_ok, event_id) VALUES ");
    sql.reserve(sql.size() + rows * (row.size() + 2) + 300);
    for (int i = 0; i < rows; ++i) {
        if (i) sql += QLatin1String(", ");
        sql += row;
    }
    sql += QLatin1String(" ON CONFLICT (imei, record_no, time) DO UPDATE SET bytes = excluded.bytes, "
                         "crc_ok = excluded.crc_ok WHERE archive_records.bytes <> excluded.bytes "
                         "AND (excluded.crc_ok = 1 OR archive_records.crc_ok = 0) "
                         "RETURNING record_no, time, event_id");
    return sql;
}

QString pgMergeStatement(int64_t imei, int64_t eventId) {
    return QStringLiteral("INSERT INTO archive_records (imei, record_no, time, bytes, crc_ok, event_id) "
                          "SELECT %1, r, t, b, c, %2 FROM unnest(?::bigint[], ?::bigint[], ?::bytea[], "
                          "?::integer[]) AS u (r, t, b, c) "
                          "ON CONFLICT (imei, record_no, time) DO UPDATE SET bytes = excluded.bytes, "
                          "crc_ok = excluded.crc_ok WHERE archive_records.bytes <> excluded.bytes "
                          "AND (excluded.crc_ok = 1 OR archive_records.crc_ok = 0) "
                          "RETURNING record_no, time, event_id")
        .arg(imei)
        .arg(eventId);
}

// A batch's columns as PostgreSQL array literals: {1,2}, {"\\x0a0b",...} (the backslash doubled).
struct PgArrays {
    QByteArray numbers = "{", times = "{", bytes = "{", checks = "{";
    void add(const ArchiveRecord& r, bool ok) {
        const bool first = numbers.size() == 1;
        if (!first) {
            numbers += ',';
            times += ',';
            bytes += ',';
            checks += ',';
        }
        numbers += QByteArray::number(recordNumber(r.data()));
        times += QByteArray::number(recordTime(r.data()));
        bytes += "\"\\\\x" + bytesOf(r).toHex() + '"';
        checks += ok ? '1' : '0';
    }
    void bind(QSqlQuery& q) {
        int i = 0;
        for (QByteArray* a : {&numbers, &times, &bytes, &checks})
            q.bindValue(i++, QString::fromLatin1(*a + '}'));
    }
};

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
        // changes on the tracker. A copy failing its check leaves a sound one as it is. A row
        // comes back when it was added (it names this download) or changed (an earlier one).
        // A thousand records a statement: one round trip each to a server across the network.
        std::optional<QSqlQuery> full;
        for (size_t first = 0; first < distinct.size(); first += MergeBatch) {
            const size_t rows = std::min(MergeBatch, distinct.size() - first);
            std::optional<QSqlQuery> partial;
            std::optional<QSqlQuery>& merge = rows == MergeBatch ? full : partial;
            if (!merge) {
                // PostgreSQL takes the batch as four arrays, one statement for any number of
                // rows: far less for its parser than a thousand rows of values.
                auto prepared =
                    store.prepare(store.postgres() ? pgMergeStatement(tracker.imei, *id)
                                                   : mergeStatement(int(rows), tracker.imei, *id));
                if (!prepared) return prepared.failure();
                merge = std::move(*prepared);
            }
            std::unordered_map<uint64_t, bool> passes;
            passes.reserve(rows);
            PgArrays arrays;
            for (size_t i = 0; i < rows; ++i) {
                const ArchiveRecord& r = *distinct[first + i];
                const bool ok = CheckArchiveRecord(r.data());
                passes.emplace(recordKey(r), ok);
                if (store.postgres()) {
                    arrays.add(r, ok);
                } else {
                    const int at = int(i) * 4;
                    merge->bindValue(at, qint64(recordNumber(r.data())));
                    merge->bindValue(at + 1, qint64(recordTime(r.data())));
                    merge->bindValue(at + 2, bytesOf(r));
                    merge->bindValue(at + 3, ok ? 1 : 0);
                }
                if (!ok)
                    ++count.failing;
                else
                    ++count.records;
            }
            if (store.postgres()) arrays.bind(*merge);
            if (auto ran = store.run(*merge); !ran) return ran;
            while (merge->next()) {
                const uint64_t key =
                    uint64_t(merge->value(0).toLongLong()) << 32 | uint32_t(merge->value(1).toLongLong());
                const bool added = merge->value(2).toLongLong() == *id;
                rowsAdded += added ? 1 : 0;
                const auto found = passes.find(key);
                if (found == passes.end() || !found->second) continue;
                count.added += added ? 1 : 0;
                count.changed += added ? 0 : 1;
            }
            merge->finish();
            store.settle();
        }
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
    store.settle();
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

// SPDX-License-Identifier: GPL-3.0-or-later
#include "history/historyread.h"

#include <QRegularExpression>

namespace {

// `records` counts every row held; the few failing their check are counted apart (an index
// holds just them).
const QString TrackerColumns = QStringLiteral(
    "SELECT imei, device_id, firmware, first_seen, last_seen, bench, records, "
    "(SELECT COUNT(*) FROM archive_records a WHERE a.imei = trackers.imei AND a.crc_ok = 0) FROM trackers ");

TrackerSummary trackerOf(const QSqlQuery& q) {
    const int64_t failing = q.value(7).toLongLong();
    return {q.value(0).toLongLong(),
            q.value(1).toLongLong(),
            q.value(2).toInt(),
            q.value(3).toLongLong(),
            q.value(4).toLongLong(),
            q.value(5).toString(),
            q.value(6).toLongLong() - failing,
            failing};
}

HistorySource sourceOf(const QString& word) {
    return word == QLatin1String("window")      ? HistorySource::Window
           : word == QLatin1String("provision") ? HistorySource::Provision
                                                : HistorySource::Cli;
}

} // namespace

Result<std::vector<TrackerSummary>> historyTrackers(HistoryStore& store) {
    auto q = store.exec(TrackerColumns + QStringLiteral("ORDER BY last_seen DESC, imei"));
    if (!q) return q.failure();
    std::vector<TrackerSummary> list;
    while (q->next())
        list.push_back(trackerOf(*q));
    store.settle();
    return list;
}

Result<std::optional<TrackerSummary>> findTracker(HistoryStore& store, const QString& id) {
    static const QRegularExpression digits(QStringLiteral("^\\d{1,18}$"));
    if (!digits.match(id).hasMatch()) return std::optional<TrackerSummary>();
    const qint64 number = id.toLongLong();
    for (const char* column : {"imei", "device_id"}) {
        auto q = store.exec(
            TrackerColumns +
                QStringLiteral("WHERE %1 = ? ORDER BY last_seen DESC LIMIT 1").arg(QLatin1String(column)),
            {number});
        if (!q) return q.failure();
        const bool found = q->next();
        store.settle();
        if (found) return std::optional<TrackerSummary>(trackerOf(*q));
    }
    return std::optional<TrackerSummary>();
}

Result<std::vector<TimelineEntry>> historyTimeline(HistoryStore& store, int64_t imei) {
    auto q =
        store.exec(QStringLiteral("SELECT e.id, e.at, e.kind, e.source, e.outcome, e.note, e.file_name, "
                                  "e.file_size, e.sha256, e.records, e.new_records, e.bench, e.device_id, "
                                  "e.firmware, s.record, s.secrets_changed, e.changed_records, "
                                  "e.failing_records, e.stopped_block FROM events e "
                                  "LEFT JOIN settings_records s ON s.event_id = e.id "
                                  "WHERE e.imei = ? ORDER BY e.at, e.id"),
                   {qint64(imei)});
    if (!q) return q.failure();
    std::vector<TimelineEntry> entries;
    const auto number = [&](int column) { return q->isNull(column) ? -1 : q->value(column).toLongLong(); };
    while (q->next()) {
        TimelineEntry e;
        e.id = q->value(0).toLongLong();
        e.at = q->value(1).toLongLong();
        e.event.kind = q->value(2).toString();
        e.event.source = sourceOf(q->value(3).toString());
        e.event.outcome = q->value(4).toString();
        e.event.note = q->value(5).toString();
        e.event.fileName = q->value(6).toString();
        e.event.fileSize = number(7);
        e.event.sha256 = q->value(8).toString();
        e.event.records = number(9);
        e.event.newRecords = number(10);
        e.event.changedRecords = number(16);
        e.event.failingRecords = number(17);
        e.event.stoppedBlock = number(18);
        e.bench = q->value(11).toString();
        e.deviceId = q->value(12).toLongLong();
        e.firmware = q->value(13).toInt();
        if (!q->isNull(14)) {
            const QByteArray bytes = q->value(14).toByteArray();
            SettingsRecord record;
            record.replace(reinterpret_cast<const uint8_t*>(bytes.constData()),
                           int(std::min<qsizetype>(bytes.size(), SettingsRecord::Size)));
            e.settings = record;
            e.secretsChanged = q->value(15).toInt();
            e.passwordChanged = (e.secretsChanged & 1) != 0;
        }
        entries.push_back(std::move(e));
    }
    store.settle();
    return entries;
}

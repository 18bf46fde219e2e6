// SPDX-License-Identifier: GPL-3.0-or-later
#include "history/historyrecord.h"

#include "history/secrettag.h"

#include <QCryptographicHash>
#include <QFileInfo>
#include <algorithm>

// Turns finished device work into history rows. Each record function builds one event and adds it
// inside HistoryStore::write, so the event and a row that hangs on it are committed together or
// not at all. A settings record takes a longer path: its password is checked against the hash of
// the tracker's latest stored record and hashed anew before the transaction opens, and only a
// blanked copy is stored. keepEntry stands in front for callers that may have no store or no
// identified tracker, and turns a failure into text to show.
HistoryTracker historyTracker(const TrackerConnection& connection) {
    return {connection.identity.imei, connection.identity.deviceId, connection.DeviceVersion};
}

SettingsRecord withoutPassword(const SettingsRecord& record) {
    return withoutSecrets(record);
}

// Stops at the first zero byte or at the field's full width, so a password that fills the whole
// field needs no terminator. Bytes after the first zero do not count, and a field that starts with
// zero gives an empty array.
QByteArray passwordBytes(const SettingsRecord& record) {
    const char* start = reinterpret_cast<const char*>(record.data() + field::ControlPassword);
    return QByteArray(start, qstrnlen(start, field::PasswordWidth));
}

namespace {

// Which secrets differ from the tracker's record kept before: one set that was not (or the
// other way round) always tells; two set values only by their tags under this bench's key.
int secretsChanged(int set, const QByteArray& tags, const std::optional<BenchKey>& key,
                   const QSqlQuery& before) {
    const int setBefore = before.value(0).toInt(), known = before.value(1).toInt();
    const QByteArray tagsBefore = before.value(2).toByteArray();
    int changed = (set ^ setBefore) & known;
    if (key && before.value(3).toString() == key->id)
        changed |= tagsDiffer(tags, tagsBefore) & set & setBefore & known;
    return changed;
}

// The event with the record beside it: its secrets blanked, noted as set or not, as changed or
// not, and tagged under this bench's key.
Result<> recordWithSettings(HistoryStore& store, const HistoryTracker& tracker, const HistoryEvent& event,
                            const SettingsRecord& record) {
    const std::optional<BenchKey> key = benchKey();
    const QByteArray tags = key ? secretTags(*key, tracker.imei, record) : QByteArray();
    const int set = secretsSet(record);
    const SettingsRecord kept = withoutSecrets(record);
    return store.write([&]() -> Result<> {
        auto previous =
            store.exec(QStringLiteral("SELECT s.secrets_set, s.secrets_known, s.secret_tags, s.tag_key "
                                      "FROM settings_records s JOIN events e ON e.id = s.event_id "
                                      "WHERE e.imei = ? ORDER BY e.at DESC, e.id DESC LIMIT 1"),
                       {qint64(tracker.imei)});
        if (!previous) return previous.failure();
        const int changed = previous->next() ? secretsChanged(set, tags, key, *previous) : 0;
        previous->finish();
        auto id = store.addEvent(tracker, event);
        if (!id) return id.failure();
        auto row = store.exec(
            QStringLiteral("INSERT INTO settings_records (event_id, record, password_changed, "
                           "secrets_set, secrets_known, secrets_changed, secret_tags, tag_key) "
                           "VALUES (?, ?, ?, ?, ?, ?, ?, ?)"),
            {qint64(*id), QByteArray(reinterpret_cast<const char*>(kept.data()), SettingsRecord::Size),
             changed & 1, set, AllSecrets, changed, key ? QVariant(tags) : QVariant(),
             key ? QVariant(key->id) : QVariant()});
        if (!row) return row.failure();
        return {};
    });
}

Result<> recordEvent(HistoryStore& store, const HistoryTracker& tracker, const HistoryEvent& event) {
    return store.write([&]() -> Result<> {
        auto added = store.addEvent(tracker, event);
        if (!added) return added.failure();
        return {};
    });
}

} // namespace

Result<> recordConnection(HistoryStore& store, const HistoryTracker& tracker, HistorySource source) {
    return recordEvent(store, tracker,
                       HistoryEvent::of(QStringLiteral("connect"), source, QStringLiteral("ok")));
}

Result<> recordSettings(HistoryStore& store, const HistoryTracker& tracker, HistorySource source,
                        bool written, const SettingsRecord& record) {
    return recordWithSettings(
        store, tracker,
        HistoryEvent::of(written ? QStringLiteral("settings_write") : QStringLiteral("settings_read"), source,
                         QStringLiteral("ok")),
        record);
}

Result<> recordFirmware(HistoryStore& store, const HistoryTracker& tracker, HistorySource source,
                        const QString& fileName, const QByteArray& image, const QString& outcome,
                        const QString& note) {
    HistoryEvent event = HistoryEvent::of(QStringLiteral("firmware"), source, outcome, note);
    event.fileName = QFileInfo(fileName).fileName();
    event.fileSize = image.size();
    event.sha256 = QString::fromLatin1(QCryptographicHash::hash(image, QCryptographicHash::Sha256).toHex());
    return recordEvent(store, tracker, event);
}

Result<> recordProvision(HistoryStore& store, const HistoryTracker& tracker, bool ok,
                         const QStringList& changedKeys, const QString& message,
                         const std::optional<SettingsRecord>& written) {
    const HistoryEvent event = HistoryEvent::of(QStringLiteral("provision"), HistorySource::Provision,
                                                ok ? QStringLiteral("ok") : QStringLiteral("failed"),
                                                ok ? changedKeys.join(QLatin1Char(' ')) : message);
    return written ? recordWithSettings(store, tracker, event, *written) : recordEvent(store, tracker, event);
}

Result<> scrubSecrets(HistoryStore& store) {
    // Each record against the one before it of its tracker, while its APN passwords and PINs are
    // still there to compare; the control password was blank already (its changes were noted).
    auto rows = store.exec(QStringLiteral("SELECT s.event_id, e.imei, s.record, s.secrets_changed "
                                          "FROM settings_records s JOIN events e ON e.id = s.event_id "
                                          "ORDER BY e.imei, e.at, e.id"));
    if (!rows) return rows.failure();
    struct Row {
        qint64 id;
        QByteArray record;
        int set, changed;
    };
    std::vector<Row> scrubbed;
    qint64 imei = -1;
    SettingsRecord before;
    constexpr int Others = AllSecrets & ~1; // known from the record itself
    while (rows->next()) {
        const QByteArray bytes = rows->value(2).toByteArray();
        SettingsRecord record;
        record.replace(reinterpret_cast<const uint8_t*>(bytes.constData()),
                       int(std::min<qsizetype>(bytes.size(), SettingsRecord::Size)));
        const bool first = rows->value(1).toLongLong() != imei;
        imei = rows->value(1).toLongLong();
        int changed = rows->value(3).toInt() & 1;
        for (size_t i = 1; i < RecordSecrets.size() && !first; ++i) {
            const RecordSecret& s = RecordSecrets[i];
            if (!std::equal(record.data() + s.offset, record.data() + s.offset + s.width,
                            before.data() + s.offset))
                changed |= 1 << i;
        }
        before = record;
        const SettingsRecord blank = withoutSecrets(record);
        scrubbed.push_back({rows->value(0).toLongLong(),
                            QByteArray(reinterpret_cast<const char*>(blank.data()), SettingsRecord::Size),
                            secretsSet(record) & Others, changed});
    }
    rows->finish();
    auto update = store.prepare(QStringLiteral("UPDATE settings_records SET record = ?, secrets_set = ?, "
                                               "secrets_known = ?, secrets_changed = ? WHERE event_id = ?"));
    if (!update) return update.failure();
    for (const Row& r : scrubbed) {
        update->bindValue(0, r.record);
        update->bindValue(1, r.set);
        update->bindValue(2, Others);
        update->bindValue(3, r.changed);
        update->bindValue(4, r.id);
        if (auto done = store.run(*update); !done) return done;
    }
    store.settle();
    return {};
}

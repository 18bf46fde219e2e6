// SPDX-License-Identifier: GPL-3.0-or-later
#include "history/historyrecord.h"

#include "history/historytext.h"
#include "history/passwordhash.h"

#include <QCryptographicHash>
#include <QFileInfo>
#include <algorithm>

HistoryTracker historyTracker(const TrackerConnection& connection) {
    return {connection.identity.imei, connection.identity.deviceId, connection.DeviceVersion};
}

SettingsRecord withoutPassword(const SettingsRecord& record) {
    SettingsRecord copy = record;
    std::fill_n(copy.data() + field::ControlPassword, field::PasswordWidth, uint8_t(0));
    return copy;
}

QByteArray passwordBytes(const SettingsRecord& record) {
    const char* start = reinterpret_cast<const char*>(record.data() + field::ControlPassword);
    return QByteArray(start, qstrnlen(start, field::PasswordWidth));
}

namespace {

// The event with the record beside it: the control password blanked, a salted hash of it kept
// and whether it differs from the one of the tracker's previous record.
Result<> recordWithSettings(HistoryStore& store, const HistoryTracker& tracker, const HistoryEvent& event,
                            const SettingsRecord& record) {
    const QByteArray password = passwordBytes(record);
    // The slow hashes are made before the write lock is taken, not while other benches wait.
    auto previous = store.exec(QStringLiteral("SELECT s.password_salt, s.password_hash, s.password_rounds "
                                              "FROM settings_records s JOIN events e ON e.id = s.event_id "
                                              "WHERE e.imei = ? ORDER BY e.at DESC, e.id DESC LIMIT 1"),
                               {qint64(tracker.imei)});
    if (!previous) return previous.failure();
    bool changed = false;
    if (previous->next())
        changed = !samePassword(password, {previous->value(0).toByteArray(), previous->value(1).toByteArray(),
                                           previous->value(2).toInt()});
    previous->finish();
    const PasswordHash hash = hashPassword(password);
    const SettingsRecord kept = withoutPassword(record);
    return store.write([&]() -> Result<> {
        auto id = store.addEvent(tracker, event);
        if (!id) return id.failure();
        auto row = store.exec(QStringLiteral("INSERT INTO settings_records (event_id, record, password_salt, "
                                             "password_hash, password_rounds, password_changed) "
                                             "VALUES (?, ?, ?, ?, ?, ?)"),
                              {qint64(*id),
                               QByteArray(reinterpret_cast<const char*>(kept.data()), SettingsRecord::Size),
                               hash.salt, hash.hash, hash.rounds, changed ? 1 : 0});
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

QString keepEntry(HistoryStore* store, const TrackerConnection& connection, const HistoryEntry& entry) {
    if (!store || !connection.identity.known) return {};
    const Result<> kept = entry(*store, historyTracker(connection));
    return kept ? QString() : notKeptText(kept.reason(), store->language());
}

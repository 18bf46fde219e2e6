// SPDX-License-Identifier: GPL-3.0-or-later
#include "history/historyjson.h"

#include "history/historytext.h"
#include "settings/settingsdiff.h"

#include <QDateTime>

namespace {

// Local time with its offset, as the text shows it, so that both read the same.
QString isoTime(int64_t msecs) {
    const QDateTime local = QDateTime::fromMSecsSinceEpoch(msecs);
    return local.toOffsetFromUtc(local.offsetFromUtc()).toString(Qt::ISODate);
}

QJsonValue firmwareJson(int firmware) {
    return firmware > 0 ? QJsonValue(firmwareText(firmware)) : QJsonValue(QJsonValue::Null);
}

QJsonObject trackerJson(const TrackerSummary& t) {
    return {{"imei", QString::number(t.imei)},      {"device_id", qint64(t.deviceId)},
            {"firmware", firmwareJson(t.firmware)}, {"first_seen", isoTime(t.firstSeen)},
            {"last_seen", isoTime(t.lastSeen)},     {"bench", t.bench},
            {"records", qint64(t.records)}};
}

// The settings the record changed against the one before (the control password only as a flag).
QJsonArray changesJson(const SettingsRecord& before, const TimelineEntry& e, Language language) {
    QJsonArray changes;
    for (const SettingDifference& d :
         settingsDifferences(before, *e.settings, uint16_t(e.firmware), isEnglish(language))) {
        if (d.secret) continue;
        const QString name = !d.key.isEmpty() ? d.key
                             : d.field == QLatin1String("reserved")
                                 ? QStringLiteral("reserved byte %1").arg(d.offset)
                                 : d.field;
        changes.append(QJsonObject{{"key", name}, {"before", d.before}, {"after", d.after}});
    }
    return changes;
}

QJsonObject eventJson(const TimelineEntry& e, const SettingsRecord* before, Language language) {
    QJsonObject event{{"at", isoTime(e.at)},
                      {"kind", e.event.kind},
                      {"source", sourceWord(e.event.source)},
                      {"bench", e.bench},
                      {"device_id", qint64(e.deviceId)},
                      {"firmware", firmwareJson(e.firmware)}};
    const auto text = [&](const char* key, const QString& value) {
        if (!value.isEmpty()) event.insert(QLatin1String(key), value);
    };
    const auto count = [&](const char* key, qint64 value) {
        if (value >= 0) event.insert(QLatin1String(key), value);
    };
    text("outcome", e.event.outcome);
    text("note", e.event.note);
    text("file_name", e.event.fileName);
    count("file_size", e.event.fileSize);
    text("sha256", e.event.sha256);
    count("records", e.event.records);
    count("new_records", e.event.newRecords);
    if (e.settings) {
        event.insert(QLatin1String("first_record"), before == nullptr);
        if (before) event.insert(QLatin1String("changes"), changesJson(*before, e, language));
        event.insert(QLatin1String("password_changed"), e.passwordChanged);
    }
    return event;
}

} // namespace

QJsonArray trackersJson(const std::vector<TrackerSummary>& trackers) {
    QJsonArray list;
    for (const TrackerSummary& t : trackers)
        list.append(trackerJson(t));
    return list;
}

QJsonObject timelineJson(const TrackerSummary& tracker, const std::vector<TimelineEntry>& entries,
                         Language language) {
    QJsonArray events;
    const SettingsRecord* before = nullptr;
    for (const TimelineEntry& e : entries) {
        events.append(eventJson(e, before, language));
        if (e.settings) before = &*e.settings;
    }
    return {{"tracker", trackerJson(tracker)}, {"events", events}};
}

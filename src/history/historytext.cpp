// SPDX-License-Identifier: GPL-3.0-or-later
#include "history/historytext.h"

#include "settings/settingsdiff.h"

#include <QDateTime>

QString firmwareText(int firmware) {
    if (firmware <= 0) return QStringLiteral("?");
    return QStringLiteral("%1.%2").arg(firmware / 100).arg(firmware % 100, 2, 10, QLatin1Char('0'));
}

QString historyTimeText(int64_t msecs) {
    return QDateTime::fromMSecsSinceEpoch(msecs).toString(QStringLiteral("yyyy-MM-dd HH:mm:ss"));
}

QString notKeptText(const QString& reason, Language language) {
    return BiText{"история: %1; эта запись не сохранена", "history: %1; this entry was not kept"}
        .text(language)
        .arg(reason);
}

QString trackersText(const std::vector<TrackerSummary>& trackers, Language language) {
    if (trackers.empty())
        return BiText{"В истории нет трекеров.\n", "No tracker in the history.\n"}.text(language);
    QString text = BiText{"IMEI             ID устройства  ПО     Последний раз        Записей  Стенд\n",
                          "IMEI             Device ID      FW     Last seen            Records  Bench\n"}
                       .text(language);
    for (const TrackerSummary& t : trackers)
        text += QStringLiteral("%1  %2  %3  %4  %5  %6\n")
                    .arg(t.imei, -15)
                    .arg(t.deviceId, -13)
                    .arg(firmwareText(t.firmware), -5)
                    .arg(historyTimeText(t.lastSeen))
                    .arg(t.records, 7)
                    .arg(t.bench);
    return text;
}

QStringList settingsChangeLines(const SettingsRecord& before, const SettingsRecord& after,
                                bool passwordChanged, int version, Language language) {
    QStringList lines;
    for (const SettingDifference& d :
         settingsDifferences(before, after, uint16_t(version), isEnglish(language))) {
        if (d.field == QLatin1String("control_password")) continue; // both kept blank; the hash tells
        if (d.secret) {                                             // an APN password or a PIN
            lines << BiText{"%1: изменён", "%1: changed"}.text(language).arg(d.key);
            continue;
        }
        const QString name = !d.key.isEmpty() ? d.key
                             : d.field == QLatin1String("reserved")
                                 ? QStringLiteral("reserved byte %1").arg(d.offset)
                                 : d.field;
        lines << QStringLiteral("%1: %2 -> %3").arg(name, d.before, d.after);
    }
    if (passwordChanged)
        lines << BiText{"service.password: изменён", "service.password: changed"}.text(language);
    return lines;
}

namespace {

QString sourceText(HistorySource source, Language language) {
    switch (source) {
    case HistorySource::Window:
        return BiText{"окно", "window"}.text(language);
    case HistorySource::Provision:
        return BiText{"линия", "provisioning"}.text(language);
    case HistorySource::Cli:
        break;
    }
    return QStringLiteral("cli");
}

QString outcomeText(const QString& outcome, Language language) {
    if (outcome == QLatin1String("ok")) return BiText{"успешно", "ok"}.text(language);
    if (outcome == QLatin1String("failed")) return BiText{"не удалось", "failed"}.text(language);
    if (outcome == QLatin1String("interrupted")) return BiText{"прервано", "interrupted"}.text(language);
    if (outcome == QLatin1String("stopped")) return BiText{"остановлено", "stopped"}.text(language);
    return outcome;
}

// A settings record's entry: against the tracker's record before it, its differences by key.
QString settingsText(QString text, const TimelineEntry& e, const SettingsRecord* before, Language language) {
    if (!e.settings) return text;
    if (!before) return text + BiText{" (первая запись)", " (first record)"}.text(language);
    const QStringList lines =
        settingsChangeLines(*before, *e.settings, e.passwordChanged, e.firmware, language);
    if (lines.isEmpty()) return text + BiText{", без изменений", ", unchanged"}.text(language);
    text += BiText{", изменено: %1", ", changed: %1"}.text(language).arg(lines.size());
    for (const QString& line : lines)
        text += QStringLiteral("\n    ") + line;
    return text;
}

// What one entry says after its time and source, and the lines below it.
QString entryText(const TimelineEntry& e, const SettingsRecord* before, Language language) {
    const QString& kind = e.event.kind;
    if (kind == QLatin1String("connect"))
        return BiText{"подключён, ПО %1", "connected, firmware %1"}.text(language).arg(
            firmwareText(e.firmware));
    if (kind == QLatin1String("settings_read") || kind == QLatin1String("settings_write"))
        return settingsText(kind == QLatin1String("settings_read")
                                ? BiText{"настройки прочитаны", "settings read"}.text(language)
                                : BiText{"настройки записаны", "settings written"}.text(language),
                            e, before, language);
    if (kind == QLatin1String("download"))
        return BiText{"архив загружен (%1): записей %2, новых %3",
                      "archive downloaded (%1): %2 records, %3 new"}
            .text(language)
            .arg(outcomeText(e.event.outcome, language))
            .arg(e.event.records)
            .arg(e.event.newRecords);
    if (kind == QLatin1String("firmware")) {
        QString text = BiText{"ПО %1 (%2 байт, SHA-256 %3): %4", "firmware %1 (%2 bytes, SHA-256 %3): %4"}
                           .text(language)
                           .arg(e.event.fileName)
                           .arg(e.event.fileSize)
                           .arg(e.event.sha256, outcomeText(e.event.outcome, language));
        if (!e.event.note.isEmpty()) text += QStringLiteral(", ") + e.event.note;
        return text;
    }
    if (kind == QLatin1String("provision")) {
        const QString text = BiText{"линия настройки: %1", "provisioning: %1"}.text(language).arg(
            outcomeText(e.event.outcome, language));
        // The record written tells its differences as a settings write does; the keys the line
        // changed on the tracker stand for them when no earlier record is held.
        if (e.settings && before) return settingsText(text, e, before, language);
        return settingsText(text, e, before, language) +
               (e.event.note.isEmpty() ? QString() : QStringLiteral(", ") + e.event.note);
    }
    return kind;
}

} // namespace

QString timelineText(const TrackerSummary& tracker, const std::vector<TimelineEntry>& entries,
                     Language language) {
    QString text = BiText{"Трекер %1, ID устройства %2, ПО %3; архивных записей: %4\n",
                          "Tracker %1, device ID %2, firmware %3; archive records held: %4\n"}
                       .text(language)
                       .arg(tracker.imei)
                       .arg(tracker.deviceId)
                       .arg(firmwareText(tracker.firmware))
                       .arg(tracker.records);
    const SettingsRecord* before = nullptr;
    for (const TimelineEntry& e : entries) {
        text += QStringLiteral("%1  %2  %3  %4\n")
                    .arg(historyTimeText(e.at), e.bench, sourceText(e.event.source, language),
                         entryText(e, before, language));
        if (e.settings) before = &*e.settings;
    }
    return text;
}

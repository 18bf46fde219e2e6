// SPDX-License-Identifier: GPL-3.0-or-later
#include "history/historytext.h"

#include "history/secrettag.h"
#include "language/uilanguage.h"
#include "settings/settingsdiff.h"

#include <QDateTime>

// Turns what the history holds into text for a person, in Russian or English: a table of trackers,
// one tracker's timeline, the differences between two settings records, and the line that says an
// entry was not kept. For the timeline, each entry passes through a dispatcher on its kind, which
// hands settings and downloads to helpers of their own. The one thing carried from entry to entry
// is the last settings record seen, against which the next one is compared. Nothing is read from
// the database or written to it here; the functions work only on what they are handed.
QString firmwareText(int firmware) {
    if (firmware <= 0) return QStringLiteral("?");
    // The number is major × 100 + minor, and the minor part is padded to two digits so that 2.03
    // and 2.30 stay apart: 203 gives 203 / 100 = 2 and 203 % 100 = 3, shown as "2.03".
    return QStringLiteral("%1.%2").arg(firmware / 100).arg(firmware % 100, 2, 10, QLatin1Char('0'));
}

// Qt converts the UTC milliseconds to the local time zone, so the same entry reads differently on
// machines in different zones. The result is 19 characters wide for four-digit years, which the
// table of trackers counts on.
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
    // The header's spacing is tied by hand to the field widths used in the rows: 15, 13, 5, 19 and
    // 7 characters with two spaces between. Changing a width means changing both languages'
    // headers.
    QString text = BiText{"IMEI             ID устройства  ПО     Последний раз        Записей  Стенд\n",
                          "IMEI             Device ID      FW     Last seen            Records  Bench\n"}
                       .text(language);
    for (const TrackerSummary& t : trackers) {
        // Negative widths align left, positive ones right; a longer value is not cut but pushes
        // the rest of its row along. The bench goes in last, so a piece of it that looks like a
        // placeholder is not filled in by a later value.
        text += QStringLiteral("%1  %2  %3  %4  %5  %6")
                    .arg(t.imei, -15)
                    .arg(t.deviceId, -13)
                    .arg(firmwareText(t.firmware), -5)
                    .arg(historyTimeText(t.lastSeen))
                    .arg(t.records, 7)
                    .arg(t.bench);
        // Failing records are told beside the Records column and not added to it: 120 and 3 print
        // as 120, then "3 more".
        if (t.failingRecords > 0)
            text += BiText{"  (ещё %1 не прошли проверку CRC)", "  (%1 more fail their CRC check)"}
                        .text(language)
                        .arg(t.failingRecords);
        text += '\n';
    }
    return text;
}

// Gives one line for each change, and an empty list when there is none, which the caller takes as
// unchanged. The control password cannot be found by comparing the records, so its change has to
// come in through passwordChanged.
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
        // The key names the setting when there is one. Without a key, a reserved byte is told by
        // its offset, since the field name alone would not tell several apart: offset 12 gives
        // "reserved byte 12".
        const QString name = !d.key.isEmpty() ? d.key
                             : d.field == QLatin1String("reserved")
                                 ? QStringLiteral("reserved byte %1").arg(d.offset)
                                 : d.field;
        // A text setting may hold a line end: it stays on its line.
        lines << QStringLiteral("%1: %2 -> %3").arg(name, escapeControls(d.before), escapeControls(d.after));
    }
    // Entry 0 of RecordSecrets must stay the control password: its key is the one printed for this
    // flag.
    if (passwordChanged)
        lines << BiText{"%1: изменён", "%1: changed"}.text(language).arg(QLatin1String(RecordSecrets[0].key));
    return lines;
}

namespace {

// Words for display only; those stored come from sourceWord, so rewording these leaves the
// database as it is.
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
    // An outcome not known here is shown as it was stored.
    return outcome;
}

// A settings record's entry: against the tracker's record before it, its differences by key.
QString settingsText(QString text, const TimelineEntry& e, const SettingsRecord* before, Language language) {
    // An entry that carries no settings record keeps just its opening words.
    if (!e.settings) return text;
    if (!before) return text + BiText{" (первая запись)", " (first record)"}.text(language);
    // Entry 0 of RecordSecrets is already covered by passwordChanged, so the loop after this
    // starts at 1. Bit i of secretsChanged belongs to entry i: a value of 2 names entry 1.
    // Reordering RecordSecrets would put the wrong names on changes.
    QStringList lines = settingsChangeLines(*before, *e.settings, e.passwordChanged, e.firmware, language);
    // The other secrets, kept blank, by what was noted of them.
    for (size_t i = 1; i < RecordSecrets.size(); ++i)
        if (e.secretsChanged & (1 << i))
            lines << BiText{"%1: изменён", "%1: changed"}.text(language).arg(
                QLatin1String(RecordSecrets[i].key));
    if (lines.isEmpty()) return text + BiText{", без изменений", ", unchanged"}.text(language);
    // The count includes the secrets' lines: two plain settings and a changed password give 3.
    text += BiText{", изменено: %1", ", changed: %1"}.text(language).arg(lines.size());
    for (const QString& line : lines)
        text += QStringLiteral("\n    ") + line;
    return text;
}

// A download: how it ended (where it stopped, when it did), then its records counted once
// each, those failing their check apart. Entries kept before the history counted changes and
// failing records say nothing of them.
QString downloadText(const HistoryEvent& event, Language language) {
    // Block 0 is a real place to stop, and only a negative number means not told.
    const bool at = event.stoppedBlock >= 0;
    const QString block = QString::number(event.stoppedBlock);
    QString text;
    if (event.outcome == QLatin1String("ok"))
        text = BiText{"архив загружен (успешно): ", "archive downloaded (ok): "}.text(language);
    else if (event.outcome == QLatin1String("failed") && at)
        text = BiText{"загрузка архива не удалась: остановлено на блоке %1; ",
                      "archive download failed: stopped at block %1; "}
                   .text(language)
                   .arg(block);
    else if (event.outcome == QLatin1String("failed"))
        text = BiText{"загрузка архива не удалась; ", "archive download failed; "}.text(language);
    else if (event.outcome == QLatin1String("stopped") && at)
        text = BiText{"загрузка архива остановлена на блоке %1; ", "archive download stopped at block %1; "}
                   .text(language)
                   .arg(block);
    else if (event.outcome == QLatin1String("stopped"))
        text = BiText{"загрузка архива остановлена; ", "archive download stopped; "}.text(language);
    else
        text = BiText{"архив загружен (%1): ", "archive downloaded (%1): "}.text(language).arg(
            escapeControls(event.outcome));
    text += BiText{"записей %1, новых %2", "%1 records, %2 new"}
                .text(language)
                .arg(event.records)
                .arg(event.newRecords);
    // Zero is worth saying here, as it shows that changes were counted; -1 leaves the phrase out.
    // Failing records differ: both 0 and -1 stay silent.
    if (event.changedRecords >= 0)
        text += BiText{", изменилось %1", ", %1 changed"}.text(language).arg(event.changedRecords);
    if (event.failingRecords > 0)
        text +=
            BiText{"; ещё %1 не прошли проверку CRC", "; %1 more fail their CRC check"}.text(language).arg(
                event.failingRecords);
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
    if (kind == QLatin1String("download")) return downloadText(e.event, language);
    if (kind == QLatin1String("firmware")) {
        QString text = BiText{"ПО %1 (%2 байт, SHA-256 %3): %4", "firmware %1 (%2 bytes, SHA-256 %3): %4"}
                           .text(language)
                           .arg(escapeControls(e.event.fileName))
                           .arg(e.event.fileSize)
                           .arg(e.event.sha256, outcomeText(e.event.outcome, language));
        if (!e.event.note.isEmpty()) text += QStringLiteral(", ") + escapeControls(e.event.note);
        return text;
    }
    if (kind == QLatin1String("provision")) {
        const QString text = BiText{"линия настройки: %1", "provisioning: %1"}.text(language).arg(
            outcomeText(e.event.outcome, language));
        // The record written tells its differences as a settings write does; the keys the line
        // changed on the tracker stand for them when no earlier record is held.
        if (e.settings && before) return settingsText(text, e, before, language);
        // Reached when there is no settings record or nothing earlier to compare it with. The note
        // then follows the opening words, or "(first record)". When a comparison is possible the
        // note is left out, as the differences are listed instead.
        return settingsText(text, e, before, language) +
               (e.event.note.isEmpty() ? QString() : QStringLiteral(", ") + escapeControls(e.event.note));
    }
    // A kind not known here is shown by its stored word, so its entry still gets a line.
    return kind;
}

} // namespace

// The entries must come oldest first, because each settings record is compared with the nearest
// one ahead of it in the list. "First record" means first in this list, so a list that starts
// partway through labels its own first record that way.
QString timelineText(const TrackerSummary& tracker, const std::vector<TimelineEntry>& entries,
                     Language language) {
    QString text = BiText{"Трекер %1, ID устройства %2, ПО %3; архивных записей: %4",
                          "Tracker %1, device ID %2, firmware %3; archive records held: %4"}
                       .text(language)
                       .arg(tracker.imei)
                       .arg(tracker.deviceId)
                       .arg(firmwareText(tracker.firmware))
                       .arg(tracker.records);
    if (tracker.failingRecords > 0)
        text += BiText{"; ещё %1 не прошли проверку CRC (хранятся с пометкой)",
                       "; %1 more fail their CRC check (kept, marked)"}
                    .text(language)
                    .arg(tracker.failingRecords);
    text += '\n';
    const SettingsRecord* before = nullptr;
    // Taken by reference so that the pointer kept in before refers to the caller's entry, not to a
    // copy that ends with each pass.
    for (const TimelineEntry& e : entries) {
        // All four texts are filled in by a single call, so a percent sign and digit inside a
        // bench name or note are not taken for a placeholder.
        text += QStringLiteral("%1  %2  %3  %4\n")
                    .arg(historyTimeText(e.at), escapeControls(e.bench), sourceText(e.event.source, language),
                         entryText(e, before, language));
        // Moved on only after the entry's text is made, or the record would be compared with
        // itself. Entries without settings leave it alone: in a write, a connect and a read, the
        // read is compared with the write.
        if (e.settings) before = &*e.settings;
    }
    return text;
}

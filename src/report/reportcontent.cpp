// SPDX-License-Identifier: GPL-3.0-or-later
#include "report/reportcontent.h"

#include "device/zonetext.h"
#include "settings/recordfields.h"
#include "settings/settingsview.h"

namespace {

// The control password, the SIMs' APN passwords and PINs: the editor shows those, but a report
// is handed to others.
bool isSecret(const ShownSetting& s) {
    // The secret flag belongs to the setting's definition, not to the shown line, so it is looked
    // up by key. The null test covers a key that the lookup does not find.
    const Setting* setting = editor::setting(s.key);
    return setting && setting->secret;
}

// decodeStatus has already put the values into words in language `l`; here they get their
// captions. The order of the list is the order of the lines in ReportText::status.
std::vector<ReportLine> statusLines(const StatusFields& f, Language l) {
    const StatusView v = decodeStatus(f, l);
    const auto pair = [l](const char* ru, const char* en, const QString& value) {
        return ReportLine{BiText{ru, en}.text(l), value};
    };
    // In the SIM lines the operator's name and a comma come before the level hint while the
    // operator is visible. Otherwise the hint stands alone, with no stray comma.
    return {pair("Батарея", "Battery", v.battery),
            pair("Температура", "Temperature", v.temperature),
            pair("Время и дата", "Time and date", v.deviceTime),
            pair("Просыпается", "Wakes up", v.sessionTime),
            pair("GSM", "GSM", v.gsmWord),
            pair("SIM1", "SIM1",
                 (v.operator1Visible ? v.operator1 + QStringLiteral(", ") : QString()) + v.level1Hint),
            pair("SIM2", "SIM2",
                 (v.operator2Visible ? v.operator2 + QStringLiteral(", ") : QString()) + v.level2Hint),
            pair("Отправка на сервер", "Sending to the server", v.sendingWord),
            pair("GNSS", "GNSS", v.precisionWord),
            pair("Широта", "Latitude", v.latitude),
            pair("Долгота", "Longitude", v.longitude),
            pair("Спутники", "Satellites", v.satellites),
            pair("Скорость", "Speed", v.speed),
            pair("Высота", "Altitude", v.altitude),
            pair("Датчик движения", "Motion sensor", v.motionHint),
            pair("Кнопка", "Button", v.buttonHint),
            pair("Будильник", "Alarm clock", v.alarmHint)};
}

// Turns the settings record into report lines through shownSettings, the view's own list, and
// masks the secret ones on the way.
std::vector<ReportSetting> settingLines(const SettingsRecord& record, uint16_t firmware, Language l) {
    std::vector<ReportSetting> lines;
    const bool english = isEnglish(l);
    // Firmware 0 means the version is not known. The settings are then listed as for 1016, which
    // is 10.16 in the major * 100 + minor form, because shownSettings needs some version to work
    // with.
    for (const ShownSetting& s : shownSettings(record, firmware ? firmware : 1016, english)) {
        // The group goes before the caption as "Group / Caption". It is dropped when it is empty
        // or the same as the caption, so a line never reads "X / X".
        ReportSetting line{s.key, s.pageTitle,
                           s.group.isEmpty() || s.group == s.caption
                               ? s.caption
                               : s.group + QStringLiteral(" / ") + s.caption,
                           s.value};
        // A secret is told only as whether it is set.
        if (isSecret(s))
            line.value =
                s.value.isEmpty() ? BiText{"не задан", "not set"}.text(l) : BiText{"задан", "set"}.text(l);
        // The push comes after the masking: `lines` holds copies, so a secret replaced later would
        // still leave this function in clear.
        lines.push_back(line);
    }
    return lines;
}

} // namespace

// Fills the titles and the "nothing was read" texts whatever the facts hold. Only the status and
// settings lists depend on their optionals: they stay empty when there is nothing to tell, and
// noStatus and noSettings are there to stand in for them.
ReportText reportText(const ReportFacts& facts, const ArchiveFindings& findings, Language l) {
    ReportText t;
    t.title = BiText{"Сервисный отчёт трекера Norvel", "Norvel tracker service report"}.text(l);
    // The language is chosen first and the placeholders are filled after it, so both wordings must
    // keep %1 for the time and %2 for the version. The format ends in a space to part the seconds
    // from the zone text.
    t.subtitle =
        BiText{"Составлен %1 конфигуратором Trovik %2", "Made on %1 by the Trovik configurator %2"}
            .text(l)
            .arg(facts.madeAt.toString(QStringLiteral("yyyy-MM-dd HH:mm:ss ")) + zoneText(facts.madeAt),
                 facts.configuratorVersion);
    const QString unknown = BiText{"неизвестно", "not known"}.text(l);
    const auto line = [l](const char* ru, const char* en, const QString& value) {
        return ReportLine{BiText{ru, en}.text(l), value};
    };
    // The ID and the IMEI share one `known` flag, so they are both numbers or both "not known".
    // The firmware is judged by itself, with 0 as not known: 1016 gives 1016 / 100 = 10 and 1016 %
    // 100 = 16, shown as "10.16".
    t.identity = {
        line("ID устройства", "Device ID",
             facts.identity.known ? QString::number(facts.identity.deviceId) : unknown),
        line("IMEI", "IMEI", facts.identity.known ? QString::number(facts.identity.imei) : unknown),
        line("Версия ПО", "Firmware",
             facts.firmware ? QStringLiteral("%1.%2").arg(facts.firmware / 100).arg(facts.firmware % 100)
                            : unknown),
        line("Дата отчёта", "Report date", facts.madeAt.toString(QStringLiteral("yyyy-MM-dd HH:mm"))),
        line("Версия конфигуратора", "Configurator version", facts.configuratorVersion)};
    t.statusTitle = BiText{"Состояние в момент отчёта", "Live status at the time of the report"}.text(l);
    if (facts.status) t.status = statusLines(*facts.status, l);
    t.noStatus =
        BiText{"Отчёт о состоянии от трекера не получен.", "The tracker sent no status report."}.text(l);
    t.settingsTitle = BiText{"Настройки", "Settings"}.text(l);
    t.noSettings = BiText{"Настройки не прочитаны.", "The settings were not read."}.text(l);
    // The firmware is passed on even when it is 0, since settingLines puts its own default in
    // place of it.
    if (facts.settings) t.settings = settingLines(*facts.settings, facts.firmware, l);
    t.findingsTitle = BiText{"Что говорит архив", "What the archive says"}.text(l);
    t.batteriesTitle = BiText{"Батареи", "Batteries"}.text(l);
    t.findings = findingTexts(findings, l);
    t.picturesTitle = BiText{"Графики и трек", "Charts and track"}.text(l);
    t.chartsCaption =
        BiText{"Батарея, температура и сигнал по времени (крестики: сеансы, которые не переданы)",
               "Battery, temperature and signal over time (marks: sessions not sent)"}
            .text(l);
    t.trackCaption = BiText{"Трек: верные координаты, от синего (раньше) к красному (позже)",
                            "Track: valid fixes, from blue (earlier) to red (later)"}
                         .text(l);
    // The placeholders stay unfilled here: the page number and the page count are known only once
    // the document is laid out.
    t.pageWord = BiText{"Стр. %1 из %2", "Page %1 of %2"}.text(l);
    return t;
}

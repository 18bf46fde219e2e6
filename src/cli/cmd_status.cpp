// SPDX-License-Identifier: GPL-3.0-or-later
// status: what the main window shows for each status report, as text or JSON.
#include "cli/clihistory.h"
#include "cli/clisupport.h"
#include "cli/command.h"
#include "cli/standardstreams.h"
#include "cli/terminal.h"
#include "device/statusreport.h"
#include "history/historyrecord.h"
#include "language/uilanguage.h"

#include <algorithm>

#include <QCoreApplication>
#include <QJsonDocument>
#include <QJsonObject>

namespace {

// Looks the text up in the translation context "TMainForm", with the Russian source as the key. Qt
// returns the key itself when no translation is found, so a caption passed here must match its
// catalogue entry to the letter, spaces and colon included.
QString mainText(const char* source) {
    return QCoreApplication::translate("TMainForm", source);
}

// A replayed tracker's reports say so, in both forms: they come from a file, not from a tracker.
void printStatusJson(const StatusFields& f, const StatusView& v, const ReplayTransport* replay) {
    // The decoded fields before they are made into text. The IMEI goes out as a decimal string, so
    // a JSON reader takes it for an identifier and not a number to round or reformat.
    QJsonObject raw{{"fw_major", f.fwMajor},
                    {"fw_minor", f.fwMinor},
                    {"temperature", f.temperature},
                    {"battery_mv", f.batteryMv},
                    {"flags0", f.flags0},
                    {"flags1", f.flags1},
                    {"flags2", f.flags2},
                    {"latitude", double(f.latitude)},
                    {"longitude", double(f.longitude)},
                    {"sat_view", f.satView},
                    {"hdop", f.hdop},
                    {"speed", f.speed},
                    {"course", f.course},
                    {"altitude", f.altitude},
                    {"csq1", f.csq1},
                    {"csq2", f.csq2},
                    {"mcc1", f.mcc1},
                    {"mnc1", f.mnc1},
                    {"mcc2", f.mcc2},
                    {"mnc2", f.mnc2},
                    {"imei", QString::number(f.imei)},
                    {"device_time", qint64(f.deviceTime)},
                    {"session_time", qint64(f.sessionTime)},
                    {"server_id", f.serverId},
                    {"psm_code", f.psmCode},
                    {"psm_percent", f.psmPercent}};
    // The texts decodeStatus made for the chosen language, so their values change with --lang
    // while the keys do not. The name of a hidden operator becomes an empty string rather than a
    // dropped key, which keeps the same set of keys in each report.
    QJsonObject shown{{"firmware", v.firmware},
                      {"server_id", v.serverId},
                      {"imei", v.imei},
                      {"battery", v.battery},
                      {"device_time", v.deviceTime},
                      {"session_time", v.sessionTime},
                      {"temperature", v.temperature},
                      {"gsm", v.gsmWord},
                      {"sim1_network", v.operator1Visible ? v.operator1 : QString()},
                      {"sim2_network", v.operator2Visible ? v.operator2 : QString()},
                      {"sim1_signal", v.level1Hint},
                      {"sim2_signal", v.level2Hint},
                      {"sending", v.sendingWord},
                      {"precision", v.precisionWord},
                      {"latitude", v.latitude},
                      {"longitude", v.longitude},
                      {"satellites", v.satellites},
                      {"speed", v.speed},
                      {"altitude", v.altitude},
                      {"course", v.course},
                      {"hdop", v.mapHint},
                      {"psm", v.psmHint},
                      {"motion", v.motionHint},
                      {"button", v.buttonHint},
                      {"alarm", v.alarmHint}};
    QJsonObject report{{"raw", raw}, {"shown", shown}};
    // The key is left out for a live tracker, so its presence alone tells a reader that the report
    // was replayed.
    if (replay) report.insert(QStringLiteral("replay"), replay->source());
    // Compact form holds no line breaks, so --count 3 gives three lines with one whole object on
    // each, not a JSON array. A script can parse each line as it arrives.
    out() << QJsonDocument(report).toJson(QJsonDocument::Compact) << '\n';
}

void printStatusText(const StatusView& v, Language language, const ReplayTransport* replay) {
    const auto line = [](const QString& caption, const QString& value) {
        out() << caption << ' ' << value << '\n';
    };
    if (replay) line(BiText{"Воспроизведение:", "Replay:"}.text(language), replay->source());
    line(mainText("Версия ПО") + ':', v.firmware);
    line(mainText("ID устройства") + ':', v.serverId);
    // The trailing space is part of the lookup key, so it is trimmed after the translation and not
    // before. Otherwise the colon would stand apart from the caption.
    line(mainText("IMEI (BLE) ").trimmed() + ':', v.imei);
    line(mainText("Батарея") + ':', v.battery);
    line(mainText("Время и дата") + ':', v.deviceTime);
    line(mainText("Просыпается") + ':', v.sessionTime);
    line(mainText("Температура") + ':', v.temperature);
    line(QStringLiteral("GSM:"), v.gsmWord);
    // A hidden operator prints as "-", where the JSON form gives an empty string, so the signal
    // text stays the second item on the line.
    line(QStringLiteral("SIM1:"),
         (v.operator1Visible ? v.operator1 : QStringLiteral("-")) + QStringLiteral(", ") + v.level1Hint);
    line(QStringLiteral("SIM2:"),
         (v.operator2Visible ? v.operator2 : QStringLiteral("-")) + QStringLiteral(", ") + v.level2Hint);
    line(mainText("Отправка пакета данных на сервер") + ':', v.sendingWord);
    line(QStringLiteral("GNSS:"), v.precisionWord + QStringLiteral(", ") + v.mapHint);
    // From here the lookup keys carry their own colon, so none is appended as it is above.
    line(mainText("Широта:"), v.latitude);
    line(mainText("Долгота:"), v.longitude);
    line(mainText("Спутники:"), v.satellites + QStringLiteral(", ") + v.psmHint);
    line(mainText("Скорость:"), v.speed);
    line(mainText("Высота:"), v.altitude);
    line(mainText("Курс:"), v.course);
    line(BiText{"Датчик движения:", "Motion sensor:"}.text(language), v.motionHint);
    line(BiText{"Кнопка:", "Button:"}.text(language), v.buttonHint);
    line(BiText{"Будильник:", "Alarm clock:"}.text(language), v.alarmHint);
    // The blank line parts one report from the next when --count asks for several.
    out() << '\n';
}

} // namespace

Exit runStatus(const CliRun& run) {
    const QCommandLineParser& p = run.options;
    const Language language = cliLanguage(run.options);
    const auto wanted = countOption(p, "count", 1, 1);
    if (!wanted) return Exit::Usage;
    // Counts down the reports still owed. Zero after the loop means that all of them were printed.
    int count = *wanted;
    // Checked before any command runs.
    const double asked = secondsOption(p, "wait", 5.0).value_or(5.0);
    auto opened = openDevice(p);
    if (!opened) return exitFor(opened);
    const std::unique_ptr<CliDevice> device = std::move(*opened);
    const bool json = run.json();
    const ReplayTransport* replay = device->replay();
    // A tracker sends a report a second: a shorter wait than two would fail on one that is there
    // and well (`--wait 0` asks only not to wait for it to appear). A replay's time is its file's.
    const double wait = replay ? asked : std::max(2.0, asked);
    // Holds the result of the last run: false means the tracker was lost, while a wait that merely
    // ran out leaves it true.
    bool alive = true;
    // Each report is waited for as long as the tracker is: a tracker, or a replay, that sends
    // none ends the command rather than leaving a script waiting for ever.
    while (count > 0 && alive && !interrupted) {
        // Reset for each round, because it is what tells a printed report from a run that ended
        // without one.
        bool shown = false;
        // The callback returns true to go on listening and false to end this run. Each round
        // passes the full wait again, so --count 3 with --wait 5 may take about 15 seconds.
        alive = device->run(wait, [&](const DeviceLink::News& news) {
            // Other events do not end the wait, but after an interrupt the next one does.
            if (news.event != DeviceLink::TickEvent::StatusReport) return !interrupted;
            const StatusFields& f = news.status;
            const StatusView v = decodeStatus(f, language);
            if (json)
                printStatusJson(f, v, replay);
            else
                printStatusText(v, language, replay);
            // Without the flush, a reader on a pipe could get a report only once the buffer
            // filled, long after it came.
            out().flush();
            shown = true;
            --count;
            // Ends the run after one report, so that the next one gets a wait of its own.
            return false;
        });
        if (!shown || outputReaderGone()) break;
    }
    // Done before the outcome is judged, so a tracker that has made itself known is recorded even
    // when the command then fails for want of a report.
    if (device->link().connection().identity.known)
        CliHistory(p).keep(*device, [](HistoryStore& store, const HistoryTracker& tracker) {
            return recordConnection(store, tracker, HistorySource::Cli);
        });
    // Tested before the count: a lost tracker is a failure even when the last report owed was
    // printed in that same run.
    if (!alive) {
        message(BiText{"Связь с трекером потеряна.", "The tracker was lost."}.text(language));
        return Exit::ExchangeFailed;
    }
    // A reader that has stopped reading ends the command as if it had all it asked for.
    if (count == 0 || interrupted || outputReaderGone()) return Exit::Ok;
    if (device->replayEnded())
        message(replayEndedLine(language));
    else
        message((replay ? BiText{"Воспроизведение: отчёта о состоянии нет %1 с (--wait).",
                                 "Replay: no status report in %1 s (--wait)."}
                        : BiText{"Трекер не прислал отчёт о состоянии за %1 с (--wait).",
                                 "The tracker sent no status report in %1 s (--wait)."})
                    .text(language)
                    .arg(wait));
    // Reached whenever fewer reports came than were asked for, even if some were printed: two out
    // of --count 3 still fail.
    return Exit::ExchangeFailed;
}

// SPDX-License-Identifier: GPL-3.0-or-later
// archive: the download, written as the archive window's CSV export, as its track export, as
// JSON, or summed up; optionally only the records of a time range, as the window's filter
// shows them.
#include "archive/archivedownload.h"
#include "archive/archivefilter.h"
#include "archive/archivejson.h"
#include "archive/archivesummary.h"
#include "archive/trackexport.h"
#include "cli/clihistory.h"
#include "cli/clisupport.h"
#include "cli/command.h"
#include "cli/terminal.h"
#include "device/cformat.h"
#include "history/historyarchive.h"
#include "language/uilanguage.h"

#include <QRegularExpression>
#include <QScopeGuard>
#include <algorithm>

namespace {

enum class Format { Csv, Gpx, Kml, GeoJson, Json };

std::optional<Format> formatOption(const QCommandLineParser& p) {
    const QString name = p.isSet("format") ? p.value("format") : QStringLiteral("csv");
    const std::pair<const char*, Format> formats[] = {{"csv", Format::Csv},
                                                      {"gpx", Format::Gpx},
                                                      {"kml", Format::Kml},
                                                      {"geojson", Format::GeoJson},
                                                      {"json", Format::Json}};
    for (const auto& [word, format] : formats)
        if (name == QLatin1String(word)) return format;
    message(BiText{"--format: csv, gpx, kml, geojson или json (дано \"%1\")",
                   "--format takes csv, gpx, kml, geojson or json (got \"%1\")"}
                .text(cliLanguage(p))
                .arg(shownValue(name)));
    return std::nullopt;
}

// --from or --to as a device time. The time is typed as the table shows it (local standard
// time): a date, or a date and a time of day with or without seconds, "T" or a blank between.
// A range's end takes in the whole of what it names: the day of a date, the minute of a time
// without seconds. The result may lie before or after any time a tracker can record.
std::optional<int64_t> timeOption(const QCommandLineParser& p, const QString& name, bool end) {
    static const QRegularExpression form(
        QStringLiteral("^(\\d{4})-(\\d\\d)-(\\d\\d)(?:[T ](\\d\\d):(\\d\\d)(?::(\\d\\d))?)?$"));
    const QString text = p.value(name);
    const QRegularExpressionMatch m = form.match(text);
    const QDate date =
        m.hasMatch() ? QDate(m.captured(1).toInt(), m.captured(2).toInt(), m.captured(3).toInt()) : QDate();
    const QTime time = m.hasCaptured(4)
                           ? QTime(m.captured(4).toInt(), m.captured(5).toInt(), m.captured(6).toInt())
                           : QTime(0, 0);
    if (!date.isValid() || !time.isValid()) {
        message(
            BiText{"--%1: нужна дата или дата и время в местном стандартном времени таблицы: 2025-12-05, "
                   "2025-12-05T14:00 или 2025-12-05T14:00:30 (дано \"%2\", это ни то, ни другое)",
                   "--%1 takes a date, or a date and time, in the local standard time the table shows: "
                   "2025-12-05, 2025-12-05T14:00 or 2025-12-05T14:00:30 (got \"%2\", which is none of those)"}
                .text(cliLanguage(p))
                .arg(name, shownValue(text)));
        return std::nullopt;
    }
    QDateTime shown(date, time, Qt::UTC);
    if (end) shown = shown.addSecs(!m.hasCaptured(4) ? 86400 - 1 : !m.hasCaptured(6) ? 60 - 1 : 0);
    return shownOfDeviceTime(0).secsTo(shown);
}

// The summary, one "Key: value" a line, in the language of the data the tool prints.
QString summaryText(const ArchiveSummary& s, Language language) {
    const auto line = [language](const char* ru, const char* en, const QString& value) {
        return BiText{ru, en}.text(language) + QStringLiteral(": ") + value + QLatin1Char('\n');
    };
    QString text = line("Записей", "Records", QString::number(s.records));
    if (s.leftOut > 0) text += line("Оставлено в стороне", "Left out", summaryLeftOut(s, language));
    if (s.records == 0) return text;
    text += line("Первая", "First", shownIsoTime(s.firstTime));
    text += line("Последняя", "Last", shownIsoTime(s.lastTime));
    text += line("Батарея мин.", "Battery min", summaryVolts(s.batteryMin));
    text += line("Батарея макс.", "Battery max", summaryVolts(s.batteryMax));
    text += line("Батарея последняя", "Battery last", summaryVolts(s.batteryLast));
    text += line("Температура мин.", "Temperature min", summaryCelsius(s.temperatureMin));
    text += line("Температура макс.", "Temperature max", summaryCelsius(s.temperatureMax));
    text += line("Передано", "Sent", summaryShare(s.sent, s.records, language));
    text += line("Ошибки", "Errors", summaryErrors(s, 5, language));
    return text;
}

// A download to merge into the history once the command's output is written.
struct PendingDownload {
    std::optional<HistoryTracker> tracker;
    ArchiveOutcome outcome = ArchiveOutcome::NotConnected;
};

// The download, told as the tool tells its outcome; `pending` names what the history is to
// merge, as far as it got. Exit code Ok when there is a table to write. Without `sim2` its SIM2
// columns follow the tracker.
Exit download(const QCommandLineParser& p, const std::optional<Sim2Columns>& sim2, ArchiveTable& table,
              PendingDownload& pending) {
    const Language language = cliLanguage(p);
    auto opened = openDevice(p);
    if (!opened) return exitFor(opened);
    const std::unique_ptr<CliDevice> device = std::move(*opened);
    BarProgress progress(language);
    const ArchiveOutcome outcome = downloadArchive(device->link(), sim2, progress, table, language);
    if ((outcome == ArchiveOutcome::Done || outcome == ArchiveOutcome::BlockFailed) && !table.records.empty())
        pending = {CliHistory(p).trackerOf(*device), outcome};
    switch (outcome) {
    case ArchiveOutcome::NotConnected:
        return Exit::NoDevice;
    case ArchiveOutcome::RecentFailed:
        message(BiText{"Загрузка архива не удалась.", "The archive download failed."}.text(language));
        return Exit::ExchangeFailed;
    case ArchiveOutcome::BlockFailed:
        // Where it stopped, as the archive window says it.
        message(BiText{"Загрузка архива не удалась: остановлено на блоке %1, трекер не ответил.",
                       "The archive download failed: stopped at block %1, the tracker did not answer."}
                    .text(language)
                    .arg(table.failedBlock));
        return Exit::ExchangeFailed;
    case ArchiveOutcome::Stopped: // the tool never asks a download to stop
        message(BiText{"Загрузка архива остановлена.", "The archive download was stopped."}.text(language));
        return Exit::ExchangeFailed;
    case ArchiveOutcome::NoRecentRecords:
        // Its own code, and no file: an older file of that name must not pass for today's.
        message(BiText{"В трекере нет ни одной верной недавней записи: показывать нечего, файл не записан.",
                       "The tracker holds no valid recent record: nothing to show, no file written."}
                    .text(language));
        return Exit::NothingDownloaded;
    case ArchiveOutcome::Done:
        break;
    }
    return Exit::Ok;
}

// The records the history holds for the tracker --history names.
Exit fromHistory(const QCommandLineParser& p, const std::optional<Sim2Columns>& sim2, ArchiveTable& table) {
    const Language language = cliLanguage(p);
    auto store = openCliHistory(p);
    if (!store) return exitFor(store);
    auto tracker = trackerInHistory(**store, p.value("history"), language);
    if (!tracker) return exitFor(tracker);
    auto records = historyArchive(**store, tracker->imei, sim2 && sim2->inUse);
    if (!records) {
        message(BiText{"история: %1", "history: %1"}.text(language).arg(records.reason()));
        return Exit::FileError;
    }
    table = std::move(*records);
    if (sim2) {
        table.sim2From = sim2->from;
        table.sim2File = sim2->file;
    }
    return Exit::Ok;
}

} // namespace

Exit runArchive(const CliRun& run) {
    const QCommandLineParser& p = run.options;
    const Language language = cliLanguage(run.options);
    // Every usage error before the tracker is asked for anything.
    const std::optional<Format> format = formatOption(p);
    if (!format) return Exit::Usage;
    const bool summary = p.isSet("summary");
    if (summary && p.isSet("format")) {
        message(BiText{"--summary печатает сводку вместо файла: --format с ним не задают",
                       "--summary prints a summary instead of a file: it takes no --format"}
                    .text(language));
        return Exit::Usage;
    }
    if (!summary && !p.isSet("output")) {
        message(BiText{"archive требует --output или --summary", "archive needs --output, or --summary"}.text(
            language));
        return Exit::Usage;
    }
    std::optional<int64_t> from, to;
    for (const bool end : {false, true}) {
        const QString name = end ? QStringLiteral("to") : QStringLiteral("from");
        if (!p.isSet(name)) continue;
        const std::optional<int64_t> time = timeOption(p, name, end);
        if (!time) return Exit::Usage;
        (end ? to : from) = time;
    }
    if (from && to && *from > *to) {
        message(BiText{"--from %1 позже, чем --to %2: между ними не может быть записей",
                       "--from %1 is later than --to %2: no record can be in between"}
                    .text(language)
                    .arg(shownValue(p.value("from")), shownValue(p.value("to"))));
        return Exit::Usage;
    }
    ArchiveFilter filter;
    if ((from && *from > int64_t(UINT32_MAX)) || (to && *to < 0)) {
        // Wholly outside the times a tracker can record: nothing is in the range.
        filter.from = UINT32_MAX;
        filter.to = 0;
    } else {
        if (from) filter.from = uint32_t(std::max<int64_t>(*from, 0));
        if (to) filter.to = uint32_t(std::min<int64_t>(*to, UINT32_MAX));
    }

    // --settings decides the SIM2 columns; without it a download asks the tracker's own record.
    std::optional<Sim2Columns> sim2;
    if (p.isSet("settings")) {
        SettingsRecord held;
        if (!loadRecord(p.value("settings"), &held, language)) return Exit::FileError;
        sim2 = Sim2Columns{sim2InUse(held.data()), Sim2From::File, escapeControls(p.value("settings"))};
    }
    ArchiveTable table;
    // The output first: the history (a shared server, maybe slow or gone) comes after it, and
    // the command ends as it would have without it.
    PendingDownload pending;
    const auto keepDownload = qScopeGuard([&] {
        if (pending.tracker) CliHistory(p).keepDownload(*pending.tracker, table, pending.outcome);
    });
    if (const Exit got = p.isSet("history") ? fromHistory(p, sim2, table) : download(p, sim2, table, pending);
        got != Exit::Ok)
        return got;

    // The rows the window shows with this filter, in download order: all of them without one.
    const std::vector<int> rows = filter.rowsShown(table);
    const QString byTime = filter.isEmpty() ? QString()
                                            : BiText{" --from/--to оставили в стороне записей: %1.",
                                                     " --from/--to left out %1 records."}
                                                  .text(language)
                                                  .arg(table.records.size() - rows.size());
    if (summary) {
        const QString text = summaryText(summarizeArchive(table, rows), language);
        if (p.isSet("output")) {
            if (!writeFile(p.value("output"), text.toUtf8(), language)) return Exit::FileError;
        } else {
            out() << text;
        }
        if (!byTime.isEmpty()) message(byTime.trimmed());
        return Exit::Ok;
    }
    QByteArray bytes;
    QString written;
    switch (*format) {
    case Format::Csv:
        // Unfiltered, every row: the bytes of the window's export; filtered, its "Export shown rows".
        bytes = archiveCsv(table, rows, language);
        written = BiText{"Записано строк: %1.", "%1 rows written."}.text(language).arg(rows.size());
        break;
    case Format::Json: {
        bytes = archiveJson(table, rows);
        const auto records = std::count_if(rows.begin(), rows.end(),
                                           [&](int row) { return size_t(row) < table.records.size(); });
        written = BiText{"Записано записей: %1.", "%1 records written."}.text(language).arg(records);
        break;
    }
    case Format::Gpx:
    case Format::Kml:
    case Format::GeoJson: {
        const TrackFormat track = *format == Format::Gpx   ? TrackFormat::Gpx
                                  : *format == Format::Kml ? TrackFormat::Kml
                                                           : TrackFormat::GeoJson;
        const TrackFile file = trackFile(track, table, rows, language);
        bytes = file.bytes;
        written = BiText{"Трек записан: точек %1; записей без верных координат оставлено в стороне: %2.",
                         "Track written: %1 points; %2 records without a valid fix left out."}
                      .text(language)
                      .arg(file.points)
                      .arg(file.leftOut);
        break;
    }
    }
    // GPX and KML hold no SIM2 values: nothing to tell of them.
    const bool holdsSim2 = *format != Format::Gpx && *format != Format::Kml;
    if (const QString decided = sim2ColumnsText(table, language); holdsSim2 && !decided.isEmpty())
        written += QLatin1Char(' ') + decided + QLatin1Char('.');
    if (!writeFile(p.value("output"), bytes, language)) return Exit::FileError;
    message(written + byTime);
    return Exit::Ok;
}

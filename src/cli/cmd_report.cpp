// SPDX-License-Identifier: GPL-3.0-or-later
// report: the tracker, its live status, its settings and what its archive says, as a PDF or
// an HTML page. The one command that draws: main() gives it a QGuiApplication.
#include "archive/archivedownload.h"
#include "cli/clihistory.h"
#include "cli/clisupport.h"
#include "cli/command.h"
#include "cli/terminal.h"
#include "history/historyrecord.h"
#include "report/paint/reportdocument.h"
#include "report/reportrun.h"

#include <QScopeGuard>
#include <optional>

Exit runReport(const CliRun& run) {
    const QCommandLineParser& p = run.options;
    const Language language = cliLanguage(p);
    const QString format = p.isSet("format") ? p.value("format") : QStringLiteral("pdf");
    if (format != QLatin1String("pdf") && format != QLatin1String("html")) {
        message(BiText{"--format: pdf или html (дано \"%1\")", "--format takes pdf or html (got \"%1\")"}
                    .text(language)
                    .arg(shownValue(format)));
        return Exit::Usage;
    }
    auto opened = openDevice(p);
    if (!opened) return exitFor(opened);
    const std::unique_ptr<CliDevice> device = std::move(*opened);
    DeviceLink& link = device->link();

    ReportFacts facts;
    // The live status: the first status report after the connection.
    device->run(5, [&](const DeviceLink::News& news) {
        if (news.event != DeviceLink::TickEvent::StatusReport) return !interrupted;
        facts.status = news.status;
        return false;
    });
    if (interrupted) return Exit::ExchangeFailed;
    // The settings behind the control password as `settings read` reads them, then the archive.
    CliSettingsPrompts prompts(p);
    ReportSteps steps{prompts, nullptr, [language] { return std::make_unique<BarProgress>(language); }};
    ReportGathered gathered;
    // The settings read and what the download read are kept, as `settings read` and `archive`
    // keep them, whether or not the report is written; after it, so that the report never waits
    // on the history.
    CliHistory history(p);
    const std::optional<HistoryTracker> tracker = history.trackerOf(*device);
    const auto keep = qScopeGuard([&] {
        if (!tracker || !gathered.settingsOpened) return;
        history.keep(*tracker, [&](HistoryStore& store, const HistoryTracker& unit) {
            return recordSettings(store, unit, HistorySource::Cli, false, gathered.record);
        });
        if (gathered.download) history.keepDownload(*tracker, gathered.read, *gathered.download);
    });
    if (const auto ready = gatherReport(link, facts.status, steps, gathered, language); !ready) {
        const ReportStop& stop = ready.kind();
        if (stop.settings) return prompts.exitCode(*stop.settings);
        if (stop.download == ArchiveOutcome::NotConnected) return Exit::NoDevice;
        message(ready.reason());
        return Exit::ExchangeFailed;
    }
    const QByteArray bytes = reportDocument(
        gathered.input(language), format == QLatin1String("html") ? ReportFormat::Html : ReportFormat::Pdf);
    if (!writeFile(p.value("output"), bytes, language)) return Exit::FileError;
    message(BiText{"Отчёт записан: записей в архиве %1.", "Report written: %1 archive records."}
                .text(language)
                .arg(gathered.table->records.size()));
    return Exit::Ok;
}

// SPDX-License-Identifier: GPL-3.0-or-later
// report: the tracker, its live status, its settings and what its archive says, as a PDF or
// an HTML page. The one command that draws: main() gives it a QApplication.
#include "archive/archivedownload.h"
#include "cli/clihistory.h"
#include "cli/clisupport.h"
#include "cli/command.h"
#include "cli/terminal.h"
#include "history/historyrecord.h"
#include "report/window/reportdocument.h"

#include "trovik_version.h"

#include <QScopeGuard>
#include <optional>

int runReport(const CliRun& run) {
    const QCommandLineParser& p = run.options;
    const Language language = cliLanguage(p);
    const QString format = p.isSet("format") ? p.value("format") : QStringLiteral("pdf");
    if (format != QLatin1String("pdf") && format != QLatin1String("html")) {
        message(BiText{"--format: pdf или html (дано \"%1\")", "--format takes pdf or html (got \"%1\")"}
                    .text(language)
                    .arg(shownValue(format)));
        return Usage;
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
    if (interrupted) return ExchangeFailed;
    // The settings, behind the control password as `settings read` reads them.
    CliSettingsPrompts prompts(p);
    SettingsRecord record;
    if (!readSettingsRecord(link, record)) return prompts.exitCode(SettingsOutcome::ReadFailed);
    const PasswordCheck password = checkControlPassword(link, record, prompts);
    if (password != PasswordCheck::Accepted) return prompts.exitCode(password);
    facts.settings = record;
    // The settings read and what the download read are kept, as `settings read` and `archive`
    // keep them, whether or not the report is written; after it, so that the report never waits
    // on the history.
    CliHistory history(p);
    const std::optional<HistoryTracker> tracker = history.trackerOf(*device);
    BarProgress progress(language);
    ArchiveTable table;
    ArchiveOutcome outcome = ArchiveOutcome::NotConnected;
    const auto keep = qScopeGuard([&] {
        if (!tracker) return;
        history.keep(*tracker, [&](HistoryStore& store, const HistoryTracker& unit) {
            return recordSettings(store, unit, HistorySource::Cli, false, record);
        });
        history.keepDownload(*tracker, table, outcome);
    });
    outcome = downloadArchive(link, Sim2Columns{sim2InUse(record.data()), Sim2From::Tracker, {}}, progress,
                              table, language);
    if (outcome == ArchiveOutcome::NotConnected) return NoDevice;
    // A tracker without records still gets its report; a partial archive must not pass for the whole.
    if (outcome != ArchiveOutcome::Done && outcome != ArchiveOutcome::NoRecentRecords) {
        message(BiText{"Загрузка архива не удалась: отчёт не записан.",
                       "The archive download failed: no report written."}
                    .text(language));
        return ExchangeFailed;
    }
    facts.identity = link.connection().identity;
    facts.firmware = link.connection().DeviceVersion;
    facts.madeAt = QDateTime::currentDateTime();
    facts.configuratorVersion = QStringLiteral(TROVIK_VERSION);
    const QByteArray bytes =
        reportDocument({table, allRows(table), facts, language},
                       format == QLatin1String("html") ? ReportFormat::Html : ReportFormat::Pdf);
    if (!writeFile(p.value("output"), bytes, language)) return FileError;
    message(BiText{"Отчёт записан: записей в архиве %1.", "Report written: %1 archive records."}
                .text(language)
                .arg(table.records.size()));
    return Ok;
}

// SPDX-License-Identifier: GPL-3.0-or-later
#include "report/reportrun.h"

#include "device/runprogress.h"

#include <QCoreApplication>
#include <numeric>

std::vector<int> allRows(const ArchiveTable& table) {
    // Parentheses, not braces: this makes rowCount() elements, which iota then numbers from 0. A
    // table of 3 rows gives 0, 1, 2, and an empty table gives an empty list.
    std::vector<int> rows(size_t(table.rowCount()));
    std::iota(rows.begin(), rows.end(), 0);
    return rows;
}

ReportFacts reportFactsOf(const DeviceLink& link, const std::optional<StatusFields>& status) {
    ReportFacts facts;
    facts.identity = link.connection().identity;
    facts.firmware = link.connection().DeviceVersion;
    facts.status = status;
    // Only a record read from this tracker and opened with its password (or holding none) during
    // this connection: a read whose password was cancelled, or another tracker's record kept from
    // before, must not be shown. All zeros until read: then the report says they were not read.
    if (link.passwordAccepted() && link.holdsSettingsOfThisConnection())
        facts.settings = link.connection().SettingsBlock;
    facts.madeAt = QDateTime::currentDateTime();
    facts.configuratorVersion = QCoreApplication::applicationVersion();
    return facts;
}

Result<void, ReportStop> gatherReport(DeviceLink& link, const std::optional<StatusFields>& status,
                                      ReportSteps& steps, ReportGathered& gathered, Language language) {
    // The settings come first because the download below needs the opened record to tell whether
    // SIM2 is in use. A failure here returns before any download, so gathered.download stays
    // empty.
    if (const auto opened = openSettingsForEdit(link, gathered.record, steps.prompts); !opened) {
        const SettingsOutcome outcome = opened.kind();
        // With `settings` filled in, the Done beside it is just a filler and does not mean that an
        // archive was read.
        return fail(ReportStop{outcome, ArchiveOutcome::Done},
                    outcome == SettingsOutcome::PasswordCancelled ? QString()
                                                                  : settingsOutcomeReason(outcome, language));
    }
    gathered.settingsOpened = true;
    gathered.table = steps.reuse;
    if (!gathered.table) {
        // The progress lives until the end of this block, so it is gone before the facts are put
        // together, and also on the early return.
        const std::unique_ptr<RunProgress> progress = steps.progress();
        gathered.download =
            downloadArchive(link, Sim2Columns{sim2InUse(gathered.record.data()), Sim2From::Tracker, {}},
                            *progress, gathered.read, language);
        const ArchiveOutcome outcome = *gathered.download;
        // NoRecentRecords goes on as a success, with whatever table was read.
        if (outcome != ArchiveOutcome::Done && outcome != ArchiveOutcome::NoRecentRecords)
            return fail(ReportStop{std::nullopt, outcome},
                        outcome == ArchiveOutcome::Stopped
                            ? QString()
                            : BiText{"Архив не загружен: отчёт не записан.",
                                     "The archive was not downloaded: no report written."}
                                  .text(language));
        // This points into `gathered` itself, so the caller must keep that object in place while
        // it uses the table; a copy would still point at the original's `read`.
        gathered.table = &gathered.read;
    }
    gathered.facts = reportFactsOf(link, status);
    // Must follow the line above, which replaces the facts as a whole. The report then shows the
    // very record opened in this run, whatever reportFactsOf found on the link.
    gathered.facts.settings = gathered.record;
    return {};
}

// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// The service report's steps, one flow for the main window's "Отчёт…" and `trovik-cli report`:
// the settings read behind the control password (through the caller's PasswordPrompts), the
// archive downloaded or the whole download of this connection reused, and the facts the report
// tells. The caller lays the document out (report/paint/reportdocument.h), writes it and tells
// how it ended, each in its own way.
#include "archive/archivedownload.h"
#include "report/reportcontent.h"
#include "settings/settingscommand.h"

#include <functional>
#include <memory>
#include <optional>

class RunProgress;

enum class ReportFormat { Pdf, Html };

// What a report document is made of.
struct ReportInput {
    const ArchiveTable& table;
    std::vector<int> rows; // the rows the report covers (a filtered view's, or all)
    ReportFacts facts;
    Language language;
};

// Every row of the table in download order.
std::vector<int> allRows(const ArchiveTable& table);

// What the link knows of the tracker now: identity, version, the settings held (when read and
// opened with the control password during this connection) and the given status; the date and
// the configurator's version (the application's).
ReportFacts reportFactsOf(const DeviceLink& link, const std::optional<StatusFields>& status);

struct ReportSteps {
    PasswordPrompts& prompts;
    // The whole download just made over this connection (LastDownload::of): not read again.
    const ArchiveTable* reuse = nullptr;
    // The download's progress, made when the download starts and gone when it ends.
    std::function<std::unique_ptr<RunProgress>()> progress;
};

// What the steps gathered, the caller's whether or not the report is made (the history keeps it).
struct ReportGathered {
    bool settingsOpened = false; // the record was read and its password accepted
    SettingsRecord record;
    std::optional<ArchiveOutcome> download; // how the download here ended; none: none was made
    ArchiveTable read;                      // what it read
    const ArchiveTable* table = nullptr;    // the archive the report covers: `read` or the reused one
    ReportFacts facts;                      // set when the steps succeed
    ReportInput input(Language language) const { return {*table, allRows(*table), facts, language}; }
};

// How the steps ended early: at the settings (how), or at the download (how: never Done or
// NoRecentRecords; NotConnected when the tracker went away during it).
struct ReportStop {
    std::optional<SettingsOutcome> settings;
    ArchiveOutcome download = ArchiveOutcome::Done;
};

// The settings, then the archive; `status` is the live status the report tells (none: not read).
// A partial archive does not pass for the whole one; a tracker without recent records still gets
// its report. The failure's reason says why in `language` (empty when told already or cancelled).
Result<void, ReportStop> gatherReport(DeviceLink& link, const std::optional<StatusFields>& status,
                                      ReportSteps& steps, ReportGathered& gathered, Language language);

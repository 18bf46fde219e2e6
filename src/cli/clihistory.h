// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// The workshop memory of a trovik-cli run: where it lives (--database, else the settings file,
// else the SQLite file of this bench), whether it is kept at all (--no-history, the setting
// history/enabled), and the entries the device commands leave in it. An entry that cannot be
// kept is told ("history: ...; this entry was not kept") and the command ends as it would have.
#include "archive/archivedownload.h"
#include "cli/clidevice.h"
#include "cli/terminal.h"
#include "history/historyread.h"
#include "history/historystore.h"

#include <QCommandLineParser>
#include <functional>
#include <memory>
#include <optional>

// --database, checked before the command begins: an address that cannot be used is a usage
// error, and nothing is created for it.
Result<> checkDatabaseOption(const QCommandLineParser& p, Language language);

// The history the options name, for the commands that read it: a failure to open it ends the
// command (FileError), as does the history being switched off (Usage).
CliResult<std::unique_ptr<HistoryStore>> openCliHistory(const QCommandLineParser& p);

// The tracker an IMEI or device ID names in the history; NoDevice when none is held.
CliResult<TrackerSummary> trackerInHistory(HistoryStore& store, const QString& id, Language language);

class CliHistory {
  public:
    explicit CliHistory(const QCommandLineParser& p) : parser_(p) {}

    // Keeps an entry about the tracker of `device` (its identity is waited for when no status
    // report has told it yet). Nothing happens when the history is off.
    using Entry = std::function<Result<>(HistoryStore&, const HistoryTracker&)>;
    void keep(CliDevice& device, const Entry& entry);
    // The same for a tracker already named (a provisioned unit).
    void keep(const HistoryTracker& tracker, const Entry& entry);
    // A download merged as far as it got (a stopped one marked failed); nothing when it read nothing.
    void keepDownload(CliDevice& device, const ArchiveTable& table, ArchiveOutcome outcome);
    void keepDownload(const HistoryTracker& tracker, const ArchiveTable& table, ArchiveOutcome outcome);
    // The tracker of `device` as its entries name it, asked now so that the entries can be kept
    // after the command's output, the device closed; none when nothing is kept (told then).
    std::optional<HistoryTracker> trackerOf(CliDevice& device);

  private:
    HistoryStore* store();

    const QCommandLineParser& parser_;
    std::unique_ptr<HistoryStore> store_;
    bool tried_ = false;
};

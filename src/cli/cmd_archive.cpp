// SPDX-License-Identifier: GPL-3.0-or-later
// archive: the download, written as the archive window's CSV export.
#include "archive/archivedownload.h"
#include "cli/clisupport.h"
#include "cli/command.h"
#include "cli/terminal.h"
#include "ui/uilanguage.h"

int runArchive(const CliRun& run) {
    const QCommandLineParser& p = run.options;
    SettingsRecord held;
    if (p.isSet("settings") && !loadRecord(p.value("settings"), &held)) return FileError;
    int exitCode = Ok;
    auto device = openDevice(p, &exitCode);
    if (!device) return exitCode;
    BarProgress progress;
    ArchiveTable table;
    switch (downloadArchive(device->link(), sim2InUse(held.data()), progress, table)) {
    case ArchiveOutcome::NotConnected:
        return NoDevice;
    case ArchiveOutcome::RecentFailed:
    case ArchiveOutcome::BlockFailed:
        message(QStringLiteral("The archive download failed."));
        return ExchangeFailed;
    case ArchiveOutcome::NoRecentRecords:
        // Its own code, and no file: an older file of that name must not pass for today's.
        message(
            QStringLiteral("The tracker holds no valid recent record: nothing to show, no file written."));
        return NothingDownloaded;
    case ArchiveOutcome::Done:
        break;
    }
    if (!writeFile(p.value("output"), archiveCsv(archiveTitles(UiLanguage), table))) return FileError;
    message(QStringLiteral("%1 rows written.").arg(table.rowCount()));
    return Ok;
}

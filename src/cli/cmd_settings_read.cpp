// SPDX-License-Identifier: GPL-3.0-or-later
// settings read: the device's settings record, behind its password, into a configuration file.
#include "cli/clihistory.h"
#include "cli/clisupport.h"
#include "cli/command.h"
#include "cli/terminal.h"
#include "history/historyrecord.h"
#include "settings/settingsfile.h"

Exit runSettingsRead(const CliRun& run) {
    const QCommandLineParser& p = run.options;
    const Language language = cliLanguage(run.options);
    auto opened = openDevice(p);
    if (!opened) return exitFor(opened);
    const std::unique_ptr<CliDevice> device = std::move(*opened);
    CliSettingsPrompts prompts(p);
    SettingsRecord record;
    if (!readSettingsRecord(device->link(), record)) return prompts.exitCode(SettingsOutcome::ReadFailed);
    const PasswordCheck password = checkControlPassword(device->link(), record, prompts);
    if (password != PasswordCheck::Accepted) return prompts.exitCode(password);
    // The file holds the control password in clear: a new one is private to its owner. It is
    // written before the history is asked for anything.
    const Exit code =
        writeFile(p.value("output"), configurationFileBytes(record), language, FileAccess::OwnerOnly)
            ? Exit::Ok
            : Exit::FileError;
    CliHistory(p).keep(*device, [&](HistoryStore& store, const HistoryTracker& tracker) {
        return recordSettings(store, tracker, HistorySource::Cli, false, record);
    });
    return code;
}

// SPDX-License-Identifier: GPL-3.0-or-later
// settings read: the device's settings record, behind its password, into a configuration file.
#include "cli/clisupport.h"
#include "cli/command.h"
#include "cli/terminal.h"
#include "settings/settingsfile.h"

int runSettingsRead(const CliRun& run) {
    const QCommandLineParser& p = run.options;
    int exitCode = Ok;
    auto device = openDevice(p, &exitCode);
    if (!device) return exitCode;
    SettingsRecord record;
    if (!readSettingsRecord(device->link(), record)) return settingsOutcomeExit(SettingsOutcome::ReadFailed);
    CliSettingsPrompts prompts(p, nullptr);
    const SettingsOutcome password = checkControlPassword(device->link(), record, prompts);
    if (password != SettingsOutcome::Written) return settingsOutcomeExit(password);
    return writeFile(p.value("output"), configurationFileBytes(record)) ? Ok : FileError;
}

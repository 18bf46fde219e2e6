// SPDX-License-Identifier: GPL-3.0-or-later
// settings write: a configuration file's record to the device, then read back and compared.
#include "cli/clisupport.h"
#include "cli/command.h"
#include "cli/terminal.h"
#include "device/reports.h"
#include "device/statusreport.h"

int runSettingsWrite(const CliRun& run) {
    const QCommandLineParser& p = run.options;
    SettingsRecord wanted;
    if (!loadRecord(run.operands[0], &wanted)) return FileError;
    int exitCode = Ok;
    auto device = openDevice(p, &exitCode);
    if (!device) return exitCode;
    device->learnVersion(3.0);
    SettingsRecord record;
    CliSettingsPrompts prompts(p, &wanted);
    const SettingsOutcome outcome = runSettingsCommand(device->link(), record, DeviceVersion, prompts);
    if (outcome != SettingsOutcome::Written) return settingsOutcomeExit(outcome);
    SettingsRecord back;
    if (!readSettingsRecord(device->link(), back)) return settingsOutcomeExit(SettingsOutcome::ReadFailed);
    const int written = reports::settingsWriteLength(DeviceVersion);
    int differences = 0;
    for (int i = 0; i < written; ++i) {
        if (back.u8(i) == wanted.u8(i)) continue;
        ++differences;
        message(QString::asprintf("byte %d: written 0x%02X, read back 0x%02X", i, wanted.u8(i), back.u8(i)));
    }
    message(QStringLiteral("Wrote %1 bytes; %2")
                .arg(written)
                .arg(differences ? QStringLiteral("the read-back differs.")
                                 : QStringLiteral("the read-back matches.")));
    return differences ? Different : Ok;
}

// SPDX-License-Identifier: GPL-3.0-or-later
// settings write: a configuration file to the device as the settings window would send it,
// then read back and compared.
#include "cli/clisupport.h"
#include "cli/command.h"
#include "cli/terminal.h"
#include "device/reports.h"
#include "device/statusreport.h"
#include "settings/settingsfile.h"

#include <QFileInfo>

int runSettingsWrite(const CliRun& run) {
    const QCommandLineParser& p = run.options;
    const QString path = run.operands[0];
    const auto file = readFile(path, SettingsRecord::Size);
    if (!file) return FileError;
    // An empty file or one of another kind would wipe the tracker's settings.
    const bool settingsFile = !file->bytes.isEmpty() && uint8_t(file->bytes[0]) == reports::Settings;
    if (!settingsFile && !p.isSet("force")) {
        message(QStringLiteral("\"%1\" is %2, not a configuration file; --force sends it anyway.")
                    .arg(path, file->bytes.isEmpty() ? QStringLiteral("empty")
                                                     : QStringLiteral("without the settings report ID")));
        return FileError;
    }
    int exitCode = Ok;
    auto device = openDevice(p, &exitCode);
    if (!device) return exitCode;
    device->learnVersion(3.0);
    // As the window's "load from file" then OK: the file's bytes replace the record just read,
    // and the editor's write-back rules apply (the one-shot clear-memory command among them).
    CliSettingsPrompts prompts(p, [&](SettingsRecord& record, uint16_t version) {
        const ConfigurationShape shape = applyConfigurationFile(file->bytes, file->size, record, version);
        const QString note = configurationFileNote(shape, QFileInfo(path).fileName());
        if (!note.isEmpty()) message(note);
        return true;
    });
    SettingsRecord sent;
    const SettingsOutcome outcome = runSettingsCommand(device->link(), sent, DeviceVersion, prompts);
    if (outcome != SettingsOutcome::Written) return prompts.exitCode(outcome);
    SettingsRecord back;
    if (!readSettingsRecord(device->link(), back)) return prompts.exitCode(SettingsOutcome::ReadFailed);
    const int written = reports::settingsWriteLength(DeviceVersion);
    int differences = 0;
    for (int i = 0; i < written; ++i) {
        if (back.u8(i) == sent.u8(i)) continue;
        ++differences;
        message(QString::asprintf("byte %d: written 0x%02X, read back 0x%02X", i, sent.u8(i), back.u8(i)));
    }
    message(QStringLiteral("Wrote %1 bytes; %2")
                .arg(written)
                .arg(differences ? QStringLiteral("the read-back differs.")
                                 : QStringLiteral("the read-back matches.")));
    return differences ? Different : Ok;
}

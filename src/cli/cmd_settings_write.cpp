// SPDX-License-Identifier: GPL-3.0-or-later
// settings write: a configuration file to the device as the settings window would send it,
// then read back and compared.
#include "cli/clihistory.h"
#include "cli/clisupport.h"
#include "cli/command.h"
#include "cli/terminal.h"
#include "device/reports.h"
#include "device/statusreport.h"
#include "history/historyrecord.h"
#include "language/uilanguage.h"
#include "settings/settingsfile.h"

#include <QFileInfo>

int runSettingsWrite(const CliRun& run) {
    const QCommandLineParser& p = run.options;
    const Language language = cliLanguage(run.options);
    const QString path = run.operands[0];
    const auto file = readFile(path, SettingsRecord::Size, language);
    if (!file) return FileError;
    if (!sendableConfiguration(path, *file, p.isSet("force"), language)) return FileError;
    auto opened = openDevice(p);
    if (!opened) return exitFor(opened);
    const std::unique_ptr<CliDevice> device = std::move(*opened);
    device->learnVersion(3.0);
    // As the window's "load from file" then OK: the file's bytes replace the record just read,
    // and the editor's write-back rules apply (the one-shot clear-memory command among them).
    CliSettingsPrompts prompts(p, [&](SettingsRecord& record, uint16_t version) {
        const ConfigurationShape shape = applyConfigurationFile(file->bytes, file->size, record, version);
        const QString note = configurationFileNote(shape, shownFileName(path, language));
        if (!note.isEmpty()) message(note);
        return true;
    });
    SettingsRecord sent;
    const uint16_t version = device->link().connection().DeviceVersion;
    const SettingsOutcome outcome = runSettingsCommand(device->link(), sent, version, prompts);
    if (outcome != SettingsOutcome::Written) return prompts.exitCode(outcome);
    CliHistory(p).keep(*device, [&](HistoryStore& store, const HistoryTracker& tracker) {
        return recordSettings(store, tracker, HistorySource::Cli, true, sent);
    });
    SettingsRecord back;
    if (!readSettingsRecord(device->link(), back)) return prompts.exitCode(SettingsOutcome::ReadFailed);
    const int written = reports::settingsWriteLength(version);
    int differences = 0;
    for (int i = 0; i < written; ++i) {
        if (back.u8(i) == sent.u8(i)) continue;
        ++differences;
        message(BiText{"байт %1: записано %2, прочитано обратно %3", "byte %1: written %2, read back %3"}
                    .text(language)
                    .arg(i)
                    .arg(QString::asprintf("0x%02X", sent.u8(i)), QString::asprintf("0x%02X", back.u8(i))));
    }
    message((differences ? BiText{"Записано байт: %1; прочитанное обратно отличается.",
                                  "Wrote %1 bytes; the read-back differs."}
                         : BiText{"Записано байт: %1; прочитанное обратно совпадает.",
                                  "Wrote %1 bytes; the read-back matches."})
                .text(language)
                .arg(written));
    return differences ? Different : Ok;
}

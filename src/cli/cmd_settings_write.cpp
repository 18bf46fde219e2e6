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
#include "settings/settingsdiff.h"
#include "settings/settingsfile.h"

#include <QFileInfo>

Exit runSettingsWrite(const CliRun& run) {
    const QCommandLineParser& p = run.options;
    const Language language = cliLanguage(run.options);
    const QString path = run.operands[0];
    const auto file = readFile(path, SettingsRecord::Size, language);
    if (!file) return Exit::FileError;
    if (!sendableConfiguration(path, *file, p.isSet("force"), language)) return Exit::FileError;
    auto opened = openDevice(p, Reach::Changes);
    if (!opened) return exitFor(opened);
    const std::unique_ptr<CliDevice> device = std::move(*opened);
    device->learnVersion(3.0);
    // As the window's "load from file" then OK: the file's bytes replace the record just read and
    // stay as they are, but for the one-shot clear-memory command, which is cleared.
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
    // A replay reads back its file whatever it was sent: the comparison would speak of a tracker.
    if (const ReplayTransport* replay = device->replay()) {
        message(replaySettingsWriteLine(*replay, language));
        return Exit::ExchangeFailed;
    }
    const int written = reports::settingsWriteLength(version);
    // Older firmware takes only the first 503 bytes; the rest is not the write's to compare.
    SettingsRecord held = sent;
    held.replace(back.data(), written);
    // By setting, as settings diff names them: a password or a PIN only as differing.
    const auto differing = settingsDifferences(sent, held, version, isEnglish(language));
    for (const SettingDifference& d : differing) {
        const QString name = escapeControls(settingName(d));
        if (d.secret) {
            message(BiText{"%1: отличается", "%1: differs"}.text(language).arg(name));
            continue;
        }
        QString line = BiText{"%1: записано %2, прочитано обратно %3", "%1: written %2, read back %3"}
                           .text(language)
                           .arg(name, escapeControls(d.before), escapeControls(d.after));
        if (d.tailOnly)
            line += BiText{" (различаются байты после текста)", " (the bytes after the text differ)"}.text(
                language);
        message(line);
    }
    const int differences = int(differing.size());
    message((differences ? BiText{"Записано байт: %1; прочитанное обратно отличается.",
                                  "Wrote %1 bytes; the read-back differs."}
                         : BiText{"Записано байт: %1; прочитанное обратно совпадает.",
                                  "Wrote %1 bytes; the read-back matches."})
                .text(language)
                .arg(written));
    return differences ? Exit::Different : Exit::Ok;
}

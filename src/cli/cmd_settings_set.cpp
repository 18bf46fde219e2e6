// SPDX-License-Identifier: GPL-3.0-or-later
// settings set: named settings of a configuration file changed as the editor changes them.
#include "cli/clisupport.h"
#include "cli/command.h"
#include "cli/terminal.h"
#include "language/uilanguage.h"
#include "settings/settingsfile.h"
#include "settings/settingsset.h"

// Loads a configuration file, applies the operands after the first to it through SettingsEdit, and
// writes the confirmed record out. It is all or nothing: if assignAll fails, the reasons are told
// and no file is touched. The record as loaded is kept to the end, as the "before" side of the
// list of changes.
Exit runSettingsSet(const CliRun& run) {
    const Language language = cliLanguage(run.options);
    const std::optional<uint16_t> version = firmwareOption(run.options);
    if (!version) return Exit::Usage;
    SettingsRecord record;
    if (!loadRecord(run.operands[0], &record, language)) return Exit::FileError;
    SettingsEdit edit(record, *version, language);
    QStringList refused;
    if (!edit.assignAll(run.operands.mid(1), &refused)) {
        for (const QString& reason : refused)
            message(reason);
        message(BiText{"Ничего не записано.", "Nothing was written."}.text(language));
        return Exit::Usage;
    }
    const SettingsRecord written = edit.confirmed();
    // Without --output the input file itself is replaced.
    const QString target = run.options.isSet("output") ? run.options.value("output") : run.operands[0];
    // A configuration file holds the passwords: private, as settings read makes it.
    if (!writeFile(target, configurationFileBytes(written), language, FileAccess::OwnerOnly))
        return Exit::FileError;
    // Compared by content, not by what was asked: giving a setting the value it already has does
    // not count as a change, though the file has been written by then.
    const QStringList changed = changedKeys(record, written, *version);
    message(changed.isEmpty()
                ? BiText{"Ни одна настройка не изменилась.", "No setting changed."}.text(language)
                : BiText{"Изменено: %1", "Changed: %1"}.text(language).arg(changed.join(' ')));
    return Exit::Ok;
}

// SPDX-License-Identifier: GPL-3.0-or-later
// settings set: named settings of a configuration file changed as the editor changes them.
#include "cli/clisupport.h"
#include "cli/command.h"
#include "cli/terminal.h"
#include "settings/settingsfile.h"
#include "settings/settingsset.h"

int runSettingsSet(const CliRun& run) {
    const std::optional<uint16_t> version = firmwareOption(run.options);
    if (!version) return Usage;
    SettingsRecord record;
    if (!loadRecord(run.operands[0], &record)) return FileError;
    SettingsEdit edit(record, *version);
    bool refused = false;
    for (const QString& assignment : run.operands.mid(1)) {
        QString error;
        if (!edit.assign(assignment, &error)) {
            message(error);
            refused = true;
        }
    }
    if (refused) {
        message(QStringLiteral("Nothing was written."));
        return Usage;
    }
    const SettingsRecord written = edit.confirmed();
    const QString target = run.options.isSet("output") ? run.options.value("output") : run.operands[0];
    if (!writeFile(target, configurationFileBytes(written))) return FileError;
    const QStringList changed = changedKeys(record, written, *version);
    message(changed.isEmpty() ? QStringLiteral("No setting changed.")
                              : QStringLiteral("Changed: %1").arg(changed.join(' ')));
    return Ok;
}

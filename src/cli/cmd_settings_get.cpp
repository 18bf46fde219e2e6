// SPDX-License-Identifier: GPL-3.0-or-later
// settings get: the values of named settings of a configuration file.
#include "cli/clisupport.h"
#include "cli/command.h"
#include "cli/terminal.h"
#include "settings/settingsset.h"

#include <QJsonDocument>
#include <QJsonObject>

Exit runSettingsGet(const CliRun& run) {
    const Language language = cliLanguage(run.options);
    const std::optional<uint16_t> version = firmwareOption(run.options);
    if (!version) return Exit::Usage;
    SettingsRecord record;
    if (!loadRecord(run.operands[0], &record, language)) return Exit::FileError;
    const SettingsEdit edit(record, *version, language);
    QStringList values;
    for (const QString& key : run.operands.mid(1)) {
        const Result<QString> value = edit.get(key);
        if (!value) {
            message(value.reason());
            return Exit::Usage;
        }
        values << *value;
    }
    if (run.json()) {
        QJsonObject object;
        for (qsizetype i = 0; i < values.size(); ++i)
            object.insert(run.operands[i + 1], values[i]);
        out() << QJsonDocument(object).toJson(QJsonDocument::Indented);
        return Exit::Ok;
    }
    // A file's texts may hold control characters: shown as \xNN, as show and diff do.
    for (const QString& v : values)
        out() << escapeControls(v) << '\n';
    return Exit::Ok;
}

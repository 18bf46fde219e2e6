// SPDX-License-Identifier: GPL-3.0-or-later
// settings diff: every byte two configuration files hold differently, by setting.
#include "cli/clisupport.h"
#include "cli/command.h"
#include "cli/terminal.h"
#include "language/uilanguage.h"
#include "settings/editormodel.h"
#include "settings/settingsdiff.h"

namespace {

// Where the difference lies, as "settings show" names it; hidden controls add the field's
// name, since several of them share a caption.
QString placeText(const SettingDifference& d) {
    // A difference with no visible control has only its field and position to go by. The mask is
    // padded to two hex digits, so bit value 4 reads 0x04.
    if (!d.shown) {
        if (d.field == QLatin1String("reserved")) return QStringLiteral("reserved byte %1").arg(d.offset);
        return QStringLiteral("%1 bits 0x%2 (byte %3)")
            .arg(d.field)
            .arg(int(d.mask), 2, 16, QLatin1Char('0'))
            .arg(d.offset);
    }
    QString text = d.pageTitle + QStringLiteral(" / ");
    // A group that merely repeats the caption is dropped, or the name would read "Page / Caption /
    // Caption".
    if (!d.group.isEmpty() && d.group != d.caption) text += d.group + QStringLiteral(" / ");
    text += d.caption.trimmed();
    // The lookup may find no setting for the key, so the pointer is tested before its hidden flag.
    const Setting* setting = editor::setting(d.key);
    if (setting && setting->hidden) text += QStringLiteral(" (") + d.field + QLatin1Char(')');
    return text;
}

} // namespace

// The firmware version is settled before either file is loaded, since it decides how the records
// are compared. Files that differ are a result, not a failure, and have an exit code of their own,
// Different, so a script can branch on it without reading the output.
Exit runSettingsDiff(const CliRun& run) {
    const Language language = cliLanguage(run.options);
    const std::optional<uint16_t> version = firmwareOption(run.options);
    if (!version) return Exit::Usage;
    SettingsRecord a, b;
    if (!loadRecord(run.operands[0], &a, language) || !loadRecord(run.operands[1], &b, language))
        return Exit::FileError;
    const auto differences = settingsDifferences(a, b, *version, isEnglish(language));
    for (const SettingDifference& d : differences) {
        if (!d.key.isEmpty()) out() << d.key << "  ";
        out() << escapeControls(placeText(d)) << ": ";
        // A secret's values must not reach the output, so the line says only that they differ.
        if (d.secret)
            out() << "differs";
        else
            out() << escapeControls(d.before) << " -> " << escapeControls(d.after);
        // Here the two printed values can look alike; without this note the line would seem to
        // report no change.
        if (d.tailOnly) out() << " (the bytes after the text differ)";
        out() << '\n';
    }
    return differences.empty() ? Exit::Ok : Exit::Different;
}

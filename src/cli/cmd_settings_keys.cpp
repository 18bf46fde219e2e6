// SPDX-License-Identifier: GPL-3.0-or-later
// settings keys: every setting's key, where the editor shows it and what it takes.
#include "cli/clisupport.h"
#include "cli/command.h"
#include "cli/terminal.h"
#include "language/uilanguage.h"
#include "settings/settingskeys.h"
#include "settings/settingsset.h"

#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>

namespace {

// Callers print the caption themselves next to this, so a group equal to the caption is left out.
// Page "A", group "B", caption "C" gives "A / B"; with caption "B" it gives "A".
QString where(const SettingKey& k) {
    return k.group.isEmpty() || k.group == k.caption ? k.page : k.page + " / " + k.group;
}

// A bare pipe would end the cell early and a line break would end the table row, so the first is
// escaped and the second becomes a space.
QString markdownCell(QString text) {
    return text.replace('|', QLatin1String("\\|")).replace('\n', ' ');
}

// Header, separator and rows must keep the same six columns. The last one answers for this
// firmware version alone: "yes", "when" with the condition for editing, or "no" with the reason.
void printMarkdown(const std::vector<SettingKey>& keys, uint16_t version) {
    out() << "| Key | Where | Caption | Kind | Values | Firmware " << versionText(version) << " |\n"
          << "|---|---|---|---|---|---|\n";
    for (const SettingKey& k : keys)
        out() << "| `" << k.key << "` | " << markdownCell(where(k)) << " | " << markdownCell(k.caption)
              << " | " << k.kind << " | " << markdownCell(k.accepted) << " | "
              << (k.shown ? (k.condition.isEmpty() ? QStringLiteral("yes") : "when " + k.condition)
                          : "no: " + k.condition)
              << " |\n";
}

} // namespace

// One list of keys, built for the chosen firmware version and language, is printed in one of three
// forms: Markdown, JSON or aligned text. Both usage checks come before any output, so a refused
// call leaves standard output empty.
Exit runSettingsKeys(const CliRun& run) {
    const Language language = cliLanguage(run.options);
    // Without this check Markdown would silently win, as its branch is tested first.
    if (run.json() && run.options.isSet("markdown")) {
        message(BiText{"--json и --markdown вместе не задают: выберите одно",
                       "--json and --markdown do not go together: choose one"}
                    .text(language));
        return Exit::Usage;
    }
    const std::optional<uint16_t> version = firmwareOption(run.options);
    if (!version) return Exit::Usage;
    const std::vector<SettingKey> keys = settingKeys(*version, isEnglish(language));
    if (run.options.isSet("markdown")) {
        printMarkdown(keys, *version);
        return Exit::Ok;
    }
    if (run.json()) {
        QJsonArray list;
        // Page, group and caption stay separate and unshortened here, unlike in the other two
        // forms, and an empty condition is still written.
        for (const SettingKey& k : keys)
            list.append(QJsonObject{{"key", k.key},
                                    {"control", k.control},
                                    {"page", k.page},
                                    {"group", k.group},
                                    {"caption", k.caption},
                                    {"kind", k.kind},
                                    {"accepted", k.accepted},
                                    {"entries", QJsonArray::fromStringList(k.entries)},
                                    {"shown", k.shown},
                                    {"condition", k.condition}});
        out() << QJsonDocument(list).toJson(QJsonDocument::Indented);
        return Exit::Ok;
    }
    for (const SettingKey& k : keys) {
        // Padding never cuts: a key longer than 36 characters is printed whole and only shifts the
        // rest of its line, with the space still parting the columns.
        out() << k.key.leftJustified(36) << ' ' << k.kind.leftJustified(8) << ' ' << where(k) << " / "
              << k.caption << ": " << k.accepted;
        // The condition is read in two ways: why a setting is not shown, or when a shown one can
        // be edited. A shown setting without a condition gets no suffix.
        if (!k.shown)
            out() << "  [not shown: " << k.condition << ']';
        else if (!k.condition.isEmpty())
            out() << "  [editable when " << k.condition << ']';
        out() << '\n';
    }
    return Exit::Ok;
}

// SPDX-License-Identifier: GPL-3.0-or-later
// settings show: every setting of a configuration file as the editor shows it, page by page.
#include "cli/clisupport.h"
#include "cli/command.h"
#include "cli/terminal.h"
#include "language/uilanguage.h"
#include "settings/settingsview.h"

#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>

// Loads one configuration file, has shownSettings turn the record into a list for the chosen
// firmware version and language, and prints that list as JSON or as text under page headings. The
// text form relies on the list's order: a heading is printed whenever the page number changes, so
// a page whose settings were not adjacent would appear twice.
Exit runSettingsShow(const CliRun& run) {
    const QCommandLineParser& p = run.options;
    const Language language = cliLanguage(run.options);
    const std::optional<uint16_t> version = firmwareOption(p);
    if (!version) return Exit::Usage; // a usage error before any file is read
    SettingsRecord record;
    if (!loadRecord(run.operands[0], &record, language)) return Exit::FileError;
    const auto shown = shownSettings(record, *version, isEnglish(language));
    if (run.json()) {
        QJsonArray list;
        // Values go in as they are, since the JSON writer escapes control characters itself; the
        // text form below needs escapeControls.
        for (const ShownSetting& s : shown)
            list.append(QJsonObject{{"key", s.key},
                                    {"page", s.pageTitle},
                                    {"group", s.group},
                                    {"caption", s.caption},
                                    {"control", s.control},
                                    {"value", s.value}});
        out() << QJsonDocument(list).toJson(QJsonDocument::Indented);
        return Exit::Ok;
    }
    // Starts at -1 so that the first setting, even on page 0, prints its heading.
    int page = -1;
    for (const ShownSetting& s : shown) {
        if (s.page != page) {
            page = s.page;
            // Page 0 gets no blank line above its heading; other pages do.
            out() << (page ? "\n" : "") << "[" << s.pageTitle << "]\n";
        }
        out() << "  " << (s.group.isEmpty() || s.group == s.caption ? s.caption : s.group + " / " + s.caption)
              << ": " << escapeControls(s.value) << '\n';
    }
    return Exit::Ok;
}

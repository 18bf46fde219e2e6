// SPDX-License-Identifier: GPL-3.0-or-later
// settings show: every setting of a configuration file as the editor shows it, page by page.
#include "cli/clisupport.h"
#include "cli/command.h"
#include "cli/terminal.h"
#include "device/firmwareversions.h"
#include "device/versiontext.h"
#include "settings/settingsview.h"
#include "ui/uilanguage.h"

#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>

int runSettingsShow(const CliRun& run) {
    const QCommandLineParser& p = run.options;
    uint16_t version = firmware::Newest;
    if (p.isSet("firmware")) {
        const auto typed = parseVersionText(p.value("firmware"));
        if (!typed) {
            message(
                QStringLiteral("--firmware takes a version such as 10.16, each part 0 to 255 (got \"%1\")")
                    .arg(p.value("firmware")));
            return Usage;
        }
        version = uint16_t(typed->deviceVersion());
    }
    SettingsRecord record;
    if (!loadRecord(run.operands[0], &record)) return FileError;
    const auto shown = shownSettings(record, version, UiLanguage);
    if (run.json()) {
        QJsonArray list;
        for (const ShownSetting& s : shown)
            list.append(QJsonObject{{"page", s.pageTitle},
                                    {"group", s.group},
                                    {"caption", s.caption},
                                    {"control", s.control},
                                    {"value", s.value}});
        out() << QJsonDocument(list).toJson(QJsonDocument::Indented);
        return Ok;
    }
    int page = -1;
    for (const ShownSetting& s : shown) {
        if (s.page != page) {
            page = s.page;
            out() << (page ? "\n" : "") << "[" << s.pageTitle << "]\n";
        }
        out() << "  " << (s.group.isEmpty() || s.group == s.caption ? s.caption : s.group + " / " + s.caption)
              << ": " << s.value << '\n';
    }
    return Ok;
}

// SPDX-License-Identifier: GPL-3.0-or-later
// settings show: every setting of a configuration file as the editor shows it, page by page.
#include "cli/clisupport.h"
#include "cli/command.h"
#include "cli/terminal.h"
#include "device/firmwareversions.h"
#include "settings/settingsview.h"
#include "ui/uilanguage.h"

#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>

int runSettingsShow(const CliRun& run) {
    const QCommandLineParser& p = run.options;
    SettingsRecord record;
    if (!loadRecord(run.operands[0], &record)) return FileError;
    uint16_t version = firmware::Newest;
    if (p.isSet("firmware")) {
        const QStringList parts = p.value("firmware").split('.');
        bool a = false, b = false;
        const int major = parts.value(0).toInt(&a), minor = parts.value(1).toInt(&b);
        if (parts.size() != 2 || !a || !b || major < 0 || minor < 0 || major * 100 + minor > 65535)
            return Usage;
        version = uint16_t(major * 100 + minor);
    }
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

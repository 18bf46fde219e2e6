// SPDX-License-Identifier: GPL-3.0-or-later
// list: every tracker attached, each looked at in turn, so that a person or a script can choose.
#include "cli/clisupport.h"
#include "cli/clitrackers.h"
#include "cli/command.h"
#include "cli/terminal.h"

#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>

// Takes one look at the attached trackers and prints what it found. makeDevice supplies the
// transport, listTrackers returns the whole list, and only then is it written, as one compact JSON
// array or as a text line per tracker. No tracker attached is not an error: JSON gives an empty
// array, text gives nothing, and the exit code is Ok.
Exit runList(const CliRun& run) {
    const QCommandLineParser& p = run.options;
    const Language language = cliLanguage(p);
    auto made = makeDevice(p);
    if (!made) return exitFor(made);
    const std::unique_ptr<CliDevice> device = std::move(*made);
    StopBySignal stoppable;
    const std::vector<AttachedTracker> list =
        listTrackers(device->link().transport(), ListStatusSeconds, [] { return interrupted != 0; });
    if (run.json()) {
        QJsonArray all;
        for (const AttachedTracker& t : list) {
            QJsonObject o{{"node", QString::fromStdString(t.path)},
                          {"state", trackerStateKey(t)},
                          {"state_text", trackerStateText(t, language)}};
            // Fields a tracker did not yield are left out, not sent empty, so a script has to test
            // for the key.
            if (!t.serial.empty()) o.insert("serial", QString::fromStdString(t.serial));
            if (t.identity.known) {
                o.insert("device_id", t.identity.deviceId);
                o.insert("imei", QString::number(t.identity.imei)); // 15 digits: kept exact as text
            }
            // The version is held as major * 100 + minor: 105 becomes "1.05", the minor part
            // padded to two digits. Zero means unknown and adds no key.
            if (t.deviceVersion)
                o.insert("firmware", QStringLiteral("%1.%2")
                                         .arg(t.deviceVersion / 100)
                                         .arg(t.deviceVersion % 100, 2, 10, QLatin1Char('0')));
            all.append(o);
        }
        out() << QJsonDocument(all).toJson(QJsonDocument::Compact) << '\n';
    } else {
        for (const AttachedTracker& t : list)
            out() << trackerListLine(t, language) << '\n';
    }
    return Exit::Ok;
}

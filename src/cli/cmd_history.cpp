// SPDX-License-Identifier: GPL-3.0-or-later
// history: the trackers the workshop has seen, or one tracker's timeline.
#include "cli/clihistory.h"
#include "cli/clisupport.h"
#include "cli/command.h"
#include "cli/terminal.h"
#include "history/historyjson.h"
#include "history/historytext.h"

#include <QJsonDocument>

// Prints from the history store alone, without opening a tracker: all trackers when no operand is
// given, otherwise the timeline of the one named. Both come as indented JSON or as text, and a
// store that cannot be read ends in FileError.
Exit runHistory(const CliRun& run) {
    const Language language = cliLanguage(run.options);
    if (run.operands.size() > 1) {
        message(BiText{"history: не больше одного IMEI или ID устройства",
                       "history takes at most one IMEI or device ID"}
                    .text(language));
        return Exit::Usage;
    }
    auto store = openCliHistory(run.options);
    if (!store) return exitFor(store);
    if (run.operands.isEmpty()) {
        auto trackers = historyTrackers(**store);
        if (!trackers) {
            message(BiText{"история: %1", "history: %1"}.text(language).arg(trackers.reason()));
            return Exit::FileError;
        }
        if (run.json())
            out() << QJsonDocument(trackersJson(*trackers)).toJson(QJsonDocument::Indented);
        else
            out() << trackersText(*trackers, language);
        return Exit::Ok;
    }
    // The operand may be an IMEI or a device ID; the timeline is then asked for by the IMEI of the
    // tracker found, whichever was typed.
    auto tracker = trackerInHistory(**store, run.operands[0], language);
    if (!tracker) return exitFor(tracker);
    auto entries = historyTimeline(**store, tracker->imei);
    if (!entries) {
        message(BiText{"история: %1", "history: %1"}.text(language).arg(entries.reason()));
        return Exit::FileError;
    }
    // JSON escapes control characters by itself. The plain text goes through escapeControls, which
    // is given the newline because the timeline spans several lines.
    if (run.json())
        out() << QJsonDocument(timelineJson(*tracker, *entries, language)).toJson(QJsonDocument::Indented);
    else
        out() << escapeControls(timelineText(*tracker, *entries, language), QStringLiteral("\n"));
    return Exit::Ok;
}

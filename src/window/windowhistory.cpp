// SPDX-License-Identifier: GPL-3.0-or-later
#include "window/windowhistory.h"

#include "history/historyrecord.h"
#include "history/historytext.h"

void WindowHistory::keep(const TrackerConnection& connection,
                         const std::function<Result<>(HistoryStore&, const HistoryTracker&)>& entry) const {
    if (!store || !connection.identity.known) return;
    const Result<> kept = entry(*store, historyTracker(connection));
    if (kept) return;
    const QString reason = store->place().withoutPassword(kept.reason());
    if (notKept)
        notKept(reason);
    else
        qWarning("%s", qPrintable(notKeptText(reason, store->language())));
}

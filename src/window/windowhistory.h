// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// The workshop history as the windows keep it. An entry that was not kept is told where the
// person looks, the main window's event log, without a box that would stop the device work.
#include "io/result.h"

#include <functional>

class HistoryStore;
struct HistoryTracker;
struct TrackerConnection;

struct WindowHistory {
    HistoryStore* store = nullptr; // none: nothing is kept
    // Told why an entry was not kept (never with the database's password).
    std::function<void(const QString& reason)> notKept;
    // Told each step the technician has done (src/window/worksteps.h), for the event log.
    std::function<void(const QString& line)> step;
    void tell(const QString& line) const {
        if (step) step(line);
    }

    explicit operator bool() const { return store != nullptr; }
    // Keeps the entry (one of history/historyrecord.h) when there is a history and the tracker
    // has told who it is.
    void keep(const TrackerConnection& connection,
              const std::function<Result<>(HistoryStore&, const HistoryTracker&)>& entry) const;
};

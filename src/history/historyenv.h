// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// What a script may tell the history through the environment, so that a rehearsal of a shop's
// month (or a test) can say when things happen and at which bench:
//   TROVIK_HISTORY_NOW    the time of the program's start, ISO 8601 with Z or an offset
//                         (2026-11-02T09:30:00Z); the entries' clock runs on from it
//   TROVIK_HISTORY_BENCH  the bench's name in place of user@host
// Not for everyday use, so not in --help; the README's history section tells of them.
#include "history/historystore.h"
#include "io/result.h"
#include "language/uilanguage.h"

#include <optional>

struct HistoryEnvironment {
    std::optional<int64_t> startMs; // ms since 1970 UTC
    QString bench;                  // empty: user@host
};

// Both variables, checked: a value that cannot be used fails with a text naming the variable.
Result<HistoryEnvironment> historyEnvironment(Language language);

// The store's clock and bench as the environment sets them; the clock starts now.
void applyHistoryEnvironment(HistoryStore& store, const HistoryEnvironment& environment);

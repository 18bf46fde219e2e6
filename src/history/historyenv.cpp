// SPDX-License-Identifier: GPL-3.0-or-later
#include "history/historyenv.h"

#include <QDateTime>
#include <QElapsedTimer>
#include <memory>

namespace {

// Reads a start time and a bench name from the environment and applies them to a history store.
// Reading and applying are separate steps, so a bad value is reported before any store is touched.
// A variable that is not set leaves the store's own clock or bench in place.
constexpr qsizetype MaxBenchLength = 64;

bool printable(const QString& text) {
    for (const QChar c : text)
        if (!c.isPrint()) return false;
    // Empty text passes too, so the caller checks for emptiness itself.
    return true;
}

} // namespace

Result<HistoryEnvironment> historyEnvironment(Language language) {
    HistoryEnvironment environment;
    if (qEnvironmentVariableIsSet("TROVIK_HISTORY_NOW")) {
        const QString text = qEnvironmentVariable("TROVIK_HISTORY_NOW").trimmed();
        // Without Z or an offset the time would be the local one of whichever bench reads it.
        const QDateTime at = QDateTime::fromString(text, Qt::ISODateWithMs);
        if (!at.isValid() || at.timeSpec() == Qt::LocalTime || !text.contains(QLatin1Char('T')))
            return fail(BiText{"TROVIK_HISTORY_NOW: нужно время ISO 8601 с Z или смещением, например "
                               "2026-11-02T09:30:00Z (дано \"%1\")",
                               "TROVIK_HISTORY_NOW takes an ISO 8601 time with Z or an offset, such as "
                               "2026-11-02T09:30:00Z (got \"%1\")"}
                            .text(language)
                            .arg(text.left(64)));
        // An offset is folded into UTC here: 12:30:00+03:00 and 09:30:00Z give the same number.
        environment.startMs = at.toMSecsSinceEpoch();
    }
    if (qEnvironmentVariableIsSet("TROVIK_HISTORY_BENCH")) {
        const QString bench = qEnvironmentVariable("TROVIK_HISTORY_BENCH").trimmed();
        // A variable set to nothing or to spaces is refused, not treated as unset.
        if (bench.isEmpty() || bench.size() > MaxBenchLength || !printable(bench))
            return fail(BiText{"TROVIK_HISTORY_BENCH: нужно имя стенда, от 1 до %1 печатных знаков",
                               "TROVIK_HISTORY_BENCH takes a bench name of 1 to %1 printable characters"}
                            .text(language)
                            .arg(MaxBenchLength));
        environment.bench = bench;
    }
    return environment;
}

void applyHistoryEnvironment(HistoryStore& store, const HistoryEnvironment& environment) {
    if (!environment.bench.isEmpty()) store.setBench(environment.bench);
    if (!environment.startMs) return;
    // Shared, so that copies of the clock function count from one starting moment.
    auto since = std::make_shared<QElapsedTimer>();
    since->start();
    store.setClock([since, start = *environment.startMs] { return start + since->elapsed(); });
}

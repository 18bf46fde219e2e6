// SPDX-License-Identifier: GPL-3.0-or-later
#include "cli/clihistory.h"

#include "cli/clisupport.h"
#include "history/historyarchive.h"
#include "history/historyenv.h"
#include "history/historyread.h"
#include "history/historyrecord.h"
#include "history/historytext.h"

namespace {

// Decides whether a run keeps a history, opens its store and files the entries of the device
// commands in it. Commands that read the history go through openCliHistory, where a failure to
// open is returned to end the command; device commands go through CliHistory, where a failure is
// only told. There control runs from keepDownload or keep to trackerOf for the tracker's identity,
// then to store(), which opens the database when first needed, then to the entry function. Both
// paths share historyOn and openStore, so they agree on when the history is off and where it
// lives.
bool historyOn(const QCommandLineParser& p) {
    // --no-history is tested first, so it wins even beside --database; --database in turn switches
    // the history on for this run though the settings have it off.
    if (p.isSet(QStringLiteral("no-history"))) return false;
    return p.isSet(QStringLiteral("database")) || historyChoiceFromSettings().enabled;
}

// A replayed tracker is not at this bench: what it answers is not kept as if it were.
bool keepsEntries(const QCommandLineParser& p) {
    // Only writing is held back under --replay: openCliHistory asks historyOn alone, so a history
    // can still be read then.
    return historyOn(p) && !p.isSet(QStringLiteral("replay"));
}

Result<std::unique_ptr<HistoryStore>> openStore(const QCommandLineParser& p, Language language) {
    QString url = p.value(QStringLiteral("database"));
    if (url.isEmpty()) url = historyChoiceFromSettings().url;
    if (url.isEmpty()) url = defaultHistoryPath();
    const Result<HistoryPlace> place = historyPlace(url, language);
    if (!place) return place.failure();
    // The place is needed again after a failed open, because it knows which password to take out
    // of the reason.
    auto store = HistoryStore::open(*place, language);
    // Should a driver's reason ever carry the URL's password, it is not printed.
    if (!store) return fail(place->withoutPassword(store.reason()));
    // Checked before the command began; a script's clock and bench name.
    if (const auto environment = historyEnvironment(language); store && environment)
        applyHistoryEnvironment(**store, *environment);
    return store;
}

} // namespace

// Only the option is looked at, and the parsed place is dropped: openStore works it out again. An
// address from the settings is first parsed when the store is opened.
Result<> checkDatabaseOption(const QCommandLineParser& p, Language language) {
    if (!p.isSet(QStringLiteral("database"))) return {};
    if (const auto place = historyPlace(p.value(QStringLiteral("database")), language); !place)
        return fail(QStringLiteral("--database: ") + place.reason());
    return {};
}

CliResult<std::unique_ptr<HistoryStore>> openCliHistory(const QCommandLineParser& p) {
    const Language language = cliLanguage(p);
    if (!historyOn(p))
        return fail(Exit::Usage, BiText{"история не ведётся (--no-history или history/enabled=false)",
                                        "the history is switched off (--no-history or history/enabled=false)"}
                                     .text(language));
    auto store = openStore(p, language);
    if (!store)
        return fail(Exit::FileError, BiText{"история: %1", "history: %1"}.text(language).arg(store.reason()));
    return std::move(*store);
}

HistoryStore* CliHistory::store() {
    // tried_ is set before anything can fail, so one run opens the store at most once and tells a
    // failure once; later entries get null and are passed over silently.
    if (!tried_) {
        tried_ = true;
        if (!keepsEntries(parser_)) return nullptr;
        auto opened = openStore(parser_, cliLanguage(parser_));
        if (opened)
            store_ = std::move(*opened);
        else
            message(notKeptText(opened.reason(), cliLanguage(parser_)));
    }
    return store_.get();
}

std::optional<HistoryTracker> CliHistory::trackerOf(CliDevice& device) {
    // Tested before the tracker is asked, so a run that keeps nothing does not wait for a status
    // report.
    if (!keepsEntries(parser_)) return std::nullopt;
    // The tracker is named by its status report; a command that did not wait for one does now.
    if (!device.link().connection().identity.known) device.learnVersion(3.0);
    const TrackerConnection& connection = device.link().connection();
    if (!connection.identity.known) {
        message(notKeptText(
            BiText{"трекер не назвал себя", "the tracker did not tell who it is"}.text(cliLanguage(parser_)),
            cliLanguage(parser_)));
        return std::nullopt;
    }
    return historyTracker(connection);
}

void CliHistory::keep(CliDevice& device, const Entry& entry) {
    // The tracker is identified before the store is touched: one that gives no identity leaves the
    // database unopened.
    if (const auto tracker = trackerOf(device)) keep(*tracker, entry);
}

void CliHistory::keep(const HistoryTracker& tracker, const Entry& entry) {
    HistoryStore* history = store();
    if (!history) return;
    // The entry's failure ends here as a message. Nothing is returned, so the caller's exit code
    // cannot depend on the history.
    if (const Result<> kept = entry(*history, tracker); !kept)
        message(notKeptText(history->place().withoutPassword(kept.reason()), cliLanguage(parser_)));
}

namespace {

bool merged(const ArchiveTable& table, ArchiveOutcome outcome) {
    // A download broken off at a block still counts for the records it got; with any other
    // outcome, or with no records, there is nothing to merge.
    return (outcome == ArchiveOutcome::Done || outcome == ArchiveOutcome::BlockFailed) &&
           !table.records.empty();
}

} // namespace

void CliHistory::keepDownload(CliDevice& device, const ArchiveTable& table, ArchiveOutcome outcome) {
    // Tested here as well as in the overload below, so that an empty download does not make
    // trackerOf wait for an identity. The overload needs its own test for callers that already
    // hold a tracker.
    if (!merged(table, outcome)) return;
    if (const auto tracker = trackerOf(device)) keepDownload(*tracker, table, outcome);
}

void CliHistory::keepDownload(const HistoryTracker& tracker, const ArchiveTable& table,
                              ArchiveOutcome outcome) {
    if (!merged(table, outcome)) return;
    // Capturing by reference holds because keep() calls the entry before it returns; an entry
    // stored for later would outlive table and outcome.
    keep(tracker, [&](HistoryStore& history, const HistoryTracker& unit) -> Result<> {
        const auto count = mergeDownload(history, unit, HistorySource::Cli, table, outcome);
        if (!count) return count.failure();
        return {};
    });
}

// The search has two layers: a failed result means the history could not be read (FileError), a
// good result holding nothing means no such tracker (NoDevice). Hence the double dereference at
// the end.
CliResult<TrackerSummary> trackerInHistory(HistoryStore& store, const QString& id, Language language) {
    auto found = findTracker(store, id);
    if (!found)
        return fail(Exit::FileError, BiText{"история: %1", "history: %1"}.text(language).arg(found.reason()));
    if (!*found)
        return fail(Exit::NoDevice, BiText{"В истории нет трекера с IMEI или ID устройства \"%1\".",
                                           "No tracker with the IMEI or device ID \"%1\" is in the history."}
                                        .text(language)
                                        .arg(shownValue(id)));
    return **found;
}

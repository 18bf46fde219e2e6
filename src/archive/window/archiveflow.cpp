// SPDX-License-Identifier: GPL-3.0-or-later
#include "archive/window/archiveflow.h"

#include "archive/window/archivdlg.h"
#include "history/historyarchive.h"
#include "history/historyrecord.h"
#include "report/window/reportflow.h"
#include "settings/settingsrecord.h"
#include "window/progress.h"
#include "window/worksteps.h"

ArchiveOutcome runArchiveDownload(QWidget* owner, DeviceLink& link, Language language,
                                  std::function<std::optional<StatusFields>()> status,
                                  const WindowHistory& history, LastDownload* last) {
    if (!link.connected()) return ArchiveOutcome::NotConnected;
    ArchiveTable table;
    ArchiveOutcome outcome;
    bool closing = false;
    {
        // Reading the archive only reads: it may stop at any block, as Cancel and closing the
        // window ask.
        WindowProgress progress(owner, language, ProgressRun::Archive, RunHold::Stop::AtNextStep);
        outcome = downloadArchive(link, std::nullopt, progress, table, language);
        closing = progress.closeAsked();
    }
    if (last) {
        if (outcome == ArchiveOutcome::Done || outcome == ArchiveOutcome::NoRecentRecords)
            last->keep(link, table);
        else
            last->clear();
    }
    // Closing the main window stopped it (maybe while the last block was read): nobody waits
    // for the table.
    if (!table.records.empty()) {
        history.tell(worksteps::archiveDownloaded(link.connection(), int(table.records.size()),
                                                  outcome == ArchiveOutcome::Done, language));
        history.keep(link.connection(), [table, outcome](HistoryStore& store, const HistoryTracker& t) {
            const auto merged = mergeDownload(store, t, HistorySource::Window, table, outcome);
            return merged ? Result<>() : Result<>(merged.failure());
        });
    }
    if (closing) return ArchiveOutcome::Stopped;
    // A download that failed or was cancelled at a flash block still shows what it read, saying
    // where it stopped, so that a partial table is not taken for the whole archive.
    const bool cancelled = outcome == ArchiveOutcome::Stopped && table.stoppedBlock >= 0;
    if (outcome != ArchiveOutcome::Done && outcome != ArchiveOutcome::BlockFailed && !cancelled)
        return outcome;
    TArchive archive(owner, std::move(table), language);
    if (link.connection().identity.known) archive.setTrackerImei(link.connection().identity.imei);
    // A report only of a whole download: a partial one must not pass for the archive.
    if (status && outcome == ArchiveOutcome::Done) {
        archive.setReportFacts([&link, status] { return reportFactsOf(link, status()); });
        // In the event log as the main window's report is.
        QObject::connect(&archive, &TArchive::reportSaved, &archive,
                         [&link, &history, language](const QString& path) {
                             history.tell(worksteps::reportSaved(link.connection(), path, language));
                         });
    }
    if (history && link.connection().identity.known) {
        const int64_t imei = link.connection().identity.imei;
        // The whole history's SIM2 columns are decided as this download's were.
        const Sim2Columns sim2{archive.model()->table().sim2InUse, archive.model()->table().sim2From, {}};
        // Read on another thread, through a connection of its own that only reads, once the
        // entries kept so far (this download's merge) are in.
        HistoryPlace place = history.keeper->place();
        place.readOnly = true;
        std::shared_future<void> kept = history.keeper->kept();
        archive.offerHistory([place, kept, language, imei, sim2]() -> Result<ArchiveTable> {
            kept.wait();
            auto reader = HistoryStore::open(place, language);
            if (!reader) return fail(place.withoutPassword(reader.reason()));
            auto whole = historyArchive(**reader, imei, sim2.inUse);
            if (!whole) return fail(place.withoutPassword(whole.reason()));
            whole->sim2From = sim2.from;
            return whole;
        });
    }
    archive.exec();
    return outcome;
}

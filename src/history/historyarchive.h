// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// The archive in the history: each download merged record by record (one tracker, record
// number and time are one record, kept with its raw bytes as the tracker last gave them), and
// the table rebuilt from it, so that every export can be made again without the tracker and
// past what its flash still holds.
#include "archive/archivedownload.h"
#include "history/historystore.h"

// A download's records, each counted once however many copies it held (a record of the recent
// list is in the flash too). Records that fail CheckArchiveRecord are kept, marked, and counted
// only in `failing`: the other counts are of records that can be taken for data.
struct MergeCount {
    qint64 records = 0; // in the download
    qint64 added = 0;   // not held before
    qint64 changed = 0; // held with other bytes (a delivery mark that changed, mostly), now replaced
    qint64 failing = 0; // failing their check
};

// `outcome`: Done, or how a download that stopped early ended (BlockFailed, Stopped: its
// records are merged all the same, and the entry names the block it stopped at).
Result<MergeCount> mergeDownload(HistoryStore& store, const HistoryTracker& tracker, HistorySource source,
                                 const ArchiveTable& table, ArchiveOutcome outcome = ArchiveOutcome::Done);

// Every record held for the tracker, newest record number first, as a download orders them.
Result<ArchiveTable> historyArchive(HistoryStore& store, int64_t imei, bool sim2InUse);

// Marks the records held that fail their check; within the migration that adds the mark.
Result<> markFailingRecords(HistoryStore& store);

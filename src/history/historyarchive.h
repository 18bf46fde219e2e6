// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// The archive in the history: each download merged record by record (one tracker, record
// number and time are one record, kept with its raw bytes), and the table rebuilt from it, so
// that every export can be made again without the tracker and past what its flash still holds.
#include "archive/archivedownload.h"
#include "history/historystore.h"

struct MergeCount {
    qint64 records = 0; // in the download
    qint64 added = 0;   // not held before
};

// `outcome`: ok, or how a download that stopped early ended (its records are merged all the same).
Result<MergeCount> mergeDownload(HistoryStore& store, const HistoryTracker& tracker, HistorySource source,
                                 const ArchiveTable& table, const QString& outcome = QStringLiteral("ok"));

// Every record held for the tracker, newest record number first, as a download orders them.
Result<ArchiveTable> historyArchive(HistoryStore& store, int64_t imei, bool sim2InUse);

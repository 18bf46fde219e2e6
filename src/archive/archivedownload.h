// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// The archive download: 119 recent records, then the flash archive block by block, into a
// table of records, with its progress shown through RunProgress.
#include "archive/archiverecord.h"
#include "device/devicelink.h"
#include "device/runprogress.h"

#include <QString>
#include <QStringList>
#include <vector>

// The table's rows below the titles: the records in table order, then the rows that were
// added for a block but not filled, which gather at the bottom.
struct ArchiveTable {
    std::vector<ArchiveRecord> records;
    int emptyRows = 0;
    bool sim2InUse = false;
    // The flash block whose request failed, when the download stopped early; -1 otherwise.
    int failedBlock = -1;
    // The flash block at which the download was asked to stop (not read); -1 otherwise.
    int stoppedBlock = -1;

    int rowCount() const { return int(records.size()) + emptyRows; }
    // The 21 texts of table row `row` (0 is the first row under the titles), times in `language`.
    QStringList rowTexts(int row, Language language) const;
};

// Stopped: the progress asked the download to stop before an exchange; nothing more was read.
// Stopped at a flash block, the table keeps the records read before it and names it.
enum class ArchiveOutcome { NotConnected, RecentFailed, NoRecentRecords, BlockFailed, Done, Stopped };

// The SIM2 columns are filled only when the held settings use SIM2 (home network or roaming).
bool sim2InUse(const uint8_t* settingsRecord);

// After BlockFailed the table keeps what was read before the failed block, and says which.
// The progress is told in `language`.
ArchiveOutcome downloadArchive(DeviceLink& link, bool sim2InUse, RunProgress& progress, ArchiveTable& table,
                               Language language);

// Column titles in the given language, and their widths.
QStringList archiveTitles(bool english);
extern const int ArchiveColumnWidths[ArchiveColumns];

// The CSV export: titles and every row, cells quoted when they hold a space, a control
// character, a quote or a comma; CR LF after each line; Windows-1251.
// The titles are archiveTitles of the language.
QByteArray archiveCsv(const ArchiveTable& table, Language language);
// The same for the given table rows, in the order given (the rows a view shows).
QByteArray archiveCsv(const ArchiveTable& table, const std::vector<int>& rows, Language language);
QString csvCell(const QString& cell);

// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// The archive download: 119 recent records, then the flash archive block by block, into a
// table of records, with its progress shown through RunProgress.
#include "archive/archiverecord.h"
#include "device/devicelink.h"
#include "device/runprogress.h"
#include "language/uilanguage.h"

#include <QElapsedTimer>
#include <QString>
#include <QStringList>
#include <optional>
#include <vector>

// Which record decided the SIM2 columns (sim2_in_use) of a table, as its status line tells.
enum class Sim2From {
    Given,   // the caller's own choice: nothing to tell
    File,    // a configuration file the person named
    Earlier, // the record read from this tracker earlier during this connection
    Tracker, // the tracker's settings record, read for this table
    Unread,  // that read failed: the record held decided, as it would without the read
};

struct Sim2Columns {
    bool inUse = false;
    Sim2From from = Sim2From::Given;
    QString file; // for File: the name the person gave
};

// The table's rows below the titles: the records in table order, then the rows that were
// added for a block but not filled, which gather at the bottom.
struct ArchiveTable {
    std::vector<ArchiveRecord> records;
    int emptyRows = 0;
    bool sim2InUse = false;
    Sim2From sim2From = Sim2From::Given; // what decided sim2InUse
    QString sim2File;                    // with Sim2From::File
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

// The SIM2 columns of a download that no file decides, so that the same tracker always gives the
// same table: the record held, when it was read from this tracker during this connection; else
// the tracker's settings record, read now (report 10). That read needs no password, as it only
// decides two columns, and it serves nothing else: it is not held, shown or kept as a settings
// read. When it fails, the record held decides, as it would without it.
Sim2Columns sim2OfTracker(DeviceLink& link);

// "SIM2 columns: from ..." for the table's status line; empty when the caller chose (Given).
QString sim2ColumnsText(const ArchiveTable& table, Language language);

// After BlockFailed the table keeps what was read before the failed block, and says which.
// The progress is told in `language`. Without `sim2`, the columns follow the tracker
// (sim2OfTracker), its record read under the download's hold before the first archive request.
ArchiveOutcome downloadArchive(DeviceLink& link, std::optional<Sim2Columns> sim2, RunProgress& progress,
                               ArchiveTable& table, Language language);
// The SIM2 columns as the caller chose them.
ArchiveOutcome downloadArchive(DeviceLink& link, bool sim2InUse, RunProgress& progress, ArchiveTable& table,
                               Language language);

// The last whole download over a link, for what is asked right after it (the service report):
// the same tracker, not unplugged since, is not read a second time. "Right after" is within
// FreshFor: a tracker that has been awake longer may have written records the table lacks.
class LastDownload {
  public:
    static constexpr qint64 FreshForMs = 5 * 60 * 1000;
    void keep(const DeviceLink& link, ArchiveTable table);
    void clear() { table_.reset(); }
    // The table, when it was read during the link's connection now, at most FreshFor ago; none
    // otherwise.
    const ArchiveTable* of(const DeviceLink& link) const;

  private:
    int connection_ = 0;
    QElapsedTimer age_;
    std::optional<ArchiveTable> table_;
};

// Column titles in the given language, and their widths.
QStringList archiveTitles(Language language);
extern const int ArchiveColumnWidths[ArchiveColumns];

// The CSV export: titles and every row, cells quoted when they hold a space, a control
// character, a quote or a comma; CR LF after each line; Windows-1251.
// The titles are archiveTitles of the language.
QByteArray archiveCsv(const ArchiveTable& table, Language language);
// The same for the given table rows, in the order given (the rows a view shows).
QByteArray archiveCsv(const ArchiveTable& table, const std::vector<int>& rows, Language language);
QString csvCell(const QString& cell);

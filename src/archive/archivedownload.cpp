// SPDX-License-Identifier: GPL-3.0-or-later
#include "archive/archivedownload.h"

#include "language/uilanguage.h"
#include "settings/settingscommand.h"
#include "settings/settingsrecord.h"

#include <algorithm>

namespace {

// Reaching the limit is still allowed: ten empty blocks are passed over, the eleventh ends the
// reading.
constexpr int EmptyBlockLimit = 10; // reading stops when more than this many were empty

QString blockStatus(int block, Language language) {
    return BiText{"Чтение блока флеш-памяти ", "Read Flash Block "}.text(language) + QString::number(block);
}

} // namespace

bool sim2InUse(const uint8_t* settingsRecord) {
    // A non-zero value under the mask counts as in use, whichever mode it is; the record must
    // reach at least to that offset.
    return (settingsRecord[field::Sim2Mode.offset] & field::Sim2Mode.mask) != 0;
}

// Tries the cheapest source first: a record already held from this connection costs no request.
// Otherwise the tracker is asked, and if that fails the held record still decides, marked Unread
// so that sim2ColumnsText can say the answer was not confirmed.
Sim2Columns sim2OfTracker(DeviceLink& link) {
    const SettingsRecord& held = link.connection().SettingsBlock;
    if (link.holdsSettingsOfThisConnection()) return {sim2InUse(held.data()), Sim2From::Earlier, {}};
    SettingsRecord tracker;
    if (readSettingsRecord(link, tracker)) return {sim2InUse(tracker.data()), Sim2From::Tracker, {}};
    return {sim2InUse(held.data()), Sim2From::Unread, {}};
}

QString sim2ColumnsText(const ArchiveTable& table, Language language) {
    switch (table.sim2From) {
    // The caller made the choice, so there is nothing to explain and the text stays empty.
    case Sim2From::Given:
        break;
    case Sim2From::File:
        return BiText{"Столбцы SIM2: по файлу %1", "SIM2 columns: from %1"}.text(language).arg(
            table.sim2File);
    case Sim2From::Earlier:
        return BiText{"Столбцы SIM2: по настройкам, прочитанным ранее",
                      "SIM2 columns: from the record read earlier"}
            .text(language);
    case Sim2From::Tracker:
        return BiText{"Столбцы SIM2: по настройкам трекера",
                      "SIM2 columns: from the tracker's settings record"}
            .text(language);
    case Sim2From::Unread:
        // Two wordings for one failure: with SIM2 shown, the choice came from a record of an
        // earlier connection; with it not shown, the columns are simply blank.
        return (table.sim2InUse
                    ? BiText{"Столбцы SIM2: настройки трекера не прочитаны; по настройкам прежнего "
                             "подключения",
                             "SIM2 columns: the tracker's settings record could not be read; from "
                             "the record of an earlier connection"}
                    : BiText{"Столбцы SIM2: пусты, настройки трекера не прочитаны",
                             "SIM2 columns: empty, the tracker's settings record could not be read"})
            .text(language);
    }
    return {};
}

// Rows count from 0. Those past the last record are the blank ones counted in emptyRows, and they
// still return one empty string per column, so each row has the same width.
QStringList ArchiveTable::rowTexts(int row, Language language) const {
    if (row < int(records.size())) return FormatArchiveRow(records[size_t(row)].data(), sim2InUse, language);
    return QStringList(ArchiveColumns, QString());
}

ArchiveOutcome downloadArchive(DeviceLink& link, bool sim2, RunProgress& progress, ArchiveTable& table,
                               Language language) {
    return downloadArchive(link, Sim2Columns{sim2, Sim2From::Given, {}}, progress, table, language);
}

// Works in two stages: the recent records first, then the flash blocks. The table is cleared at
// the start, so it holds only this run's data; a stop or failure among the blocks leaves the
// records gathered so far in it, with the block number where reading ended.
ArchiveOutcome downloadArchive(DeviceLink& link, std::optional<Sim2Columns> sim2, RunProgress& progress,
                               ArchiveTable& table, Language language) {
    table = ArchiveTable();
    const auto decided = [&table](const Sim2Columns& columns) {
        table.sim2InUse = columns.inUse;
        table.sim2From = columns.from;
        table.sim2File = columns.file;
    };
    if (sim2) decided(*sim2);
    if (!link.connected()) return ArchiveOutcome::NotConnected;
    CycleHold hold(link);
    HidTransport& device = link.transport();

    // Without a choice from the caller, the settings are consulted before the first record is
    // requested.
    if (!sim2) {
        progress.wait();
        if (progress.stopRequested()) return ArchiveOutcome::Stopped;
        decided(sim2OfTracker(link));
    }

    // Recent records: the reply keeps the report ID, so it is set once.
    std::vector<ArchiveRecord> recent;
    recent.reserve(reports::RecentRecordRequests);
    ReportBuffer& buffer = hold.buffer();
    buffer[0] = reports::RecentRecord;
    for (int i = 0; i < reports::RecentRecordRequests; ++i) {
        progress.wait();
        // A stop or failure in this loop leaves the table without records, because the recent ones
        // are moved into it only after the loop.
        if (progress.stopRequested()) return ArchiveOutcome::Stopped;
        if (device.getFeatureReport(buffer.data(), reports::RecentRecordLength) == -1)
            return ArchiveOutcome::RecentFailed;
        ArchiveRecord record;
        std::copy_n(buffer.begin() + 1, ArchiveRecordSize, record.begin());
        // Byte 0 is the report ID, so the record was copied from byte 1. One that does not pass
        // the check is dropped without ending the run; only having none left does.
        if (CheckArchiveRecord(record.data())) recent.push_back(record);
    }
    if (recent.empty()) return ArchiveOutcome::NoRecentRecords;
    // Highest record number first; records with equal numbers keep the order they arrived in.
    std::stable_sort(recent.begin(), recent.end(), [](const ArchiveRecord& a, const ArchiveRecord& b) {
        return recordNumber(a.data()) > recordNumber(b.data());
    });
    table.records = std::move(recent);
    // Room for an eighth of all slots, only to save reallocations; the list grows past it when
    // needed.
    table.records.reserve(table.records.size() + size_t(reports::FlashBlockCount) * ArchiveSlotsPerBlock / 8);

    // From here on each way out calls progress.end(), which the earlier returns do not need.
    progress.begin();
    std::vector<uint8_t> block(reports::FlashBlockLength);
    int emptyBlocks = 0;
    int j = 0;
    for (; j < reports::FlashBlockCount; ++j) {
        // Integer division of a block number below the count: the first block gives 0 and the last
        // stays under 100.
        progress.step(j * 100 / reports::FlashBlockCount, blockStatus(j, language));
        if (progress.stopRequested()) {
            progress.end();
            // This block was not requested; the table holds what the blocks before it gave.
            table.stoppedBlock = j;
            return ArchiveOutcome::Stopped;
        }
        block[0] = reports::FlashBlock;
        if (device.getFeatureReport(block.data(), block.size()) == -1) {
            progress.end();
            table.failedBlock = j;
            return ArchiveOutcome::BlockFailed;
        }
        progress.blocksDone(j + 1, reports::FlashBlockCount);
        const uint8_t* data = block.data() + 1;
        if (recordNumber(data) == EmptyRecordNo) { // the first slot's: the block is erased
            // The count covers the whole run and a filled block does not reset it. An erased block
            // adds neither records nor blank rows.
            if (++emptyBlocks > EmptyBlockLimit) break;
            continue;
        }
        int filled = 0;
        // Slots go from last to first, which is also their order in the table, and the first empty
        // one met ends the block. If two records are taken, ArchiveSlotsPerBlock - 2 is added to
        // emptyRows.
        for (int slot = ArchiveSlotsPerBlock - 1; slot >= 0; --slot) {
            const uint8_t* record = data + slot * ArchiveRecordSize;
            if (recordNumber(record) == EmptyRecordNo) break;
            ArchiveRecord r;
            std::copy_n(record, ArchiveRecordSize, r.begin());
            table.records.push_back(r);
            ++filled;
        }
        table.emptyRows += ArchiveSlotsPerBlock - filled;
    }
    // After an early stop the display counts on to the last block number.
    for (; j < reports::FlashBlockCount; ++j)
        progress.step(j * 100 / reports::FlashBlockCount, blockStatus(j, language));
    progress.end();
    return ArchiveOutcome::Done;
}

// The connection number and the start time are stored with the table, since of() judges by both
// whether it may still be used.
void LastDownload::keep(const DeviceLink& link, ArchiveTable table) {
    connection_ = link.connectionNumber();
    age_.start();
    table_ = std::move(table);
}

const ArchiveTable* LastDownload::of(const DeviceLink& link) const {
    // The timer is invalid until the first keep(), so nothing is offered before then. Afterwards
    // the table must be no older than FreshForMs and belong to the connection now open; a
    // reconnection gives null. The pointer leads into this object, so the next keep() changes what
    // it shows.
    const bool fresh = age_.isValid() && age_.elapsed() <= FreshForMs;
    return table_ && fresh && link.connected() && connection_ == link.connectionNumber() ? &*table_ : nullptr;
}

// Both lists hold 21 titles in the order of a row's cells; a column added or moved has to change
// in both languages, in the row texts, in the CSV writer and in the widths below.
QStringList archiveTitles(Language language) {
    if (isEnglish(language))
        return {"Record", "Date/time", "Ubat",      "Temp.",    "Session",  "Flags",    "Reason of record",
                "Errors", "Lottitude", "Longitude", "Altitude", "Velocity", "Course",   "SatView",
                "CSQ1",   "Mcc,Mnc1",  "LAC,CID1",  "CSQ2",     "Mcc,Mnc2", "LAC,CID2", "Sent"};
    return {QStringLiteral("Запись"),
            QStringLiteral("Дата/время "),
            "Ubat",
            QStringLiteral("Темп."),
            QStringLiteral("Сессия"),
            QStringLiteral("Флаги"),
            QStringLiteral("Причина записи"),
            QStringLiteral("Ошибки"),
            QStringLiteral("Широта"),
            QStringLiteral("Долгота"),
            QStringLiteral("Высота"),
            QStringLiteral("Скорость"),
            QStringLiteral("Курс"),
            "SatView",
            "CSQ1",
            "Mcc,Mnc1",
            "LAC,CID1",
            "CSQ2",
            "Mcc,Mnc2",
            "LAC,CID2",
            QStringLiteral("Передан")};
}

// In title order: 170 is the date and time, and the three of 200 are the flags, reason and errors.
const int ArchiveColumnWidths[ArchiveColumns] = {70, 170, 70, 70, 70, 200, 200, 200, 70, 70, 70,
                                                 70, 70,  70, 70, 70, 70,  70,  70,  70, 70};

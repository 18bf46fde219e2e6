// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// Archive records (57 bytes) and flash blocks (1024 bytes, 17 record slots).
#include "language/uilanguage.h"

#include "archive/archivefields.h"

#include <QString>
#include <QStringList>
#include <array>
#include <cstdint>
#include <string>

constexpr int ArchiveRecordSize = 57;
constexpr int ArchiveBlockSize = 1024;
constexpr int ArchiveSlotsPerBlock = 17;
constexpr int ArchiveColumns = 21;
constexpr uint32_t EmptyRecordNo = 0xFFFFFFFF;

using ArchiveRecord = std::array<uint8_t, ArchiveRecordSize>;
static_assert(archivefield::Sent + 1 == ArchiveRecordSize, "the delivery mark is the record's last byte");

// CRC-16/CCITT-FALSE: polynomial 0x1021, initial 0xFFFF, no reflection, no final XOR.
uint16_t RecordCrc16(const uint8_t* bytes, uint16_t length);
// Not an erased slot, a time set, and the stored CRC over bytes 0..53 right.
bool CheckArchiveRecord(const uint8_t* record);
// Stores the CRC of bytes 0..53 into bytes 54..55 (the simulated tracker and tests build records).
void sealArchiveRecord(uint8_t* record);

// The text of the "Errors" cell: a word, each after a blank, for every failure the record notes.
QString archiveErrorText(const uint8_t* record);
// The texts of the "Flags" cell (the SIM in use, then a word for each flag set) and of the
// "Reason of record" cell (a word, each after a blank, for every reason).
QString archiveFlagText(const uint8_t* record);
QString archiveReasonText(const uint8_t* record);
// The same three texts appended as bytes (their words are ASCII).
void appendArchiveErrorText(std::string& out, const uint8_t* record);
void appendArchiveFlagText(std::string& out, const uint8_t* record);
void appendArchiveReasonText(std::string& out, const uint8_t* record);
// The 21 cell texts of one table row. sim2InUse: the held settings' SIM2 mode is not "not used".
QStringList FormatArchiveRow(const uint8_t* record, bool sim2InUse, Language language);

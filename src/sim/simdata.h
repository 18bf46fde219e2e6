// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// Realistic starting data for the simulated tracker.
#include "sim/simtracker.h"

#include <QString>

// A plausible configuration: two servers, a phone, both SIMs on Russian networks, motion
// sensor on. With a non-empty password the record asks for it.
std::array<uint8_t, reports::SettingsLength> defaultSimSettings(const QByteArray& controlPassword = {});

// A line of `count` units made from one record: each has its own device ID, a valid IMEI of
// its own, its own first telephone number and its own Bluetooth module address.
std::vector<SimUnit> makeSimLine(int count, const std::array<uint8_t, reports::SettingsLength>& settings);

// A record of session `number` at `time` (valid CRC, plausible values).
SimRecord makeSimRecord(uint32_t number, uint32_t time, uint32_t seed);
// The recent-record window: `count` valid records, the newest numbered `newest`, with every
// seventh one damaged (bad CRC) the way a tracker's half-written slot looks.
std::vector<SimRecord> makeRecentRecords(int count, uint32_t newest);
// `blocks` flash blocks of 17 records each, oldest first; the last block may be part-filled.
std::vector<SimBlock> makeFlashArchive(int blocks, int recordsInLastBlock = 17);
// The highest number of a record in the blocks (erased and damaged slots aside), 0 when none.
uint32_t lastRecordNumber(const std::vector<SimBlock>& blocks);

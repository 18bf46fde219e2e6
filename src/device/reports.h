// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// The tracker's USB HID report catalogue: IDs, lengths (report ID byte included) and identity.
#include "device/firmwareversions.h"

#include <cstdint>

namespace reports {

constexpr uint16_t VendorId = 0x0000;
constexpr uint16_t ProductId = 0x0333;

// Input reports, read by the polling cycle.
constexpr uint8_t Text = 1;
constexpr uint8_t Status = 2;
constexpr int InputLength = 64;

// Feature reports.
constexpr uint8_t Control = 6; // set, 2 bytes: byte 1 = command value
constexpr int ControlLength = 2;
constexpr uint8_t ControlStart = 3;
constexpr uint8_t ControlStop = 0;
constexpr uint8_t Clock = 7; // set, 5 bytes: UTC seconds, little-endian
constexpr int ClockLength = 5;
constexpr uint8_t RecentRecord = 8; // get, 58 bytes
constexpr int RecentRecordLength = 58;
constexpr int RecentRecordRequests = 119;
constexpr uint8_t Firmware = 9; // set, 1033 bytes
constexpr int FirmwareLength = 1033;
constexpr int FirmwareDataOffset = 4;
constexpr int FirmwareBlockSize = 1024;
constexpr uint8_t Settings = 10; // get 505; set 505 (firmware above 9.00) or 503
constexpr int SettingsLength = 505;
constexpr int SettingsShortWriteLength = 503;
constexpr uint8_t FlashBlock = 11; // get, 1025 bytes
constexpr int FlashBlockLength = 1025;
constexpr int FlashBlockCount = 4096;

inline int settingsWriteLength(uint16_t deviceVersion) {
    return deviceVersion > firmware::FullSettingsAbove ? SettingsLength : SettingsShortWriteLength;
}

// hidapi's hidraw backend counts the report ID once, so a complete feature reply
// returns exactly the report's length.
constexpr int completeFeatureReply(int reportLength) {
    return reportLength;
}

} // namespace reports

// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// The firmware versions at which the tracker's behaviour changes. A version is
// major * 100 + minor, as the status report gives it (10.15 is 1015).
#include <cstdint>

namespace firmware {

// Below 1.60 the settings editor offers its oldest feature class (FeatureClass::Before160).
constexpr uint16_t FeatureClass0From = 160;
// Above 9.00 the settings are written whole (505 bytes, not 503) and the temperature limits can
// be edited.
constexpr uint16_t FullSettingsAbove = 900;
// From 10.15 the settings record's motion start and stop choose feature class 2 or 3, and the
// status report says whether the tracker has a button fitted.
constexpr uint16_t RecordClassFrom = 1015;
// Above 10.15 the editor enables warehouse mode, memory clearing, BLE as ID, the BLE mode, the
// minimum voltages and motion start and stop.
constexpr uint16_t NewestControlsAbove = 1015;
// What a settings file is read as when no tracker says otherwise: the newest firmware.
constexpr uint16_t Newest = 1016;

} // namespace firmware

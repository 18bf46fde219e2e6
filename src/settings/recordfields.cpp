// SPDX-License-Identifier: GPL-3.0-or-later
#include "settings/recordfields.h"

#include "settings/settingsrecord.h"

#include <cstring>

namespace record {

using namespace field;
using K = FieldKind;

namespace {
// A bit group of a flag byte, as the record and the editor name it.
RecordField bitsOf(const char* name, Bits b, const char* control) {
    return {name, b.offset, 1, K::Bits, b.mask, control};
}
} // namespace

const std::vector<RecordField> Fields = {
    bitsOf("comm_flags", Server1InUse, "sComboBox19"),
    bitsOf("comm_flags", Server2InUse, "sComboBox20"),
    bitsOf("comm_flags", Ephemeris, "sComboBox12"),
    {"comm_flags", CommFlags, 1, K::CarriedBits, 0xF8},
    {"server1_host", Server1Host, HostWidth, K::Text, 0xFF, "sEdit4"},
    {"server1_port", Server1Port, 2, K::Unsigned16, 0xFF, "sEdit5"},
    {"server2_host", Server2Host, HostWidth, K::Text, 0xFF, "sEdit9"},
    {"server2_port", Server2Port, 2, K::Unsigned16, 0xFF, "sEdit10"},
    {"phone1_used", Phone1Used, 1, K::Unsigned8, 0xFF, "sComboBox21"},
    {"phone1", Phone1, PhoneWidth, K::Text, 0xFF, "sEdit6"},
    {"phone2_used", Phone2Used, 1, K::Unsigned8, 0xFF, "sComboBox22"},
    {"phone2", Phone2, PhoneWidth, K::Text, 0xFF, "sEdit7"},
    {"phone3_used", Phone3Used, 1, K::Unsigned8, 0xFF, "sComboBox23"},
    {"phone3", Phone3, PhoneWidth, K::Text, 0xFF, "sEdit8"},
    {"schedule_mode", ScheduleMode, 1, K::ScheduleMode, 0xFF, "sComboBox24"},
    {"schedule_period", SchedulePeriod, 1, K::Unsigned8, 0xFF, "sSpinEdit23"},
    {"schedule_hour", ScheduleHour, 1, K::Unsigned8, 0xFF, "sSpinEdit24"},
    {"max_active_minutes", MaxActiveMinutes, 1, K::Unsigned8, 0xFF, "SpinEdit7"},
    {"time_zone", TimeZone, 1, K::Signed8, 0xFF, "sSpinEdit18"},
    {"location_method", LocationMethod, 1, K::Unsigned8, 0xFF, "sComboBox7"},
    {"web_sync_settings", WebSyncSettings, 1, K::Unsigned8, 0xFF, "sComboBox4"},
    {"web_sync_firmware", WebSyncFirmware, 1, K::Unsigned8, 0xFF, "sComboBox5"},
    {"led_indication", LedIndication, 1, K::Unsigned8, 0xFF, "sComboBox6"},
    {"reserved", LedIndication + 1, Sim1Flags - LedIndication - 1, K::Reserved},
    bitsOf("sim1_flags", Sim1Mode, "sComboBox13"),
    bitsOf("sim1_flags", Sim1ApnGiven, "sComboBox14"),
    {"sim1_flags", Sim1Flags, 1, K::CarriedBits, 0xF8},
    {"sim1_apn", Sim1Apn, ApnWidth, K::Text, 0xFF, "Edit1"},
    {"sim1_apn_login", Sim1ApnLogin, ShortTextWidth, K::Text, 0xFF, "Edit2"},
    {"sim1_apn_password", Sim1ApnPassword, ShortTextWidth, K::Text, 0xFF, "Edit3", true},
    {"sim1_pin", Sim1Pin, 2, K::Unsigned16, 0xFF, "Edit4", true},
    {"sim1_ussd_balance", Sim1UssdBalance, ShortTextWidth, K::Text, 0xFF, "Edit5"},
    {"sim1_balance_frequency", Sim1BalanceFrequency, 1, K::Unsigned8, 0xFF, "sComboBox1"},
    {"sim1_ussd_reserve", Sim1UssdReserve, ShortTextWidth, K::Text, 0xFF, "sEdit1"},
    bitsOf("sim2_flags", Sim2Mode, "sComboBox15"),
    bitsOf("sim2_flags", Sim2ApnGiven, "sComboBox16"),
    {"sim2_flags", Sim2Flags, 1, K::CarriedBits, 0xF8},
    {"sim2_apn", Sim2Apn, ApnWidth, K::Text, 0xFF, "Edit6"},
    {"sim2_apn_login", Sim2ApnLogin, ShortTextWidth, K::Text, 0xFF, "Edit7"},
    {"sim2_apn_password", Sim2ApnPassword, ShortTextWidth, K::Text, 0xFF, "Edit8", true},
    {"sim2_pin", Sim2Pin, 2, K::Unsigned16, 0xFF, "Edit9", true},
    {"sim2_ussd_balance", Sim2UssdBalance, ShortTextWidth, K::Text, 0xFF, "Edit10"},
    {"sim2_balance_frequency", Sim2BalanceFrequency, 1, K::Unsigned8, 0xFF, "sComboBox2"},
    {"sim2_ussd_reserve", Sim2UssdReserve, ShortTextWidth, K::Text, 0xFF, "sEdit2"},
    bitsOf("device_flags", BleModuleMode, "sComboBox8"),
    bitsOf("device_flags", ClearMemory, "sCheckBox1"),
    {"device_flags", DeviceFlags, 1, K::CarriedBits, 0xF1},
    {"control_password", ControlPassword, PasswordWidth, K::Password, 0xFF, "sEdit3", true},
    {"motion_sensitivity", MotionSensitivity, 1, K::Unsigned8, 0xFF, "sSpinEdit2"},
    {"motion_active_time", MotionActiveTime, 1, K::Unsigned8, 0xFF, "sSpinEdit1"},
    {"stop_active_time", StopActiveTime, 2, K::Unsigned16, 0xFF, "sSpinEdit3"},
    {"motion_mode", MotionMode, 1, K::Unsigned8, 0xFF, "sComboBox3"},
    {"interval1_from", Interval1From, 2, K::TimeOfDay, 0xFF, "SpinEdit2"},
    {"interval1_to", Interval1To, 2, K::TimeOfDay, 0xFF, "sSpinEdit5"},
    {"interval2_from", Interval2From, 2, K::TimeOfDay, 0xFF, "sSpinEdit7"},
    {"interval2_to", Interval2To, 2, K::TimeOfDay, 0xFF, "sSpinEdit9"},
    {"correction_or_depassivation", CorrectionOrDepassivation, 1, K::Signed8, 0xFF, "sSpinEdit10"},
    {"track_angle", TrackAngle, 1, K::Unsigned8, 0xFF, "sSpinEdit11"},
    {"track_speed", TrackSpeed, 1, K::Unsigned8, 0xFF, "sSpinEdit12"},
    {"track_time", TrackTime, 2, K::Unsigned16, 0xFF, "sSpinEdit13"},
    {"track_distance", TrackDistance, 2, K::Unsigned16, 0xFF, "sSpinEdit14"},
    {"intermediate_points", IntermediatePoints, 2, K::Unsigned16, 0xFF, "sSpinEdit16"},
    {"temp_upper_limit", TempUpperLimit, 1, K::Signed8, 0xFF, "sSpinEdit20"},
    {"temp_lower_limit", TempLowerLimit, 1, K::Signed8, 0xFF, "sSpinEdit19"},
    {"motion_start", MotionStart, 2, K::Unsigned16, 0xFF, "sSpinEdit21"},
    {"motion_stop", MotionStop, 2, K::Unsigned16, 0xFF, "sSpinEdit22"},
    bitsOf("power_flags", MinVoltageExceptSchedule, "sComboBox9"),
    bitsOf("power_flags", MinVoltage, "sComboBox10"),
    bitsOf("power_flags", BleAddressAsId, "sComboBox17"),
    bitsOf("mode_flags", WarehouseMode, "sCheckBox9"),
    bitsOf("mode_flags", SimPriority, "sComboBox11"),
    {"mode_flags", ModeFlags, 1, K::CarriedBits, 0xF0},
    {"ble_own_address", BleOwnAddress, 6, K::Address, 0xFF, "Edit11"},
    {"reserved", BleOwnAddress + 6, BleSensor1Mac - BleOwnAddress - 6, K::Reserved},
    {"ble_sensor1_mac", BleSensor1Mac, 6, K::Address, 0xFF, "Edit12"},
    {"ble_sensor2_mac", BleSensor2Mac, 6, K::Address, 0xFF, "Edit13"},
    {"reserved", BleSensor2Mac + 6, SettingsRecord::Size - BleSensor2Mac - 6, K::Reserved},
};

std::vector<RecordField> secretFields() {
    std::vector<RecordField> secrets;
    for (const RecordField& f : Fields)
        if (f.secret) secrets.push_back(f);
    return secrets;
}

bool showsSecret(const char* control) {
    for (const RecordField& f : Fields)
        if (f.secret && f.control && std::strcmp(f.control, control) == 0) return true;
    return false;
}

} // namespace record

// SPDX-License-Identifier: GPL-3.0-or-later
#include "settings/recordfields.h"

#include <algorithm>
#include <bit>
#include <tuple>

#include <cstring>

namespace record {

namespace {

using namespace field;
using K = FieldKind;

// The bits and bytes no setting names.
const RecordField Unnamed[] = {
    {"comm_flags", CommFlags, 1, K::CarriedBits, 0xF8},
    {"reserved", LedIndication + 1, Sim1Flags - LedIndication - 1, K::Reserved},
    {"sim1_flags", Sim1Flags, 1, K::CarriedBits, 0xF8},
    {"sim2_flags", Sim2Flags, 1, K::CarriedBits, 0xF8},
    {"device_flags", DeviceFlags, 1, K::CarriedBits, 0xF1},
    {"mode_flags", ModeFlags, 1, K::CarriedBits, 0xF0},
    {"reserved", BleOwnAddress + 6, BleSensor1Mac - BleOwnAddress - 6, K::Reserved},
    {"reserved", BleSensor2Mac + 6, SettingsRecord::Size - BleSensor2Mac - 6, K::Reserved},
};

// Joins the hand-written entries with the settings that have a record field; a setting whose place
// names no field is left out. The entries keep pointers into editor::Settings, so that table has
// to outlive them.
std::vector<RecordField> inOffsetOrder() {
    std::vector<RecordField> fields(std::begin(Unnamed), std::end(Unnamed));
    for (const Setting& s : editor::Settings)
        if (s.place.field)
            fields.push_back({s.place.field, s.place.offset, s.place.width, K::Setting, s.place.mask, &s});
    // False sorts before true, so carried bits follow the settings of their byte whatever their
    // mask. For device_flags the mask 0xF1 has its lowest bit at 0, and without the middle key it
    // would come before a setting on bit 1.
    const auto order = [](const RecordField& f) {
        return std::tuple{f.offset, f.kind == K::CarriedBits, std::countr_zero(unsigned(f.mask))};
    };
    std::stable_sort(fields.begin(), fields.end(),
                     [&](const RecordField& a, const RecordField& b) { return order(a) < order(b); });
    return fields;
}

} // namespace

// Filled at run time during static initialization, so another source file's static initializer
// must not count on it being ready.
const std::vector<RecordField> Fields = inOffsetOrder();

std::vector<RecordField> secretFields() {
    std::vector<RecordField> secrets;
    for (const RecordField& f : Fields)
        if (f.setting && f.setting->secret) secrets.push_back(f);
    return secrets;
}

// Compares the text of the names, not the pointers; a name that no secret setting carries gives
// false.
bool showsSecret(const char* control) {
    for (const RecordField& f : Fields)
        if (f.setting && f.setting->secret && std::strcmp(f.setting->control, control) == 0) return true;
    return false;
}

} // namespace record

// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// The settings record field by field, in offset order: every byte after the report ID belongs to
// exactly one entry (a setting's field or group of bits, bits no setting names, or a reserved
// range). The settings' entries come from the setting table. Comparisons and listings walk this
// list, not the editor's rows.
#include "settings/settingtable.h"

#include <cstdint>
#include <vector>

enum class FieldKind {
    Setting,     // the field or bits of `setting`
    CarriedBits, // bits no setting names; carried through unchanged
    Reserved
};

struct RecordField {
    const char* name; // field name of the record ("server1_host")
    int offset;
    int width; // bytes (1 for bits)
    FieldKind kind;
    uint8_t mask = 0xFF; // bits of the byte that belong to this entry
    const Setting* setting = nullptr;
};

namespace record {
// In offset order; the bit groups of one byte follow each other, lowest bits first, the bits no
// setting names last.
extern const std::vector<RecordField> Fields;
// The fields that hold a secret, in offset order.
std::vector<RecordField> secretFields();
// Whether the editor control of that name shows a secret.
bool showsSecret(const char* control);
} // namespace record

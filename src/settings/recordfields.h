// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// The settings record's field table: every byte after the report ID belongs to exactly one
// entry (a field, a group of bits of a flag byte, or a reserved range), with the editor
// control that shows it. Comparisons and listings walk this table, not the editor's rows.
#include <cstdint>
#include <vector>

enum class FieldKind {
    Unsigned8,
    Signed8,
    Unsigned16,
    Text,
    Password,     // a text that is never printed
    Bits,         // the bits of `mask`, read as one number (lowest first)
    CarriedBits,  // bits no setting names; carried through unchanged
    TimeOfDay,    // unsigned 16, minutes since midnight
    Address,      // six bytes, first byte first
    ScheduleMode, // unsigned 8; 0 and 1 are shown as the hourly entry
    Reserved
};

struct RecordField {
    const char* name; // field name of the record ("server1_host")
    int offset;
    int width; // bytes (1 for bits)
    FieldKind kind;
    uint8_t mask = 0xFF;           // bits of the byte that belong to this entry
    const char* control = nullptr; // the editor control that shows it; null: none
    // A password or a PIN (the control password, a SIM's APN password and PIN): never printed
    // or handed over, only told as set or not, or as differing.
    bool secret = false;
};

namespace record {
// In offset order; the bit groups of one byte follow each other.
extern const std::vector<RecordField> Fields;
// The fields that hold a secret, in offset order.
std::vector<RecordField> secretFields();
// Whether the editor control of that name shows a secret.
bool showsSecret(const char* control);
} // namespace record

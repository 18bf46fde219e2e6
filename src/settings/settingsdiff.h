// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// The differences between two settings records, field by field through the record's field
// table: every byte after the report ID is compared, so two records that would reach the
// device differently never compare equal.
#include "settings/settingsrecord.h"

#include <QString>
#include <vector>

struct SettingDifference {
    QString field;       // record field name ("server1_port"); "reserved" for reserved bytes
    int offset = 0;      // the field's first byte; for reserved bytes, the byte that differs
    uint8_t mask = 0xFF; // the bits of a flag byte that this entry covers
    QString control;     // design name of the editor control that shows it; empty when none
    QString key;         // that control's stable dotted key
    bool shown = false;  // an editor control shows it (then page, group and caption are set)
    int page = -1;
    QString pageTitle, group, caption;
    QString before, after; // both empty for a secret, which is never printed
    bool secret = false;   // a password or a PIN (RecordField::secret): say only that it differs
    bool tailOnly = false; // a text whose bytes after its end differ, the text itself alike
};

// Each differing field once, in record order. Captions and list entries follow the firmware
// version's feature class (that of `a` for captions); values are the stored ones, lists as
// their entry and code.
std::vector<SettingDifference> settingsDifferences(const SettingsRecord& a, const SettingsRecord& b,
                                                   uint16_t deviceVersion, bool english);

// A difference's name in a listing: the setting's key, else the field's name, with its bits
// when it has part of a byte ("comm_flags bits 0xf8"), a reserved byte by its offset
// ("reserved byte 150").
QString settingName(const SettingDifference& d);

// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
#include <array>
#include <cstdint>

struct OperatorEntry {
    int32_t key;
    const char* name;
};

constexpr int OperatorCount = 355;
extern const std::array<OperatorEntry, OperatorCount> OperatorTable;

// The network's name for mcc * 100 + mnc, or "???" when the table has no such key.
const char* OperatorName(int32_t key);

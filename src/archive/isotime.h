// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// Record times in ISO 8601, written by hand into the output: the exports carry one for every
// record, and QDateTime's text costs several times more.
#include <cstdint>
#include <string>

// UTC: "2024-05-01T08:30:00Z".
void appendIsoUtc(std::string& out, uint32_t deviceTime);
// The table's local standard time with its offset: "2024-05-01T11:30:00+03:00" (shownIsoTime).
void appendShownIso(std::string& out, uint32_t deviceTime);

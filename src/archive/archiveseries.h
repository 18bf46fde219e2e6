// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// The archive's values over time for the charts: x is the record time in milliseconds since
// 1970 (UTC), points in time order.
#include "archive/archivedownload.h"

#include <QPointF>
#include <vector>

struct ArchiveSeries {
    std::vector<QPointF> volts, temperature, signal1, signal2;
    std::vector<QPointF> failedSends; // at the SIM1 signal of the session (0 when none)
    double firstX = 0, lastX = 0;
};

// The series of the given table rows (any order; empty rows are skipped).
ArchiveSeries archiveSeries(const ArchiveTable& table, const std::vector<int>& rows);

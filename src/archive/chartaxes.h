// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// The charts' axes, the same on the archive window's tab and in the report's pictures: the time
// labels, and a value range with ticks at round values.
#include "language/uilanguage.h"

#include <QPointF>
#include <QString>
#include <vector>

struct TimeLabel {
    double x; // milliseconds since 1970 (UTC), as the series' x
    QString text;
};

// Five labels evenly inside [from, to] in the time the table shows (local standard time, no
// daylight saving); labels at the very ends would be cut. Dates and times are written as the
// table writes them. Over months the hour says nothing; zoomed in to minutes the seconds are
// needed. The texts differ from one another.
std::vector<TimeLabel> timeAxisLabels(double from, double to, Language language);

// The value range of the points inside [from, to], with a little room above and below ([0, 1]
// without points).
std::pair<double, double> valueRange(const std::vector<QPointF>& points, double from, double to);

struct ValueTicks {
    double low, high, step;
};
// [low, high] widened to round values with about `ticks` ticks (as Qt Charts' nice numbers).
ValueTicks niceTicks(double low, double high, int ticks = 5);

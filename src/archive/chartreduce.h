// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// Point reduction for charts: a line of many thousand points drawn into a few hundred pixel
// columns looks the same when each column keeps only its first, lowest, highest and last
// point, so peaks and dips survive and the line's path between columns stays whole.
#include <QPointF>
#include <vector>

// `points` sorted by x. Keeps, for each of `columns` equal slices of [xMin, xMax], the
// slice's first, lowest, highest and last point (in x order, each once), plus the nearest
// point on either side of the range so the line runs on to the edges.
std::vector<QPointF> reduceToColumns(const std::vector<QPointF>& points, double xMin, double xMax,
                                     int columns);

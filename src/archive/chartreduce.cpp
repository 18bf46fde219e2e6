// SPDX-License-Identifier: GPL-3.0-or-later
#include "archive/chartreduce.h"

#include <algorithm>
#include <array>

// Thins a sorted series in one forward pass: binary searches find the range, a group of up to four
// iterators is kept per slice, and a neighbour from either side frames the result.
std::vector<QPointF> reduceToColumns(const std::vector<QPointF>& points, double xMin, double xMax,
                                     int columns) {
    std::vector<QPointF> out;
    // The negated comparison also returns empty for a NaN bound, while xMax equal to xMin goes on.
    if (points.empty() || columns < 1 || !(xMax >= xMin)) return out;
    const auto byX = [](const QPointF& p, double x) { return p.x() < x; };
    auto begin = std::lower_bound(points.begin(), points.end(), xMin, byX);
    auto end = std::upper_bound(points.begin(), points.end(), xMax,
                                [](double x, const QPointF& p) { return x < p.x(); });
    if (begin != points.begin()) out.push_back(*(begin - 1));
    const double width = xMax > xMin ? (xMax - xMin) / columns : 1;
    for (auto it = begin; it != end;) {
        // The right edge needs the clamp: over 0 to 100 in 10 columns, x = 100 gives 10, which
        // becomes 9.
        const int column = std::min(columns - 1, int((it->x() - xMin) / width));
        const double columnEnd = xMin + (column + 1) * width;
        auto first = it, low = it, high = it, last = it;
        for (++it; it != end && (column == columns - 1 || it->x() < columnEnd); ++it) {
            if (it->y() < low->y()) low = it;
            if (it->y() > high->y()) high = it;
            last = it;
        }
        std::array<decltype(it), 4> keep{first, low, high, last};
        // Sorted iterators give x order and put repeats side by side for skipping.
        std::sort(keep.begin(), keep.end());
        for (size_t i = 0; i < keep.size(); ++i)
            if (i == 0 || keep[i] != keep[i - 1]) out.push_back(*keep[i]);
    }
    if (end != points.end()) out.push_back(*end);
    return out;
}

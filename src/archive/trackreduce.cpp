// SPDX-License-Identifier: GPL-3.0-or-later
#include "archive/trackreduce.h"

#include <algorithm>
#include <cmath>
#include <cstdint>

namespace {

// The directions from the anchor within which the next kept point may lie so that every point
// passed since stays within the tolerance of the line to it. Angles are measured from the
// first constraining point's direction, so the allowed span never wraps.
class Sleeve {
  public:
    Sleeve(QPointF anchor, double tolerance) : anchor_(anchor), tolerance_(tolerance) {}

    // Whether the point may end the segment from the anchor.
    bool admits(QPointF p) const {
        const QPointF d = p - anchor_;
        const double distance = std::hypot(d.x(), d.y());
        if (distance < farthest_ - tolerance_) return false; // the track came back
        if (distance <= tolerance_ || !constrained_) return true;
        const double angle = relative(d);
        return angle >= low_ && angle <= high_;
    }
    // The point is passed over: later ends must keep it within the tolerance.
    void pass(QPointF p) {
        const QPointF d = p - anchor_;
        const double distance = std::hypot(d.x(), d.y());
        farthest_ = std::max(farthest_, distance);
        if (distance <= tolerance_) return;
        if (!constrained_) {
            constrained_ = true;
            reference_ = std::atan2(d.y(), d.x());
        }
        const double angle = relative(d), half = std::asin(tolerance_ / distance);
        low_ = std::max(low_, angle - half);
        high_ = std::min(high_, angle + half);
    }

  private:
    double relative(QPointF d) const {
        double a = std::atan2(d.y(), d.x()) - reference_;
        if (a > M_PI) a -= 2 * M_PI;
        if (a < -M_PI) a += 2 * M_PI;
        return a;
    }
    QPointF anchor_;
    double tolerance_;
    double farthest_ = 0;
    bool constrained_ = false;
    double reference_ = 0, low_ = -M_PI, high_ = M_PI;
};

} // namespace

std::vector<size_t> reduceTrack(const std::vector<QPointF>& points, const std::vector<size_t>& runStarts,
                                double tolerance) {
    std::vector<size_t> kept;
    for (size_t r = 0; r < runStarts.size(); ++r) {
        const size_t first = runStarts[r];
        const size_t last = r + 1 < runStarts.size() ? runStarts[r + 1] - 1 : points.size() - 1;
        if (first >= points.size() || last < first) continue;
        kept.push_back(first);
        size_t anchor = first;
        Sleeve sleeve(points[first], tolerance);
        for (size_t i = first + 1; i <= last; ++i) {
            if (!sleeve.admits(points[i])) {
                // The point before ends this segment and anchors the next (it admits i: a
                // fresh sleeve admits anything).
                anchor = i - 1;
                kept.push_back(anchor);
                sleeve = Sleeve(points[anchor], tolerance);
            }
            if (i < last) sleeve.pass(points[i]);
        }
        if (last != kept.back()) kept.push_back(last);
    }
    return kept;
}

std::vector<size_t> distinctSegments(const std::vector<QPointF>& points, const std::vector<size_t>& kept) {
    std::vector<size_t> out;
    if (kept.size() < 2) return out;
    const auto pixel = [](QPointF p) {
        return (uint64_t(uint32_t(int32_t(std::lround(p.x())))) << 32) |
               uint32_t(int32_t(std::lround(p.y())));
    };
    // The pixel pairs seen, in one open-addressed table (no allocation per segment).
    struct Key {
        uint64_t a = 0, b = 0;
        bool used = false;
    };
    size_t capacity = 16;
    while (capacity < kept.size() * 2)
        capacity *= 2;
    std::vector<Key> seen(capacity);
    const auto insert = [&](uint64_t a, uint64_t b) {
        // Mixed so that the low bits depend on every coordinate (a product's low bits would not).
        uint64_t h = (a * 0x9E3779B97F4A7C15ull) ^ (b * 0xC2B2AE3D27D4EB4Full);
        h ^= h >> 32;
        h *= 0xD6E8FEB86659FD93ull;
        h ^= h >> 29;
        size_t at = size_t(h) & (capacity - 1);
        for (; seen[at].used; at = (at + 1) & (capacity - 1))
            if (seen[at].a == a && seen[at].b == b) return false;
        seen[at] = {a, b, true};
        return true;
    };
    // From the last segment back, so that of two alike the later (drawn on top) is kept.
    for (size_t i = kept.size() - 1; i-- > 0;) {
        const uint64_t a = pixel(points[kept[i]]), b = pixel(points[kept[i + 1]]);
        if (insert(std::min(a, b), std::max(a, b))) out.push_back(i);
    }
    std::reverse(out.begin(), out.end());
    return out;
}

// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// A track reduced to what the pixels can show. Drawn into a window of about a thousand pixels, a
// full archive's 70,000 positions mostly fall on points and roads already drawn: points that
// lie on one line within half a pixel are one segment, and a segment over pixels already crossed
// by the same segment is drawn once. Linear in points.
#include <QPointF>
#include <cstddef>
#include <vector>

// Indices of the points to keep of a track in pixel coordinates. `runStarts` are the indices
// where runs begin (sessions, colour steps), ascending, the first 0. Kept: the first and last
// point of every run, and every point where the track turns away from a straight line by more
// than `tolerance` pixels; each point left out lies within 1.5 `tolerance` of the segment
// between the kept points around it.
std::vector<size_t> reduceTrack(const std::vector<QPointF>& points, const std::vector<size_t>& runStarts,
                                double tolerance = 0.5);

// Of the segments between consecutive `kept` points (indices into `points`), those to draw: a
// segment whose ends fall on the same two pixels as a later one's is left to the later one,
// which is drawn over it anyway. Each returned value i stands for the segment from kept[i] to
// kept[i + 1]; in drawing order.
std::vector<size_t> distinctSegments(const std::vector<QPointF>& points, const std::vector<size_t>& kept);

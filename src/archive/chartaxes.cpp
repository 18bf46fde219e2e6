// SPDX-License-Identifier: GPL-3.0-or-later
#include "archive/chartaxes.h"

#include "archive/archivefilter.h"
#include "device/devicetime.h"

#include <algorithm>
#include <cmath>

// Works out what a chart's axes show: time labels, the value range of the visible points, and
// round tick values. The three functions share no state; a range from valueRange is never empty,
// which is what niceTicks needs to find a step.
std::vector<TimeLabel> timeAxisLabels(double from, double to, Language language) {
    const double span = to - from;
    const TimeTextFormats& texts = timeTextFormats(language);
    // Spans are in milliseconds: over 60 days the date alone, over 2 hours minutes too, below that
    // seconds.
    const QString format = span > 60 * 86400e3 ? texts.date
                           : span > 2 * 3600e3 ? texts.date + QLatin1Char(' ') + texts.minutes
                                               : texts.date + QLatin1Char(' ') + texts.time;
    std::vector<TimeLabel> labels;
    for (int i = 1; i <= 5; ++i) {
        const double x = from + span * i / 6;
        // Clamped first, as converting a double outside the range of uint32_t is undefined.
        QString label = texts.locale.toString(
            shownOfDeviceTime(uint32_t(std::clamp(x / 1000, 0.0, 4294967295.0))), format);
        while (std::any_of(labels.begin(), labels.end(), [&](const TimeLabel& l) { return l.text == label; }))
            label += QChar(0x200B); // a zero-width space keeps the text
        labels.push_back({x, label});
    }
    return labels;
}

std::pair<double, double> valueRange(const std::vector<QPointF>& points, double from, double to) {
    double low = INFINITY, high = -INFINITY;
    for (const QPointF& p : points)
        if (p.x() >= from && p.x() <= to) {
            low = std::min(low, p.y());
            high = std::max(high, p.y());
        }
    // Still crossed infinities: no point lay inside the range.
    if (low > high) return {0, 1};
    // The 0.05 floor gives a flat line some height: all points at 3.9 yield 3.85 to 3.95.
    const double room = std::max((high - low) * 0.08, 0.05);
    return {low - room, high + room};
}

namespace {

// 1, 2, 5 or 10 times a power of ten near `x`: the nearest when `round`, else the next above.
double niceNumber(double x, bool round) {
    // `x` must be above zero for the logarithm. For 0.125 the power is 0.1 and the fraction 1.25,
    // giving 0.1 when rounding and 0.2 otherwise.
    const double power = std::pow(10, std::floor(std::log10(x)));
    const double fraction = x / power;
    double nice;
    if (round)
        nice = fraction < 1.5 ? 1 : fraction < 3 ? 2 : fraction < 7 ? 5 : 10;
    else
        nice = fraction <= 1 ? 1 : fraction <= 2 ? 2 : fraction <= 5 ? 5 : 10;
    return nice * power;
}

} // namespace

ValueTicks niceTicks(double low, double high, int ticks) {
    // Equal, reversed or NaN ends have no usable logarithm, and one tick would divide by zero; the
    // ends go back unchanged with a nonzero step.
    if (!(high > low) || ticks < 2) return {low, high, high > low ? high - low : 1};
    // For 3.62 to 4.08 with 5 ticks, 0.46 widens to 0.5, a quarter of that rounds to a step of
    // 0.1, and the ends move out to 3.6 and 4.1.
    const double range = niceNumber(high - low, false);
    const double step = niceNumber(range / (ticks - 1), true);
    return {std::floor(low / step) * step, std::ceil(high / step) * step, step};
}

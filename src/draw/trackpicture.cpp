// SPDX-License-Identifier: GPL-3.0-or-later
#include "draw/trackpicture.h"

#include "archive/archivevalues.h"
#include "archive/trackexport.h"
#include "archive/trackreduce.h"
#include "device/cformat.h"
#include "device/devicetime.h"

#include <QCoreApplication>
#include <QFont>
#include <QFontMetrics>
#include <QLinearGradient>
#include <QPainter>
#include <algorithm>
#include <cmath>

namespace {

constexpr int Margin = 36;
constexpr double MetresPerDegree = 111320;
constexpr int ColourSteps = 256; // of the time colour along the track

// 1, 2 or 5 times a power of ten, the largest not above `value`.
double niceStep(double value) {
    const double power = std::pow(10, std::floor(std::log10(value)));
    for (double m : {5.0, 2.0, 1.0})
        if (m * power <= value) return m * power;
    return power;
}

QColor timeColour(double share) {
    return QColor::fromHsvF(0.66 * (1 - share), 0.85, 0.85); // blue, then green, then red
}

} // namespace

void TrackPicture::setRows(const ArchiveTable& table, const std::vector<int>& rows) {
    std::vector<Point>().swap(points_); // a smaller view gives back the memory of a larger
    for (int row : rows) {
        if (row < 0 || size_t(row) >= table.records.size()) continue;
        const uint8_t* r = table.records[size_t(row)].data();
        if (hasValidFix(r)) points_.push_back({float(longitude(r)), float(latitude(r)), recordTime(r), row});
    }
    std::stable_sort(points_.begin(), points_.end(),
                     [](const Point& a, const Point& b) { return a.time < b.time; });
    points_.shrink_to_fit();
    if (!points_.empty()) {
        const auto [lo1, hi1] = std::minmax_element(
            points_.begin(), points_.end(), [](const Point& a, const Point& b) { return a.lon < b.lon; });
        const auto [lo2, hi2] = std::minmax_element(
            points_.begin(), points_.end(), [](const Point& a, const Point& b) { return a.lat < b.lat; });
        minLon_ = lo1->lon, maxLon_ = hi1->lon, minLat_ = lo2->lat, maxLat_ = hi2->lat;
    }
}

QPointF TrackPicture::toScreen(double lon, double lat, QSizeF size) const {
    // A degree of longitude is shorter than one of latitude by the cosine of the latitude.
    const double squeeze = std::cos((minLat_ + maxLat_) / 2 * M_PI / 180);
    const double w = std::max((maxLon_ - minLon_) * squeeze, 1e-6), h = std::max(maxLat_ - minLat_, 1e-6);
    const double scale = std::min((size.width() - 2 * Margin) / w, (size.height() - 2 * Margin) / h);
    const double x0 = (size.width() - w * scale) / 2, y0 = (size.height() + h * scale) / 2;
    return {x0 + (lon - minLon_) * squeeze * scale, y0 - (lat - minLat_) * scale};
}

int TrackPicture::rowAt(QPointF at, QSizeF size) const {
    int best = -1;
    double bestDistance = 8 * 8;
    for (const Point& p : points_) {
        const QPointF d = toScreen(p.lon, p.lat, size) - at;
        const double distance = d.x() * d.x() + d.y() * d.y();
        if (distance < bestDistance) {
            bestDistance = distance;
            best = p.row;
        }
    }
    return best;
}

QStringList TrackPicture::legendTimes() const {
    if (points_.empty()) return {};
    return {FormatDeviceTime(points_.front().time, language_),
            FormatDeviceTime(points_.back().time, language_)};
}

void TrackPicture::paint(QPainter& p, QSizeF size, const QFont& font) const {
    p.save();
    p.setFont(font);
    if (points_.empty()) {
        p.drawText(QRectF(QPointF(), size), Qt::AlignCenter,
                   QCoreApplication::translate("TrackView", "Нет записей с координатами"));
    } else {
        drawGrid(p, size);
        drawLine(p, size);
        drawScaleBar(p, size);
        drawLegend(p, size, font);
    }
    p.restore();
}

void TrackPicture::paintSelection(QPainter& p, QSizeF size, int row) const {
    p.save();
    p.setPen(QPen(Qt::black, 2));
    p.setBrush(Qt::NoBrush);
    for (const Point& pt : points_)
        if (pt.row == row) p.drawEllipse(toScreen(pt.lon, pt.lat, size), 7, 7);
    p.restore();
}

// The line reduced to what the pixels show, each segment in the colour of its time; and the
// points themselves while there are few enough to tell apart.
void TrackPicture::drawLine(QPainter& p, QSizeF size) const {
    const uint32_t first = points_.front().time;
    const double span = std::max<double>(1, points_.back().time - first);
    const auto step = [&](const Point& pt) {
        return std::min(ColourSteps - 1, int((pt.time - first) / span * ColourSteps));
    };
    std::vector<QPointF> screen;
    screen.reserve(points_.size());
    std::vector<size_t> runStarts{0};
    for (size_t i = 0; i < points_.size(); ++i) {
        screen.push_back(toScreen(points_[i].lon, points_[i].lat, size));
        if (i > 0 && (points_[i].time - points_[i - 1].time > TrackGapSeconds ||
                      step(points_[i]) != step(points_[i - 1])))
            runStarts.push_back(i);
    }
    const std::vector<size_t> kept = reduceTrack(screen, runStarts);
    // Segments in time order, so one colour's lines are drawn together and later ones on top.
    std::vector<QLineF> lines;
    int colour = -1;
    const auto flush = [&] {
        if (lines.empty()) return;
        p.setPen(QPen(timeColour(double(colour) / (ColourSteps - 1)), 1.6));
        p.drawLines(lines.data(), int(lines.size()));
        lines.clear();
    };
    for (const size_t i : distinctSegments(screen, kept)) {
        const int c = step(points_[kept[i]]);
        if (c != colour) {
            flush();
            colour = c;
        }
        lines.emplace_back(screen[kept[i]], screen[kept[i + 1]]);
    }
    flush();
    if (points_.size() < 2000) {
        p.setPen(Qt::NoPen);
        for (size_t i = 0; i < points_.size(); ++i) {
            p.setBrush(timeColour((points_[i].time - first) / span));
            p.drawEllipse(screen[i], 2.5, 2.5);
        }
    }
}

// At the top right (the latitudes are labelled down the left edge, the scale bar sits below): the
// first time, the colour ramp, the last time, on a pale band so the line beneath does not hide them.
void TrackPicture::drawLegend(QPainter& p, QSizeF size, const QFont& font) const {
    const QStringList times = legendTimes();
    const QFontMetrics metrics(font, p.device());
    constexpr int Ramp = 90, Gap = 6, Pad = 4;
    const int first = metrics.horizontalAdvance(times.at(0)), last = metrics.horizontalAdvance(times.at(1));
    QRect band(0, 8, Pad + first + Gap + Ramp + Gap + last + Pad, metrics.height() + 2 * Pad);
    band.moveRight(int(size.width()) - 9);
    p.setPen(Qt::NoPen);
    p.setBrush(QColor(255, 255, 255, 220));
    p.drawRect(band);
    const QRectF ramp(band.left() + Pad + first + Gap, band.center().y() - 4, Ramp, 8);
    QLinearGradient gradient(ramp.topLeft(), ramp.topRight());
    for (double share : {0.0, 0.5, 1.0})
        gradient.setColorAt(share, timeColour(share));
    p.setBrush(gradient);
    p.drawRect(ramp);
    p.setPen(QColor(0x40, 0x40, 0x40));
    const int baseline = band.top() + Pad + metrics.ascent();
    p.drawText(band.left() + Pad, baseline, times.at(0));
    p.drawText(int(ramp.right()) + Gap, baseline, times.at(1));
}

void TrackPicture::drawGrid(QPainter& p, QSizeF size) const {
    const double squeeze = std::cos((minLat_ + maxLat_) / 2 * M_PI / 180);
    const QPointF a = toScreen(0, 0, size), b = toScreen(1, 1, size);
    const double pixelsPerDegree = std::fabs(b.y() - a.y());
    // About one grid line per 90 pixels, in round degrees.
    const double step = niceStep(90 / std::max(pixelsPerDegree, 1e-9));
    const int decimals = std::max(0, int(std::ceil(-std::log10(step))));
    const QPointF origin = toScreen(minLon_, minLat_, size);
    const double lonLeft = minLon_ - origin.x() / (pixelsPerDegree * squeeze);
    const double lonRight = lonLeft + size.width() / (pixelsPerDegree * squeeze);
    const double latBottom = minLat_ + (origin.y() - size.height()) / pixelsPerDegree;
    const double latTop = latBottom + size.height() / pixelsPerDegree;
    // Longitude labels are wider and its degrees shorter: lines at least 110 pixels apart.
    const double lonStep = niceStep(110 / std::max(pixelsPerDegree * squeeze, 1e-9)) * 2;
    const int lonDecimals = std::max(0, int(std::ceil(-std::log10(lonStep))));
    for (double lon = std::ceil(lonLeft / lonStep) * lonStep; lon <= lonRight; lon += lonStep) {
        const double x = toScreen(lon, minLat_, size).x();
        p.setPen(QColor(0xdd, 0xdd, 0xd8));
        p.drawLine(QPointF(x, 0), QPointF(x, size.height()));
        p.setPen(QColor(0x80, 0x80, 0x80));
        p.drawText(QPointF(x + 3, size.height() - 4), cFixed(lon, lonDecimals) + QStringLiteral("°"));
    }
    for (double lat = std::ceil(latBottom / step) * step; lat <= latTop; lat += step) {
        const double y = toScreen(minLon_, lat, size).y();
        p.setPen(QColor(0xdd, 0xdd, 0xd8));
        p.drawLine(QPointF(0, y), QPointF(size.width(), y));
        p.setPen(QColor(0x80, 0x80, 0x80));
        p.drawText(QPointF(3, y - 3), cFixed(lat, decimals) + QStringLiteral("°"));
    }
}

void TrackPicture::drawScaleBar(QPainter& p, QSizeF size) const {
    const QPointF a = toScreen(0, 0, size), b = toScreen(1, 1, size);
    const double metresPerPixel = MetresPerDegree / std::max(std::fabs(b.y() - a.y()), 1e-9);
    const double metres = niceStep(metresPerPixel * 120);
    const double length = metres / metresPerPixel;
    const QPointF end(size.width() - 16, size.height() - 22), start = end - QPointF(length, 0);
    p.setPen(QPen(Qt::black, 2));
    p.drawLine(start, end);
    p.drawLine(start, start - QPointF(0, 5));
    p.drawLine(end, end - QPointF(0, 5));
    const QString text = metres >= 1000 ? QCoreApplication::translate("TrackView", "%1 км").arg(metres / 1000)
                                        : QCoreApplication::translate("TrackView", "%1 м").arg(metres);
    p.drawText(QRectF(start.x(), start.y() - 22, length, 16), Qt::AlignCenter, text);
}

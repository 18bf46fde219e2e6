// SPDX-License-Identifier: GPL-3.0-or-later
#include "draw/trackpicture.h"

#include "archive/archivevalues.h"
#include "archive/trackexport.h"
#include "archive/trackreduce.h"
#include "device/cformat.h"
#include "device/devicetime.h"
#include "draw/maptiles.h"

#include <QCoreApplication>
#include <QFont>
#include <QFontInfo>
#include <QFontMetrics>
#include <QLinearGradient>
#include <QPainter>
#include <algorithm>
#include <cmath>

namespace {

// Keeps the track in a unit Web Mercator square and paints it through a view of centre and scale.
// setRows fills points_ and world_, which share one index for one point, and the bounds that
// view() fits until a zoom or pan sets view_. Painting, hit test and selection ring each work the
// view out again from the size they are given, so they agree only for equal sizes. paint lays
// tiles or else the grid first and the rest over it; the line and legend helpers need at least one
// point.
constexpr int Margin = 36;
constexpr int ColourSteps = 256;                          // of the time colour along the track
constexpr double EarthCircumference = 2 * M_PI * 6378137; // at the equator, as Web Mercator has it
constexpr double MaxLatitude = 85.0511287798;             // where the Web Mercator square ends
// From the whole world in a quarter of a window to about 15 cm a pixel.
constexpr double MinScale = 64, MaxScale = 256.0 * (1 << 20);
// With the zoom rounded to the nearest level a tile is drawn about 181 to 362 pixels wide, so 1920
// by 1080 takes at most 12 by 7, or 84. The cap matters where the source's lowest zoom is much
// finer than the view.
constexpr int MaxTilesDrawn = 150;
// Four levels up, a 256 pixel tile lends a part of only 16 by 16 pixels, stretched over the whole
// place.
constexpr int CoarserTiles = 4; // levels up to look for a tile already there in place of a missing one

// The clamp keeps y between 0 and 1, as the projection runs to infinity at the poles. Longitude 0,
// latitude 60 gives x 0.5, y about 0.29.
QPointF worldOf(double lon, double lat) {
    const double phi = std::clamp(lat, -MaxLatitude, MaxLatitude) * M_PI / 180;
    return {(lon + 180) / 360, (1 - std::asinh(std::tan(phi)) / M_PI) / 2};
}

// The inverse of worldOf for y: 0.5 gives the equator and 0 gives 85.05 north.
double latitudeOf(double y) {
    return std::atan(std::sinh(M_PI * (1 - 2 * y))) * 180 / M_PI;
}

// 1, 2 or 5 times a power of ten, the largest not above `value`.
double niceStep(double value) {
    // The value must be above zero for the logarithm. For 90 the power is 10 and 5 * 10 fits, so
    // the step is 50.
    const double power = std::pow(10, std::floor(std::log10(value)));
    for (double m : {5.0, 2.0, 1.0})
        if (m * power <= value) return m * power;
    // Reached when rounding leaves the power a shade above the value.
    return power;
}

// The share must stay within 0 to 1, or the hue leaves the range Qt accepts.
QColor timeColour(double share) {
    return QColor::fromHsvF(0.66 * (1 - share), 0.85, 0.85); // blue, then green, then red
}

} // namespace

void TrackPicture::setRows(const ArchiveTable& table, const std::vector<int>& rows) {
    std::vector<Point>().swap(points_); // a smaller view gives back the memory of a larger
    for (int row : rows) {
        // Row numbers outside the table are skipped, so a stored Point has a row that was valid in
        // this table.
        if (row < 0 || size_t(row) >= table.records.size()) continue;
        const uint8_t* r = table.records[size_t(row)].data();
        if (hasValidFix(r)) points_.push_back({float(longitude(r)), float(latitude(r)), recordTime(r), row});
    }
    // Time order is what the legend, the colours and the unsigned time differences in drawLine
    // rely on. Records of equal time keep the order of `rows`.
    std::stable_sort(points_.begin(), points_.end(),
                     [](const Point& a, const Point& b) { return a.time < b.time; });
    points_.shrink_to_fit();
    std::vector<QPointF>().swap(world_);
    world_.reserve(points_.size());
    // Filled after the sort, so that world_[i] belongs to points_[i].
    for (const Point& pt : points_)
        world_.push_back(worldOf(pt.lon, pt.lat));
    // With no points minmax_element would return the end iterator, which must not be dereferenced.
    if (!world_.empty()) {
        const auto [lo1, hi1] = std::minmax_element(world_.begin(), world_.end(),
                                                    [](QPointF a, QPointF b) { return a.x() < b.x(); });
        const auto [lo2, hi2] = std::minmax_element(world_.begin(), world_.end(),
                                                    [](QPointF a, QPointF b) { return a.y() < b.y(); });
        minX_ = lo1->x(), maxX_ = hi1->x(), minY_ = lo2->y(), maxY_ = hi2->y();
    }
    view_.reset(); // other rows: the view fits them
}

// A fit takes the smaller ratio, so both directions fit inside the margins. In 800 by 600, a track
// 0.001 wide and 0.002 high allows 728000 and 264000, and 264000 is used.
TrackPicture::View TrackPicture::view(QSizeF size) const {
    if (view_) return *view_;
    // A single point or a straight north-south or east-west track has no extent one way; the floor
    // avoids dividing by zero, and a lone point ends up at MaxScale.
    const double w = std::max(maxX_ - minX_, 1e-12), h = std::max(maxY_ - minY_, 1e-12);
    const double scale =
        std::min(std::max(1.0, size.width() - 2 * Margin) / w, std::max(1.0, size.height() - 2 * Margin) / h);
    return {(minX_ + maxX_) / 2, (minY_ + maxY_) / 2, std::clamp(scale, MinScale, MaxScale)};
}

void TrackPicture::zoomAt(double factor, QPointF at, QSizeF size) {
    const View v = view(size);
    const QPointF place = toWorld(at, v, size);
    // Clamped before the centre is worked out: with the unclamped scale the picture would drift at
    // the zoom limits.
    const double scale = std::clamp(v.scale * factor, MinScale, MaxScale);
    view_ = View{place.x() - (at.x() - size.width() / 2) / scale,
                 place.y() - (at.y() - size.height() / 2) / scale, scale};
}

// The centre moves against the drag: 100 pixels right at scale 1000 takes it 0.1 west. Its y is
// held within the world's square.
void TrackPicture::panBy(QPointF delta, QSizeF size) {
    const View v = view(size);
    view_ = View{v.x - delta.x() / v.scale, std::clamp(v.y - delta.y() / v.scale, 0.0, 1.0), v.scale};
}

QPointF TrackPicture::toScreen(QPointF world, const View& v, QSizeF size) const {
    return {size.width() / 2 + (world.x() - v.x) * v.scale, size.height() / 2 + (world.y() - v.y) * v.scale};
}

QPointF TrackPicture::toWorld(QPointF screen, const View& v, QSizeF size) const {
    return {v.x + (screen.x() - size.width() / 2) / v.scale,
            v.y + (screen.y() - size.height() / 2) / v.scale};
}

QPointF TrackPicture::toScreen(double lon, double lat, QSizeF size) const {
    return toScreen(worldOf(lon, lat), view(size), size);
}

int TrackPicture::rowAt(QPointF at, QSizeF size) const {
    const View v = view(size);
    int best = -1;
    // Squared pixels, which spares a root. The comparison is strict: a point exactly 8 pixels away
    // is no match, and of equally near ones the earliest wins.
    double bestDistance = 8 * 8;
    for (size_t i = 0; i < points_.size(); ++i) {
        const QPointF d = toScreen(world_[i], v, size) - at;
        const double distance = d.x() * d.x() + d.y() * d.y();
        if (distance < bestDistance) {
            bestDistance = distance;
            best = points_[i].row;
        }
    }
    return best;
}

// The first and last points are the earliest and latest because setRows sorted them. One lone
// point gives the same time twice, so drawLegend can read both entries.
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
        if (!drawTiles(p, size)) drawGrid(p, size);
        drawLine(p, size);
        drawScaleBar(p, size);
        drawLegend(p, size, font);
        drawAttribution(p, size, font);
    }
    p.restore();
}

// The tiles of the zoom nearest the view's, each where it is not there yet in its place a
// coarser one already decoded, or the plain ground. False: none drawn.
bool TrackPicture::drawTiles(QPainter& p, QSizeF size) const {
    if (!tiles_ || !tiles_->usable()) return false;
    const View v = view(size);
    // Scale 100000 is 390.6 tiles of 256 pixels, whose log2 is 8.6, so zoom 9 is taken and a tile
    // is drawn about 195 pixels wide.
    const int z =
        std::clamp(int(std::lround(std::log2(v.scale / 256))), tiles_->minZoom(), tiles_->maxZoom());
    const int count = 1 << z;
    const QPointF topLeft = toWorld({0, 0}, v, size) * count,
                  bottomRight = toWorld(QPointF(size.width(), size.height()), v, size) * count;
    // Columns and rows are cut to those that exist at this zoom; a view wholly outside the world
    // leaves x1 < x0 or y1 < y0.
    const int x0 = std::max(0, int(std::floor(topLeft.x()))),
              x1 = std::min(count - 1, int(std::floor(bottomRight.x())));
    const int y0 = std::max(0, int(std::floor(topLeft.y()))),
              y1 = std::min(count - 1, int(std::floor(bottomRight.y())));
    // Returns before beginFrame, so no frame is left open and no tile is asked for.
    if (x1 < x0 || y1 < y0 || (x1 - x0 + 1) * (y1 - y0 + 1) > MaxTilesDrawn) return false;
    // Neighbours round the same corner to the same pixel, so no seam or overlap shows between
    // tiles.
    const auto edge = [&](int x, int y) {
        const QPointF at = toScreen(QPointF(double(x) / count, double(y) / count), v, size);
        return QPoint(int(std::lround(at.x())), int(std::lround(at.y())));
    };
    bool drawn = false;
    p.save();
    p.setRenderHint(QPainter::SmoothPixmapTransform);
    // The loop has no early return, so endFrame is reached for each frame begun; a return added
    // inside must keep that pairing.
    tiles_->beginFrame();
    for (int y = y0; y <= y1; ++y)
        for (int x = x0; x <= x1; ++x) {
            // A QRect built from two corners includes the second. Edges at 100 and 295 cover
            // pixels 100 to 294, and the next tile starts at 295.
            const QRect target(edge(x, y), edge(x + 1, y + 1) - QPoint(1, 1));
            QImage image = tiles_->tile(z, x, y);
            QRectF source(QPointF(), image.size());
            for (int up = 1; image.isNull() && up <= CoarserTiles && z - up >= tiles_->minZoom(); ++up) {
                image = tiles_->cached(z - up, x >> up, y >> up);
                // Column 13 two levels up lies in column 3, and 13 & 3 is 1, so of a 256 pixel
                // tile the 64 pixels starting at 64 are used. A null image has width 0 and the
                // loop goes on.
                const double part = double(image.width()) / (1 << up);
                const int mask = (1 << up) - 1;
                source = QRectF((x & mask) * part, (y & mask) * part, part, part);
            }
            if (image.isNull()) continue;
            p.drawImage(target, image, source);
            drawn = true;
        }
    tiles_->endFrame();
    p.restore();
    return drawn;
}

// QFontInfo gives a pixel size even for a font set in points. The 8 extra pixels leave 4 on either
// side of the centred text.
QRectF TrackPicture::attributionRect(QSizeF size, const QFont& font) const {
    if (!tiles_ || !tiles_->usable() || points_.empty()) return {};
    QFont small(font);
    small.setPixelSize(std::max(9, QFontInfo(font).pixelSize() - 2));
    const QFontMetricsF metrics(small);
    const double width = metrics.horizontalAdvance(tiles_->attribution()) + 8;
    return {0, size.height() - metrics.height() - 4, width, metrics.height() + 4};
}

// The tiles' credit line at the bottom left, on a pale band: their licences ask for it wherever
// the map is shown.
void TrackPicture::drawAttribution(QPainter& p, QSizeF size, const QFont& font) const {
    const QRectF band = attributionRect(size, font);
    // An empty band also covers a null tiles_, which is read further down.
    if (band.isEmpty()) return;
    QFont small(font);
    // The same size as in attributionRect, or the text would not fit the band measured there.
    small.setPixelSize(std::max(9, QFontInfo(font).pixelSize() - 2));
    p.save();
    p.setFont(small);
    p.setPen(Qt::NoPen);
    p.setBrush(QColor(255, 255, 255, 210));
    p.drawRect(band);
    p.setPen(QColor(0x30, 0x30, 0x30));
    p.drawText(band, Qt::AlignCenter, tiles_->attribution());
    p.restore();
}

// Separate from paint, so the ring can be drawn over a finished picture. Stored rows are never
// negative, so the -1 of rowAt draws nothing.
void TrackPicture::paintSelection(QPainter& p, QSizeF size, int row) const {
    p.save();
    p.setPen(QPen(Qt::black, 2));
    p.setBrush(Qt::NoBrush);
    const View v = view(size);
    for (size_t i = 0; i < points_.size(); ++i)
        if (points_[i].row == row) p.drawEllipse(toScreen(world_[i], v, size), 7, 7);
    p.restore();
}

// The line reduced to what the pixels show, each segment in the colour of its time; and the
// points themselves while there are few enough to tell apart.
void TrackPicture::drawLine(QPainter& p, QSizeF size) const {
    const uint32_t first = points_.front().time;
    // At least one second, so that points all of one time do not divide by zero.
    const double span = std::max<double>(1, points_.back().time - first);
    const auto step = [&](const Point& pt) {
        // The last point has share 1, which would give step 256; the minimum keeps it at 255.
        return std::min(ColourSteps - 1, int((pt.time - first) / span * ColourSteps));
    };
    std::vector<QPointF> screen;
    screen.reserve(points_.size());
    std::vector<size_t> runStarts{0};
    const View v = view(size);
    for (size_t i = 0; i < points_.size(); ++i) {
        screen.push_back(toScreen(world_[i], v, size));
        // A new run starts after a long gap and at each change of colour step.
        if (i > 0 && (points_[i].time - points_[i - 1].time > TrackGapSeconds ||
                      step(points_[i]) != step(points_[i - 1])))
            runStarts.push_back(i);
    }
    const std::vector<size_t> kept = reduceTrack(screen, runStarts);
    // Segments in time order, so one colour's lines are drawn together and later ones on top.
    std::vector<QLineF> lines;
    // No step is -1, so the first segment sets the colour, and the flush before it finds no lines.
    int colour = -1;
    const auto flush = [&] {
        if (lines.empty()) return;
        // Divided by 255, not 256, so that the last step comes out fully red.
        p.setPen(QPen(timeColour(double(colour) / (ColourSteps - 1)), 1.6));
        p.drawLines(lines.data(), int(lines.size()));
        lines.clear();
    };
    // Here i indexes `kept`, whose entries index `screen` and points_. A segment takes the colour
    // of its earlier end.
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
    // Measured for the painter's own device, as text widths differ with its resolution.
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
    // The gradient blends between its stops, so green needs one of its own; two stops would mix
    // blue straight into red.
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
    const View v = view(size);
    const QPointF topLeft = toWorld({0, 0}, v, size),
                  bottomRight = toWorld(QPointF(size.width(), size.height()), v, size);
    const double lonLeft = topLeft.x() * 360 - 180, lonRight = bottomRight.x() * 360 - 180;
    // Above or below the world's square there is no map, so the latitudes stop at its edges.
    const double latTop = latitudeOf(std::max(0.0, topLeft.y())),
                 latBottom = latitudeOf(std::min(1.0, bottomRight.y()));
    const double centre = latitudeOf(v.y);
    // A degree of latitude is longer on the map than one of longitude by 1 / cos(latitude).
    const double pixelsPerLon = v.scale / 360, pixelsPerLat = pixelsPerLon / std::cos(centre * M_PI / 180);
    // About one grid line per 90 pixels, in round degrees.
    const double step = niceStep(90 / pixelsPerLat);
    // Step 0.05 gives 1.3, rounded up to 2 decimals; step 50 gives a negative number, held at 0.
    const int decimals = std::max(0, int(std::ceil(-std::log10(step))));
    // Longitude labels are wider and its degrees shorter: lines at least 110 pixels apart.
    const double lonStep = niceStep(110 / pixelsPerLon) * 2;
    const int lonDecimals = std::max(0, int(std::ceil(-std::log10(lonStep))));
    // Starts at the first whole multiple inside the view: from 37.3 with step 2 the first line is
    // 38.
    for (double lon = std::ceil(lonLeft / lonStep) * lonStep; lon <= lonRight; lon += lonStep) {
        const double x = toScreen(lon, centre, size).x();
        p.setPen(QColor(0xdd, 0xdd, 0xd8));
        p.drawLine(QPointF(x, 0), QPointF(x, size.height()));
        p.setPen(QColor(0x80, 0x80, 0x80));
        p.drawText(QPointF(x + 3, size.height() - 4), cFixed(lon, lonDecimals) + QStringLiteral("°"));
    }
    // The step was chosen at the centre's latitude; the projection widens the spacing of these
    // lines towards the poles.
    for (double lat = std::ceil(latBottom / step) * step; lat <= latTop; lat += step) {
        const double y = toScreen(lonLeft, lat, size).y();
        p.setPen(QColor(0xdd, 0xdd, 0xd8));
        p.drawLine(QPointF(0, y), QPointF(size.width(), y));
        p.setPen(QColor(0x80, 0x80, 0x80));
        p.drawText(QPointF(3, y - 3), cFixed(lat, decimals) + QStringLiteral("°"));
    }
}

void TrackPicture::drawScaleBar(QPainter& p, QSizeF size) const {
    const View v = view(size);
    // The projection stretches ground by 1 / cos(latitude), so the bar holds for the centre's
    // latitude and changes as the view moves north or south.
    const double metresPerPixel = EarthCircumference * std::cos(latitudeOf(v.y) * M_PI / 180) / v.scale;
    // At 3 metres a pixel, 360 comes down to 200 metres and a bar of about 67 pixels. It is never
    // longer than 120.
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

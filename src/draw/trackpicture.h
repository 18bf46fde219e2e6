// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// The track as a picture: positions with a valid fix drawn as a line in the Web Mercator
// projection, over map tiles where there are some (draw/maptiles.h, with their credit line) or a
// plain plane with a grid, with a scale bar and colour from the first record (blue) to the last
// (red) with its legend. The line is reduced to what the pixels show (archive/trackreduce.h). The
// view fits the track until it is zoomed or moved. It paints into any painter at any size: the
// archive window's track tab and the service report draw the same picture.
#include "archive/archivedownload.h"
#include "language/uilanguage.h"

#include <QPointF>
#include <QRectF>
#include <QSizeF>
#include <QStringList>
#include <optional>
#include <vector>

class MapTiles;
class QFont;
class QPainter;

class TrackPicture {
  public:
    // A record stores its position in single precision, so a float holds it whole.
    struct Point {
        float lon, lat;
        uint32_t time;
        int row; // the archive table row
    };

    // Times are written in `language`, as the table writes them.
    explicit TrackPicture(Language language) : language_(language) {}
    // The positions of the given table rows, drawn in time order.
    void setRows(const ArchiveTable& table, const std::vector<int>& rows);
    const std::vector<Point>& points() const { return points_; }
    // Where a position is drawn in a picture of `size`, and the table row of the position nearest a
    // place (-1: none within a few pixels).
    QPointF toScreen(double lon, double lat, QSizeF size) const;
    int rowAt(QPointF at, QSizeF size) const;

    // The part of the world shown: its centre in Web Mercator units (the world is 1 by 1, north
    // at 0) and pixels per unit (256 << zoom).
    struct View {
        double x, y, scale;
    };
    View view(QSizeF size) const;
    bool fitted() const { return !view_; }
    void fit() { view_.reset(); }
    // Zoomed by `factor` keeping the place under `at` where it is; moved by `delta` pixels.
    void zoomAt(double factor, QPointF at, QSizeF size);
    void panBy(QPointF delta, QSizeF size);
    // Tiles drawn under the track (not owned; null: the plain plane).
    void setTiles(MapTiles* tiles) { tiles_ = tiles; }
    MapTiles* tiles() const { return tiles_; }
    // The band the tiles' credit line is drawn in (empty without tiles).
    QRectF attributionRect(QSizeF size, const QFont& font) const;
    // The legend of the time colours: the first and the last time drawn (empty without points).
    QStringList legendTimes() const;

    // Everything but the ring, over whatever background the painter's device has: the grid, the
    // line, the points, the scale bar and the legend, in `font`; without points, a line saying so.
    void paint(QPainter& p, QSizeF size, const QFont& font) const;
    // The ring round the position of table row `row` (none: nothing drawn).
    void paintSelection(QPainter& p, QSizeF size, int row) const;

  private:
    void drawLine(QPainter& p, QSizeF size) const;
    void drawGrid(QPainter& p, QSizeF size) const;
    void drawScaleBar(QPainter& p, QSizeF size) const;
    void drawLegend(QPainter& p, QSizeF size, const QFont& font) const;
    bool drawTiles(QPainter& p, QSizeF size) const;
    void drawAttribution(QPainter& p, QSizeF size, const QFont& font) const;
    QPointF toScreen(QPointF world, const View& v, QSizeF size) const;
    QPointF toWorld(QPointF screen, const View& v, QSizeF size) const;

    const Language language_;
    std::vector<Point> points_;
    std::vector<QPointF> world_; // each point's place in Web Mercator units
    double minX_ = 0, maxX_ = 0, minY_ = 0, maxY_ = 0;
    std::optional<View> view_; // none: fitted to the track
    MapTiles* tiles_ = nullptr;
};

// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// The track as a picture: positions with a valid fix drawn as a line on a plain
// longitude/latitude plane (no map tiles: the program works offline), with a grid, a scale bar and
// colour from the first record (blue) to the last (red) with its legend. The line is reduced to
// what the pixels show (archive/trackreduce.h). It paints into any painter at any size: the
// archive window's track tab and the service report draw the same picture.
#include "archive/archivedownload.h"
#include "language/uilanguage.h"

#include <QPointF>
#include <QSizeF>
#include <QStringList>
#include <vector>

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

    const Language language_;
    std::vector<Point> points_;
    double minLon_ = 0, maxLon_ = 0, minLat_ = 0, maxLat_ = 0;
};

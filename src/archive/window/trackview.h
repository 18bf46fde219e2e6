// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// The track: positions with a valid fix drawn as a line on a plain longitude/latitude plane
// (no map tiles: the program works offline), with a grid, a scale bar, colour from the first
// record (blue) to the last (red) with its legend, the selected table row ringed, and a click
// choosing a row. The track is drawn reduced to what the pixels show (archive/trackreduce.h);
// on the screen it is kept as a picture between repaints that change only the ring, and on any
// other device (a PDF, a picture) drawn as lines each time.
#include "archive/archivedownload.h"

#include <QPixmap>
#include <QWidget>
#include <vector>

class TrackView : public QWidget {
    Q_OBJECT
  public:
    // A record stores its position in single precision, so a float holds it whole.
    struct Point {
        float lon, lat;
        uint32_t time;
        int row; // the archive table row
    };

    // Times are written in `language`, as the table writes them.
    explicit TrackView(Language language, QWidget* parent = nullptr);
    // The positions of the given table rows, drawn in time order.
    void setRows(const ArchiveTable& table, const std::vector<int>& rows);
    void setSelectedRow(int row);
    const std::vector<Point>& points() const { return points_; }
    // Where a position is drawn, and the table row of the position nearest a place (-1: none
    // within a few pixels).
    QPointF toScreen(double lon, double lat) const;
    int rowAt(QPointF at) const;
    // The legend of the time colours: the first and the last time drawn (empty without points).
    QStringList legendTimes() const;

  signals:
    void rowClicked(int row);

  protected:
    void paintEvent(QPaintEvent*) override;
    void mousePressEvent(QMouseEvent* event) override;
    void resizeEvent(QResizeEvent* event) override;
    void changeEvent(QEvent* event) override;

  private:
    const Language language_;
    // Everything but the ring: grid, line, points, scale bar and legend.
    void drawTrack(QPainter& p) const;
    void drawLine(QPainter& p) const;
    void drawSelection(QPainter& p) const;
    void drawGrid(QPainter& p) const;
    void drawScaleBar(QPainter& p) const;
    void drawLegend(QPainter& p) const;

    std::vector<Point> points_;
    double minLon_ = 0, maxLon_ = 0, minLat_ = 0, maxLat_ = 0;
    int selectedRow_ = -1;
    QPixmap drawn_; // drawTrack's picture for the screen; null when it must be drawn again
};

// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// The track tab: the track picture (draw/trackpicture.h) at the widget's size, the selected table
// row ringed, and a click choosing a row. On the screen the picture is kept between repaints that
// change only the ring, and on any other device (a PDF, a picture) drawn as lines each time.
#include "draw/trackpicture.h"

#include <QPixmap>
#include <QWidget>
#include <vector>

class TrackView : public QWidget {
    Q_OBJECT
  public:
    using Point = TrackPicture::Point;

    // Times are written in `language`, as the table writes them.
    explicit TrackView(Language language, QWidget* parent = nullptr);
    // The positions of the given table rows, drawn in time order.
    void setRows(const ArchiveTable& table, const std::vector<int>& rows);
    void setSelectedRow(int row);
    const std::vector<Point>& points() const { return picture_.points(); }
    // Where a position is drawn, and the table row of the position nearest a place (-1: none
    // within a few pixels).
    QPointF toScreen(double lon, double lat) const { return picture_.toScreen(lon, lat, size()); }
    int rowAt(QPointF at) const { return picture_.rowAt(at, size()); }
    // The legend of the time colours: the first and the last time drawn (empty without points).
    QStringList legendTimes() const { return picture_.legendTimes(); }

  signals:
    void rowClicked(int row);

  protected:
    void paintEvent(QPaintEvent*) override;
    void mousePressEvent(QMouseEvent* event) override;
    void resizeEvent(QResizeEvent* event) override;
    void changeEvent(QEvent* event) override;

  private:
    TrackPicture picture_;
    int selectedRow_ = -1;
    QPixmap drawn_; // the picture for the screen; null when it must be drawn again
};

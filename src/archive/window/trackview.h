// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// The track tab: a bar saying where the map's tiles come from (a switch, a file, a server, "the
// whole track") over the track picture (draw/trackpicture.h) at the rest of the widget's size, the
// selected table row ringed. The wheel and +/- zoom, a drag moves the map, 0 or Home fits the track
// again, and a click chooses a row. On the screen the picture is kept between repaints that change
// only the ring, and on any other device (a PDF, a picture) drawn as lines each time.
#include "draw/maptiles.h"
#include "draw/trackpicture.h"

#include <QPixmap>
#include <QWidget>
#include <memory>
#include <vector>

class QCheckBox;
class QLabel;
class QPushButton;

class TrackView : public QWidget {
    Q_OBJECT
  public:
    using Point = TrackPicture::Point;

    // Times are written in `language`, as the table writes them. The tiles are those of the
    // settings (map/...).
    explicit TrackView(Language language, QWidget* parent = nullptr);
    ~TrackView() override;
    // The positions of the given table rows, drawn in time order.
    void setRows(const ArchiveTable& table, const std::vector<int>& rows);
    void setSelectedRow(int row);
    const std::vector<Point>& points() const { return picture_.points(); }
    // Where a position is drawn, and the table row of the position nearest a place (-1: none
    // within a few pixels), in the widget's coordinates.
    QPointF toScreen(double lon, double lat) const {
        return picture_.toScreen(lon, lat, mapSize()) + mapOrigin();
    }
    int rowAt(QPointF at) const { return picture_.rowAt(at - mapOrigin(), mapSize()); }
    // The legend of the time colours: the first and the last time drawn (empty without points).
    QStringList legendTimes() const { return picture_.legendTimes(); }

    // The map under the track from `source`, its server's tiles cached in `cacheFolder`.
    void useMap(const MapTiles::Source& source, const QString& cacheFolder = MapTiles::defaultCacheFolder());
    MapTiles* tiles() const { return tiles_.get(); }
    bool mapShown() const;
    void setMapShown(bool shown);
    // What the bar says of the tiles.
    QString mapSays() const;
    QRect mapRect() const { return QRect(mapOrigin().toPoint(), mapSize().toSize()); }
    QRectF attributionRect() const;
    TrackPicture::View view() const { return picture_.view(mapSize()); }
    void fitTrack();

  signals:
    void rowClicked(int row);

  protected:
    void paintEvent(QPaintEvent*) override;
    void mousePressEvent(QMouseEvent* event) override;
    void mouseMoveEvent(QMouseEvent* event) override;
    void mouseReleaseEvent(QMouseEvent* event) override;
    void wheelEvent(QWheelEvent* event) override;
    void keyPressEvent(QKeyEvent* event) override;
    void resizeEvent(QResizeEvent* event) override;
    void changeEvent(QEvent* event) override;

  private:
    QPointF mapOrigin() const;
    QSizeF mapSize() const;
    void redraw();
    void tilesArrived();
    void retranslate();
    void sayWhereTilesComeFrom();
    void pickFile();
    void askServer();

    TrackPicture picture_;
    std::unique_ptr<MapTiles> tiles_;
    QString cacheFolder_;
    bool shown_ = true;
    int selectedRow_ = -1;
    QPixmap drawn_; // the picture for the screen; null when it must be drawn again
    bool redrawPending_ = false;
    QPointF pressedAt_, draggedTo_;
    bool pressed_ = false, dragging_ = false;
    QWidget* bar_;
    QCheckBox* mapSwitch_;
    QLabel* mapSays_;
    QPushButton *fileButton_, *serverButton_, *fitButton_;
};

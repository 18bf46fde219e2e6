// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// The report's pictures, the charts and the track as the archive window's tabs show them, drawn
// by the painter layer (draw/) at a fixed size and scaled into any painter, so a PDF or SVG gets
// vectors and text.
#include "archive/archivedownload.h"
#include "draw/chartspicture.h"
#include "draw/maptiles.h"
#include "draw/trackpicture.h"

#include <QByteArray>
#include <QSize>
#include <QString>
#include <memory>

class QPainter;
class QRectF;

class ReportPictures {
  public:
    // The pictures' sizes in pixels (as the archive window's tabs would be); a page draws them
    // scaled to its rectangle.
    static constexpr QSize ChartsSize{680, 780}, TrackSize{680, 560};

    // Of the records of `rows` that pass CheckArchiveRecord, as the findings are.
    // The track is drawn over the tiles of the settings (map/...) that are stored: in the MBTiles
    // file or the server's disk cache; none is fetched for the report.
    ReportPictures(const ArchiveTable& table, const std::vector<int>& rows, Language language);
    ~ReportPictures();
    void useMap(const MapTiles::Source& source, const QString& cacheFolder = MapTiles::defaultCacheFolder());
    void paintCharts(QPainter& painter, const QRectF& target);
    void paintTrack(QPainter& painter, const QRectF& target);
    // The same pictures as elements of the HTML report: inline SVG, or where Qt SVG is missing
    // (the Windows build) a PNG at twice the size, inline as a data URL.
    QString chartsHtml();
    QString trackHtml();

  private:
    ChartsPicture charts_;
    TrackPicture track_;
    std::unique_ptr<MapTiles> tiles_;
};

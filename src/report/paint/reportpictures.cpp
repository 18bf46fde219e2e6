// SPDX-License-Identifier: GPL-3.0-or-later
#include "report/paint/reportpictures.h"

#include "archive/archiveseries.h"

#include <QFont>
#include <QPainter>

namespace {

// The report's own face at the size a window's text has (9 points on a 96 dpi screen).
QFont pictureFont() {
    QFont font(QStringLiteral("DejaVu Sans"));
    font.setPixelSize(12);
    return font;
}

template <typename Paint>
void paintScaled(QSizeF size, QPainter& painter, const QRectF& target, Paint paint) {
    painter.save();
    painter.translate(target.topLeft());
    painter.scale(target.width() / size.width(), target.height() / size.height());
    painter.setRenderHint(QPainter::Antialiasing);
    painter.setClipRect(QRectF(QPointF(), size));
    paint(painter);
    painter.restore();
}

} // namespace

ReportPictures::ReportPictures(const ArchiveTable& table, const std::vector<int>& shown, Language language)
    : charts_(language), track_(language) {
    // The records the findings are drawn from: a damaged record would draw a 65 V spike the
    // findings beside it leave out.
    std::vector<int> rows;
    rows.reserve(shown.size());
    for (const int row : shown)
        if (row >= 0 && size_t(row) < table.records.size() &&
            CheckArchiveRecord(table.records[size_t(row)].data()))
            rows.push_back(row);
    charts_.setSeries(archiveSeries(table, rows));
    track_.setRows(table, rows);
    if (MapTiles::shownInSettings()) useMap(MapTiles::sourceFromSettings());
}

ReportPictures::~ReportPictures() = default;

void ReportPictures::useMap(const MapTiles::Source& source, const QString& cacheFolder) {
    track_.setTiles(nullptr);
    tiles_ = std::make_unique<MapTiles>(source, MapTiles::Fetch::StoredOnly, cacheFolder);
    track_.setTiles(tiles_.get());
}

void ReportPictures::paintCharts(QPainter& painter, const QRectF& target) {
    paintScaled(ChartsSize, painter, target,
                [this](QPainter& p) { charts_.paint(p, ChartsSize, pictureFont()); });
}

void ReportPictures::paintTrack(QPainter& painter, const QRectF& target) {
    paintScaled(TrackSize, painter, target, [this](QPainter& p) {
        // The track tab's pale ground.
        p.fillRect(QRectF(QPointF(), QSizeF(TrackSize)), QColor(0xfb, 0xfb, 0xf8));
        track_.paint(p, TrackSize, pictureFont());
    });
}

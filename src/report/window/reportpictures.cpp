// SPDX-License-Identifier: GPL-3.0-or-later
#include "report/window/reportpictures.h"

#include "archive/archiveseries.h"
#include "archive/window/archivecharts.h"
#include "archive/window/trackview.h"

#include <QPainter>
#include <QPushButton>

namespace {

// Laid out and polished as on screen, shown off screen only: the charts reduce their lines to
// the width they are shown at. render() then paints what a tab shows.
void prepare(QWidget& widget, QSize size) {
    widget.setAttribute(Qt::WA_DontShowOnScreen);
    widget.resize(size);
    widget.show();
}

void paintScaled(QWidget& widget, QPainter& painter, const QRectF& target) {
    painter.save();
    painter.translate(target.topLeft());
    painter.scale(target.width() / widget.width(), target.height() / widget.height());
    widget.render(&painter, QPoint(), QRegion(), QWidget::DrawChildren);
    painter.restore();
}

} // namespace

ReportPictures::ReportPictures(const ArchiveTable& table, const std::vector<int>& shown, Language language)
    : charts_(std::make_unique<ArchiveCharts>(language)), track_(std::make_unique<TrackView>(language)) {
    // The records the findings are drawn from: a damaged record would draw a 65 V spike the
    // findings beside it leave out.
    std::vector<int> rows;
    rows.reserve(shown.size());
    for (const int row : shown)
        if (row >= 0 && size_t(row) < table.records.size() &&
            CheckArchiveRecord(table.records[size_t(row)].data()))
            rows.push_back(row);
    prepare(*charts_, ChartsSize);
    charts_->wholeSpanButton->hide(); // a button means nothing on paper
    charts_->setSeries(archiveSeries(table, rows));
    prepare(*track_, TrackSize);
    track_->setRows(table, rows);
}

ReportPictures::~ReportPictures() = default;

void ReportPictures::paintCharts(QPainter& painter, const QRectF& target) {
    paintScaled(*charts_, painter, target);
}

void ReportPictures::paintTrack(QPainter& painter, const QRectF& target) {
    paintScaled(*track_, painter, target);
}

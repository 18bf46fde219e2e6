// SPDX-License-Identifier: GPL-3.0-or-later
#include "report/window/reportpictures.h"

#include "archive/archiveseries.h"
#include "archive/window/archivecharts.h"
#include "archive/window/trackview.h"

#include <QChart>
#include <QChartView>
#include <QCoreApplication>
#include <QLineSeries>
#include <QPainter>
#include <QPushButton>
#include <QScatterSeries>
#include <functional>

namespace {

// Laid out and polished as on screen, shown off screen only: the charts reduce their lines to
// the width they are shown at. render() then paints what a tab shows.
void prepare(QWidget& widget, QSize size) {
    // Set before show(), or a window would appear on the screen.
    widget.setAttribute(Qt::WA_DontShowOnScreen);
    widget.resize(size);
    widget.show();
}

// Room below the signal chart's time labels for the legend the pictures draw themselves.
constexpr int LegendRoom = 22;

void paintScaled(QWidget& widget, QPainter& painter, const QRectF& target,
                 const std::function<void(QPainter&)>& over = {}) {
    painter.save();
    painter.translate(target.topLeft());
    painter.scale(target.width() / widget.width(), target.height() / widget.height());
    widget.render(&painter, QPoint(), QRegion(), QWidget::DrawChildren);
    if (over) over(painter);
    painter.restore();
}

// The signal chart's legend, in the chart's own colours and names: Qt Charts draws its legend
// on a screen but leaves out all but the first label in a PDF or SVG.
void paintSignalLegend(const ArchiveCharts& charts, QPainter& p) {
    const QChart* chart = charts.signalView->chart();
    const QRectF plot = chart->plotArea().translated(charts.signalView->mapTo(&charts, QPoint()));
    QFont font = charts.font();
    font.setPixelSize(12);
    p.setFont(font);
    const QFontMetricsF metrics(font);
    struct Entry {
        QString name;
        QColor colour;
        bool mark;
    };
    std::vector<Entry> entries{{charts.signal1Line->name(), charts.signal1Line->color(), false}};
    if (charts.signal2Line->isVisible())
        entries.push_back({charts.signal2Line->name(), charts.signal2Line->color(), false});
    entries.push_back({charts.failedMarks->name(), charts.failedMarks->color(), true});
    constexpr double Swatch = 16, Gap = 5, Between = 18;
    double width = 0;
    for (const Entry& e : entries)
        width += Swatch + Gap + metrics.horizontalAdvance(e.name) + Between;
    width -= Between;
    double x = plot.center().x() - width / 2;
    const double y = charts.signalView->geometry().bottom() - LegendRoom / 2.0;
    for (const Entry& e : entries) {
        if (e.mark) {
            p.fillRect(QRectF(x + Swatch / 2 - 3, y - 3, 6, 6), e.colour);
        } else {
            p.setPen(QPen(e.colour, 2));
            p.drawLine(QPointF(x, y), QPointF(x + Swatch, y));
        }
        p.setPen(QColor(0x40, 0x40, 0x40));
        p.drawText(QPointF(x + Swatch + Gap, y + metrics.ascent() / 2 - 1), e.name);
        x += Swatch + Gap + metrics.horizontalAdvance(e.name) + Between;
    }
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
    QChart* signal = charts_->signalView->chart();
    signal->legend()->hide();
    signal->setMargins(signal->margins() + QMargins(0, 0, 0, LegendRoom));
    charts_->setSeries(archiveSeries(table, rows));
    prepare(*track_, TrackSize);
    track_->setRows(table, rows);
    // The charts lay their legends out when the event loop comes round, which a picture drawn
    // at once would not wait for: the signal chart's legend would name SIM1 alone.
    QCoreApplication::sendPostedEvents(nullptr, QEvent::LayoutRequest);
}

// Defined here, where both widget types are complete; the header only declares them, and
// unique_ptr needs the full type to delete one.
ReportPictures::~ReportPictures() = default;

void ReportPictures::paintCharts(QPainter& painter, const QRectF& target) {
    paintScaled(*charts_, painter, target, [this](QPainter& p) { paintSignalLegend(*charts_, p); });
}

void ReportPictures::paintTrack(QPainter& painter, const QRectF& target) {
    paintScaled(*track_, painter, target);
}

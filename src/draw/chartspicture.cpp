// SPDX-License-Identifier: GPL-3.0-or-later
#include "draw/chartspicture.h"

#include "archive/chartaxes.h"
#include "archive/chartreduce.h"

#include <QCoreApplication>
#include <QFont>
#include <QFontMetricsF>
#include <QPainter>
#include <algorithm>
#include <cmath>

namespace {

// The archive window's colours; its charts' words are theirs in the translations.
const QColor VoltsColour(0x1f, 0x77, 0xb4), TemperatureColour(0xd6, 0x27, 0x28),
    Signal1Colour(0x2c, 0xa0, 0x2c), Signal2Colour(0x94, 0x67, 0xbd), FailedColour(0xe0, 0x30, 0x30);
const QColor TextColour(0x40, 0x40, 0x40), GridColour(0xe0, 0xe0, 0xe0), FrameColour(0xa0, 0xa0, 0xa0);
constexpr double LegendRoom = 22;

struct Line {
    const std::vector<QPointF>* points;
    QColor colour;
    bool marks; // squares, not a line
};

struct Chart {
    QString title;
    std::vector<Line> lines;
    ValueTicks ticks;
};

QString valueText(double v) {
    // As Qt Charts' "%.4g": four significant digits, a point whatever the locale.
    return QString::number(std::abs(v) < 1e-9 ? 0.0 : v, 'g', 4);
}

std::vector<double> tickValues(const ValueTicks& t) {
    std::vector<double> values;
    for (double v = t.low; v <= t.high + t.step * 1e-6; v += t.step)
        values.push_back(v);
    return values;
}

// `labelWidth`: room for the widest value label of all three charts, so that their time axes
// stay one under the other.
void paintChart(QPainter& p, const QRectF& box, const Chart& chart, double from, double to,
                const std::vector<TimeLabel>& times, const QFont& font, double labelWidth,
                double bottomRoom) {
    const QFontMetricsF metrics(font, p.device());
    p.setFont(font);
    p.setPen(TextColour);
    const QRectF titleBox(box.left(), box.top() + 2, box.width(), metrics.height() + 2);
    p.drawText(titleBox, Qt::AlignHCenter | Qt::AlignVCenter, chart.title);

    const ValueTicks& t = chart.ticks;
    const std::vector<double> values = tickValues(t);
    const QRectF plot(box.left() + 8 + labelWidth + 6, titleBox.bottom() + 6,
                      box.width() - (8 + labelWidth + 6) - 14,
                      box.bottom() - bottomRoom - (metrics.height() + 6) - (titleBox.bottom() + 6));
    if (plot.width() <= 1 || plot.height() <= 1) return;
    const auto xOf = [&](double x) { return plot.left() + (x - from) / (to - from) * plot.width(); };
    const auto yOf = [&](double y) { return plot.bottom() - (y - t.low) / (t.high - t.low) * plot.height(); };

    p.setPen(QPen(GridColour, 1));
    for (const double v : values)
        p.drawLine(QPointF(plot.left(), yOf(v)), QPointF(plot.right(), yOf(v)));
    for (const TimeLabel& label : times)
        p.drawLine(QPointF(xOf(label.x), plot.top()), QPointF(xOf(label.x), plot.bottom()));
    p.setPen(QPen(FrameColour, 1));
    p.setBrush(Qt::NoBrush);
    p.drawRect(plot);
    p.setPen(TextColour);
    for (const double v : values)
        p.drawText(QRectF(box.left(), yOf(v) - metrics.height() / 2, 8 + labelWidth, metrics.height()),
                   Qt::AlignRight | Qt::AlignVCenter, valueText(v));
    for (const TimeLabel& label : times) {
        const double w = metrics.horizontalAdvance(label.text) + 4;
        p.drawText(QRectF(xOf(label.x) - w / 2, plot.bottom() + 4, w, metrics.height()), Qt::AlignCenter,
                   label.text);
    }

    // One column per unit of the plot's width, as the window's charts reduce to their pixels.
    const int columns = std::max(50, int(std::ceil(plot.width())));
    p.save();
    p.setClipRect(plot.adjusted(-4, -4, 4, 4));
    for (const Line& line : chart.lines) {
        const std::vector<QPointF> kept = reduceToColumns(*line.points, from, to, columns);
        std::vector<QPointF> shown;
        shown.reserve(kept.size());
        for (const QPointF& k : kept)
            shown.emplace_back(xOf(k.x()), yOf(k.y()));
        if (line.marks) {
            p.setPen(Qt::NoPen);
            p.setBrush(line.colour);
            for (const QPointF& s : shown)
                p.drawRect(QRectF(s.x() - 3, s.y() - 3, 6, 6));
            p.setBrush(Qt::NoBrush);
        } else if (!shown.empty()) {
            p.setPen(QPen(line.colour, 1.2));
            p.drawPolyline(shown.data(), int(shown.size()));
        }
    }
    p.restore();
}

// The signal chart's legend, a swatch and a name each, centred under the plot.
void paintLegend(QPainter& p, QPointF centre, const std::vector<std::pair<QString, Line>>& entries,
                 const QFont& font) {
    const QFontMetricsF metrics(font, p.device());
    p.setFont(font);
    constexpr double Swatch = 16, Gap = 5, Between = 18;
    double width = -Between;
    for (const auto& e : entries)
        width += Swatch + Gap + metrics.horizontalAdvance(e.first) + Between;
    double x = centre.x() - width / 2;
    const double y = centre.y();
    for (const auto& [name, line] : entries) {
        if (line.marks) {
            p.fillRect(QRectF(x + Swatch / 2 - 3, y - 3, 6, 6), line.colour);
        } else {
            p.setPen(QPen(line.colour, 2));
            p.drawLine(QPointF(x, y), QPointF(x + Swatch, y));
        }
        p.setPen(TextColour);
        p.drawText(QPointF(x + Swatch + Gap, y + metrics.ascent() / 2 - 1), name);
        x += Swatch + Gap + metrics.horizontalAdvance(name) + Between;
    }
}

} // namespace

void ChartsPicture::setSeries(ArchiveSeries series) {
    series_ = std::move(series);
}

void ChartsPicture::paint(QPainter& p, QSizeF size, const QFont& font) const {
    p.save();
    p.fillRect(QRectF(QPointF(), size), Qt::white);
    const double from = series_.firstX, to = std::max(series_.lastX, series_.firstX + 60000);
    const std::vector<TimeLabel> times = timeAxisLabels(from, to, language_);
    const auto ticksOf = [&](const std::vector<QPointF>& points) {
        const auto [low, high] = valueRange(points, from, to);
        return niceTicks(low, high);
    };
    const Line volts{&series_.volts, VoltsColour, false},
        temperature{&series_.temperature, TemperatureColour, false},
        signal1{&series_.signal1, Signal1Colour, false}, signal2{&series_.signal2, Signal2Colour, false},
        failed{&series_.failedSends, FailedColour, true};
    const bool twoSims = !series_.signal2.empty();
    std::vector<Line> signalLines{signal1};
    if (twoSims) signalLines.push_back(signal2);
    signalLines.push_back(failed);
    // Signal quality has a fixed scale, 0 to 31.
    const Chart charts[] = {
        {QCoreApplication::translate("ArchiveCharts", "Напряжение батареи, В"),
         {volts},
         ticksOf(series_.volts)},
        {QCoreApplication::translate("ArchiveCharts", "Температура, °C"),
         {temperature},
         ticksOf(series_.temperature)},
        {QCoreApplication::translate("ArchiveCharts", "Уровень сигнала GSM (CSQ)"), signalLines, {0, 32, 8}}};
    const QFontMetricsF metrics(font, p.device());
    double labelWidth = 0;
    for (const Chart& chart : charts)
        for (const double v : tickValues(chart.ticks))
            labelWidth = std::max(labelWidth, metrics.horizontalAdvance(valueText(v)));
    const double h = size.height() / 3;
    for (int i = 0; i < 3; ++i)
        paintChart(p, QRectF(0, i * h, size.width(), h), charts[i], from, to, times, font, labelWidth,
                   i == 2 ? LegendRoom : 0);
    std::vector<std::pair<QString, Line>> legend{{QStringLiteral("SIM1"), signal1}};
    if (twoSims) legend.push_back({QStringLiteral("SIM2"), signal2});
    legend.push_back({QCoreApplication::translate("ArchiveCharts", "Не передано"), failed});
    paintLegend(p, QPointF(size.width() / 2, size.height() - LegendRoom / 2), legend, font);
    p.restore();
}

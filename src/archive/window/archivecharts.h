// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// The archive's charts over time: battery voltage, temperature, and each SIM's signal with
// the sessions that were not delivered marked. Each line is reduced to the chart's width;
// zooming (drag a span; right click or "Весь период" zooms out) reduces again from all points.
#include "archive/archiveseries.h"
#include "language/uilanguage.h"

#include <QWidget>
#include <optional>

class QChart;
class QChartView;
class QCategoryAxis;
class QLineSeries;
class QPushButton;
class QScatterSeries;
class QValueAxis;
class QXYSeries;

class ArchiveCharts : public QWidget {
    Q_OBJECT
  public:
    // Times are written in `language`, as the table writes them.
    explicit ArchiveCharts(Language language, QWidget* parent = nullptr);
    void retranslateUi();
    void setSeries(ArchiveSeries series);
    const ArchiveSeries& series() const { return series_; }
    // Shows the span [fromMs, toMs] of the time axis on every chart.
    void zoomTo(double fromMs, double toMs);
    void zoomOut();
    // The points each line holds now.
    int shownPoints() const;
    // What a hover at `point` of a line shows: the line, then the value with its unit and the
    // time, as the table writes it, of the record of that line nearest in time among those shown.
    QString pointText(const QXYSeries* series, QPointF point) const;

    QChartView* voltsView;
    QChartView* temperatureView;
    QChartView* signalView;
    QPushButton* wholeSpanButton;
    QLineSeries* voltsLine;
    QLineSeries* temperatureLine;
    QLineSeries* signal1Line;
    QLineSeries* signal2Line;
    QScatterSeries* failedMarks;

  protected:
    void resizeEvent(QResizeEvent* event) override;

  private:
    const Language language_;
    struct Chart {
        QChartView* view;
        QCategoryAxis* time; // labelled in the table's time (local standard time)
        QValueAxis* values;
    };
    Chart makeChart(const char* name);
    const std::vector<QPointF>* recordsOf(const QXYSeries* series) const;
    std::optional<QPointF> nearestRecord(const QXYSeries* series, double x) const;
    void reduce();
    void timeRangeChanged(Chart& source);

    ArchiveSeries series_;
    std::vector<Chart> charts_;
    double from_ = 0, to_ = 0;
    bool reducing_ = true; // until built: attaching axes changes their ranges
};

// SPDX-License-Identifier: GPL-3.0-or-later
#include "archive/window/archivecharts.h"

#include "archive/archivefilter.h"
#include "archive/chartaxes.h"
#include "archive/chartreduce.h"
#include "device/cformat.h"
#include "device/devicetime.h"

#include <QCategoryAxis>
#include <QChart>
#include <QChartView>
#include <QDateTime>
#include <QGraphicsLayout>
#include <QHBoxLayout>
#include <QLineSeries>
#include <QPushButton>
#include <QScatterSeries>
#include <QToolTip>
#include <QVBoxLayout>
#include <QValueAxis>
#include <algorithm>
#include <cmath>

namespace {

// Thins the points of [from, to] for a plot `columns` wide, then copies them into a QList, the
// container QXYSeries::replace() takes.
QList<QPointF> reduced(const std::vector<QPointF>& points, double from, double to, int columns) {
    const std::vector<QPointF> kept = reduceToColumns(points, from, to, columns);
    return QList<QPointF>(kept.begin(), kept.end());
}

// The labels of archive/chartaxes.h on a category axis (Qt's date-time axis would show the
// system's local time, daylight saving included); the category axis leaves labels at its very
// ends out or cut.
void labelTimeAxis(QCategoryAxis* axis, double from, double to, Language language) {
    // Old labels go first: QCategoryAxis::append() ignores a label that is already there or whose
    // end value is not above the last one, so leftovers of the previous span would block new ones.
    for (const QString& label : axis->categoriesLabels())
        axis->remove(label);
    axis->setStartValue(from);
    // label.x is the end value of its category; with labels positioned on the value, the text
    // stands exactly at that time.
    for (const TimeLabel& label : timeAxisLabels(from, to, language))
        axis->append(label.text, label.x);
}

} // namespace

// Builds the three charts, then their series, then the layout. The order of the makeChart() calls
// fixes the indexes in charts_ (0 voltage, 1 temperature, 2 signal), and reduce() relies on them.
ArchiveCharts::ArchiveCharts(Language language, QWidget* parent) : QWidget(parent), language_(language) {
    setObjectName(QStringLiteral("archiveCharts"));
    const Chart volts = makeChart("voltsView");
    const Chart temperature = makeChart("temperatureView");
    const Chart signal = makeChart("signalView");
    voltsView = volts.view;
    temperatureView = temperature.view;
    signalView = signal.view;

    // Adds a line to a view's chart, which then owns it. The series has to be in the chart before
    // attachAxis(), which works only for a series and axis of the same chart.
    const auto line = [](QChartView* view, const Chart& chart, const char* name, QColor colour) {
        auto* s = new QLineSeries(view->chart());
        s->setObjectName(QLatin1String(name));
        QPen pen(colour);
        pen.setWidthF(1.2);
        s->setPen(pen);
        view->chart()->addSeries(s);
        s->attachAxis(chart.time);
        s->attachAxis(chart.values);
        return s;
    };
    voltsLine = line(voltsView, volts, "voltsLine", QColor(0x1f, 0x77, 0xb4));
    temperatureLine = line(temperatureView, temperature, "temperatureLine", QColor(0xd6, 0x27, 0x28));
    signal1Line = line(signalView, signal, "signal1Line", QColor(0x2c, 0xa0, 0x2c));
    signal2Line = line(signalView, signal, "signal2Line", QColor(0x94, 0x67, 0xbd));
    failedMarks = new QScatterSeries(signalView->chart());
    failedMarks->setObjectName(QStringLiteral("failedMarks"));
    failedMarks->setMarkerShape(QScatterSeries::MarkerShapeRectangle);
    failedMarks->setMarkerSize(6);
    failedMarks->setColor(QColor(0xe0, 0x30, 0x30));
    failedMarks->setBorderColor(Qt::transparent);
    signalView->chart()->addSeries(failedMarks);
    failedMarks->attachAxis(signal.time);
    failedMarks->attachAxis(signal.values);
    // Each series gets the same hover handler; `s` is captured by value, so the handler knows
    // which series it was connected for after the loop ends.
    for (QXYSeries* s :
         std::initializer_list<QXYSeries*>{voltsLine, temperatureLine, signal1Line, signal2Line, failedMarks})
        connect(s, &QXYSeries::hovered, this, [this, s](const QPointF& point, bool entered) {
            if (entered)
                QToolTip::showText(QCursor::pos(), pointText(s, point));
            else
                QToolTip::hideText();
        });
    voltsView->chart()->legend()->hide();
    temperatureView->chart()->legend()->hide();
    // Above the plot, so that the three time axes stay one under the other.
    signalView->chart()->legend()->setAlignment(Qt::AlignTop);

    wholeSpanButton = new QPushButton(this);
    wholeSpanButton->setObjectName(QStringLiteral("wholeSpanButton"));
    // In a dialog a push button is auto-default, so Enter pressed elsewhere could trigger the zoom
    // out.
    wholeSpanButton->setAutoDefault(false);
    connect(wholeSpanButton, &QPushButton::clicked, this, &ArchiveCharts::zoomOut);

    auto* layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->setSpacing(0);
    // The equal stretch gives the three charts the same share of the height.
    for (const Chart& c : charts_)
        layout->addWidget(c.view, 1);
    auto* buttons = new QHBoxLayout;
    buttons->setContentsMargins(6, 2, 6, 4);
    buttons->addStretch();
    buttons->addWidget(wholeSpanButton);
    layout->addLayout(buttons);
    retranslateUi();
    // All series exist from here on, so a range change may now lead to reduce(). Clearing this
    // earlier would let an axis signal reach series pointers not yet set.
    reducing_ = false;
}

// Makes one view with its time and value axes and records it in charts_. The caller gets a copy,
// because a reference into the vector could dangle when the next chart is added.
ArchiveCharts::Chart ArchiveCharts::makeChart(const char* name) {
    auto* chart = new QChart;
    chart->setMargins(QMargins(4, 2, 4, 2));
    chart->layout()->setContentsMargins(0, 0, 0, 0);
    chart->setBackgroundRoundness(0);
    auto* view = new QChartView(chart, this);
    view->setObjectName(QLatin1String(name));
    view->setRenderHint(QPainter::Antialiasing);
    // Drag a span to zoom in; a right click zooms out one step.
    view->setRubberBand(QChartView::HorizontalRubberBand);
    auto* time = new QCategoryAxis(chart);
    time->setLabelsPosition(QCategoryAxis::AxisLabelsPositionOnValue);
    auto* values = new QValueAxis(chart);
    values->setLabelFormat(QStringLiteral("%.4g"));
    chart->addAxis(time, Qt::AlignBottom);
    chart->addAxis(values, Qt::AlignLeft);
    charts_.push_back({view, time, values});
    const size_t index = charts_.size() - 1;
    // The index is captured, not a reference to the element: charts_ may reallocate as it grows.
    connect(time, &QValueAxis::rangeChanged, this, [this, index] { timeRangeChanged(charts_[index]); });
    return charts_.back();
}

// Needs every series and the button to exist, so the constructor calls it last. Time labels are
// left as they are, since language_ is fixed at construction.
void ArchiveCharts::retranslateUi() {
    voltsView->chart()->setTitle(tr("Напряжение батареи, В"));
    temperatureView->chart()->setTitle(tr("Температура, °C"));
    signalView->chart()->setTitle(tr("Уровень сигнала GSM (CSQ)"));
    voltsLine->setName(tr("Батарея"));
    temperatureLine->setName(tr("Температура"));
    signal1Line->setName(QStringLiteral("SIM1"));
    signal2Line->setName(QStringLiteral("SIM2"));
    failedMarks->setName(tr("Не передано"));
    wholeSpanButton->setText(tr("Весь &период"));
    for (const Chart& c : charts_)
        c.view->setAccessibleName(c.view->chart()->title());
}

// Takes over new records and shows their whole span, dropping any zoom.
void ArchiveCharts::setSeries(ArchiveSeries series) {
    series_ = std::move(series);
    from_ = series_.firstX;
    // The span is at least one minute (x is in milliseconds), so a single record at 1000000 is
    // shown on 1000000 to 1060000 and not on an axis of zero width.
    to_ = std::max(series_.lastX, series_.firstX + 60000);
    reduce();
}

void ArchiveCharts::zoomTo(double fromMs, double toMs) {
    // Written as a negation so that NaN is refused too; an empty, reversed or infinite span leaves
    // the current one in place.
    if (!(toMs > fromMs) || !std::isfinite(toMs - fromMs)) return;
    from_ = fromMs;
    to_ = toMs;
    reduce();
}

void ArchiveCharts::zoomOut() {
    zoomTo(series_.firstX, std::max(series_.lastX, series_.firstX + 60000));
}

// Maps a drawn series to its full, unreduced records. The pointer is into series_, so setSeries()
// changes what it refers to; a series that is not one of the five gives nullptr.
const std::vector<QPointF>* ArchiveCharts::recordsOf(const QXYSeries* series) const {
    if (series == voltsLine) return &series_.volts;
    if (series == temperatureLine) return &series_.temperature;
    if (series == signal1Line) return &series_.signal1;
    if (series == signal2Line) return &series_.signal2;
    if (series == failedMarks) return &series_.failedSends;
    return nullptr;
}

// Finds the record by binary search, which requires the records to be in ascending x. A tie goes
// to the earlier one: with records at 1000 and 4000, x = 2500 gives 1000 and x = 2600 gives 4000.
std::optional<QPointF> ArchiveCharts::nearestRecord(const QXYSeries* series, double x) const {
    const std::vector<QPointF>* records = recordsOf(series);
    if (!records || records->empty()) return std::nullopt;
    // The line is drawn between records, and reduced: the hover names a record of the data.
    const auto after = std::lower_bound(records->begin(), records->end(), x,
                                        [](const QPointF& p, double at) { return p.x() < at; });
    if (after == records->begin()) return *after;
    if (after == records->end()) return records->back();
    const auto before = std::prev(after);
    return x - before->x() <= after->x() - x ? *before : *after;
}

QString ArchiveCharts::pointText(const QXYSeries* series, QPointF point) const {
    const std::optional<QPointF> record = nearestRecord(series, point.x());
    if (!record) return series->name();
    // Milliseconds become whole seconds: 1700000000500 gives 1700000000. The clamp comes before
    // the cast because converting a double outside the range of uint32_t is undefined.
    const QString time =
        FormatDeviceTime(uint32_t(std::clamp(record->x() / 1000, 0.0, 4294967295.0)), language_);
    // As the record holds it: millivolts, whole degrees, the modem's CSQ.
    QString value;
    if (series == voltsLine)
        value = cFixed(record->y(), 3) + QStringLiteral(" V");
    else if (series == temperatureLine)
        value = QString::number(std::lround(record->y())) + QStringLiteral(" °C");
    else if (series == signal1Line || series == signal2Line)
        value = QStringLiteral("CSQ ") + QString::number(std::lround(record->y()));
    // A mark says only that the session was not sent; its height is the SIM1 line's.
    if (value.isEmpty()) return series->name() + QStringLiteral(", ") + time;
    return series->name() + QStringLiteral(": ") + value + QStringLiteral(", ") + time;
}

// Counts the four lines; the marks of failedMarks are not included.
int ArchiveCharts::shownPoints() const {
    return int(voltsLine->count() + temperatureLine->count() + signal1Line->count() + signal2Line->count());
}

// A new width means a new number of pixel columns, so the lines are reduced again; the zoomed span
// is kept.
void ArchiveCharts::resizeEvent(QResizeEvent* event) {
    QWidget::resizeEvent(event);
    reduce();
}

void ArchiveCharts::timeRangeChanged(Chart& source) {
    // reduce() sets the time axes itself, and each change comes back here; without this check it
    // would call itself again through zoomTo().
    if (reducing_) return;
    // A zoom of one chart (rubber band, right click) moves them all, reduced again.
    zoomTo(source.time->min(), source.time->max());
}

// Redraws everything from series_ for the span from_ to to_; each change of data, zoom or size
// ends here. A plot 800 wide at a pixel ratio of 1.5 gives 1200 columns, and one without a width
// yet gives the minimum of 50.
void ArchiveCharts::reduce() {
    reducing_ = true;
    // One pixel column per device pixel of the plot's width.
    const int columns =
        std::max(50, int(std::ceil(voltsView->chart()->plotArea().width() * voltsView->devicePixelRatioF())));
    // The source is the full record list, not the points now in the line, so zooming in brings
    // back detail that a wider span had dropped.
    voltsLine->replace(reduced(series_.volts, from_, to_, columns));
    temperatureLine->replace(reduced(series_.temperature, from_, to_, columns));
    signal1Line->replace(reduced(series_.signal1, from_, to_, columns));
    signal2Line->replace(reduced(series_.signal2, from_, to_, columns));
    failedMarks->replace(reduced(series_.failedSends, from_, to_, columns));
    // The value ranges are taken from the points just kept, so the voltage and temperature scales
    // follow the zoom.
    const QList<QPointF> v = voltsLine->points(), t = temperatureLine->points();
    // Signal quality has a fixed scale, 0 to 31.
    const std::pair<double, double> ranges[] = {
        valueRange({v.begin(), v.end()}, from_, to_), valueRange({t.begin(), t.end()}, from_, to_), {0, 32}};
    // ranges must have an entry for each chart, in the order of charts_; a fourth chart without
    // one would read past the array.
    for (size_t i = 0; i < charts_.size(); ++i) {
        charts_[i].time->setRange(from_, to_);
        labelTimeAxis(charts_[i].time, from_, to_, language_);
        charts_[i].values->setRange(ranges[i].first, ranges[i].second);
        // applyNiceNumbers() may change the range as well as the ticks, so the signal chart is
        // left out to keep its fixed scale.
        if (i < 2) charts_[i].values->applyNiceNumbers(); // ticks at round values
    }
    // Decided by all the records, not by the span shown: zooming into a stretch without SIM2
    // points does not hide the line.
    signal2Line->setVisible(!series_.signal2.empty());
    reducing_ = false;
}

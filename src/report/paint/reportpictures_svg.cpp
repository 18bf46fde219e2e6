// SPDX-License-Identifier: GPL-3.0-or-later
// The report's pictures in the HTML page as inline SVG documents (vectors, as in the PDF).
#include "report/paint/reportpictures.h"

#include <QBuffer>
#include <QPainter>
#include <QSvgGenerator>

namespace {

template <typename Paint> QString svgOf(QSize size, Paint paint) {
    QBuffer buffer;
    buffer.open(QIODevice::WriteOnly);
    QSvgGenerator svg;
    svg.setOutputDevice(&buffer);
    svg.setSize(size);
    svg.setViewBox(QRect(QPoint(), size));
    svg.setResolution(96);
    {
        QPainter painter(&svg);
        paint(painter, QRectF(QPointF(), size));
    }
    // Without its XML declaration, to stand inside the page.
    const QByteArray& document = buffer.data();
    const qsizetype start = document.indexOf("<svg");
    return QString::fromUtf8(start < 0 ? document : document.mid(start));
}

} // namespace

QString ReportPictures::chartsHtml() {
    return svgOf(ChartsSize, [this](QPainter& p, const QRectF& r) { paintCharts(p, r); });
}

QString ReportPictures::trackHtml() {
    return svgOf(TrackSize, [this](QPainter& p, const QRectF& r) { paintTrack(p, r); });
}

// SPDX-License-Identifier: GPL-3.0-or-later
// Without Qt SVG (the Windows build) the HTML page's pictures are PNGs, drawn at twice their size
// so that they stay sharp when zoomed or printed, inline as data URLs: the page stays one file.
#include "report/paint/reportpictures.h"

#include <QBuffer>
#include <QImage>
#include <QPainter>

namespace {

template <typename Paint> QString pngOf(QSize size, Paint paint) {
    QImage image(size * 2, QImage::Format_ARGB32_Premultiplied);
    image.fill(Qt::white);
    {
        QPainter painter(&image);
        painter.setRenderHint(QPainter::Antialiasing);
        painter.scale(2, 2);
        paint(painter, QRectF(QPointF(), size));
    }
    QBuffer buffer;
    buffer.open(QIODevice::WriteOnly);
    image.save(&buffer, "PNG");
    return QStringLiteral("<img src=\"data:image/png;base64,%1\" width=\"%2\" height=\"%3\" alt=\"\">\n")
        .arg(QString::fromLatin1(buffer.data().toBase64()))
        .arg(size.width())
        .arg(size.height());
}

} // namespace

QString ReportPictures::chartsHtml() {
    return pngOf(ChartsSize, [this](QPainter& p, const QRectF& r) { paintCharts(p, r); });
}

QString ReportPictures::trackHtml() {
    return pngOf(TrackSize, [this](QPainter& p, const QRectF& r) { paintTrack(p, r); });
}

// SPDX-License-Identifier: GPL-3.0-or-later
// Without Qt SVG: the PNGs drawn at build time (cmake/TrovikIconPngs.cmake), one for every size
// the window shows a picture at, at device pixel ratios 1, 1.5 and 2.
#include "window/iconpicture.h"

#include <QDir>
#include <QFileInfo>
#include <QPainter>
#include <QRegularExpression>

namespace {

QString stem(const QString& svgPath) {
    return QFileInfo(svgPath).completeBaseName();
}

QString pngPath(const QString& name, QSize pixels) {
    return QStringLiteral(":/icons/png/%1_%2x%3.png").arg(name).arg(pixels.width()).arg(pixels.height());
}

// Another ratio (a screen at 125 %, say): the smallest PNG at least as wide (else the widest),
// scaled smoothly.
QImage nearest(const QString& name, QSize pixels) {
    const QRegularExpression form(
        QStringLiteral("^%1_(\\d+)x(\\d+)\\.png$").arg(QRegularExpression::escape(name)));
    QString larger, widest;
    int largerWidth = 0, widestWidth = 0;
    for (const QString& file : QDir(QStringLiteral(":/icons/png")).entryList(QDir::Files)) {
        const auto match = form.match(file);
        if (!match.hasMatch()) continue;
        const int width = match.captured(1).toInt();
        if (width >= pixels.width() && (larger.isEmpty() || width < largerWidth)) {
            larger = file;
            largerWidth = width;
        }
        if (width > widestWidth) {
            widest = file;
            widestWidth = width;
        }
    }
    const QString chosen = larger.isEmpty() ? widest : larger;
    if (chosen.isEmpty()) return {};
    return QImage(QStringLiteral(":/icons/png/") + chosen)
        .scaled(pixels, Qt::IgnoreAspectRatio, Qt::SmoothTransformation);
}

} // namespace

void drawIcon(QImage& image, const QString& svgPath) {
    const QString name = stem(svgPath);
    QImage png(pngPath(name, image.size()));
    if (png.isNull()) png = nearest(name, image.size());
    if (png.isNull()) return;
    QPainter painter(&image);
    painter.drawImage(QRect(QPoint(), image.size()), png);
}

QIcon applicationIcon() {
    QIcon icon;
    for (const int side : {16, 24, 32, 48, 64, 128, 256})
        icon.addFile(pngPath(QStringLiteral("trovik"), QSize(side, side)), QSize(side, side));
    return icon;
}

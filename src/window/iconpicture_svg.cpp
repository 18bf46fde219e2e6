// SPDX-License-Identifier: GPL-3.0-or-later
#include "window/iconpicture.h"

#include <QPainter>
#include <QSvgRenderer>

// Renders the SVG over the whole image with Qt SVG; pixels it leaves uncovered keep their content.
void drawIcon(QImage& image, const QString& svgPath) {
    QSvgRenderer renderer(svgPath);
    QPainter painter(&image);
    renderer.render(&painter);
}

QIcon applicationIcon() {
    return QIcon(QStringLiteral(":/icons/trovik.svg"));
}

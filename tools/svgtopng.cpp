// SPDX-License-Identifier: GPL-3.0-or-later
// Renders an SVG picture into a PNG of the given size: square (the package's menu icons), or
// WIDTHxHEIGHT (the window's pictures where Qt SVG is missing).
// Usage: svgtopng INPUT.svg SIZE|WIDTHxHEIGHT OUTPUT.png
#include <QGuiApplication>
#include <QImage>
#include <QPainter>
#include <QSvgRenderer>
#include <cstdio>

int main(int argc, char* argv[]) {
    qputenv("QT_QPA_PLATFORM", "minimal");
    QGuiApplication app(argc, argv);
    const QStringList args = app.arguments();
    const QStringList sides = args.value(2).split(QLatin1Char('x'));
    bool wide = false, high = false;
    const int width = sides.value(0).toInt(&wide);
    const int height = sides.size() == 2 ? sides[1].toInt(&high) : (high = wide, width);
    if (args.size() != 4 || sides.size() > 2 || !wide || !high || width <= 0 || height <= 0) {
        std::fputs("Usage: svgtopng INPUT.svg SIZE|WIDTHxHEIGHT OUTPUT.png\n", stderr);
        return 2;
    }
    QSvgRenderer svg(args[1]);
    if (!svg.isValid()) {
        std::fprintf(stderr, "svgtopng: cannot read %s\n", qPrintable(args[1]));
        return 1;
    }
    QImage image(width, height, QImage::Format_ARGB32_Premultiplied);
    image.fill(Qt::transparent);
    QPainter painter(&image);
    painter.setRenderHint(QPainter::Antialiasing);
    svg.render(&painter);
    painter.end();
    if (!image.save(args[3], "PNG")) {
        std::fprintf(stderr, "svgtopng: cannot write %s\n", qPrintable(args[3]));
        return 1;
    }
    return 0;
}

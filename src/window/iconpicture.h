// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// The window's pictures by their SVG's name (":/icons/NAME.svg"): drawn from the SVG by Qt SVG,
// or, where Qt SVG is missing (the Windows build), from the PNG made for that size at build time.
#include <QIcon>
#include <QImage>
#include <QString>

// Fills `image` (its size in pixels) with the picture.
void drawIcon(QImage& image, const QString& svgPath);
// The program's own icon, for the window's title bar.
QIcon applicationIcon();

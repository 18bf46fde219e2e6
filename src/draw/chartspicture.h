// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// The archive's charts over time as a picture, drawn by our own painter code (no Qt Charts):
// battery voltage, temperature, and each SIM's signal with the sessions that were not delivered
// marked, one under the other over the same time axis, and the signal chart's legend below it.
// Each line is reduced to the plot's width (archive/chartreduce.h); the axes are those of the
// archive window's charts (archive/chartaxes.h). It paints into any painter at any size, so a PDF
// or SVG gets vectors and text.
#include "archive/archiveseries.h"
#include "language/uilanguage.h"

#include <QSizeF>

class QFont;
class QPainter;

class ChartsPicture {
  public:
    // Times are written in `language`, as the table writes them.
    explicit ChartsPicture(Language language) : language_(language) {}
    void setSeries(ArchiveSeries series);
    const ArchiveSeries& series() const { return series_; }
    // The three charts filling `size`, over a white background, in `font`.
    void paint(QPainter& p, QSizeF size, const QFont& font) const;

  private:
    const Language language_;
    ArchiveSeries series_;
};

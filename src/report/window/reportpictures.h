// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// The report's pictures, drawn by the archive window's own Charts and Track widgets: built
// off screen at a fixed size and rendered into any painter, so a PDF or SVG gets vectors.
#include "archive/archivedownload.h"

#include <QByteArray>
#include <QSize>
#include <QString>
#include <memory>

class ArchiveCharts;
class QPainter;
class QRectF;
class TrackView;

class ReportPictures {
  public:
    // The widgets' sizes in pixels; a page draws them scaled to its rectangle.
    static constexpr QSize ChartsSize{680, 780}, TrackSize{680, 560};

    // Of the records of `rows` that pass CheckArchiveRecord, as the findings are.
    ReportPictures(const ArchiveTable& table, const std::vector<int>& rows, Language language);
    ~ReportPictures();
    void paintCharts(QPainter& painter, const QRectF& target);
    void paintTrack(QPainter& painter, const QRectF& target);
    // The same pictures as elements of the HTML report: inline SVG, or where Qt SVG is missing
    // (the Windows build) a PNG at twice the size, inline as a data URL.
    QString chartsHtml();
    QString trackHtml();

  private:
    std::unique_ptr<ArchiveCharts> charts_;
    std::unique_ptr<TrackView> track_;
};

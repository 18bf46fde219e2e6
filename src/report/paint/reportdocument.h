// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// The service report as a document: a PDF (A4, a title block, page numbers, the pictures as
// vectors, through Qt's own PDF writer) or a single HTML page (the pictures as inline SVG).
#include "archive/archivedownload.h"
#include "report/reportcontent.h"

#include <QByteArray>
#include <vector>

enum class ReportFormat { Pdf, Html };

struct ReportInput {
    const ArchiveTable& table;
    std::vector<int> rows; // the rows the report covers (a filtered view's, or all)
    ReportFacts facts;
    Language language;
};

// Needs a QGuiApplication (the pictures are painted with Qt GUI, no widgets); works on the
// offscreen platform.
QByteArray reportDocument(const ReportInput& input, ReportFormat format);
QByteArray reportPdf(const ReportInput& input);
QByteArray reportHtml(const ReportInput& input);
// Every row of the table in download order.
std::vector<int> allRows(const ArchiveTable& table);

// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// The service report as a document: a PDF (A4, a title block, page numbers, the pictures as
// vectors, through Qt's own PDF writer) or a single HTML page (the pictures as inline SVG).
#include "report/reportrun.h"

#include <QByteArray>

// Needs a QGuiApplication (the pictures are painted with Qt GUI, no widgets); works on the
// offscreen platform.
QByteArray reportDocument(const ReportInput& input, ReportFormat format);
QByteArray reportPdf(const ReportInput& input);
QByteArray reportHtml(const ReportInput& input);

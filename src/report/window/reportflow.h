// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// "Отчёт…": the service report from the main window (the steps of report/reportrun.h: the settings
// read behind the password, the archive downloaded) or from the archive window (the download
// shown, as filtered, with reportFactsOf).
#include "device/devicelink.h"
#include "report/reportrun.h"

#include <functional>
#include <optional>

class QWidget;
struct ArchiveTable;
class LastDownload;

// Asks for a .pdf or .html name, makes the report of those rows and writes it whole or not at
// all, telling a failure in the standard error box. Returns the file written (none: empty).
QString saveReport(QWidget* parent, const ArchiveTable& table, const std::vector<int>& rows,
                   const ReportFacts& facts, Language language);

// From the main window: the file name first, then the settings (password dialog when the
// record holds one) and the archive with the progress window. A failed or cancelled step writes
// nothing and says why. The archive is not read again when `last` holds a whole download of this
// connection; a whole download made here is kept there. Returns the file written (none: empty).
QString runReportCommand(QWidget* owner, DeviceLink& link, const std::optional<StatusFields>& status,
                         Language language, LastDownload* last = nullptr);

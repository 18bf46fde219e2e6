// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// The archive download behind the main window's "Архив" button.
#include "archive/archivedownload.h"
#include "device/statusreport.h"
#include "window/windowhistory.h"

#include <functional>
#include <optional>

class QWidget;

// The progress window (TReprogramm) shows the download; then the archive window (TArchive)
// shows the records, also after a download that failed or was cancelled at a flash block,
// saying where. A download asked to stop by the closing main window shows nothing.
// `status` gives the last status report for the archive window's "Отчёт…" (none: no report).
// What was read is merged into the workshop history, when there is one. The SIM2 columns follow
// the tracker (sim2OfTracker), and the window's status line says which record decided. A whole
// download is kept in `last` for a report asked for after it.
ArchiveOutcome runArchiveDownload(QWidget* owner, DeviceLink& link, Language language,
                                  std::function<std::optional<StatusFields>()> status = {},
                                  const WindowHistory& history = {}, LastDownload* last = nullptr);

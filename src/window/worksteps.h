// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// The technician's steps as the event log's own lines (EventLog::appendNote), in the window's
// language, each naming the tracker by its IMEI.
#include "device/trackerconnection.h"
#include "language/uilanguage.h"

#include <QString>

namespace worksteps {

QString connected(const TrackerConnection& tracker, Language language);
QString disconnected(const TrackerConnection& tracker, Language language);
// `checked`: read back, the tracker holds what was written.
QString settingsWritten(const TrackerConnection& tracker, bool checked, Language language);
QString firmwareWritten(const TrackerConnection& tracker, const QString& file, int blocks, Language language);
// `whole`: the download ended by itself, not cancelled or cut short at a block.
QString archiveDownloaded(const TrackerConnection& tracker, int records, bool whole, Language language);
QString reportSaved(const TrackerConnection& tracker, const QString& path, Language language);
QString bundleSaved(const TrackerConnection& tracker, const QString& path, Language language);

} // namespace worksteps

// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// File dialogs and whole-or-nothing file writes with the standard error box.
#include "io/fileread.h"
#include "io/filewrite.h"

#include <QByteArray>
#include <QString>
#include <cstdint>
#include <optional>

class QWidget;

// The save dialog: Qt filter, default suffix, proposed name. A chosen file that exists is
// replaced only when the user says so. Returns an empty path when cancelled.
QString askSaveFile(QWidget* parent, const QString& filter, const QString& suffix,
                    const QString& initialName);
QString askOpenFile(QWidget* parent, const QString& filter, const QString& suffix,
                    const QString& initialName);

// The name a file of one tracker is proposed under, so that two trackers' files cannot be mixed
// up: "Jurnal_356938035643809_2026-09-27.csv" (today's date); `fallback` while its IMEI is not known.
QString trackerFileName(const QString& stem, int64_t imei, const QString& suffix, const QString& fallback);

// Asks whether the existing file at `path` is to be replaced; true for yes.
bool confirmReplace(QWidget* parent, const QString& path);
// writeWholeFile, and on failure the standard error box naming the file.
bool writeFileOrReport(QWidget* parent, const QString& path, const QByteArray& bytes,
                       FileAccess access = FileAccess::Shared);
// readRegularFile, and on failure the standard error box naming the file.
FileReadResult readFileOrReport(QWidget* parent, const QString& path, qint64 maxBytes);
// The standard error box for a file operation.
void showFileError(QWidget* parent, const QString& path, const QString& reason);

// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// File dialogs and whole-or-nothing file writes with the standard error box.
#include "io/fileread.h"
#include "io/filewrite.h"

#include <QByteArray>
#include <QString>
#include <optional>

class QWidget;

// The save dialog: Qt filter, default suffix, proposed name. Replaces files without asking.
// Returns an empty path when cancelled.
QString askSaveFile(QWidget* parent, const QString& filter, const QString& suffix,
                    const QString& initialName);
QString askOpenFile(QWidget* parent, const QString& filter, const QString& suffix,
                    const QString& initialName);

// writeWholeFile, and on failure the standard error box naming the file.
bool writeFileOrReport(QWidget* parent, const QString& path, const QByteArray& bytes,
                       FileAccess access = FileAccess::Shared);
// readRegularFile, and on failure the standard error box naming the file.
std::optional<FileReadResult> readFileOrReport(QWidget* parent, const QString& path, qint64 maxBytes);
// The standard error box for a file operation.
void showFileError(QWidget* parent, const QString& path, const QString& reason);

// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// File dialogs and whole-or-nothing file writes with the standard error box.
#include <QByteArray>
#include <QString>

class QWidget;

// The save dialog: Qt filter, default suffix, proposed name. Replaces files without asking.
// Returns an empty path when cancelled.
QString askSaveFile(QWidget* parent, const QString& filter, const QString& suffix,
                    const QString& initialName);
QString askOpenFile(QWidget* parent, const QString& filter, const QString& suffix,
                    const QString& initialName);

// Writes the whole file or nothing (an existing file stays as it was); on failure shows the
// standard error box naming the file and returns false.
bool writeFileOrReport(QWidget* parent, const QString& path, const QByteArray& bytes);
// Reads at most maxBytes from the start of a file; on failure shows the error box.
bool readFileOrReport(QWidget* parent, const QString& path, qint64 maxBytes, QByteArray* bytes);
// The standard error box for a file operation.
void showFileError(QWidget* parent, const QString& path, const QString& reason);

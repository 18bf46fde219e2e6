// SPDX-License-Identifier: GPL-3.0-or-later
#include "filedialogs.h"

#include <QCoreApplication>
#include <QDir>
#include <QFileDialog>
#include <QMessageBox>

namespace {

// Asks for file paths and reads or writes whole files, showing an error box on failure. Both ask
// functions share one modal dialog that differs only in its mode, and the path it returns goes to
// the read or write helper. Those helpers show the box themselves before returning, so a caller
// only has to stop on failure.
QString runDialog(QWidget* parent, QFileDialog::AcceptMode mode, const QString& filter, const QString& suffix,
                  const QString& initialName) {
    QFileDialog dialog(parent);
    dialog.setAcceptMode(mode);
    // Saving must accept a name that does not exist yet; opening must not.
    dialog.setFileMode(mode == QFileDialog::AcceptSave ? QFileDialog::AnyFile : QFileDialog::ExistingFile);
    dialog.setOption(QFileDialog::DontConfirmOverwrite);
    dialog.setNameFilter(filter);
    // Added only to a name typed without an extension: with suffix "gpx", "track" becomes
    // "track.gpx".
    dialog.setDefaultSuffix(suffix);
    if (!initialName.isEmpty()) dialog.selectFile(initialName);
    if (dialog.exec() != QDialog::Accepted || dialog.selectedFiles().isEmpty()) return {};
    return dialog.selectedFiles().constFirst();
}

} // namespace

QString askSaveFile(QWidget* parent, const QString& filter, const QString& suffix,
                    const QString& initialName) {
    return runDialog(parent, QFileDialog::AcceptSave, filter, suffix, initialName);
}

QString askOpenFile(QWidget* parent, const QString& filter, const QString& suffix,
                    const QString& initialName) {
    return runDialog(parent, QFileDialog::AcceptOpen, filter, suffix, initialName);
}

void showFileError(QWidget* parent, const QString& path, const QString& reason) {
    // Both values go into one arg() call, so a "%2" inside the path stays as it is instead of
    // being replaced by the reason.
    QMessageBox::critical(
        parent, QStringLiteral("Trovik"),
        QCoreApplication::translate("FileError", "Не удалось записать или прочитать файл «%1».\n%2")
            .arg(QDir::toNativeSeparators(path), reason));
}

bool writeFileOrReport(QWidget* parent, const QString& path, const QByteArray& bytes, FileAccess access) {
    const FileWriteResult written = writeWholeFile(path, bytes, access);
    if (!written.ok) showFileError(parent, path, written.reason);
    return written.ok;
}

std::optional<FileReadResult> readFileOrReport(QWidget* parent, const QString& path, qint64 maxBytes) {
    FileReadResult read = readRegularFile(path, maxBytes);
    if (!read.ok()) {
        showFileError(parent, path, read.reason);
        return std::nullopt;
    }
    return read;
}

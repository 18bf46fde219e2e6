// SPDX-License-Identifier: GPL-3.0-or-later
#include "filedialogs.h"

#include <QCoreApplication>
#include <QDir>
#include <QFile>
#include <QFileDialog>
#include <QFileInfo>
#include <QMessageBox>
#include <QSaveFile>

namespace {

QString runDialog(QWidget* parent, QFileDialog::AcceptMode mode, const QString& filter, const QString& suffix,
                  const QString& initialName) {
    QFileDialog dialog(parent);
    dialog.setAcceptMode(mode);
    dialog.setFileMode(mode == QFileDialog::AcceptSave ? QFileDialog::AnyFile : QFileDialog::ExistingFile);
    dialog.setOption(QFileDialog::DontConfirmOverwrite);
    dialog.setNameFilter(filter);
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
    QMessageBox::critical(
        parent, QStringLiteral("Trovik"),
        QCoreApplication::translate("FileError", "Cannot write or read the file \"%1\".\n%2")
            .arg(QDir::toNativeSeparators(path), reason));
}

bool writeFileOrReport(QWidget* parent, const QString& path, const QByteArray& bytes) {
    const QFileInfo target(path);
    if (target.exists() && !target.isFile()) {
        // A device or a pipe: there is no old file to keep, and renaming over it would replace it.
        QFile device(path);
        if (!device.open(QIODevice::WriteOnly) || device.write(bytes) != bytes.size() || !device.flush()) {
            showFileError(parent, path, device.errorString());
            return false;
        }
        return true;
    }
    QSaveFile file(path);
    // Never fall back to writing in place: a failed write must leave the old file intact.
    file.setDirectWriteFallback(false);
    if (!file.open(QIODevice::WriteOnly) || file.write(bytes) != bytes.size() || !file.commit()) {
        const QString reason = file.errorString();
        file.cancelWriting();
        showFileError(parent, path, reason);
        return false;
    }
    return true;
}

bool readFileOrReport(QWidget* parent, const QString& path, qint64 maxBytes, QByteArray* bytes) {
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly)) {
        showFileError(parent, path, file.errorString());
        return false;
    }
    *bytes = file.read(maxBytes);
    if (file.error() != QFileDevice::NoError) {
        showFileError(parent, path, file.errorString());
        return false;
    }
    return true;
}

// SPDX-License-Identifier: GPL-3.0-or-later
#include "window/filedialogs.h"

#include "language/language.h"

#include <QCoreApplication>
#include <QDate>
#include <QDir>
#include <QFileDialog>
#include <QFileInfo>
#include <QMessageBox>
#include <QPushButton>

namespace {

// Runs Qt's file dialog for opening and saving, and shows one kind of error box when a file
// operation fails. askSaveFile and askOpenFile both go through runDialog, which gives back a
// single path, or an empty one on cancel; askSaveFile repeats it together with confirmReplace
// until the choice is settled. writeFileOrReport and readFileOrReport pass a failure to
// showFileError and still return the outcome, so a caller can stop without telling the user again.
QString runDialog(QWidget* parent, QFileDialog::AcceptMode mode, const QString& filter, const QString& suffix,
                  const QString& initialName) {
    QFileDialog dialog(parent);
    dialog.setAcceptMode(mode);
    dialog.setFileMode(mode == QFileDialog::AcceptSave ? QFileDialog::AnyFile : QFileDialog::ExistingFile);
    // With Qt's check left on, the user would be asked twice about the same file.
    dialog.setOption(QFileDialog::DontConfirmOverwrite);
    dialog.setNameFilter(filter);
    dialog.setDefaultSuffix(suffix);
    if (!initialName.isEmpty()) dialog.selectFile(initialName);
    if (dialog.exec() != QDialog::Accepted || dialog.selectedFiles().isEmpty()) return {};
    return dialog.selectedFiles().constFirst();
}

} // namespace

bool confirmReplace(QWidget* parent, const QString& path) {
    QMessageBox box(QMessageBox::Question, QStringLiteral("Trovik"),
                    QCoreApplication::translate("FileDialogs", "Файл «%1» уже существует. Заменить его?")
                        .arg(QDir::toNativeSeparators(path)),
                    QMessageBox::NoButton, parent);
    box.setObjectName(QStringLiteral("replaceQuestion"));
    QPushButton* replace =
        box.addButton(QCoreApplication::translate("FileDialogs", "&Заменить"), QMessageBox::AcceptRole);
    QPushButton* keep =
        box.addButton(QCoreApplication::translate("FileDialogs", "&Отмена"), QMessageBox::RejectRole);
    // Enter and Escape both mean keep, so a file is replaced only when the other button is chosen
    // on purpose.
    box.setDefaultButton(keep);
    box.setEscapeButton(keep);
    box.exec();
    return box.clickedButton() == replace;
}

QString trackerFileName(const QString& stem, int64_t imei, const QString& suffix, const QString& fallback) {
    // Zero and negative numbers count as an IMEI that is not known.
    if (imei <= 0) return fallback;
    return QStringLiteral("%1_%2_%3.%4")
        .arg(stem)
        .arg(imei)
        .arg(QDate::currentDate().toString(Qt::ISODate), suffix);
}

QString askSaveFile(QWidget* parent, const QString& filter, const QString& suffix,
                    const QString& initialName) {
    // Qt's own question would come in Qt's language, so the program asks itself; a "no" goes
    // back to the dialog, as the desktops' save dialogs do. Devices and pipes replace nothing.
    QString name = initialName;
    for (;;) {
        const QString path = runDialog(parent, QFileDialog::AcceptSave, filter, suffix, name);
        // Ends the loop on a cancel, on a path that is no existing regular file, or on a yes. The
        // tests run in this order, so the question comes up only for a file that is there.
        if (path.isEmpty() || !QFileInfo(path).isFile() || confirmReplace(parent, path)) return path;
        // After a no the dialog opens again with the refused path filled in, ready to be altered.
        name = path;
    }
}

QString askOpenFile(QWidget* parent, const QString& filter, const QString& suffix,
                    const QString& initialName) {
    // The suffix serves opening too: a name typed without one gets it added.
    return runDialog(parent, QFileDialog::AcceptOpen, filter, suffix, initialName);
}

void showFileError(QWidget* parent, const QString& path, const QString& reason) {
    QMessageBox::critical(
        parent, QStringLiteral("Trovik"),
        QCoreApplication::translate("FileError", "Не удалось записать или прочитать файл «%1».\n%2")
            .arg(QDir::toNativeSeparators(path), reason));
}

bool writeFileOrReport(QWidget* parent, const QString& path, const QByteArray& bytes, FileAccess access) {
    // The reason goes into the box's window text, so it speaks the same language.
    const Result<> written = writeWholeFile(path, bytes, windowLanguage(), access);
    if (!written) showFileError(parent, path, written.reason());
    return written.ok();
}

FileReadResult readFileOrReport(QWidget* parent, const QString& path, qint64 maxBytes) {
    FileReadResult read = readRegularFile(path, maxBytes, windowLanguage());
    if (!read) showFileError(parent, path, read.reason());
    return read;
}

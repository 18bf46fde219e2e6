// SPDX-License-Identifier: GPL-3.0-or-later
#include "firmware/window/firmwareflow.h"

#include "history/historyrecord.h"

#include "firmware/firmwareimage.h"
#include "replay/replaytransport.h"
#include "window/filedialogs.h"
#include "window/progress.h"
#include "window/worksteps.h"

#include <QBuffer>
#include <QCoreApplication>
#include <QCryptographicHash>
#include <QFileInfo>
#include <QMessageBox>
#include <QPushButton>

namespace {

// Walks the user from choosing an image to a message about how the write ended. The file is read
// into memory first, and the question, the upload, the history entry and the final text all work
// from those same bytes. Nothing is sent until the write button is clicked. The question and
// outcome texts are built by separate functions that show no windows, while the flow decides which
// to show and when.
QString versionText(uint16_t v) {
    return v == 0 ? QCoreApplication::translate("TMainForm", "неизвестна")
                  : QStringLiteral("%1.%2").arg(v / 100).arg(v % 100);
}

} // namespace

QString firmwareQuestion(const QString& fileName, const QByteArray& image, const TrackerConnection& tracker) {
    // Hashed from the bytes in memory that will be sent, so the digest shown describes what is
    // written even if the file on disk changes meanwhile.
    const QString sha =
        QString::fromLatin1(QCryptographicHash::hash(image, QCryptographicHash::Sha256).toHex());
    const QString unknown = QCoreApplication::translate("TMainForm", "неизвестен");
    return QCoreApplication::translate("TMainForm", "Записать в трекер новое программное обеспечение?\n\n"
                                                    "Файл: %1\nРазмер: %2 байт\nSHA-256: %3\n\n"
                                                    "Трекер: ID %4, IMEI %5\nТекущая версия ПО: %6")
        .arg(fileName)
        .arg(image.size())
        .arg(sha)
        .arg(tracker.identity.known ? QString::number(tracker.identity.deviceId) : unknown)
        .arg(tracker.identity.known ? QString::number(tracker.identity.imei) : unknown)
        .arg(versionText(tracker.DeviceVersion));
}

QString firmwareOutcomeText(const FirmwareResult& result, qint64 size) {
    switch (result.outcome) {
    case FirmwareOutcome::Written:
        // The size is the file's own, without the padding of a short last block: 2500 bytes in
        // 1024-byte blocks are reported as 2500 bytes and 3 blocks.
        return QCoreApplication::translate("TMainForm",
                                           "Программное обеспечение записано: %1 байт, блоков: %2.")
            .arg(size)
            .arg(result.blocks);
    case FirmwareOutcome::SendFailed:
        return QCoreApplication::translate(
                   "TMainForm",
                   "Трекер не принял программное обеспечение (%1). Запись прервана, ПО в трекере может "
                   "быть неполным: проверьте подключение и запишите файл снова.")
            .arg(result.status);
    case FirmwareOutcome::ReadFailed:
        return QCoreApplication::translate(
            "TMainForm", "Файл не удалось дочитать, запись прервана. ПО в трекере может быть неполным: "
                         "запишите файл снова.");
    case FirmwareOutcome::Interrupted:
        return QCoreApplication::translate(
                   "TMainForm", "Запись прервана, записано блоков: %1. ПО в трекере может быть неполным: "
                                "запишите файл снова.")
            .arg(result.blocks);
    case FirmwareOutcome::NotConnected:
        return QCoreApplication::translate(
            "TMainForm", "Трекер отключён: ничего не записано. Подключите его и запишите файл снова.");
    }
    // Reached only by a value outside the enumeration, since each outcome returns above.
    return {};
}

FirmwareResult runFirmwareUpload(QWidget* owner, DeviceLink& link, Language language,
                                 const WindowHistory& history) {
    // A default result reads NotConnected with no blocks. Cancelling the file choice or declining
    // the question returns the same value, so a caller cannot take it as proof of a lost link.
    if (!link.connected()) return {};
    const QString path = askOpenFile(owner, QCoreApplication::translate("TMainForm", "Прошивка (*.rom)"),
                                     QStringLiteral("rom"), QStringLiteral("*.rom"));
    if (path.isEmpty()) return {};
    const FileReadResult image = readFirmwareImage(path, language);
    if (!image) {
        showFileError(owner, path, image.reason());
        // A refused file counts as ReadFailed with zero blocks, and the status carries the reason
        // already shown.
        FirmwareResult refused;
        refused.outcome = FirmwareOutcome::ReadFailed;
        refused.status = image.reason();
        return refused;
    }

    QMessageBox question(QMessageBox::Question, QCoreApplication::translate("TMainForm", "Обновить ПО"),
                         firmwareQuestion(QFileInfo(path).fileName(), image->bytes, link.connection()),
                         QMessageBox::NoButton, owner);
    question.setObjectName(QStringLiteral("FirmwareQuestion"));
    QPushButton* write =
        question.addButton(QCoreApplication::translate("TMainForm", "Записать"), QMessageBox::AcceptRole);
    // Cancel is the default button, so pressing Enter by habit does not start a write.
    question.setDefaultButton(
        question.addButton(QCoreApplication::translate("TMainForm", "Отмена"), QMessageBox::RejectRole));
    question.exec();
    // Closing the question any other way also counts as declining. The link may drop while the
    // question is open, and uploadFirmware checks it again before sending.
    if (question.clickedButton() != write) return {};

    QBuffer buffer;
    // The data has to be set before the buffer is opened, because an open QBuffer ignores setData.
    buffer.setData(image->bytes);
    buffer.open(QIODevice::ReadOnly);
    FirmwareResult result;
    {
        // The inner scope destroys the progress window before any message box appears; the result
        // is declared outside it to survive.
        WindowProgress progress(owner, language, ProgressRun::Firmware);
        result = uploadFirmware(link, buffer, image->bytes.size(), progress, language);
    }
    // Every ending but Written is recorded as failed, including an interrupted upload and a link
    // lost before the first block.
    const QString outcome =
        result.outcome == FirmwareOutcome::Written ? QStringLiteral("ok") : QStringLiteral("failed");
    if (result.outcome == FirmwareOutcome::Written)
        history.tell(worksteps::firmwareWritten(link.connection(), QFileInfo(path).fileName(), result.blocks,
                                                language));
    // Failed uploads are kept too. The lambda captures by value, so it does not depend on this
    // function's locals, and the block count includes a block whose send failed: failure on the
    // third gives 3.
    history.keep(link.connection(), [path, bytes = image->bytes, outcome,
                                     blocks = result.blocks](HistoryStore& store, const HistoryTracker& t) {
        return recordFirmware(store, t, HistorySource::Window, path, bytes, outcome, QString::number(blocks));
    });
    // Told once the progress window has gone. A replay takes every block and applies none.
    const ReplayTransport* replay = replayBehind(link.transport());
    // Only a complete replayed upload gets the replay's own line; one that failed is told like any
    // other.
    const QString text = replay && result.outcome == FirmwareOutcome::Written
                             ? replayFirmwareLine(*replay, result.blocks, language)
                             : firmwareOutcomeText(result, image->bytes.size());
    // A replayed write is shown as a warning even when complete, since no tracker was changed.
    if (result.outcome == FirmwareOutcome::Written && !replay)
        QMessageBox::information(owner, QCoreApplication::translate("TMainForm", "Обновить ПО"), text);
    else
        QMessageBox::warning(owner, QCoreApplication::translate("TMainForm", "Обновить ПО"), text);
    return result;
}

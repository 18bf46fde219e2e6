// SPDX-License-Identifier: GPL-3.0-or-later
// firmware: an image file to the device, block by block.
#include "cli/clihistory.h"
#include "cli/clisupport.h"
#include "cli/command.h"
#include "cli/terminal.h"
#include "firmware/firmwareimage.h"
#include "firmware/firmwareupload.h"
#include "history/historyrecord.h"
#include "language/uilanguage.h"

#include <QBuffer>

// Sends a firmware image to the tracker and turns the way the upload ended into a history record,
// a message and an exit code. The image is read whole before the device is opened, so an
// unreadable file ends the command without touching a tracker. The same bytes then feed the upload
// and the history, which is written before the outcome is told.
Exit runFirmware(const CliRun& run) {
    const Language language = cliLanguage(run.options);
    const QString path = run.operands[0];
    const FileReadResult image = readFirmwareImage(path, language);
    if (!image) {
        message(cannotReadText(path, image.reason(), language));
        return Exit::FileError;
    }
    // Reach::Changes makes the command refuse to pick among several trackers without --device,
    // where a reading command could take the only usable one.
    auto opened = openDevice(run.options, Reach::Changes);
    if (!opened) return exitFor(opened);
    const std::unique_ptr<CliDevice> device = std::move(*opened);
    QBuffer buffer;
    // The data must be set before open(): QBuffer ignores setData() while it is open.
    buffer.setData(image->bytes);
    buffer.open(QIODevice::ReadOnly);
    BarProgress progress(language);
    FirmwareResult result;
    {
        // Ctrl-C ends the upload between two blocks, never inside one, and says how far it got.
        StopBySignal stoppable;
        result = uploadFirmware(device->link(), buffer, image->bytes.size(), progress, language);
    }
    // Rounds up, since a last partial block counts as a block too: an image one byte longer than a
    // block gives 2, one of exactly a block gives 1.
    const int total =
        int((image->bytes.size() + reports::FirmwareBlockSize - 1) / reports::FirmwareBlockSize);
    // Without a connection nothing was sent, so there is nothing to record. Failed and interrupted
    // uploads are recorded too, with a note such as "3/10" for blocks written out of the total.
    if (result.outcome != FirmwareOutcome::NotConnected) {
        const QString outcome = result.outcome == FirmwareOutcome::Written ? QStringLiteral("ok")
                                : result.outcome == FirmwareOutcome::Interrupted
                                    ? QStringLiteral("interrupted")
                                    : QStringLiteral("failed");
        const QString note = QStringLiteral("%1/%2").arg(result.blocks).arg(total);
        // Kept as it ended, the Ctrl-C that stopped it notwithstanding.
        const auto stopped = interrupted;
        // Cleared only while the history is written, then put back, so that code running later
        // still sees the signal.
        interrupted = 0;
        CliHistory(run.options).keep(*device, [&](HistoryStore& store, const HistoryTracker& tracker) {
            return recordFirmware(store, tracker, HistorySource::Cli, path, image->bytes, outcome, note);
        });
        interrupted = stopped;
    }
    switch (result.outcome) {
    case FirmwareOutcome::Interrupted:
        message(BiText{"Запись прервана: записано блоков %1 из %2. Трекеру может понадобиться запись ПО "
                       "снова.",
                       "Stopped: %1 of %2 blocks written. The tracker may need the upload again."}
                    .text(language)
                    .arg(result.blocks)
                    .arg(total));
        return stoppedBySignal();
    case FirmwareOutcome::NotConnected:
        return Exit::NoDevice;
    // The text comes ready from uploadFirmware, already in the language passed to it.
    case FirmwareOutcome::SendFailed:
        message(result.status);
        return Exit::ExchangeFailed;
    case FirmwareOutcome::ReadFailed:
        message(BiText{"Не удалось прочитать \"%1\"", "Cannot read \"%1\""}.text(language).arg(path));
        return Exit::FileError;
    case FirmwareOutcome::Written:
        // A script must not take a replay's blocks for a tracker's new firmware.
        if (const ReplayTransport* replay = device->replay()) {
            message(replayFirmwareLine(*replay, result.blocks, language));
            return Exit::ExchangeFailed;
        }
        message(BiText{"Записано блоков: %1.", "%1 blocks written."}.text(language).arg(result.blocks));
        return Exit::Ok;
    }
    // Every case above returns, so only an outcome without a case of its own would get here.
    return Exit::Ok;
}

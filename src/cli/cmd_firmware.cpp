// SPDX-License-Identifier: GPL-3.0-or-later
// firmware: an image file to the device, block by block.
#include "cli/clisupport.h"
#include "cli/command.h"
#include "cli/terminal.h"
#include "firmware/firmwareimage.h"
#include "firmware/firmwareupload.h"
#include "language/uilanguage.h"

#include <QBuffer>

int runFirmware(const CliRun& run) {
    const Language language = cliLanguage(run.options);
    const QString path = run.operands[0];
    const FileReadResult image = readFirmwareImage(path, language);
    if (!image.ok()) {
        message(cannotReadText(path, image.reason, language));
        return FileError;
    }
    int exitCode = Ok;
    auto device = openDevice(run.options, &exitCode);
    if (!device) return exitCode;
    QBuffer buffer;
    buffer.setData(image.bytes);
    buffer.open(QIODevice::ReadOnly);
    BarProgress progress;
    const FirmwareResult result =
        uploadFirmware(device->link(), buffer, image.bytes.size(), progress, language);
    switch (result.outcome) {
    case FirmwareOutcome::NotConnected:
        return NoDevice;
    case FirmwareOutcome::SendFailed:
        message(result.status);
        return ExchangeFailed;
    case FirmwareOutcome::ReadFailed:
        message(BiText{"Не удалось прочитать \"%1\"", "Cannot read \"%1\""}.text(language).arg(path));
        return FileError;
    case FirmwareOutcome::Written:
        message(BiText{"Записано блоков: %1.", "%1 blocks written."}.text(language).arg(result.blocks));
        return Ok;
    }
    return Ok;
}

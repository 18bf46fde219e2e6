// SPDX-License-Identifier: GPL-3.0-or-later
#include "firmware/firmwareupload.h"

#include "language/uilanguage.h"

#include <QIODevice>
#include <vector>

FirmwareResult uploadFirmware(DeviceLink& link, QIODevice& image, qint64 size, RunProgress& progress,
                              Language language) {
    FirmwareResult result;
    if (!link.connected()) return result;
    CycleHold hold(link);
    progress.begin();

    std::vector<uint8_t> report(reports::FirmwareLength, 0);
    report[0] = reports::Firmware;
    uint8_t counter = 0;
    qint64 position = 0;
    const int total = int((size + reports::FirmwareBlockSize - 1) / reports::FirmwareBlockSize);
    result.outcome = FirmwareOutcome::Written;
    while (position < size) {
        // Only a terminal's Ctrl-C asks; the window offers no way to stop an upload.
        if (progress.stopRequested()) {
            result.outcome = FirmwareOutcome::Interrupted;
            break;
        }
        report[1] = counter++;
        char* data = reinterpret_cast<char*>(report.data() + reports::FirmwareDataOffset);
        const qint64 wanted = std::min<qint64>(reports::FirmwareBlockSize, size - position);
        const qint64 got = image.read(data, wanted);
        if (got <= 0) {
            result.outcome = FirmwareOutcome::ReadFailed;
            break;
        }
        // The rest of a short last block is sent as erased flash, not as the previous block's bytes.
        std::fill(data + got, data + reports::FirmwareBlockSize, char(0xFF));
        position += got;
        const bool last = position >= size;
        report[2] = last ? 1 : 0;
        const int sent = link.transport().sendFeatureReport(report.data(), report.size());
        ++result.blocks;
        if (sent == -1) {
            // Named by its place in the file, counting from 1; the device's counter wraps at 256.
            result.status =
                BiText{"Ошибка записи ПО в блоке ", "Err send firmware in block "}.text(language) +
                QString::number(result.blocks);
            result.outcome = FirmwareOutcome::SendFailed;
            progress.step(int(position * 100 / size), result.status);
            break;
        }
        result.status =
            BiText{"Записан блок ПО ", "Firmware written block "}.text(language) + QString::number(counter);
        progress.blocksDone(result.blocks, total);
        progress.step(int(position * 100 / size), result.status);
    }
    progress.end();
    return result;
}

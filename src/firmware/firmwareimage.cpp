// SPDX-License-Identifier: GPL-3.0-or-later
#include "firmware/firmwareimage.h"

#include "language/uilanguage.h"

FileReadResult readFirmwareImage(const QString& path, Language language) {
    FileReadResult image = readRegularFile(path, MaxFirmwareImageBytes, language);
    if (!image.ok()) return image;
    if (image.size == 0)
        image.reason =
            BiText{"файл пуст: записывать нечего", "the file is empty: there is nothing to write"}.text(
                language);
    else if (image.size > MaxFirmwareImageBytes)
        image.reason = tooLargeReason(MaxFirmwareImageBytes, language);
    if (!image.ok()) image.bytes.clear();
    return image;
}

// SPDX-License-Identifier: GPL-3.0-or-later
#include "firmware/firmwareimage.h"

#include "language/uilanguage.h"

// Reads the image whole through readRegularFile, passes on its refusal unchanged, and then refuses
// an empty file or one over the limit; a size exactly at the limit passes.
FileReadResult readFirmwareImage(const QString& path, Language language) {
    FileReadResult image = readRegularFile(path, MaxFirmwareImageBytes, language);
    if (!image) return image;
    if (image->size == 0)
        return fail(
            BiText{"файл пуст: записывать нечего", "the file is empty: there is nothing to write"}.text(
                language));
    if (image->size > MaxFirmwareImageBytes) return fail(tooLargeReason(MaxFirmwareImageBytes, language));
    return image;
}

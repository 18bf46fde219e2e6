// SPDX-License-Identifier: GPL-3.0-or-later
// Settings records from a device or a configuration file: through the editor's fill and
// write-back rules, the file loader and the text views of "settings show" and "diff".
#include "settings/editormodel.h"
#include "settings/settingsdiff.h"
#include "settings/settingsfile.h"
#include "settings/settingsview.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    SettingsRecord record;
    const QByteArray file(reinterpret_cast<const char*>(data), qsizetype(size));
    loadConfigurationBytes(file.left(SettingsRecord::Size), file.size(), record);
    const uint16_t version = size >= 2 ? uint16_t(data[0] << 8 | data[1]) : 0;
    const SettingsRecord read = record;

    const EditorValues values = editorValuesFromRecord(record, featureClassOf(record, version));
    writeEditorValues(values, values, record);
    // An untouched write-back changes nothing but the one-shot clear-memory command.
    for (int i = 0; i < SettingsRecord::Size; ++i)
        if (record.u8(i) != (i == field::DeviceFlags ? read.u8(i) & ~0x08 : read.u8(i))) __builtin_trap();
    for (const SettingDifference& d : settingsDifferences(read, record, version, size % 2))
        if (d.field == QLatin1String("reserved") || d.tailOnly) __builtin_trap();

    shownSettings(read, version, size % 2);
    if (configurationFileBytes(record).size() != SettingsRecord::Size) __builtin_trap();
    return 0;
}

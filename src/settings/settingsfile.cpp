// SPDX-License-Identifier: GPL-3.0-or-later
#include "settings/settingsfile.h"

#include "language/uilanguage.h"
#include "settings/editormodel.h"

#include <QCoreApplication>

// The result is a full record of 505 bytes. The report ID is set in the copy, so a saved file
// passes acceptConfigurationFile whatever byte 0 of the record was.
QByteArray configurationFileBytes(const SettingsRecord& record) {
    QByteArray bytes(reinterpret_cast<const char*>(record.data()), SettingsRecord::Size);
    bytes[0] = char(reports::Settings);
    return bytes;
}

// Size is judged before the first byte: a 400-byte file with a wrong ID is Short, and WrongId is
// returned only for a file of exactly 505 bytes.
ConfigurationShape configurationShape(const QByteArray& start, qint64 fileSize) {
    const bool wrongId = !start.isEmpty() && uint8_t(start[0]) != reports::Settings;
    if (fileSize < SettingsRecord::Size) return ConfigurationShape::Short;
    if (fileSize > SettingsRecord::Size) return ConfigurationShape::Long;
    return wrongId ? ConfigurationShape::WrongId : ConfigurationShape::Exact;
}

// Stricter than the loading functions below, which refuse nothing, and it leaves the record alone.
// A longer file is accepted: 600 bytes beginning with 10 pass.
Result<> acceptConfigurationFile(const QByteArray& start, qint64 fileSize, Language language) {
    // Has to come first, since the next test reads start[0].
    if (fileSize == 0 || start.isEmpty())
        return fail(BiText{"файл пуст", "the file is empty"}.text(language));
    if (uint8_t(start[0]) != reports::Settings)
        return fail(BiText{"файл не начинается с номера отчёта настроек (10)",
                           "the file does not begin with the settings report ID (10)"}
                        .text(language));
    if (fileSize < SettingsRecord::Size)
        return fail(BiText{"в файле %1 байт, а в записи настроек 505",
                           "the file holds %1 bytes, a settings record 505"}
                        .text(language)
                        .arg(fileSize));
    return {};
}

ConfigurationShape loadConfigurationBytes(const QByteArray& start, qint64 fileSize, SettingsRecord& record) {
    // Takes what the buffer holds, at most 505 bytes. With 400 bytes, offsets 400 to 504 of the
    // record keep what they held before.
    const int n = int(std::min<qsizetype>(start.size(), SettingsRecord::Size));
    record.replace(reinterpret_cast<const uint8_t*>(start.constData()), n);
    // Runs after the copy so that byte 0 ends as the report ID even if the file had another value.
    // The shape is taken from the file's bytes, so WrongId is still reported.
    record.resetForRead();
    return configurationShape(start, fileSize);
}

// The record is changed whatever shape comes back; a caller that wants to refuse a file must do so
// beforehand. Loading comes first because the feature class is worked out from the loaded record.
ConfigurationShape applyConfigurationFile(const QByteArray& start, qint64 fileSize, SettingsRecord& record,
                                          uint16_t deviceVersion) {
    const ConfigurationShape shape = loadConfigurationBytes(start, fileSize, record);
    // Nothing is edited: the file's bytes stay as they are, but for the one-shot command.
    const EditorValues loaded = editorValuesFromRecord(record, featureClassOf(record, deviceVersion));
    writeEditorValues(loaded, loaded, record);
    return shape;
}

// An empty text means there is nothing to tell. The Russian strings are also the lookup keys for
// translation in the TSettingsForm context, so rewording one here detaches it from its
// translations.
QString configurationFileNote(ConfigurationShape shape, const QString& fileName) {
    switch (shape) {
    case ConfigurationShape::Exact:
        return {};
    case ConfigurationShape::Short:
        return QCoreApplication::translate("TSettingsForm",
                                           "%1 короче записи настроек: загружены только его байты.")
            .arg(fileName);
    case ConfigurationShape::Long:
        return QCoreApplication::translate("TSettingsForm",
                                           "%1 длиннее записи настроек: загружены его первые 505 байт.")
            .arg(fileName);
    case ConfigurationShape::WrongId:
        return QCoreApplication::translate("TSettingsForm", "%1 не начинается с номера отчёта настроек.")
            .arg(fileName);
    }
    return {};
}

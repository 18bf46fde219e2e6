// SPDX-License-Identifier: GPL-3.0-or-later
#include "settingsfile.h"

#include "editormodel.h"

#include <QCoreApplication>

QByteArray configurationFileBytes(const SettingsRecord& record) {
    QByteArray bytes(reinterpret_cast<const char*>(record.data()), SettingsRecord::Size);
    bytes[0] = char(reports::Settings);
    return bytes;
}

ConfigurationShape loadConfigurationBytes(const QByteArray& start, qint64 fileSize, SettingsRecord& record) {
    const int n = int(std::min<qsizetype>(start.size(), SettingsRecord::Size));
    const bool wrongId = n > 0 && uint8_t(start[0]) != reports::Settings;
    record.replace(reinterpret_cast<const uint8_t*>(start.constData()), n);
    record.resetForRead();
    if (fileSize < SettingsRecord::Size) return ConfigurationShape::Short;
    if (fileSize > SettingsRecord::Size) return ConfigurationShape::Long;
    return wrongId ? ConfigurationShape::WrongId : ConfigurationShape::Exact;
}

ConfigurationShape applyConfigurationFile(const QByteArray& start, qint64 fileSize, SettingsRecord& record,
                                          uint16_t deviceVersion) {
    const ConfigurationShape shape = loadConfigurationBytes(start, fileSize, record);
    writeEditorValues(editorValuesFromRecord(record, FeatureClass(record, deviceVersion)), record);
    return shape;
}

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

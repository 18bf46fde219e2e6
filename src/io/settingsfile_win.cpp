// SPDX-License-Identifier: GPL-3.0-or-later
// Qt names its INI files .ini on Windows and keeps its native settings in the registry; a format
// of the extension .conf that reads and writes Qt's own INI (through a QSettings of IniFormat on
// a file) keeps the name and the bytes the Linux build has.
#include "io/settingsfile.h"

#include <QFile>
#include <QSettings>
#include <QStandardPaths>
#include <QTemporaryDir>

namespace {

// Through a copy in a folder of its own: a QSettings on the file itself would wait for the lock
// that the QSettings reading it holds.
bool readConf(QIODevice& device, QSettings::SettingsMap& map) {
    const QTemporaryDir folder;
    if (!folder.isValid()) return false;
    const QString path = folder.filePath(QStringLiteral("settings.conf"));
    {
        QFile copy(path);
        const QByteArray bytes = device.readAll();
        if (!copy.open(QIODevice::WriteOnly) || copy.write(bytes) != bytes.size()) return false;
    }
    const QSettings ini(path, QSettings::IniFormat);
    for (const QString& key : ini.allKeys())
        map.insert(key, ini.value(key));
    return ini.status() == QSettings::NoError;
}

bool writeConf(QIODevice& device, const QSettings::SettingsMap& map) {
    const QTemporaryDir folder;
    if (!folder.isValid()) return false;
    const QString path = folder.filePath(QStringLiteral("settings.conf"));
    {
        QSettings ini(path, QSettings::IniFormat);
        for (auto it = map.constBegin(); it != map.constEnd(); ++it)
            ini.setValue(it.key(), it.value());
        ini.sync();
        if (ini.status() != QSettings::NoError) return false;
    }
    QFile written(path);
    if (!written.open(QIODevice::ReadOnly)) return false;
    const QByteArray bytes = written.readAll();
    return device.write(bytes) == bytes.size();
}

} // namespace

void useSettingsFile() {
    static const QSettings::Format conf =
        QSettings::registerFormat(QStringLiteral("conf"), readConf, writeConf);
    QSettings::setDefaultFormat(conf);
    QSettings::setPath(conf, QSettings::UserScope,
                       QStandardPaths::writableLocation(QStandardPaths::GenericConfigLocation));
}

// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// Configuration files (.tcfg): exactly the 505 bytes of the settings record, no header.
#include "io/result.h"
#include "language/uilanguage.h"
#include "settings/settingsrecord.h"

#include <QByteArray>
#include <QString>

// What a saved file holds: the record's 505 bytes, byte 0 always the report ID 10.
QByteArray configurationFileBytes(const SettingsRecord& record);

enum class ConfigurationShape { Exact, Short, Long, WrongId };
// What a file's size and first byte make it. Empty, Short and WrongId files are not settings
// records: sent to a tracker they would wipe its settings.
ConfigurationShape configurationShape(const QByteArray& start, qint64 fileSize);
// Whether the settings window loads a file as a settings record (a longer file loads its first
// 505 bytes, with a note); why not, in the given language.
Result<> acceptConfigurationFile(const QByteArray& start, qint64 fileSize, Language language);
// Loads up to 505 bytes from the start of a file into the record (the rest keeps its values)
// and sets byte 0 to 10 again. `fileSize` is the whole file's size.
ConfigurationShape loadConfigurationBytes(const QByteArray& start, qint64 fileSize, SettingsRecord& record);
// What the settings window sends after "load from file" and OK: the file's bytes over the
// record just read from the device, then the write-back of an untouched editor (every byte as
// the file holds it, the one-shot clear-memory command cleared).
ConfigurationShape applyConfigurationFile(const QByteArray& start, qint64 fileSize, SettingsRecord& record,
                                          uint16_t deviceVersion);

// A short note for a technician about an odd file; empty for a regular one.
QString configurationFileNote(ConfigurationShape shape, const QString& fileName);

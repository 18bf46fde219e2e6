// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// Every setting by its stable key, described from the setting table: where it stands, what it
// takes, and whether a firmware version's editor lets it be changed.
#include "settings/editormodel.h"

#include <QString>
#include <QStringList>
#include <vector>

// Whether the editor lets a person change a control: shown, and not disabled by the firmware.
enum class KeyAccess { Editable, NeverShown, NotForFirmware, HiddenByClass };
KeyAccess keyAccess(const Setting& setting, uint16_t deviceVersion, FeatureClass featureClass);

struct SettingKey {
    QString key, control, page, group, caption;
    QString kind;        // text, password, port, pin, address, number, time, list, check
    QString accepted;    // what a value may be, for people: "-12..12", "up to 39 characters", ...
    QStringList entries; // lists: the entries in the current translation, by index
    bool shown = false;  // the editor of that firmware version lets it be changed
    QString condition;   // when shown only for some records, which; why not shown otherwise
};

// Every key of the editor for that firmware version, in the editor's order, captions and
// entries in the current translation.
std::vector<SettingKey> settingKeys(uint16_t deviceVersion, bool english);

// The kind word of a setting as `settings keys` lists it.
QString keyKind(const Setting& setting);
// What a value of the setting may be, for an error message or the list of keys.
QString acceptedValues(const Setting& setting, FeatureClass featureClass, bool english);
// A list's entries in both languages, Russian first (the motion list by feature class).
QStringList listEntriesRussian(const Setting& setting, FeatureClass featureClass);
QStringList listEntriesEnglish(const Setting& setting, FeatureClass featureClass);

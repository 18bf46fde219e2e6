// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// Every setting as the settings editor shows it, as text: for the command-line tool's
// "settings show" and "settings diff".
#include "settings/editormodel.h"
#include "settings/settingsrecord.h"

#include <QString>
#include <vector>

struct ShownSetting {
    QString control; // design name of the editor control
    QString key;     // stable dotted key of the setting
    int page = 0;
    QString pageTitle, group, caption, value;
};

// The caption a control stands beside, as the editor shows it for that feature class, in the
// current translation (minutes editors: the caption of their hours editor, marked as minutes).
QString controlCaption(const Setting& setting, FeatureClass featureClass, bool english);
QString groupTitle(const Setting& setting);
QString pageTitle(int page);
// A list entry of the editor in the current translation (the motion list by feature class).
QStringList listEntries(const Setting& setting, FeatureClass featureClass, bool english);
// The text `settings show` gives a control's value; for a value the control cannot show, what the
// record holds and that it is kept (keptValueNote).
QString shownValue(const Setting& setting, const EditorValues& values, FeatureClass featureClass,
                   bool english);

// The editor's values for that firmware version, in the current translation; hidden controls
// are left out and the control password is never shown in the clear.
std::vector<ShownSetting> shownSettings(const SettingsRecord& record, uint16_t deviceVersion, bool english);

// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// Every setting as the settings editor shows it, as text: for the command-line tool's
// "settings show" and "settings diff".
#include "settingsrecord.h"

#include <QString>
#include <vector>

struct ShownSetting {
    QString control; // design name of the editor control
    int page = 0;
    QString pageTitle, group, caption, value;
};

struct ControlSpec;

// Where the editor shows a control: page, group title and caption, as "settings show" prints
// them (a control without a caption of its own takes its group's title).
struct ShownPlace {
    int page = 0;
    QString pageTitle, group, caption;
};
ShownPlace shownPlace(const ControlSpec& control, int featureClass, bool english);
// The text of entry `index` of a list control; empty when the list has no such entry.
QString listEntryText(const ControlSpec& control, int index, int featureClass, bool english);

// The editor's values for that firmware version, in the current translation; hidden controls
// are left out and the control password is never shown in the clear.
std::vector<ShownSetting> shownSettings(const SettingsRecord& record, uint16_t deviceVersion, bool english);

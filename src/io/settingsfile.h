// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// One settings file in one format on every system: QSettings() is
// <GenericConfigLocation>/<organization>/<application>.conf in Qt's INI format, the file the
// history's place is also read from. On Linux that is Qt's own default (~/.config/Trovik/Trovik.conf);
// on Windows, instead of the registry, %LOCALAPPDATA%\Trovik\Trovik.conf.
// Called once, before the first QSettings.
void useSettingsFile();

// SPDX-License-Identifier: GPL-3.0-or-later
#include "io/settingsfile.h"

void useSettingsFile() {}

// SPDX-License-Identifier: GPL-3.0-or-later
#include "draw/bundledfonts.h"

// The system's fontconfig finds the packages' fonts (Liberation stands in for Arial by its rules).
void addBundledFonts() {}

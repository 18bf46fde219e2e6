// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// The fonts the windows and the report are laid out for (Arial, Courier New, DejaVu Sans). Debian
// installs them as packages (fonts-liberation2, fonts-dejavu-core); the Windows zip carries them in
// its fonts folder, taken in here where the system lacks them. Called once a QGuiApplication exists.
void addBundledFonts();

// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// Run-time language switching with Qt's translation system: the built-in texts are Russian,
// English comes from the translation shipped inside the program. Qt's own texts follow: its Russian
// translation from the system is installed with Russian and removed with English.

// Called once at start-up; the program starts in Russian.
void installLanguageSupport();
// Installs the English translation (english) or removes it. False when it cannot be loaded.
bool loadLanguage(bool english);
// Where translations are looked up (tests point it elsewhere to make loading fail).
void setTranslationPath(const char* resourcePath);

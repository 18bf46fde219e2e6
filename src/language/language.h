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

// The language chosen in the configurator is kept in the user's settings for the next start.
// Loads it when it was English (the program starts in Russian otherwise) and sets UiLanguage;
// false when the English translation cannot be loaded, which leaves the program in Russian.
bool startInRememberedLanguage();
// Loads the language like loadLanguage and, when that works, remembers it.
bool loadAndRememberLanguage(bool english);

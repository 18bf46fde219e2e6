// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// Run-time language switching with Qt's translation system: the built-in texts are Russian,
// English comes from the translation shipped inside the program. Qt's own texts follow: its Russian
// translation from the system is installed with Russian and removed with English. Installing or
// removing a translation sends every window QEvent::LanguageChange before the call returns.
#include "language/uilanguage.h"

#include <QLocale>
#include <QString>

// Where the English texts are found inside the program.
inline const char* const EnglishTexts = ":/i18n/trovik_en";

// Called once at start-up, before the first window; the texts are Russian until a load.
void installLanguageSupport();
// Installs the English translation (from `path`) or removes it. False when it cannot be loaded.
bool loadLanguage(Language language, const QString& path = QString::fromLatin1(EnglishTexts));
// The language of the window texts installed now.
Language windowLanguage();

// The language of a start: the one last chosen in the configurator (kept in the user's settings),
// else the locale's.
Language rememberedLanguage(const QLocale& locale = QLocale::system());
// Loads the remembered language; false when the English translation cannot be loaded, which
// leaves the program in Russian.
bool startInRememberedLanguage(const QLocale& locale = QLocale::system(),
                               const QString& path = QString::fromLatin1(EnglishTexts));
// Loads the language like loadLanguage and, when that works, remembers it.
bool loadAndRememberLanguage(Language language);

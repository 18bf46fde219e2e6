// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// The language of the texts the code makes, and the main window's bilingual word tables.
// Row 0 of a table is Russian, row 1 English.
#include <QString>

class QLocale;

// Passed to whatever makes a text; the windows and the command line each hold the one in use.
enum class Language { Russian, English };
constexpr bool isEnglish(Language language) {
    return language == Language::English;
}
constexpr Language languageOf(bool english) {
    return english ? Language::English : Language::Russian;
}
// Russian for a Russian locale, English for any other.
Language localeLanguage(const QLocale& locale);

// Texts from a file or the device, made safe for a message or a terminal: control characters
// (C0, DEL, C1) become \xNN, except those in `kept` (the log keeps its line ends and tabs).
QString escapeControls(const QString& text, QStringView kept = {});

struct BiText {
    const char* ru;
    const char* en;
    QString text(bool english) const { return QString::fromUtf8(english ? en : ru); }
    QString text(Language language) const { return text(isEnglish(language)); }
};

namespace words {
extern const BiText Motion[4];     // hint of the motion sensor picture
extern const BiText Button[3];     // hint of the button picture; row 2 is the magnet
extern const BiText Alarm[2];      // hint of the alarm clock picture
extern const BiText Connection[2]; // connection caption: not connected, connected
extern const BiText Sending[5];    // message sending state
extern const BiText Gsm[2];        // GSM modem state
extern const BiText Precision[8];  // navigation and position quality
// A control password that does not match: every place that refuses one says this.
extern const BiText IncorrectPassword;
} // namespace words

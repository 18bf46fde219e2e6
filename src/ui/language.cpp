// SPDX-License-Identifier: GPL-3.0-or-later
#include "language.h"

#include <QCoreApplication>
#include <QTranslator>

namespace {
// Switches the interface language by installing or removing one shared English translator, created
// on first use.
QString translationPath = QStringLiteral(":/i18n/trovik_en");
QTranslator* english = nullptr;
} // namespace

void installLanguageSupport() {
    // Owned by the application object, which therefore has to exist before the first call.
    if (!english) english = new QTranslator(QCoreApplication::instance());
}

void setTranslationPath(const char* resourcePath) {
    translationPath = QString::fromUtf8(resourcePath);
}

bool loadLanguage(bool toEnglish) {
    installLanguageSupport();
    if (!toEnglish) {
        QCoreApplication::removeTranslator(english);
        return true;
    }
    // Loaded anew on each switch to English, so a changed path takes effect then.
    if (!english->load(translationPath)) return false;
    QCoreApplication::installTranslator(english);
    return true;
}

// SPDX-License-Identifier: GPL-3.0-or-later
#include "language/language.h"

#include "language/uilanguage.h"

#include <QCoreApplication>
#include <QLibraryInfo>
#include <QSettings>
#include <QTranslator>

namespace {
QString translationPath = QStringLiteral(":/i18n/trovik_en");
QTranslator* english = nullptr;
// Qt's own texts (file dialogs, standard buttons, context menus) are English unless this is installed.
QTranslator* qtRussian = nullptr;
const QString LanguageKey = QStringLiteral("ui/language");

// The system's Qt translation may be missing; Qt's own texts then simply stay English.
void useQtRussian(bool on) {
    if (!on) {
        QCoreApplication::removeTranslator(qtRussian);
        return;
    }
    if (qtRussian->isEmpty() &&
        !qtRussian->load(QStringLiteral("qtbase_ru"), QLibraryInfo::path(QLibraryInfo::TranslationsPath)))
        return;
    QCoreApplication::installTranslator(qtRussian);
}
} // namespace

void installLanguageSupport() {
    if (english) return;
    english = new QTranslator(QCoreApplication::instance());
    qtRussian = new QTranslator(QCoreApplication::instance());
    useQtRussian(true);
}

void setTranslationPath(const char* resourcePath) {
    translationPath = QString::fromUtf8(resourcePath);
}

bool loadLanguage(bool toEnglish) {
    installLanguageSupport();
    if (!toEnglish) {
        QCoreApplication::removeTranslator(english);
        useQtRussian(true);
        return true;
    }
    if (!english->load(translationPath)) return false;
    useQtRussian(false);
    QCoreApplication::installTranslator(english);
    return true;
}

bool startInRememberedLanguage() {
    const bool english = QSettings().value(LanguageKey).toString() == QLatin1String("en");
    UiLanguage = english && loadLanguage(true);
    return UiLanguage == english;
}

bool loadAndRememberLanguage(bool english) {
    if (!loadLanguage(english)) return false;
    QSettings().setValue(LanguageKey, english ? QStringLiteral("en") : QStringLiteral("ru"));
    return true;
}

// SPDX-License-Identifier: GPL-3.0-or-later
#include "language/language.h"

#include "language/uilanguage.h"

#include <QCoreApplication>
#include <QEvent>
#include <QLibraryInfo>
#include <QSettings>
#include <QTranslator>

namespace {
const QString LanguageKey = QStringLiteral("ui/language");

// The translations belong to the application object, found by name; none exist before
// installLanguageSupport.
QTranslator* translator(const char* name) {
    return QCoreApplication::instance()->findChild<QTranslator*>(QLatin1String(name),
                                                                 Qt::FindDirectChildrenOnly);
}
QTranslator* english() {
    return translator("trovikEnglish");
}
// Qt's own texts (file dialogs, standard buttons, context menus) are English unless this is installed.
QTranslator* qtRussian() {
    return translator("qtRussian");
}

// The system's Qt translation may be missing; Qt's own texts then simply stay English.
void useQtRussian(bool on) {
    QTranslator* russian = qtRussian();
    if (!on) {
        QCoreApplication::removeTranslator(russian);
        return;
    }
    if (russian->isEmpty() &&
        !russian->load(QStringLiteral("qtbase_ru"), QLibraryInfo::path(QLibraryInfo::TranslationsPath)))
        return;
    QCoreApplication::installTranslator(russian);
}
} // namespace

void installLanguageSupport() {
    if (english()) return;
    for (const char* name : {"trovikEnglish", "qtRussian"})
        (new QTranslator(QCoreApplication::instance()))->setObjectName(QLatin1String(name));
    useQtRussian(true);
    QCoreApplication::sendPostedEvents(nullptr, QEvent::LanguageChange);
}

bool loadLanguage(Language language, const QString& path) {
    installLanguageSupport();
    if (!isEnglish(language)) {
        QCoreApplication::removeTranslator(english());
        useQtRussian(true);
    } else {
        if (!english()->load(path)) return false;
        useQtRussian(false);
        QCoreApplication::installTranslator(english());
    }
    // Qt posts the news to each window; every window is in the new language before this returns.
    QCoreApplication::sendPostedEvents(nullptr, QEvent::LanguageChange);
    return true;
}

Language windowLanguage() {
    // The main window's flag is chosen by the same text.
    return languageOf(QCoreApplication::translate("TMainForm", "ru") == QLatin1String("en"));
}

Language rememberedLanguage(const QLocale& locale) {
    const QString chosen = QSettings().value(LanguageKey).toString();
    if (chosen == QLatin1String("en")) return Language::English;
    if (chosen == QLatin1String("ru")) return Language::Russian;
    return localeLanguage(locale);
}

bool startInRememberedLanguage(const QLocale& locale, const QString& path) {
    return loadLanguage(rememberedLanguage(locale), path);
}

bool loadAndRememberLanguage(Language language) {
    if (!loadLanguage(language)) return false;
    QSettings().setValue(LanguageKey, isEnglish(language) ? QStringLiteral("en") : QStringLiteral("ru"));
    return true;
}

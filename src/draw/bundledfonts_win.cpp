// SPDX-License-Identifier: GPL-3.0-or-later
// The zip's fonts folder beside the program: DejaVu Sans for the report, Liberation Sans and Mono
// (the metrics of Arial and Courier New) where Windows has no Arial or Courier New (Wine).
#include "draw/bundledfonts.h"

#include <QCoreApplication>
#include <QDir>
#include <QFont>
#include <QFontDatabase>

void addBundledFonts() {
    const QDir fonts(QCoreApplication::applicationDirPath() + QStringLiteral("/fonts"));
    for (const QString& name : fonts.entryList({QStringLiteral("*.ttf")}, QDir::Files))
        QFontDatabase::addApplicationFont(fonts.filePath(name));
    const QStringList families = QFontDatabase::families();
    for (const auto& [wanted, standIn] :
         {std::pair{"Arial", "Liberation Sans"}, {"Courier New", "Liberation Mono"}})
        if (!families.contains(QLatin1String(wanted)) && families.contains(QLatin1String(standIn)))
            QFont::insertSubstitution(QLatin1String(wanted), QLatin1String(standIn));
}

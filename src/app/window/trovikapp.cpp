// SPDX-License-Identifier: GPL-3.0-or-later
#include "app/window/trovikapp.h"

#include "draw/bundledfonts.h"
#include "window/iconpicture.h"

#include <QIcon>
#include <QMessageBox>
#include <exception>

TrovikApplication::TrovikApplication(int& argc, char** argv) : QApplication(argc, argv) {
    addBundledFonts();
    setWindowIcon(applicationIcon());
    setDesktopFileName(QStringLiteral("io.github.trovik.Trovik"));
}

bool TrovikApplication::notify(QObject* receiver, QEvent* event) {
    try {
        return QApplication::notify(receiver, event);
    } catch (const std::exception& e) {
        QMessageBox::critical(nullptr, QStringLiteral("Trovik"), QString::fromLocal8Bit(e.what()));
    } catch (...) {
        QMessageBox::critical(nullptr, QStringLiteral("Trovik"), QString());
    }
    return false;
}

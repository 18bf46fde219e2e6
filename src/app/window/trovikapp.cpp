// SPDX-License-Identifier: GPL-3.0-or-later
#include "app/window/trovikapp.h"

#include "draw/bundledfonts.h"
#include "window/iconpicture.h"

#include <QIcon>
#include <QMessageBox>
#include <exception>

namespace {

// What a box says of an exception that tells nothing itself.
QString unexpectedError() {
    return QCoreApplication::translate("TrovikApplication", "Произошла непредвиденная ошибка");
}

} // namespace

TrovikApplication::TrovikApplication(int& argc, char** argv) : QApplication(argc, argv) {
    addBundledFonts();
    setWindowIcon(applicationIcon());
    setDesktopFileName(QStringLiteral("io.github.trovik.Trovik"));
}

bool TrovikApplication::notify(QObject* receiver, QEvent* event) {
    try {
        // Handlers run inside this call, so a throw from any of them is caught here rather than
        // travelling on through Qt's event loop, which is not built to pass exceptions.
        return QApplication::notify(receiver, event);
    } catch (const std::exception& e) {
        const QString what = QString::fromLocal8Bit(e.what());
        QMessageBox::critical(nullptr, QStringLiteral("Trovik"), what.isEmpty() ? unexpectedError() : what);
    } catch (...) {
        QMessageBox::critical(nullptr, QStringLiteral("Trovik"), unexpectedError());
    }
    // Reached only after a caught exception, once its box has been closed; the event then counts
    // as not handled.
    return false;
}

// SPDX-License-Identifier: GPL-3.0-or-later
#include "app/window/trovikapp.h"
#include "modal.h"

#include <QtTest>
#include <stdexcept>

// An exception escaping an event handler is shown in a message box titled "Trovik", and the
// program goes on.
class Thrower : public QObject {
  protected:
    bool event(QEvent* e) override {
        if (e->type() == QEvent::User) throw std::runtime_error("disk on fire");
        return QObject::event(e);
    }
};

class TestApplication : public QObject {
    Q_OBJECT
  private slots:
    void exceptionIsShownAndTheProgramGoesOn() {
        Thrower thrower;
        QString text, title;
        ModalScript script;
        script.then("QMessageBox", [&](QWidget* w) {
            auto* box = static_cast<QMessageBox*>(w);
            text = box->text();
            title = box->windowTitle();
            box->done(QMessageBox::Ok);
        });
        QCoreApplication::postEvent(&thrower, new QEvent(QEvent::User));
        QTRY_VERIFY(script.done());
        QTRY_COMPARE(text, QStringLiteral("disk on fire"));
        QCOMPARE(title, QStringLiteral("Trovik"));
        // Still running: the next event is handled as usual.
        QTimer later;
        bool fired = false;
        later.singleShot(0, [&] { fired = true; });
        QTRY_VERIFY(fired);
    }

    // The task bar and Alt+Tab show the program's own picture, and the desktop entry is found
    // from the window.
    void windowsCarryTheIconAndDesktopEntry() {
        const QIcon icon = QApplication::windowIcon();
        QVERIFY(!icon.isNull());
        QVERIFY(!icon.pixmap(48, 48).isNull());
        QCOMPARE(QGuiApplication::desktopFileName(), QStringLiteral("io.github.trovik.Trovik"));
        QWidget window;
        QVERIFY(!window.windowIcon().isNull());
    }
};

int main(int argc, char** argv) {
    TrovikApplication app(argc, argv);
    TestApplication t;
    return QTest::qExec(&t, argc, argv);
}
#include "test_application.moc"

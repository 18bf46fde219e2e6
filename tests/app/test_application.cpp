// SPDX-License-Identifier: GPL-3.0-or-later
#include "app/window/trovikapp.h"
#include "language/language.h"
#include "modal.h"

#include <QtTest>
#include <stdexcept>

// An exception escaping an event handler is shown in a message box titled "Trovik", and the
// program goes on.
class Thrower : public QObject {
  protected:
    bool event(QEvent* e) override {
        if (e->type() == QEvent::User) throw std::runtime_error("disk on fire");
        if (e->type() == QEvent::User + 1) throw 42; // tells nothing
        return QObject::event(e);
    }
};

class TestApplication : public QObject {
    Q_OBJECT
  private slots:
    void initTestCase() { installLanguageSupport(); }
    void cleanup() { loadLanguage(Language::Russian); }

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

    // An exception that tells nothing still gets a text, in the language of the windows.
    void exceptionWithoutTextSaysItWasUnexpected_data() {
        QTest::addColumn<Language>("language");
        QTest::addColumn<QString>("expected");
        QTest::newRow("ru") << Language::Russian << QStringLiteral("Произошла непредвиденная ошибка");
        QTest::newRow("en") << Language::English << QStringLiteral("An unexpected error occurred");
    }
    void exceptionWithoutTextSaysItWasUnexpected() {
        QFETCH(Language, language);
        QFETCH(QString, expected);
        QVERIFY(loadLanguage(language));
        Thrower thrower;
        QString text;
        ModalScript script;
        script.then("QMessageBox", [&](QWidget* w) {
            auto* box = static_cast<QMessageBox*>(w);
            text = box->text();
            box->done(QMessageBox::Ok);
        });
        QCoreApplication::postEvent(&thrower, new QEvent(QEvent::Type(QEvent::User + 1)));
        QTRY_VERIFY(script.done());
        QCOMPARE(text, expected);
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

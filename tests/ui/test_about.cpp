// SPDX-License-Identifier: GPL-3.0-or-later
// The About window: what it says in both languages, and that the main window's context menu
// and F1 open it.
#include "app/window/mainunit.h"
#include "io/settingsfile.h"
#include "language/language.h"
#include "modal.h"
#include "testsupport.h"
#include "window/about.h"

#include <QLabel>
#include <QMenu>
#include <QPushButton>
#include <QSettings>
#include <QtTest>
#include <hidapi.h>

// Checks the About window twice over: built directly in each language to compare its texts, then
// opened from a main window as a user would. The application name and version set in
// initTestCase() feed the version and settings path compared later, so they must be in place
// first. Menus and dialogs run their own event loops, so the answers to them are prepared before
// the call that opens them. Russian is loaded again after each test, and the menu test relies on
// that for its captions.
class TestAbout : public QObject {
    Q_OBJECT

  private slots:
    void initTestCase() {
        // QSettings builds its default file path from the organization and application names,
        // which is where /Trovik/Trovik.conf in the texts test comes from.
        QCoreApplication::setOrganizationName(QStringLiteral("Trovik"));
        QCoreApplication::setApplicationName(QStringLiteral("Trovik"));
        QCoreApplication::setApplicationVersion(QStringLiteral("1.2.3 (git 0123456789)"));
        useSettingsFile();
        installLanguageSupport();
    }
    void cleanup() { loadLanguage(Language::Russian); }

    void texts_data() {
        QTest::addColumn<bool>("english");
        QTest::addColumn<QString>("title");
        QTest::addColumn<QString>("license");
        QTest::addColumn<QString>("settingsCaption");
        QTest::addColumn<QString>("close");
        QTest::newRow("ru") << false << "О программе"
                            << "GNU GPL версии 3 или любой более поздней (GPL-3.0-or-later)"
                            << "Файл настроек:"
                            << "Закрыть";
        QTest::newRow("en") << true << "About"
                            << "GNU GPL, version 3 or any later version (GPL-3.0-or-later)"
                            << "Settings file:"
                            << "Close";
    }
    void texts() {
        QFETCH(bool, english);
        QFETCH(QString, title);
        QFETCH(QString, license);
        QFETCH(QString, settingsCaption);
        QFETCH(QString, close);
        QVERIFY(loadLanguage(languageOf(english)));
        TAboutDlg about(nullptr);
        QCOMPARE(about.windowTitle(), title);
        // The menu entry and the window title must stay the same text in both languages.
        QCOMPARE(TAboutDlg::entryText(), about.windowTitle());
        QCOMPARE(about.licenseValue->text(), license);
        QCOMPARE(about.settingsCaption->text(), settingsCaption);
        QCOMPARE(about.closeButton->text(), close);
        QCOMPARE(about.versionValue->text(), QStringLiteral("1.2.3 (git 0123456789)"));
        // Both library versions are asked at run time, so the window has to name the libraries
        // loaded, not the headers it was built with.
        QCOMPARE(about.qtValue->text(), QString::fromLatin1(qVersion()));
        QCOMPARE(about.hidapiValue->text(), QString::fromLatin1(hid_version_str()));
        QCOMPARE(about.settingsValue->text(), QSettings().fileName());
        QVERIFY(about.settingsValue->text().endsWith(QStringLiteral("/Trovik/Trovik.conf")));
    }

    // A right click on a part of the main window without a menu of its own offers the entry.
    void contextMenuOpensAbout() {
        SimTracker sim{quiet()};
        TMainForm w{sim};
        // With the timer stopped, its handler cannot run in the middle of the menu steps.
        w.Timer1->stop();
        w.show();
        QVERIFY(QTest::qWaitForWindowExposed(&w));
        QStringList entries;
        bool shown = false;
        // The menu blocks sendEvent() below until it closes, so this shot is queued beforehand and
        // fires inside the menu's own loop. If no menu is open, `entries` stays empty and the
        // comparison fails.
        QTimer::singleShot(0, this, [&] {
            auto* menu = qobject_cast<QMenu*>(QApplication::activePopupWidget());
            if (!menu) return;
            for (QAction* a : menu->actions())
                if (!a->isSeparator()) entries << a->text();
            // About is the last entry; Return on it closes the menu and opens the dialog, which
            // the script then accepts.
            menu->setActiveAction(menu->actions().constLast());
            QTest::keyClick(menu, Qt::Key_Return);
        });
        ModalScript script;
        script.then("TAboutDlg", [&](QWidget* d) {
            shown = true;
            static_cast<QDialog*>(d)->accept();
        });
        // The label gets the event itself. Qt passes an ignored context menu event on to the
        // parent widgets, which is how it reaches the window's menu.
        QContextMenuEvent right(QContextMenuEvent::Mouse, QPoint(5, 5), w.sLabel3->mapToGlobal(QPoint(5, 5)));
        QApplication::sendEvent(w.sLabel3, &right);
        // The window's own entry (the report, greyed without a tracker) stands above it.
        QCOMPARE(entries, (QStringList{QStringLiteral("Отчёт…"), QStringLiteral("О программе")}));
        QVERIFY(!w.reportAction->isEnabled());
        QVERIFY(shown);

        // Cleared so that the dialog opened from the menu cannot satisfy the check for F1.
        shown = false;
        script.then("TAboutDlg", [&](QWidget* d) {
            shown = true;
            static_cast<QDialog*>(d)->accept();
        });
        // A window shortcut works only while its window is active, so the key waits for the
        // activation.
        w.activateWindow();
        QVERIFY(QTest::qWaitForWindowActive(&w));
        QTest::keyClick(w.windowHandle(), Qt::Key_F1);
        // Polls while events run, since the dialog need not have been shown by the time the key
        // click returns.
        QTRY_VERIFY(shown);
    }
};

QTEST_MAIN(TestAbout)
#include "test_about.moc"

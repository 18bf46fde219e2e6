// SPDX-License-Identifier: GPL-3.0-or-later
#include "app/window/mainunit.h"
#include "archive/window/archivdlg.h"
#include "device/statusreport.h"
#include "language/language.h"
#include "language/uilanguage.h"
#include "modal.h"
#include "settings/editormodel.h"
#include "settings/settingsrecord.h"
#include "settings/window/settings.h"
#include "sim/simdata.h"
#include "testsupport.h"
#include "window/filedialogs.h"
#include "window/imageview.h"
#include "window/password.h"
#include "window/progress.h"

#include <QAbstractButton>
#include <QComboBox>
#include <QGroupBox>
#include <QLabel>
#include <QMenu>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QRegularExpression>
#include <QTabBar>
#include <QTabWidget>
#include <QtTest>

namespace {

// Runs the main window and its dialogs against a simulated tracker and checks that texts, pictures
// and layout follow the interface language, above all when it is switched at run time. Most tests
// build a Bench, call Timer1Timer by hand to let the window see the simulated device, click
// sImage8 to switch the language and compare the result with literal texts. The loaded language
// outlives the windows, so it is set back to Russian before each test and a window starts in
// whatever was loaded last. Sweeps for leftover Russian walk a window's widget tree and look for
// Cyrillic letters.
bool cyrillic(const QString& text) {
    static const QRegularExpression letters(QStringLiteral("[\\x{0400}-\\x{04FF}]"));
    return text.contains(letters);
}

// Every stored text of a window and its controls that is still Russian.
QStringList russianTexts(QWidget* window, const QStringList& allowed) {
    QStringList found;
    const auto check = [&](QObject* o, const QString& what, const QString& text) {
        // The allowed list holds object names, not texts, so naming a control there excuses its
        // title, hint and entries alike.
        if (cyrillic(text) && !allowed.contains(o->objectName()))
            found << o->objectName() + " " + what + ": " + text;
    };
    // The search is recursive but does not return the window itself, so the window is put in front
    // to have its own title and hint checked.
    QList<QWidget*> widgets = window->findChildren<QWidget*>();
    widgets.prepend(window);
    for (QWidget* w : widgets) {
        check(w, "title", w->windowTitle());
        check(w, "hint", w->toolTip());
        // Only the content kinds cast to here are read. Headers of item views, menus and edit
        // fields are not seen, so a test that cares about those has to ask for them itself.
        if (auto* l = qobject_cast<QLabel*>(w)) check(w, "text", l->text());
        if (auto* b = qobject_cast<QAbstractButton*>(w)) check(w, "text", b->text());
        if (auto* g = qobject_cast<QGroupBox*>(w)) check(w, "title", g->title());
        if (auto* c = qobject_cast<QComboBox*>(w))
            for (int i = 0; i < c->count(); ++i)
                check(w, "entry", c->itemText(i));
        if (auto* t = qobject_cast<QTabWidget*>(w))
            for (int i = 0; i < t->count(); ++i)
                check(w, "tab", t->tabText(i));
    }
    return found;
}

} // namespace

// QtTest runs each private slot as a test, except init, which runs before every test and every
// data row, and the slots ending in _data, which supply the rows for the slot of the same name.
class TestLanguage : public QObject {
    Q_OBJECT

    struct Bench {
        // The tracker must stay declared before the window: the window is constructed with a
        // reference to it and, members being destroyed in reverse order, goes away first.
        SimTracker sim{quiet()};
        TMainForm w{sim};
        Bench() {
            // The loader is replaceable so that a test can make loading fail; this one passes the
            // language on and leaves the resource path at its default.
            w.setLanguageLoader([](Language l) { return loadLanguage(l); });
            // With the timer stopped, ticks happen only where a test calls Timer1Timer. Otherwise
            // one could fire while a test waits in the event loop and take a queued report too
            // early.
            w.Timer1->stop();
            w.show();
        }
    };

  private slots:
    void init() {
        installLanguageSupport();
        // Must come before any window is built, because the tests count on a Russian start.
        loadLanguage(Language::Russian);
    }

    void twoSwitchesBringRussianBack() {
        Bench b;
        // Unplugged before the first tick, so that tick puts the disconnected text into sLabel10,
        // and the switch then has a text set by code to translate as well as stored ones.
        b.sim.unplug();
        b.w.Timer1Timer();
        b.w.sImage8Click();
        QVERIFY(isEnglish(b.w.language()));
        // Picture 0 goes with English and picture 1 with Russian; the hint at picture 1 offers the
        // change to English.
        QCOMPARE(b.w.sImage1->pictureIndex(), 0);
        QCOMPARE(b.w.Button2->text(), QStringLiteral("&Settings"));
        QCOMPARE(b.w.sLabel10->text(), QStringLiteral("Device not connected"));
        b.w.sImage8Click();
        QVERIFY(!isEnglish(b.w.language()));
        QCOMPARE(b.w.sImage1->pictureIndex(), 1);
        QCOMPARE(b.w.sImage1->toolTip(), QStringLiteral("Переключение языка на Английский"));
        QCOMPARE(b.w.Button2->text(), QStringLiteral("&Настройки"));
        QCOMPARE(b.w.sLabel10->text(), QStringLiteral("Устройство отключено"));
        QVERIFY(b.w.isVisible());
    }

    void switchWhileConnectedKeepsTheConnectedState() {
        Bench b;
        // The first tick makes the connection, the second handles the queued report and fills in
        // the hints and values that depend on it.
        b.w.Timer1Timer();
        std::array<uint8_t, 64> status = b.sim.makeStatusReport();
        b.sim.queueStatus(status);
        b.w.Timer1Timer();
        QVERIFY(b.w.sImage3->toolTip().startsWith("Тип "));
        b.w.sImage8Click();
        QCOMPARE(b.w.sLabel10->text(), QStringLiteral("Device connected"));
        // Re-reading the stored texts must not also bring back the stored disabled or greyed state
        // while the device is connected.
        QVERIFY(b.w.Button2->isEnabled() && b.w.Button6->isEnabled());
        QVERIFY(!b.w.sImage5->greyed());
        // Stored hints and pictures are back until the next status report.
        QCOMPARE(b.w.sImage3->toolTip(), QStringLiteral("Device connection over USB"));
        QCOMPARE(b.w.sImage5->toolTip(), QStringLiteral("Sensor inactive"));
        QCOMPARE(b.w.sImage2->pictureIndex(), 0);
        QVERIFY(!b.w.GroupBox1->autoFillBackground());
        QVERIFY(!b.w.StaticText1->text().isEmpty()); // value fields keep their texts
        // The same report again: hints built from it now come out in the new language, which shows
        // they are composed at each report and not kept from before.
        b.sim.queueStatus(status);
        b.w.Timer1Timer();
        QVERIFY(b.w.sImage3->toolTip().startsWith("Type "));
        QVERIFY(!cyrillic(b.w.StaticText13->text()));
        b.w.sImage8Click();
        QCOMPARE(b.w.sLabel10->text(), QStringLiteral("Устройство подключено"));
    }

    // A switch at run time lays the window out as a start in that language does: every
    // control in the same place and size, the window as large (the dates of the two languages
    // and their captions need columns of other widths).
    void switchLaysOutAsAStartInThatLanguage_data() {
        QTest::addColumn<bool>("toEnglish");
        QTest::newRow("Russian to English") << true;
        QTest::newRow("English to Russian") << false;
    }
    void switchLaysOutAsAStartInThatLanguage() {
        QFETCH(bool, toEnglish);
        const Language from = toEnglish ? Language::Russian : Language::English;
        const Language to = toEnglish ? Language::English : Language::Russian;
        const auto layout = [](TMainForm& w) {
            // Maps each object name to a rectangle in window coordinates, so a control that moves
            // because its parent moved is noticed too. Unnamed widgets are skipped, as they could
            // not be matched between two windows.
            QMap<QString, QRect> out;
            for (QWidget* c : w.findChildren<QWidget*>())
                if (!c->objectName().isEmpty())
                    out.insert(c->objectName(), QRect(c->mapTo(&w, QPoint()), c->size()));
            out.insert(QStringLiteral("window"), w.geometry());
            // The minimum size is stored as a rectangle at the origin so that it fits the same map
            // and comparison.
            out.insert(QStringLiteral("minimum"), QRect(QPoint(), w.minimumSize()));
            return out;
        };
        QMap<QString, QRect> started;
        // Loaded before the window is built, so this window really starts in the target language
        // and gives the reference layout. The block destroys it before the second window is shown.
        loadLanguage(to);
        {
            SimTracker sim{quiet()};
            TMainForm w(sim);
            w.Timer1->stop();
            w.show();
            QVERIFY(QTest::qWaitForWindowExposed(&w));
            started = layout(w);
        }
        loadLanguage(from);
        Bench b;
        QVERIFY(QTest::qWaitForWindowExposed(&b.w));
        b.w.sImage8Click();
        QCOMPARE(b.w.language(), to);
        QVERIFY(QTest::qWaitForWindowExposed(&b.w));
        const QMap<QString, QRect> switched = layout(b.w);
        const auto text = [](const QRect& r) {
            return QStringLiteral("%1,%2 %3x%4").arg(r.x()).arg(r.y()).arg(r.width()).arg(r.height());
        };
        // Goes by the names of the started window. A name missing after the switch yields an empty
        // rectangle, 0,0 0x0, which differs from that of any control with a size, so the loss is
        // reported.
        for (auto it = started.cbegin(); it != started.cend(); ++it)
            QVERIFY2(switched.value(it.key()) == it.value(),
                     qPrintable(it.key() + QStringLiteral(": started ") + text(it.value()) +
                                QStringLiteral(", switched ") + text(switched.value(it.key()))));
    }

    // All seven page titles of the settings dialog are in view at once, whole, in both languages
    // (Liberation Sans or DejaVu Sans, whichever stands in for Arial here).
    void everyPageTitleInView_data() {
        QTest::addColumn<bool>("english");
        QTest::newRow("Russian") << false;
        QTest::newRow("English") << true;
    }
    void everyPageTitleInView() {
        QFETCH(bool, english);
        Bench b;
        if (english) b.w.sImage8Click();
        TrackerConnection& held = b.w.link().connection();
        TSettingsForm settings(&b.w, held.SettingsBlock, held.DeviceVersion, b.w.language());
        settings.show();
        QVERIFY(QTest::qWaitForWindowExposed(&settings));
        const QTabBar* bar = settings.sPageControl1->tabBar();
        QCOMPARE(bar->count(), 7);
        for (int page = 0; page < 7; ++page) {
            const QRect tab = bar->tabRect(page);
            // A tab scrolled or cut off would reach outside the bar's own rectangle. The next
            // check maps the tab into the dialog, since the bar itself could run past the page
            // control.
            QVERIFY2(bar->rect().contains(tab), qPrintable(bar->tabText(page)));
            QVERIFY(QRect(bar->mapTo(&settings, tab.topLeft()), tab.size()).right() <
                    settings.sPageControl1->geometry().right());
            // Line breaks count in this measurement, so a title set in two lines needs a tab
            // higher than both lines together.
            const QSize text = bar->fontMetrics().size(0, bar->tabText(page));
            QVERIFY2(tab.width() > text.width() && tab.height() > text.height(),
                     qPrintable(bar->tabText(page)));
            // Titles may be broken over lines in the tab; turning the breaks back into spaces
            // makes them comparable with the translated title.
            QCOMPARE(QString(bar->tabText(page)).replace('\n', ' '), settings.tr(editor::PageTitles[page]));
        }
        QCOMPARE(settings.width(), 954);
        if (english) b.w.sImage8Click();
    }

    void everyStoredTextIsEnglish() {
        Bench b;
        b.w.Timer1Timer();
        b.w.sImage8Click();
        // Comparing lists instead of testing for emptiness makes a failure print a text that is
        // still Russian.
        QCOMPARE(russianTexts(&b.w, {}), QStringList());

        SettingsRecord held;
        held.replace(defaultSimSettings().data(), SettingsRecord::Size);
        TSettingsForm settings(&b.w, held, 1016, Language::English);
        // The dialog is checked without being shown, so these steps are called by hand to have the
        // texts they set included in the sweep.
        settings.applyVersionRules();
        settings.FillEditor();
        settings.FormActivate();
        QCOMPARE(russianTexts(&settings, {}), QStringList());
        QCOMPARE(settings.label("sLabel20")->text(), QStringLiteral("Depassivation every interval"));
        QCOMPARE(settings.list("sComboBox3")->itemText(6), QStringLiteral("online with accumulation"));
        QCOMPARE(configurationFilter(), QStringLiteral("Trovik configuration (*.tcfg)"));

        // Screenshots are taken only when this variable names a folder. Pages count from 0 but
        // files from 1, so page 0 becomes settings-en-1.png.
        const QString shots = qEnvironmentVariable("TROVIK_SHOTS");
        if (!shots.isEmpty()) {
            b.w.grab().save(shots + "/main-en.png");
            settings.show();
            for (int page = 0; page < 7; ++page) {
                settings.sPageControl1->setCurrentIndex(page);
                settings.grab().save(QString("%1/settings-en-%2.png").arg(shots).arg(page + 1));
            }
        }

        TPasswordDlg password(&b.w);
        QCOMPARE(russianTexts(&password, {}), QStringList());
        TReprogramm progress(&b.w);
        QCOMPARE(russianTexts(&progress, {}), QStringList());
        TArchive archive(&b.w, ArchiveTable(), b.w.language());
        QCOMPARE(russianTexts(&archive, {}), QStringList());
        // Column headers come from the model and not from a widget, so the sweep above does not
        // reach them.
        QCOMPARE(archive.model()->headerData(1, Qt::Horizontal, Qt::DisplayRole).toString(),
                 QStringLiteral("Date/time"));
        b.w.sImage8Click();
    }

    void openWindowsAreReReadToo() {
        Bench b;
        // Opened before the switch, so its title can change only if the switch also reaches
        // windows that already exist.
        TPasswordDlg password(&b.w);
        b.w.sImage8Click();
        QCOMPARE(password.windowTitle(), QStringLiteral("Authentication"));
        b.w.sImage8Click();
        QCOMPARE(password.windowTitle(), QStringLiteral("Аутентификация"));
    }

    void failedLoadChangesNoWindow() {
        Bench b;
        b.w.Timer1Timer();
        // A path without translations makes the load fail. The stored texts, the connection text
        // and the flag then all stay Russian, although language() already reports English.
        b.w.setLanguageLoader([](Language l) { return loadLanguage(l, ":/i18n/missing"); });
        b.w.sImage8Click();
        QVERIFY(isEnglish(b.w.language())); // code-made texts follow the target language meanwhile
        QCOMPARE(b.w.Button2->text(), QStringLiteral("&Настройки"));
        QCOMPARE(b.w.sLabel10->text(), QStringLiteral("Устройство подключено"));
        QCOMPARE(b.w.sImage1->pictureIndex(), 1);
        b.w.FormActivate(); // the next activation sets it back from the flag
        QVERIFY(!isEnglish(b.w.language()));
    }

    void qtOwnTextsFollowTheLanguage_data() {
        QTest::addColumn<bool>("english");
        QTest::newRow("Russian") << false;
        QTest::newRow("English") << true;
    }
    void qtOwnTextsFollowTheLanguage() {
        QFETCH(bool, english);
        QVERIFY(loadLanguage(languageOf(english)));
        QPlainTextEdit log;
        // The caller owns the menu this returns, hence the smart pointer.
        std::unique_ptr<QMenu> menu(log.createStandardContextMenu());
        QStringList menuTexts;
        for (QAction* a : menu->actions())
            if (!a->isSeparator()) menuTexts << a->text().section(QLatin1Char('\t'), 0, 0);
        // Never shown; the box exists only so that the text Qt gives its standard Cancel button
        // can be read.
        QMessageBox question(QMessageBox::Question, QStringLiteral("Trovik"), QString(), QMessageBox::Cancel);
        const QString cancelText = question.button(QMessageBox::Cancel)->text();
        QString boxText;
        ModalScript script;
        // Registered before the call because showFileError does not return until its box is
        // closed. The step copies the text and closes the box; checking script.done() afterwards
        // proves that it ran.
        script.then("QMessageBox", [&](QWidget* w) {
            auto* box = static_cast<QMessageBox*>(w);
            boxText = box->text();
            box->done(QMessageBox::Ok);
        });
        showFileError(nullptr, QStringLiteral("/tmp/x.csv"), QStringLiteral("reason"));
        QVERIFY(script.done());
        const QString shownPath = QDir::toNativeSeparators(QStringLiteral("/tmp/x.csv"));
        if (english) {
            QVERIFY2(menuTexts.contains(QStringLiteral("&Copy")), qPrintable(menuTexts.join('|')));
            QVERIFY(!cyrillic(menuTexts.join(' ')));
            QCOMPARE(cancelText, QStringLiteral("Cancel"));
            // The path as the system writes it (backslashes on Windows).
            QCOMPARE(boxText, QStringLiteral("Cannot write or read the file \"%1\".\nreason").arg(shownPath));
        } else {
            QVERIFY2(menuTexts.contains(QStringLiteral("&Копировать")), qPrintable(menuTexts.join('|')));
            QCOMPARE(cancelText, QStringLiteral("Отмена"));
            QCOMPARE(boxText,
                     QStringLiteral("Не удалось записать или прочитать файл «%1».\nreason").arg(shownPath));
        }
    }

    void flagBlendCycle() {
        Bench b;
        ImageView* flag = b.w.sImage1;
        // Records the blend at rest, with the pointer over the flag, pressed, released and after
        // leaving: 20, 10, 0, 10, 20. Release goes back to 10 and not to 20 because the pointer is
        // still over the picture.
        std::vector<int> blends{flag->blend()};
        // Sent straight to the widget, so the result does not depend on where the real pointer is.
        QEnterEvent enter(QPointF(5, 5), QPointF(5, 5), QPointF(5, 5));
        QCoreApplication::sendEvent(flag, &enter);
        blends.push_back(flag->blend());
        b.w.setLanguageLoader([](Language) { return false; }); // the click itself is not under test here
        QTest::mousePress(flag, Qt::LeftButton);
        blends.push_back(flag->blend());
        QTest::mouseRelease(flag, Qt::LeftButton);
        blends.push_back(flag->blend());
        QEvent leave(QEvent::Leave);
        QCoreApplication::sendEvent(flag, &leave);
        blends.push_back(flag->blend());
        QCOMPARE(blends, (std::vector<int>{20, 10, 0, 10, 20}));
    }
};

// Supplies main with a QApplication. The moc file has to be included below because the Q_OBJECT
// class is defined in this source file and not in a header.
QTEST_MAIN(TestLanguage)
#include "test_language.moc"

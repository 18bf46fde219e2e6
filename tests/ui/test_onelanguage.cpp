// SPDX-License-Identifier: GPL-3.0-or-later
// Every window speaks one language at a time: its texts are walked control by control in each
// language and none may be of the other one. The chosen language is kept for the next start.
#include "app/window/mainunit.h"
#include "archive/archivedownload.h"
#include "archive/window/archivdlg.h"
#include "firmware/firmwareupload.h"
#include "firmware/window/firmwareflow.h"
#include "io/settingsfile.h"
#include "language/language.h"
#include "language/uilanguage.h"
#include "modal.h"
#include "settings/settingsrecord.h"
#include "settings/window/settings.h"
#include "settings/window/settingsflow.h"
#include "sim/simdata.h"
#include "testsupport.h"
#include "window/about.h"
#include "window/imageview.h"
#include "window/password.h"
#include "window/progress.h"

#include <QAbstractButton>
#include <QAbstractItemView>
#include <QAbstractSpinBox>
#include <QCategoryAxis>
#include <QChart>
#include <QChartView>
#include <QComboBox>
#include <QGroupBox>
#include <QLabel>
#include <QLegendMarker>
#include <QLineEdit>
#include <QPushButton>
#include <QRegularExpression>
#include <QSettings>
#include <QTabWidget>
#include <QTableView>
#include <QTemporaryDir>
#include <QtTest>

namespace {

// Names, units and abbreviations that Russian texts write in Latin letters too.
const QStringList LatinInRussian = {
    "SIM", "SIM1", "SIM2", "BLE", "APN", "USSD", "CSQ", "CSQ1", "CSQ2", "GPS", "IMEI", "mV", "Trovik",
    "Norvel", "GSM", "GNSS", "ID", "USB", "PIN", "SMS", "DNS", "IP", "TCP", "UDP", "HDOP", "PSM", "CSV",
    "GPX", "KML", "GeoJSON", "OK", "Qt", "hidapi", "GNU", "GPL", "V", "dB", "MCC", "MNC", "LAC", "CID", "Mcc",
    "Mnc", "Ubat", "SatView", "BT", "MAC", "UTC", "CRC", "LBS", "BlueTooth", "Bluetooth", "WEB", "Mnc1",
    "Mnc2", "CID1", "CID2", "MBTiles", "XYZ", "HTTP", "http",
    // Words the records themselves hold: their causes and failures exist in one language only.
    "Move"};
// Controls that show what the tracker sent: operator names are names in any language.
const QStringList DeviceData = {"OpName1", "OpName2"};

// One letter of the range U+0400 to U+04FF is enough for true, so "GPS: да" counts as Russian;
// digits, signs and an empty text give false.
bool cyrillic(const QString& text) {
    static const QRegularExpression letters(QStringLiteral("[\\x{0400}-\\x{04FF}]"));
    return text.contains(letters);
}

// The Latin words of a text that are not names or units; file names and patterns, paths (Windows'
// too), licence identifiers and checksums are no words.
QStringList englishWords(QString text) {
    // Cut out before words are looked for: "Firmware (*.rom)" becomes "Firmware ()", which still
    // yields "Firmware". A slash takes everything up to the next blank with it, so letters written
    // directly behind a slash are not looked at.
    static const QRegularExpression patterns(QStringLiteral(
        "\\*\\.\\w+|\\w+\\.(tcfg|rom)|GPL-3\\.0-or-later|\\S+\\.conf\\b|/\\S*|\\b[A-Z]:[\\\\/]\\S*|\\bv\\d+|"
        "SHA-256|\\b[0-9a-f]{64}\\b"));
    // Digits stay attached to the letters before them, so "CSQ1" is one word and needs its own
    // entry in the list beside "CSQ".
    static const QRegularExpression word(QStringLiteral("[A-Za-z][A-Za-z0-9]*"));
    text.remove(patterns);
    QStringList found;
    for (auto it = word.globalMatch(text); it.hasNext();) {
        const QString w = it.next().captured();
        // A single letter is no word. The list is compared with case, which is why "MCC" and "Mcc"
        // both stand in it; "Ubat, mV" yields nothing, "Ubat level" yields "level".
        if (w.size() > 1 && !LatinInRussian.contains(w)) found << w;
    }
    // Empty means the text passes as Russian; so does a text with no letters at all.
    return found;
}

// Collects the texts of the other language, each with the control that shows it.
struct OtherLanguage {
    // The language the window is meant to speak, not the one looked for. It decides which of the
    // two tests check() applies.
    bool english;
    // Grows over all walks of one test; the test passes its final check only if this is still
    // empty.
    QStringList found;

    // Notes a finding instead of failing, so one run lists every wrong text. The two directions
    // differ: an English window may hold no Cyrillic letter, while a Russian one may hold Latin
    // words from the list. A finding reads like "Button2 text: Settings".
    void check(const QObject* o, const char* what, const QString& text) {
        // The language switch's label is English in Russian, so one who reads no Russian finds it.
        if (!english && o->objectName() == QLatin1String("sLabel2")) return;
        if (DeviceData.contains(o->objectName())) return;
        const bool other = english ? cyrillic(text) : !englishWords(text).isEmpty();
        if (other) found << QStringLiteral("%1 %2: %3").arg(o->objectName(), QLatin1String(what), text);
    }
    // Reads the column headers only. Cells hold records, so a test that cares about a cell's text
    // has to check it itself, as archiveWindow() does with a date.
    void checkModel(const QAbstractItemView* v) {
        const QAbstractItemModel* m = v->model();
        // A view may have no model set; it then has no headers to check.
        if (!m) return;
        for (int c = 0; c < m->columnCount(); ++c)
            check(v, "header", m->headerData(c, Qt::Horizontal).toString());
    }
    void checkChart(const QChartView* view) {
        const QChart* chart = view->chart();
        check(view, "chart title", chart->title());
        for (const QAbstractAxis* axis : chart->axes()) {
            check(view, "axis title", axis->titleText());
            // Category axes carry labels set as text, so these are read one by one. The const_cast
            // only lets qobject_cast accept the loop's const pointer; the axis is not changed.
            if (auto* category = qobject_cast<QCategoryAxis*>(const_cast<QAbstractAxis*>(axis)))
                for (const QString& label : category->categoriesLabels())
                    check(view, "axis label", label);
        }
        for (const QAbstractSeries* s : chart->series())
            check(view, "series", s->name());
    }
    // The window, every control in it and every action of its menus.
    void walk(QWidget* window) {
        // The search goes through all levels and includes hidden controls, so pages that are not
        // in front are checked too.
        QList<QWidget*> widgets = window->findChildren<QWidget*>();
        // findChildren() leaves out the window itself, whose own title and actions have to be
        // checked as well.
        widgets.prepend(window);
        for (QWidget* w : widgets) {
            check(w, "title", w->windowTitle());
            check(w, "hint", w->toolTip());
            check(w, "status tip", w->statusTip());
            if (auto* l = qobject_cast<QLabel*>(w)) check(w, "text", l->text());
            if (auto* b = qobject_cast<QAbstractButton*>(w)) check(w, "text", b->text());
            if (auto* g = qobject_cast<QGroupBox*>(w)) check(w, "title", g->title());
            if (auto* e = qobject_cast<QLineEdit*>(w)) check(w, "placeholder", e->placeholderText());
            // The text of a spin box includes its prefix and suffix, so a unit written there is
            // checked along with the number.
            if (auto* s = qobject_cast<QAbstractSpinBox*>(w)) check(w, "text", s->text());
            // Every entry is read, since the current one alone would hide a wrong text further
            // down the list.
            if (auto* c = qobject_cast<QComboBox*>(w))
                for (int i = 0; i < c->count(); ++i)
                    check(w, "entry", c->itemText(i));
            if (auto* t = qobject_cast<QTabWidget*>(w))
                for (int i = 0; i < t->count(); ++i) {
                    check(w, "tab", t->tabText(i));
                    check(w, "tab hint", t->tabToolTip(i));
                }
            if (auto* v = qobject_cast<QAbstractItemView*>(w)) checkModel(v);
            if (auto* c = qobject_cast<QChartView*>(w)) checkChart(c);
            // Menus are widgets themselves, so their entries are reached when the loop comes to
            // the menu. An action without a tooltip of its own returns its text there, so one
            // wrong text can be listed twice.
            for (const QAction* a : w->actions()) {
                check(a, "action", a->text());
                check(a, "action hint", a->toolTip());
            }
        }
    }
};

// A small archive of two flash blocks and some recent records, downloaded as the window would.
ArchiveTable smallArchive() {
    SimTracker sim(quiet());
    DeviceLink link(sim);
    link.tick();
    sim.setRecentRecords(makeRecentRecords(20, 69800));
    sim.setFlashBlocks(makeFlashArchive(2));
    RecordingProgress progress;
    ArchiveTable table;
    // The progress texts end in a local recorder that is dropped on return, so the Russian given
    // here does not reach the language check through them.
    downloadArchive(link, true, progress, table, Language::Russian);
    return table;
}

} // namespace

// Most tests run once per language: the _data() slot supplies the rows, a Bench brings the main
// window into that language, an OtherLanguage collects findings from each window and dialog, and
// one QVERIFY2 at the end prints them all. The temporary directory holds the settings and the
// input files of the whole run, so file names must differ where tests should not share them.
class TestOneLanguage : public QObject {
    Q_OBJECT

    QTemporaryDir dir;

    // The main window connected to the simulated tracker, with one status report shown.
    struct Bench {
        // Declared before the window, which keeps using it: members are destroyed in reverse
        // order, so the window goes first.
        SimTracker sim{quiet()};
        TMainForm w{sim};
        explicit Bench(bool english) {
            // This loader switches the language without storing the choice, so the settings read
            // by the start language tests stay untouched.
            w.setLanguageLoader([](Language l) { return loadLanguage(l); });
            // From here the ticks come only from the explicit Timer1Timer() calls, which keeps the
            // sequence the same on each run.
            w.Timer1->stop();
            w.show();
            w.Timer1Timer();
            sim.queueStatus(sim.makeStatusReport());
            // The report was queued after the first tick, so a second one is needed to bring it
            // into the window.
            w.Timer1Timer();
            // Switched only after the report is shown, so texts already on display have to change
            // too. The click toggles, and relies on init() having set Russian.
            if (english) w.sImage8Click();
        }
        ~Bench() {
            // The language belongs to the whole application and outlives this window. The
            // destructor also runs when a failed QVERIFY leaves the test early.
            if (isEnglish(w.language())) w.sImage8Click();
        }
    };

    // The column name must match the name in QFETCH(bool, english) of each test that uses these
    // rows.
    static void languages() {
        QTest::addColumn<bool>("english");
        QTest::newRow("Russian") << false;
        QTest::newRow("English") << true;
    }

    // Opens a file dialog through `open`, notes its filters and walks it, then cancels it.
    static QStringList fileDialogFilters(OtherLanguage& texts, const std::function<void()>& open) {
        QStringList filters;
        ModalScript script;
        // Must be scripted before open() is called, because open() does not return while the
        // dialog is up. The callback runs inside that call, so its references to locals are still
        // valid.
        script.then("QFileDialog", [&](QWidget* w) {
            auto* d = static_cast<QFileDialog*>(w);
            filters = d->nameFilters();
            for (const QString& f : filters)
                texts.check(d, "filter", f);
            texts.walk(d);
            // Ends the dialog; without it open() would keep waiting. As nothing is chosen, the
            // caller's cancel path is taken.
            d->reject();
        });
        open();
        // On failure QVERIFY executes a plain "return;", which a function returning a QStringList
        // cannot contain. The lambda takes that return; the failure is recorded and the filters
        // are still handed back.
        [&] { QVERIFY(script.done()); }();
        return filters;
    }

  private slots:
    void initTestCase() {
        QVERIFY(dir.isValid());
        // The remembered language goes to a settings file of the test's own, not the user's.
        useSettingsFile();
        // Applies to the format that is the default at this moment, so whatever changes the
        // default format has to come before it.
        QSettings::setPath(QSettings::defaultFormat(), QSettings::UserScope, dir.filePath("config"));
        // QSettings objects made without arguments find their file by these two names, so they
        // must be set before the first one is used.
        QCoreApplication::setOrganizationName("TrovikTest");
        QCoreApplication::setApplicationName("TrovikTest");
        installLanguageSupport();
    }
    // Runs before each data row, giving every test the same starting point for the language click.
    void init() { loadLanguage(Language::Russian); }

    void mainWindow_data() { languages(); }
    void mainWindow() {
        QFETCH(bool, english);
        Bench b(english);
        OtherLanguage texts{english, {}};
        texts.walk(&b.w);
        // An empty text would pass the language check unnoticed, so this makes sure the status
        // report really arrived.
        QVERIFY2(!b.w.StaticText5->text().isEmpty(), "the device time is shown");
        fileDialogFilters(texts, [&] { b.w.SaveButtonClick(); });
        QVERIFY2(texts.found.isEmpty(), qPrintable(texts.found.join('\n')));
    }

    // Every page of the dialog, with the captions of an older and a newer firmware.
    void settingsDialog_data() {
        QTest::addColumn<bool>("english");
        QTest::addColumn<int>("version");
        // Two versions times two languages give four rows, each walked in full.
        for (int version : {1014, 1016}) {
            QTest::addRow("Russian, %d", version) << false << version;
            QTest::addRow("English, %d", version) << true << version;
        }
    }
    void settingsDialog() {
        QFETCH(bool, english);
        QFETCH(int, version);
        Bench b(english);
        SettingsRecord record;
        record.replace(defaultSimSettings().data(), SettingsRecord::Size);
        TSettingsForm settings(&b.w, record, uint16_t(version), languageOf(english));
        // The dialog is never shown here, so the steps that fill it and bring it up are called by
        // hand.
        settings.applyVersionRules();
        settings.FillEditor();
        settings.FormActivate();
        OtherLanguage texts{english, {}};
        texts.walk(&settings);
        fileDialogFilters(texts, [&] { settings.Button3Click(); });

        // The refusal of a file that is not a settings record, and the note about a long one.
        QFile shortFile(dir.filePath("short.tcfg"));
        QVERIFY(shortFile.open(QIODevice::WriteOnly));
        shortFile.write(QByteArray(100, '\x0A'));
        // Closing writes the buffered bytes out, so the dialog reads all 100 of them.
        shortFile.close();
        QString refusal;
        ModalScript refused;
        // The script answers the file dialog first and then the message box, keeping the text of
        // the latter.
        refused.file(shortFile.fileName()).message(&refusal);
        settings.Button2Click();
        QVERIFY(refused.done());
        texts.check(&settings, "refusal", refusal);
        QFile odd(dir.filePath("odd.tcfg"));
        QVERIFY(odd.open(QIODevice::WriteOnly));
        // Unlike the 100 bytes before, 600 are expected to bring no message box, only the note in
        // the dialog.
        odd.write(QByteArray(600, '\x0A'));
        odd.close();
        ModalScript script;
        script.file(odd.fileName());
        settings.Button2Click();
        QVERIFY(script.done());
        // Checked first because an empty note contains no foreign word and would pass.
        QVERIFY(!settings.StatusNote->text().isEmpty());
        texts.check(settings.StatusNote, "note", settings.StatusNote->text());
        QVERIFY2(texts.found.isEmpty(), qPrintable(texts.found.join('\n')));
    }

    void smallWindows_data() { languages(); }
    void smallWindows() {
        QFETCH(bool, english);
        Bench b(english);
        OtherLanguage texts{english, {}};
        TPasswordDlg password(&b.w);
        texts.walk(&password);
        TAboutDlg about(&b.w);
        texts.walk(&about);
        // The menu entry's text comes from a static function, so walking the dialog does not cover
        // it.
        texts.check(&b.w, "menu entry", TAboutDlg::entryText());

        QString refused;
        ModalScript script;
        script.message(&refused);
        WindowPasswordPrompts(&b.w, languageOf(english)).passwordRejected();
        QVERIFY(script.done());
        // The exact wording is compared because the language check alone would accept an empty
        // message.
        QCOMPARE(refused,
                 english ? QStringLiteral("Incorrect password!") : QStringLiteral("Неверный пароль!"));
        QVERIFY2(texts.found.isEmpty(), qPrintable(texts.found.join('\n')));
    }

    // The progress window with the texts the archive download and the firmware upload give it.
    void progressTexts_data() { languages(); }
    void progressTexts() {
        QFETCH(bool, english);
        Bench b(english);
        b.sim.setRecentRecords(makeRecentRecords(20, 69800));
        b.sim.setFlashBlocks(makeFlashArchive(2));
        RecordingProgress reading;
        ArchiveTable table;
        // The recorder stands in for the progress window; the texts it gathers are put into a real
        // one further down.
        downloadArchive(b.w.link(), false, reading, table, b.w.language());
        QFile rom(dir.filePath("fw.rom"));
        QVERIFY(rom.open(QIODevice::ReadWrite));
        rom.write(QByteArray(3 * 1024, '\x5A'));
        // Writing left the position at the end of the file, where the upload would find nothing to
        // read.
        rom.seek(0);
        RecordingProgress writing;
        // Counted from 0, while the texts count from 1: index 2 is the third block of 1024 bytes,
        // reported as "block 3". Blocks 1 and 2 go through, so three steps are recorded.
        b.sim.failFirmwareBlockAt(2);
        uploadFirmware(b.w.link(), rom, rom.size(), writing, b.w.language());
        // Both counts are checked before the steps are picked out below: a failure returns here,
        // so front(), back() and steps[2] are not read from a shorter list.
        QCOMPARE(reading.steps.size(), size_t(4097));
        QCOMPARE(writing.steps.size(), size_t(3));

        OtherLanguage texts{english, {}};
        TReprogramm progress(&b.w);
        texts.walk(&progress);
        for (const auto& step :
             {reading.steps.front(), reading.steps.back(), writing.steps[0], writing.steps[2]}) {
            // Each text replaces the one before, so the window is walked again after every change.
            progress.setStatus(step.second);
            texts.walk(&progress);
        }
        QVERIFY2(texts.found.isEmpty(), qPrintable(texts.found.join('\n')));
        QCOMPARE(reading.steps.back().second, english ? QStringLiteral("Read Flash Block 4095")
                                                      : QStringLiteral("Чтение блока флеш-памяти 4095"));
        QCOMPARE(writing.steps[0].second,
                 english ? QStringLiteral("Firmware written block 1") : QStringLiteral("Записан блок ПО 1"));
        QCOMPARE(writing.steps[2].second, english ? QStringLiteral("Err send firmware in block 3")
                                                  : QStringLiteral("Ошибка записи ПО в блоке 3"));
    }

    // The prompts of "Обновить ПО": the file dialog, and the message of a failed send.
    void firmwarePrompts_data() { languages(); }
    void firmwarePrompts() {
        QFETCH(bool, english);
        Bench b(english);
        OtherLanguage texts{english, {}};
        const QStringList filters =
            fileDialogFilters(texts, [&] { runFirmwareUpload(&b.w, b.w.link(), b.w.language()); });
        // value(0) gives an empty string for an empty list, so a dialog without filters fails the
        // comparison instead of reading past the end.
        QCOMPARE(filters.value(0),
                 english ? QStringLiteral("Firmware (*.rom)") : QStringLiteral("Прошивка (*.rom)"));

        QFile rom(dir.filePath("fw2.rom"));
        QVERIFY(rom.open(QIODevice::WriteOnly));
        rom.write(QByteArray(3 * 1024, '\x5A'));
        rom.close();
        // Index 0 makes the very first block fail, so the send ends in the message that is wanted.
        b.sim.failFirmwareBlockAt(0);
        QString failure;
        ModalScript script;
        script.file(rom.fileName()).message(&failure);
        b.w.sButton3Click();
        QVERIFY(script.done());
        // The button only gives the finding a name in the list; the text itself comes from the
        // message box.
        texts.check(b.w.sButton1, "message", failure);
        QVERIFY2(texts.found.isEmpty(), qPrintable(texts.found.join('\n')));
    }

    // The archive window on each of its tabs, its dates and its export dialogs.
    void archiveWindow_data() { languages(); }
    void archiveWindow() {
        QFETCH(bool, english);
        Bench b(english);
        // The window takes the language of the main window, which the bench has already switched.
        TArchive archive(&b.w, smallArchive(), b.w.language());
        archive.show();
        QVERIFY(QTest::qWaitForWindowExposed(&archive));
        OtherLanguage texts{english, {}};
        for (int tab = 0; tab < archive.archiveTabs->count(); ++tab) {
            archive.archiveTabs->setCurrentIndex(tab);
            // Lets work queued by the change of tab finish, so the texts of the new page are the
            // ones walked.
            QCoreApplication::processEvents();
            texts.walk(&archive);
        }
        const QString date = archive.model()->index(0, 1).data().toString();
        texts.check(archive.StringGrid1, "date", date);
        // Only the Russian form is fixed: two, two and four digits with dots, then the time with
        // colons. In English the check above for Cyrillic letters is the only demand.
        QVERIFY2(
            english ||
                QRegularExpression("^\\d\\d\\.\\d\\d\\.\\d{4} \\d\\d:\\d\\d:\\d\\d$").match(date).hasMatch(),
            qPrintable(date));
        fileDialogFilters(texts, [&] { archive.Action1Execute(); });
        fileDialogFilters(texts, [&] { archive.exportShownExecute(); });
        for (int format = 0; format < 3; ++format)
            fileDialogFilters(texts, [&] { archive.exportTrack(format); });
        QVERIFY2(texts.found.isEmpty(), qPrintable(texts.found.join('\n')));
    }

    // Without a choice the window starts in the locale's language (Russian only for Russian);
    // a choice made in the window is kept above it.
    void startLanguageFollowsTheLocale_data() {
        QTest::addColumn<QString>("locale");
        QTest::addColumn<QString>("remembered"); // empty: none
        QTest::addColumn<bool>("english");
        QTest::newRow("ru_RU") << "ru_RU"
                               << "" << false;
        QTest::newRow("en_US") << "en_US"
                               << "" << true;
        QTest::newRow("C") << "C"
                           << "" << true;
        QTest::newRow("de_DE") << "de_DE"
                               << "" << true;
        QTest::newRow("en_US, Russian chosen") << "en_US"
                                               << "ru" << false;
        QTest::newRow("ru_RU, English chosen") << "ru_RU"
                                               << "en" << true;
    }
    void startLanguageFollowsTheLocale() {
        QFETCH(QString, locale);
        QFETCH(QString, remembered);
        QFETCH(bool, english);
        // The key is removed rather than set to an empty string, so the row really tests a start
        // with no stored choice.
        if (remembered.isEmpty())
            QSettings().remove("ui/language");
        else
            QSettings().setValue("ui/language", remembered);
        // Asks for the decision first, then the next lines load it and confirm that the
        // application has taken it on.
        QCOMPARE(rememberedLanguage(QLocale(locale)), languageOf(english));
        QVERIFY(startInRememberedLanguage(QLocale(locale)));
        QCOMPARE(windowLanguage(), languageOf(english));
        SimTracker sim(quiet());
        // Nothing is clicked and no loader is set, so the window can only have its language from
        // the start above.
        TMainForm w(sim);
        w.Timer1->stop();
        QCOMPARE(w.language(), languageOf(english));
        QCOMPARE(w.Button2->text(), english ? QStringLiteral("&Settings") : QStringLiteral("&Настройки"));
        // Leaves no choice behind for the tests that follow.
        QSettings().remove("ui/language");
    }

    // The language chosen is the language of the next start.
    void languageRemembered() {
        QSettings().remove("ui/language");
        QVERIFY(startInRememberedLanguage(QLocale(QLocale::Russian)));
        QVERIFY(!isEnglish(windowLanguage()));
        {
            SimTracker sim(quiet());
            TMainForm w(sim);
            // In contrast to the bench's loader, this one also stores the choice, which is what
            // the test is about.
            w.setLanguageLoader(&loadAndRememberLanguage);
            w.Timer1->stop();
            w.show();
            w.sImage8Click();
            QVERIFY(isEnglish(w.language()));
        }
        // Puts the running application back to Russian without touching the stored choice.
        // Otherwise English could simply be left over from the click, and the next start would
        // prove nothing.
        loadLanguage(Language::Russian);
        QVERIFY(startInRememberedLanguage(QLocale(QLocale::Russian)));
        QVERIFY(isEnglish(windowLanguage()));
        {
            SimTracker sim(quiet());
            TMainForm w(sim);
            w.setLanguageLoader(&loadAndRememberLanguage);
            w.Timer1->stop();
            w.show();
            // Activation must not undo the language the window started in.
            w.FormActivate();
            QVERIFY(isEnglish(w.language()));
            QCOMPARE(w.Button2->text(), QStringLiteral("&Settings"));
            QCOMPARE(w.sImage1->pictureIndex(), 0);
            w.sImage8Click(); // back to Russian, and so it starts next time
            QCOMPARE(w.Button2->text(), QStringLiteral("&Настройки"));
        }
        // The locale is English on purpose: Russian can then only come from the choice stored by
        // the last click.
        QVERIFY(startInRememberedLanguage(QLocale(QLocale::English)));
        QVERIFY(!isEnglish(windowLanguage()));
        // A missing translation leaves the start in Russian.
        QSettings().setValue("ui/language", "en");
        // English is stored and so wanted, but the given place has no translation: the call
        // returns false and the language stays Russian.
        QVERIFY(!startInRememberedLanguage(QLocale(QLocale::Russian), ":/i18n/missing"));
        QVERIFY(!isEnglish(windowLanguage()));
    }
};

// Supplies main() with an application object. The moc output is included below because the
// Q_OBJECT class is defined in this source and not in a header.
QTEST_MAIN(TestOneLanguage)
#include "test_onelanguage.moc"

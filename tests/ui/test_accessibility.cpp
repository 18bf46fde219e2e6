// SPDX-License-Identifier: GPL-3.0-or-later
// What a screen reader and a keyboard user get of every window, and that every action answers.
#include "app/window/mainunit.h"
#include "archive/archivevalues.h"
#include "archive/window/archivdlg.h"
#include "archive/window/archivecharts.h"
#include "archive/window/archivefilterbar.h"
#include "archive/window/archiveproxy.h"
#include "archive/window/trackview.h"
#include "device/bytes.h"
#include "device/cformat.h"
#include "device/devicetime.h"
#include "language/language.h"
#include "language/uilanguage.h"
#include "modal.h"
#include "settings/settingsrecord.h"
#include "settings/window/settings.h"
#include "sim/simdata.h"
#include "testsupport.h"
#include "window/about.h"
#include "window/actions.h"
#include "window/clicklabel.h"
#include "window/gauge.h"
#include "window/imageview.h"
#include "window/password.h"
#include "window/progress.h"

#include <QAbstractItemView>
#include <QAbstractSpinBox>
#include <QAccessible>
#include <QCheckBox>
#include <QClipboard>
#include <QComboBox>
#include <QDateTimeEdit>
#include <QGroupBox>
#include <QLineEdit>
#include <QLineSeries>
#include <QMenu>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QTabBar>
#include <QTabWidget>
#include <QTableView>
#include <QTemporaryDir>
#include <QToolTip>
#include <QtTest>

namespace {

// The windows are judged by what Qt's accessibility interfaces, the keyboard, the tooltips and the
// clipboard give, not by their pixels. Main window tests start from Connected, a quiet simulated
// tracker and a window whose timer is stopped; a test queues a report or unplugs the tracker and
// then calls Timer1Timer() itself, so the window changes at known points. Calls that open a menu
// or a message box block until it closes, so a timer or a ModalScript is set up before them.
// Archive tests build their tables in memory. Russian is loaded again after each test.
QString accessibleName(QWidget* w) {
    QAccessibleInterface* a = QAccessible::queryAccessibleInterface(w);
    return a ? a->text(QAccessible::Name) : QString();
}

// A picture counts only if it can be activated, and is decided before the list of classes.
// ClickLabel is listed by name because it is none of the standard control types.
bool interactive(QWidget* w) {
    if (auto* picture = qobject_cast<ImageView*>(w)) return picture->activatable();
    return qobject_cast<QAbstractButton*>(w) || qobject_cast<QLineEdit*>(w) ||
           qobject_cast<QAbstractSpinBox*>(w) || qobject_cast<QComboBox*>(w) ||
           qobject_cast<QAbstractItemView*>(w) || qobject_cast<QTabBar*>(w) || qobject_cast<ClickLabel*>(w);
}

// The visible controls a user can act on (and every picture) that a screen reader cannot name.
QStringList nameless(QWidget* window) {
    QStringList found;
    for (QWidget* w : window->findChildren<QWidget*>()) {
        // Controls on a tab page that is not current are not visible to the window, so callers
        // have to turn to each page and ask again. Pictures are checked even when they cannot be
        // activated, as they show a state.
        if (!w->isVisibleTo(window) || !(interactive(w) || qobject_cast<ImageView*>(w))) continue;
        // The pieces Qt builds into its own controls are named by their owner.
        if (w->objectName().startsWith(QLatin1String("qt_"))) continue;
        // Qt falls back to the title of the group a field is in, which names no field.
        const auto* group = qobject_cast<QGroupBox*>(w->parentWidget());
        // Trimmed, so that a name made of spaces counts as none.
        const QString name = accessibleName(w).trimmed();
        // A field that has just its group's title is reported too. Buttons are exempt, since a
        // button's own caption may rightly equal that title.
        if (name.isEmpty() || (group && name == group->title() && !qobject_cast<QAbstractButton*>(w)))
            found << QStringLiteral("%1 (%2)").arg(w->objectName(), w->metaObject()->className());
    }
    return found;
}

// Follows the focus chain to the next widget that accepts Tab; one that takes focus by click alone
// is passed over. The chain is a ring, so the walk comes back to `w` at the latest if `w` is a tab
// stop itself. Hidden and disabled widgets are not skipped.
QWidget* nextTabStop(QWidget* w) {
    do
        w = w->nextInFocusChain();
    while (!(w->focusPolicy() & Qt::TabFocus));
    return w;
}

// Three records numbered 5, 9 and 7, out of order so that sorting has something to do, plus 17
// empty rows. Each record's time is its number times ten minutes after a fixed start, and its
// number also serves as the session that the filter test selects by.
ArchiveTable smallArchive() {
    ArchiveTable t;
    for (uint32_t n : {5u, 9u, 7u}) {
        SimRecord r = makeSimRecord(n, 1765000000 + n * 600, n);
        t.records.push_back(r);
    }
    t.emptyRows = 17;
    return t;
}

// Builds the status report behind several tests. Byte 31 comes back as CSQ:17, and the 15 stored
// at offset 21 as HDOP: 1.5, so that field counts tenths. Only one bit of byte 9 differs between
// the two variants, the one that puts SIM2 in use.
std::array<uint8_t, 64> statusWithSim(bool sim2Active) {
    std::array<uint8_t, 64> r{};
    r[0] = 2;
    r[1] = 10;
    r[2] = 16;
    r[8] = 0x02 | 0x04 | 0x08 | 0x80; // GSM on, position, level 1 shown, SIM1 present
    r[9] = 0x01 | (sim2Active ? 0x02 : 0);
    r[31] = 17;
    le::put16(r.data(), 21, 15);
    return r;
}

} // namespace

class TestAccessibility : public QObject {
    Q_OBJECT

    struct Connected {
        // Declared before the window, so it is built first and destroyed last: the window works on
        // this tracker for its whole life.
        SimTracker sim{quiet()};
        TMainForm w{sim};
        Connected() {
            w.setLanguageLoader([](Language l) { return loadLanguage(l); });
            // From here on time does not move the window by itself; the one call by hand below
            // makes the connection.
            w.Timer1->stop();
            w.Timer1Timer();
            w.show();
        }
    };

  private slots:
    void initTestCase() {
        installLanguageSupport();
        // Qt's own dialogs are widgets inside this process, so a script can find and answer them;
        // a native file dialog would be out of its reach.
        QApplication::setAttribute(Qt::AA_DontUseNativeDialogs);
    }
    // Runs after each data row too, so a test that switches to English does not change the texts
    // the next one expects.
    void cleanup() { loadLanguage(Language::Russian); }

    void everyControlHasAName_data() {
        QTest::addColumn<bool>("english");
        QTest::newRow("ru") << false;
        QTest::newRow("en") << true;
    }
    // Opens the windows one after another and collects what has no name, so that a single failure
    // lists all the gaps instead of the first.
    void everyControlHasAName() {
        QFETCH(bool, english);
        loadLanguage(languageOf(english));
        Connected c;
        c.sim.queueStatus(statusWithSim(false));
        c.w.Timer1Timer();
        QStringList missing = nameless(&c.w);

        // As the settings command opens it.
        SettingsRecord& held = c.w.link().connection().SettingsBlock;
        // `held` refers to the connection's own record. No settings were read from the tracker in
        // this test, so the record is filled with defaults before the form is made from it.
        held.replace(defaultSimSettings().data(), SettingsRecord::Size);
        TSettingsForm settings(&c.w, held, 1016, languageOf(english));
        settings.applyVersionRules();
        settings.FillEditor();
        settings.FormActivate();
        settings.show();
        auto* pages = settings.findChild<QTabWidget*>();
        QVERIFY(pages);
        // Only the current page is visible to the window, so each one is brought up before it is
        // searched.
        for (int page = 0; page < pages->count(); ++page) {
            pages->setCurrentIndex(page);
            missing += nameless(&settings);
        }
        TPasswordDlg password(&c.w);
        password.show();
        missing += nameless(&password);
        TReprogramm progress(&c.w);
        progress.show();
        missing += nameless(&progress);
        // The gauge reads as a progress bar with its percentage.
        progress.setProgress(42);
        QAccessibleInterface* gauge = QAccessible::queryAccessibleInterface(progress.CGauge1);
        QCOMPARE(gauge->role(), QAccessible::ProgressBar);
        QCOMPARE(gauge->valueInterface()->currentValue().toInt(), 42);
        QCOMPARE(gauge->text(QAccessible::Value), QStringLiteral("42%"));
        QVERIFY(!gauge->text(QAccessible::Name).isEmpty());
        // A progress window is named by its run.
        TReprogramm download(&c.w, true, ProgressRun::Archive);
        QVERIFY(!download.windowTitle().isEmpty());
        // Compared with the plain progress window above, so that two kinds of run cannot share one
        // title.
        QVERIFY(download.windowTitle() != progress.windowTitle());
        QCOMPARE(download.accessibleName(), download.windowTitle());
        TAboutDlg about(&c.w);
        about.show();
        missing += nameless(&about);
        TArchive archive(&c.w, smallArchive(), c.w.language());
        archive.show();
        for (int tab = 0; tab < archive.archiveTabs->count(); ++tab) {
            archive.archiveTabs->setCurrentIndex(tab);
            missing += nameless(&archive);
        }
        // A control outside the tabs is found again on each page; one mention is enough in the
        // message.
        missing.removeDuplicates();
        QVERIFY2(missing.isEmpty(), qPrintable(missing.join(", ")));
        // A list alone in its group, without a caption, has a name of its own, not only the
        // group's title (which Qt on Windows would say alone).
        const auto* priority = settings.findChild<QComboBox*>(QStringLiteral("sComboBox11"));
        const auto* priorityGroup = qobject_cast<const QGroupBox*>(priority->parentWidget());
        QVERIFY(priorityGroup && priority->accessibleName().startsWith(priorityGroup->title()));
        QVERIFY(priority->accessibleName() != priorityGroup->title());
    }

    void picturesNameTheirStateAndTheSimInUseIsWritten_data() {
        QTest::addColumn<bool>("sim2Active");
        QTest::newRow("SIM1 in use") << false;
        QTest::newRow("SIM2 in use") << true;
    }
    void picturesNameTheirStateAndTheSimInUseIsWritten() {
        QFETCH(bool, sim2Active);
        Connected c;
        QCOMPARE(accessibleName(c.w.sImage3), QStringLiteral("USB: Устройство подключено"));
        // Connected but without a status report so far, the slot reads as having no card. After
        // the unplug further down it must read as having no data, which is a different statement.
        QCOMPARE(accessibleName(c.w.SIM1), QStringLiteral("SIM1: нет карты"));
        c.sim.queueStatus(statusWithSim(sim2Active));
        c.w.Timer1Timer();
        QCOMPARE(accessibleName(c.w.SIM1),
                 sim2Active ? QStringLiteral("SIM1: не используется") : QStringLiteral("SIM1: в работе"));
        QCOMPARE(accessibleName(c.w.SIM2),
                 sim2Active ? QStringLiteral("SIM2: в работе") : QStringLiteral("SIM2: не используется"));
        // The written mark must agree with the accessible names, so the card in use does not
        // depend on colour alone.
        QCOMPARE(c.w.sim1InUse->isVisible(), !sim2Active);
        QCOMPARE(c.w.sim2InUse->isVisible(), sim2Active);
        // Looks for a part of the name, because the reading stands beside other words there.
        QVERIFY2(accessibleName(c.w.Level1).contains("CSQ:17"), qPrintable(accessibleName(c.w.Level1)));
        QVERIFY2(accessibleName(c.w.sImage2).contains("HDOP: 1.5"), qPrintable(accessibleName(c.w.sImage2)));
        QCOMPARE(accessibleName(c.w.sImage6), QStringLiteral("Кнопка: Управление магнитом"));

        // Unplugged: no state is claimed, and the SIM words go with the colours.
        c.sim.unplug();
        // The window learns of the unplugging at its next tick, so without this call it would
        // still show the old state.
        c.w.Timer1Timer();
        QCOMPARE(accessibleName(c.w.sImage3), QStringLiteral("USB: Устройство отключено"));
        QCOMPARE(accessibleName(c.w.SIM1), QStringLiteral("SIM1: нет данных"));
        QVERIFY(!c.w.sim1InUse->isVisible() && !c.w.sim2InUse->isVisible());
    }

    void keyboardReachesEveryAction() {
        Connected c;
        // Mnemonics on the commands and the captions that lead to the IMEI and the flag.
        for (QPushButton* b : {c.w.Button2, c.w.sButton1, c.w.Button6, c.w.SaveButton, c.w.sButton2})
            QVERIFY2(b->text().contains('&'), qPrintable(b->objectName()));
        // A label's mnemonic moves the focus to its buddy, so without these links Alt and the
        // letter would lead nowhere.
        QCOMPARE(c.w.sLabel9->buddy(), c.w.IMEI);
        QCOMPARE(c.w.sLabel2->buddy(), c.w.sImage1);
        // Space on the flag switches the language; the tab order runs down the columns.
        QCOMPARE(nextTabStop(c.w.IMEI), c.w.sImage1);
        QCOMPARE(nextTabStop(c.w.sImage1), c.w.StaticText15);
        QCOMPARE(nextTabStop(c.w.StaticText15), static_cast<QWidget*>(c.w.Memo));
        c.w.sImage1->setFocus();
        // The switch to English stays for the rest of this test, which is why the tooltip at the
        // end is expected in English.
        QTest::keyClick(c.w.sImage1, Qt::Key_Space);
        QVERIFY(isEnglish(c.w.language()));
        QCOMPARE(c.w.Button2->text(), QStringLiteral("&Settings"));
        // Enter on the IMEI copies it and says so.
        c.w.IMEI->setText(QStringLiteral("356938035643809"));
        QTest::keyClick(c.w.IMEI, Qt::Key_Return);
        QCOMPARE(QApplication::clipboard()->text(), QStringLiteral("356938035643809"));
        QCOMPARE(QToolTip::text(), QStringLiteral("IMEI copied"));
    }

    void noBrowserSaysSoWithTheAddress() {
        Connected c;
        // The coordinates are put straight into the labels, since no position was reported. The
        // address must hold them in this order, the first label's value before the comma.
        c.w.StaticText8->setText(QStringLiteral("55.123456"));
        c.w.StaticText9->setText(QStringLiteral("37.654321"));
        QString text;
        Qt::TextInteractionFlags flags;
        ModalScript script;
        // Keeps copies of the text and flags, because the box may be gone by the time the checks
        // run.
        script.then("QMessageBox", [&](QWidget* w) {
            auto* box = static_cast<QMessageBox*>(w);
            text = box->text();
            flags = box->textInteractionFlags();
            box->accept();
        });
        // The offscreen platform has no browser to open.
        c.w.StaticText15DblClick();
        // Without this check a box that never came would show up merely as an empty text below.
        QVERIFY(script.done());
        QVERIFY2(text.contains(QStringLiteral("/maps?f=q&hl=en&q=55.123456,37.654321")), qPrintable(text));
        QVERIFY(text.contains(QStringLiteral("браузер")));
        QVERIFY(flags.testFlag(Qt::TextSelectableByMouse));
    }

    void hintValuesCanBeCopied() {
        Connected c;
        c.sim.queueStatus(statusWithSim(false));
        c.w.Timer1Timer();
        QString entry;
        // Fires inside the menu's own loop, which the signal emitted below starts. If no menu came
        // up, `entry` stays empty and the first check fails.
        QTimer::singleShot(0, [&] {
            auto* menu = qobject_cast<QMenu*>(QApplication::activePopupWidget());
            if (!menu) return;
            entry = menu->actions().value(0)->text();
            menu->setActiveAction(menu->actions().value(0));
            QTest::keyClick(menu, Qt::Key_Return);
        });
        // Emitting the signal takes the place of a right click on the picture.
        emit c.w.Level1->customContextMenuRequested(QPoint(2, 2));
        QVERIFY2(entry.contains(QStringLiteral("CSQ:17")), qPrintable(entry));
        // The clipboard must hold the bare value, while the menu entry may have more words around
        // it.
        QCOMPARE(QApplication::clipboard()->text(), QStringLiteral("CSQ:17"));
    }

    void saveAsksBeforeReplacing_data() {
        QTest::addColumn<bool>("replace");
        QTest::newRow("replace") << true;
        QTest::newRow("keep") << false;
    }
    void saveAsksBeforeReplacing() {
        QFETCH(bool, replace);
        Connected c;
        QTemporaryDir dir;
        const QString path = dir.filePath("events.log");
        QFile old(path);
        QVERIFY(old.open(QIODevice::WriteOnly));
        old.write("old contents");
        old.close();
        // Gives the log a text that differs from the old file, so that a replacement can be seen
        // in the contents.
        c.w.eventLog().appendTextReport(c.sim.makeTextReports("new\r\n").front().data(), 64);
        ModalScript script;
        // The answers are used in this order: first the file name, then the question whether to
        // replace the file.
        script.file(path).replace(replace);
        if (!replace) script.file(QString()); // back in the dialog: cancel
        c.w.SaveButtonClick();
        // All prepared answers must have been used; a save that skipped the question would leave
        // one over.
        QVERIFY(script.done());
        QVERIFY(old.open(QIODevice::ReadOnly));
        // Both sides are truth values: with `replace` the old contents must be gone, without it
        // they must be intact.
        QCOMPARE(old.readAll() == "old contents", !replace);
    }

    // A screen reader gets the whole table's size and any cell by row and column, but walks only
    // the column titles and the rows in view: a full archive reads as fast as a short one. The
    // time filters read as their name and the time they show.
    void archiveTableExposesTheRowsInView() {
        ArchiveTable t;
        // Far more rows than fit in view, so a table that offered all its cells as children would
        // fail the count below.
        for (uint32_t n = 0; n < 17000; ++n)
            t.records.push_back(makeSimRecord(n, 1765000000 + n * 600, n % 20));
        TArchive w(nullptr, std::move(t), Language::Russian);
        w.show();
        QVERIFY(QTest::qWaitForWindowExposed(&w));
        QAccessibleInterface* table = QAccessible::queryAccessibleInterface(w.StringGrid1);
        QCOMPARE(table->role(), QAccessible::Table);
        QAccessibleTableInterface* cells = table->tableInterface();
        QVERIFY(cells);
        QCOMPARE(cells->rowCount(), 17000);
        QCOMPARE(cells->columnCount(), ArchiveColumns);
        QAbstractItemModel* m = w.StringGrid1->model();
        // Run once at the top and once after scrolling. A failed check returns from this lambda
        // alone; the failure is recorded, but the test goes on after the call.
        const auto check = [&] {
            // The rows in view are taken from the viewport's top and bottom pixels, so the
            // expected count follows the real window height.
            const int first = w.StringGrid1->rowAt(0);
            const int last = w.StringGrid1->rowAt(w.StringGrid1->viewport()->height() - 1);
            const int inView = last - first + 1;
            QVERIFY(inView > 3 && inView < 100);
            // One row of titles and the rows in view make up the children: with 20 rows in view
            // that is 21 times the number of columns.
            QCOMPARE(table->childCount(), ArchiveColumns * (1 + inView));
            QAccessibleInterface* title = table->child(1);
            QCOMPARE(title->role(), QAccessible::ColumnHeader);
            QCOMPARE(title->text(QAccessible::Name), m->headerData(1, Qt::Horizontal).toString());
            // Children run row by row with the titles first. Two full rows of columns skip the
            // titles and the first row in view, and 1 more picks the second column, hence row
            // first + 1.
            QAccessibleInterface* cell = table->child(ArchiveColumns * 2 + 1);
            QCOMPARE(cell->role(), QAccessible::Cell);
            QCOMPARE(cell->text(QAccessible::Name), m->index(first + 1, 1).data().toString());
            QCOMPARE(table->indexOfChild(cell), ArchiveColumns * 2 + 1);
            // The child index counts from the top of the view, but the cell must report its row in
            // the whole table.
            QCOMPARE(cell->tableCellInterface()->rowIndex(), first + 1);
            QCOMPARE(cell->tableCellInterface()->columnHeaderCells().value(0), title);
            QVERIFY(!cell->state().invisible);
        };
        check();
        // Brings row 12345 to the top, so the second check proves that the children move along
        // with the view.
        w.StringGrid1->scrollTo(m->index(12345, 0), QAbstractItemView::PositionAtTop);
        QCOMPARE(w.StringGrid1->rowAt(0), 12345);
        check();
        // Any row on demand, in view or not.
        QAccessibleInterface* far = cells->cellAt(16999, 2);
        QCOMPARE(far->text(QAccessible::Name), m->index(16999, 2).data().toString());
        QVERIFY(far->state().invisible);
        // The last row can be asked for by number, but it is out of view and therefore has no
        // place among the children.
        QCOMPARE(table->indexOfChild(far), -1);

        ArchiveFilterBar* bar = w.filterBar;
        bar->timeCheck->setChecked(true);
        for (QDateTimeEdit* edit : {bar->fromEdit, bar->toEdit}) {
            QAccessibleInterface* time = QAccessible::queryAccessibleInterface(edit);
            // Without a numeric value interface, the text checked next is what describes the time.
            QVERIFY(!time->valueInterface());
            QCOMPARE(time->text(QAccessible::Value), edit->text());
            QCOMPARE(time->text(QAccessible::Name), edit->accessibleName() + ": " + edit->text());
            QVERIFY(edit->text().contains(QLatin1Char('.')));
        }
    }

    void enterInAFilterFieldAppliesIt() {
        TArchive w(nullptr, smallArchive(), Language::Russian);
        w.show();
        QVERIFY(QTest::qWaitForWindowExposed(&w));
        w.filterBar->sessionEdit->setFocus();
        // The sessions are 5, 9 and 7, so the range 7-9 keeps two of the three records.
        QTest::keyClicks(w.filterBar->sessionEdit, QStringLiteral("7-9"));
        QTest::keyClick(w.filterBar->sessionEdit, Qt::Key_Return);
        // Applied at once, not reset, and the window stays open.
        QCOMPARE(w.filterBar->sessionEdit->text(), QStringLiteral("7-9"));
        // Two rows in total, so the filter has hidden the 17 empty rows as well.
        QCOMPARE(w.shown()->rowCount(), 2);
        QVERIFY(w.isVisible());
        QVERIFY2(w.rowCountText().contains(QStringLiteral("2 из 3")), qPrintable(w.rowCountText()));
    }

    void emptyRowsSortLast_data() {
        QTest::addColumn<int>("column");
        QTest::addColumn<int>("order");
        // Both directions are needed: a sort that merely compared values could put the empty rows
        // first in one of them.
        for (int column : {0, 1, 5})
            for (int order : {int(Qt::AscendingOrder), int(Qt::DescendingOrder)})
                QTest::addRow("column %d, %s", column, order ? "descending" : "ascending") << column << order;
    }
    void emptyRowsSortLast() {
        QFETCH(int, column);
        QFETCH(int, order);
        TArchive w(nullptr, smallArchive(), Language::Russian);
        // Unsorted and sorted, the counts show the records, not the empty rows.
        QVERIFY2(w.rowCountText().contains(QStringLiteral("3 из 3")), qPrintable(w.rowCountText()));
        w.StringGrid1->sortByColumn(column, Qt::SortOrder(order));
        // These are row numbers of the unsorted table, where 0 to 2 are the records and 3 to 19
        // the empty rows.
        const std::vector<int> rows = w.shown()->shownRows();
        QCOMPARE(int(rows.size()), 3 + 17);
        // The first three places must hold records and all later ones empty rows; the order among
        // the records is not checked here.
        for (size_t i = 0; i < rows.size(); ++i)
            QCOMPARE(rows[i] < 3, i < 3);
    }

    void exportsFromEveryTab() {
        TArchive w(nullptr, smallArchive(), Language::Russian);
        w.show();
        for (int tab = 0; tab < w.archiveTabs->count(); ++tab) {
            w.archiveTabs->setCurrentIndex(tab);
            QVERIFY(w.exportButton->isVisible());
        }
        QVERIFY(w.exportButton->menu()->actions().contains(w.Action1));
        QVERIFY(w.exportButton->menu()->actions().contains(w.exportGpx));
        // In a dialog, Enter presses an auto-default button, so Enter in a filter field could
        // otherwise open the export menu.
        QVERIFY(!w.exportButton->autoDefault());
    }

    void chartHoverAndTrackLegendTellTheTime() {
        TArchive w(nullptr, smallArchive(), Language::Russian);
        w.show();
        w.archiveTabs->setCurrentWidget(w.charts);
        // Before the first record (number 5, 50 minutes later): that record's value and time.
        const QPointF point(1765000000.0 * 1000, 3.71);
        // The point lies 3000 seconds before the first record, and its 3.71 is no record's reading
        // to be repeated: the text must take both value and time from the nearest record.
        const QString text = w.charts->pointText(w.charts->voltsLine, point);
        const ArchiveRecord& first = w.model()->table().records[0];
        QCOMPARE(recordNumber(first.data()), 5u);
        QCOMPARE(text, QStringLiteral("Батарея: %1 V, %2")
                           .arg(cFixed(batteryVolts(first.data()), 3),
                                FormatDeviceTime(1765000000 + 5 * 600, Language::Russian)));
        // Raises the hover signal as the chart would, to show that the tooltip uses this same
        // text.
        emit w.charts->voltsLine->hovered(point, true);
        QCOMPARE(QToolTip::text(), text);

        w.archiveTabs->setCurrentWidget(w.track);
        // An empty track has no first or last point to compare, so the rest of this test is
        // skipped rather than failed.
        if (w.track->points().empty()) QSKIP("no record with a fix");
        const QStringList legend = w.track->legendTimes();
        QCOMPARE(legend.size(), 2);
        // The legend names the two ends of the track, so its entries follow the first and last
        // point, not the whole table.
        QCOMPARE(legend.first(), FormatDeviceTime(w.track->points().front().time, Language::Russian));
        QCOMPARE(legend.last(), FormatDeviceTime(w.track->points().back().time, Language::Russian));
    }
};

// Written out instead of using QTEST_MAIN so that the names are set before the test object exists.
// Default QSettings objects then use the test's own names.
int main(int argc, char** argv) {
    QApplication app(argc, argv);
    QCoreApplication::setOrganizationName("TrovikTest");
    QCoreApplication::setApplicationName("test_accessibility");
    TestAccessibility t;
    return QTest::qExec(&t, argc, argv);
}
#include "test_accessibility.moc"

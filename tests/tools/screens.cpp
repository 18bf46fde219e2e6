// SPDX-License-Identifier: GPL-3.0-or-later
// Screenshots of the windows for looking at them as a user would (scripts/screenshots.sh runs
// it under a virtual X server at several screen sizes, scales and fonts). Each window is shown
// with the simulated tracker's live values in Russian and then in English, and the whole
// screen is saved as PREFIX-<window>-<language>.png.
#include "app/window/mainunit.h"
#include "app/window/trovikapp.h"
#include "archive/archivedownload.h"
#include "archive/window/archivdlg.h"
#include "archive/window/archivecharts.h"
#include "device/devicelink.h"
#include "language/language.h"
#include "settings/settingsset.h"
#include "settings/window/settings.h"
#include "sim/simdata.h"
#include "sim/simtracker.h"
#include "window/password.h"
#include "window/progress.h"

#include <QApplication>
#include <QComboBox>
#include <QLineEdit>
#include <QScreen>
#include <QTabWidget>
#include <QTest>
#include <QTimer>

namespace {

void shoot(const QString& prefix, const char* window, bool english) {
    QTest::qWait(400);
    const QString path = QStringLiteral("%1-%2-%3.png").arg(prefix, window, english ? "en" : "ru");
    QGuiApplication::primaryScreen()->grabWindow(0).save(path);
}

// A menu or a dialog that runs its own loop: `open` shows it, each name in `names` is a screen
// taken of what is open on top, which is then answered (Enter; a menu is closed).
void shootModal(const std::function<void()>& open, const QString& prefix, const QStringList& names,
                bool english) {
    for (int i = 0; i < names.size(); ++i)
        QTimer::singleShot(500 * (i + 1), [=] {
            const QString path = QStringLiteral("%1-%2-%3.png").arg(prefix, names[i], english ? "en" : "ru");
            QGuiApplication::primaryScreen()->grabWindow(0).save(path);
            if (QWidget* popup = QApplication::activePopupWidget())
                popup->close();
            else if (QWidget* modal = QApplication::activeModalWidget())
                QTest::keyClick(modal, Qt::Key_Return);
        });
    open();
    QTest::qWait(300);
}

// A full flash of the simulated tracker, downloaded as the archive window gets it.
const ArchiveTable& fullArchive() {
    static const ArchiveTable table = [] {
        SimOptions options;
        options.autoReports = false;
        SimTracker sim(options);
        DeviceLink link(sim);
        link.tick();
        sim.setRecentRecords(makeRecentRecords(119, 69800));
        sim.setFlashBlocks(makeFlashArchive(4096, 9));
        struct : RunProgress {
            void begin() override {}
            void step(int, const QString&) override {}
            void end() override {}
        } progress;
        ArchiveTable t;
        downloadArchive(link, true, progress, t, Language::Russian);
        return t;
    }();
    return table;
}

void shootAll(TMainForm& main, const QString& prefix, bool english) {
    shoot(prefix, "main", english);
    shootModal([&] { emit main.customContextMenuRequested(QPoint(300, 200)); }, prefix, {"main-menu"},
               english);
    {
        TrackerConnection& held = main.link().connection();
        TSettingsForm settings(&main, held.SettingsBlock, held.DeviceVersion, languageOf(english));
        settings.applyVersionRules();
        settings.FillEditor();
        settings.show();
        settings.FormActivate();
        // Two earlier records in the history, one with another server port.
        settings.offerEarlierRecords([&held] {
            SettingsEdit edit(held.SettingsBlock, held.DeviceVersion, Language::English);
            (void)edit.set(QStringLiteral("server1.port"), QStringLiteral("8080"));
            const SettingsRecord older = edit.confirmed();
            return TSettingsForm::EarlierRecords(std::vector<TSettingsForm::EarlierRecord>{
                {QStringLiteral("2026-11-24 09:39, bench2"), older},
                {QStringLiteral("2026-11-02 09:30, bench1"), held.SettingsBlock}});
        });
        for (int page = 0; page < settings.sPageControl1->count(); ++page) {
            settings.sPageControl1->setCurrentIndex(page);
            shoot(prefix, qPrintable(QStringLiteral("settings%1").arg(page + 1)), english);
        }
        shootModal([&] { settings.compareClick(); }, prefix, {"settings-compare", "settings-compared"},
                   english);
        // An edit: its field marked, and the question before Cancel would lose it.
        settings.sPageControl1->setCurrentIndex(3);
        if (auto* host = settings.edit("sEdit4")) host->setText(QStringLiteral("new.host.example"));
        shoot(prefix, "settings-changed", english);
        shootModal([&] { settings.reject(); }, prefix, {"settings-discard"}, english);
    }
    {
        TArchive archive(&main, fullArchive(), languageOf(english));
        archive.show();
        const char* tabs[] = {"archive-table", "archive-charts", "archive-track"};
        for (int tab = 0; tab < 3; ++tab) {
            archive.archiveTabs->setCurrentIndex(tab);
            shoot(prefix, tabs[tab], english);
        }
        // The charts zoomed to the last day.
        archive.archiveTabs->setCurrentIndex(1);
        const double last = archive.charts->series().lastX;
        archive.charts->zoomTo(last - 86400e3, last);
        shoot(prefix, "archive-charts-day", english);
        // The tracker's whole history.
        archive.archiveTabs->setCurrentIndex(0);
        archive.offerHistory([]() -> Result<ArchiveTable> { return fullArchive(); });
        archive.recordSet->setCurrentIndex(1);
        emit archive.recordSet->activated(1); // as a person's choice
        (void)QTest::qWaitFor([&] { return !archive.historyLoading(); }, 5000);
        shoot(prefix, "archive-history", english);
    }
    {
        // A history that cannot be read: this download stays.
        TArchive archive(&main, fullArchive(), languageOf(english));
        archive.show();
        archive.offerHistory([]() -> Result<ArchiveTable> {
            return fail(QStringLiteral("database disk image is malformed"));
        });
        archive.recordSet->setCurrentIndex(1);
        emit archive.recordSet->activated(1); // as a person's choice
        (void)QTest::qWaitFor([&] { return !archive.historyLoading(); }, 5000);
        shoot(prefix, "archive-history-failed", english);
    }
    {
        TPasswordDlg password(&main);
        password.show();
        QTest::keyClicks(password.sEdit1, "secret");
        shoot(prefix, "password", english);
    }
    {
        TReprogramm progress(&main);
        progress.show();
        progress.setProgress(42);
        progress.setStatus(QStringLiteral("Read Flash Block 7"));
        shoot(prefix, "progress", english);
    }
}

} // namespace

int main(int argc, char* argv[]) {
    TrovikApplication app(argc, argv);
    const QString prefix = argc > 1 ? QString::fromLocal8Bit(argv[1]) : QStringLiteral("trovik");
    // TROVIK_SCREENS_DARK=1: every window on a dark palette, as a dark desktop gives it.
    if (qEnvironmentVariableIntValue("TROVIK_SCREENS_DARK")) {
        QApplication::setStyle(QStringLiteral("Fusion"));
        QPalette dark;
        dark.setColor(QPalette::Window, QColor(45, 45, 48));
        dark.setColor(QPalette::WindowText, QColor(230, 230, 230));
        dark.setColor(QPalette::Base, QColor(30, 30, 32));
        dark.setColor(QPalette::AlternateBase, QColor(40, 40, 44));
        dark.setColor(QPalette::Text, QColor(230, 230, 230));
        dark.setColor(QPalette::Button, QColor(55, 55, 60));
        dark.setColor(QPalette::ButtonText, QColor(230, 230, 230));
        dark.setColor(QPalette::PlaceholderText, QColor(150, 150, 150));
        dark.setColor(QPalette::Highlight, QColor(42, 130, 218));
        dark.setColor(QPalette::HighlightedText, Qt::white);
        QApplication::setPalette(dark);
    }
    SimOptions options;
    options.statusIntervalMs = 200;
    options.textIntervalMs = 100;
    SimTracker sim(options);
    installLanguageSupport();
    TMainForm main(sim);
    main.setLanguageLoader([](Language l) { return loadLanguage(l); });
    main.show();
    QTest::qWait(2500);
    shootAll(main, prefix, false);
    main.sImage8Click();
    QTest::qWait(1000);
    shootAll(main, prefix, true);
    return 0;
}

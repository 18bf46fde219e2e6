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
#include "settings/window/settings.h"
#include "sim/simdata.h"
#include "sim/simtracker.h"
#include "window/password.h"
#include "window/progress.h"

#include <QLineEdit>
#include <QScreen>
#include <QTabWidget>
#include <QTest>

namespace {

void shoot(const QString& prefix, const char* window, bool english) {
    QTest::qWait(400);
    const QString path = QStringLiteral("%1-%2-%3.png").arg(prefix, window, english ? "en" : "ru");
    QGuiApplication::primaryScreen()->grabWindow(0).save(path);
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
    {
        TrackerConnection& held = main.link().connection();
        TSettingsForm settings(&main, held.SettingsBlock, held.DeviceVersion, languageOf(english));
        settings.applyVersionRules();
        settings.FillEditor();
        settings.show();
        settings.FormActivate();
        for (int page = 0; page < settings.sPageControl1->count(); ++page) {
            settings.sPageControl1->setCurrentIndex(page);
            shoot(prefix, qPrintable(QStringLiteral("settings%1").arg(page + 1)), english);
        }
    }
    {
        TArchive archive(&main, fullArchive(), Language::Russian);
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

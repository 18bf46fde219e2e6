// SPDX-License-Identifier: GPL-3.0-or-later
// Trovik: the configurator for the Norvel GSM/GNSS tracker.
#include "app/window/mainunit.h"
#include "app/window/trovikapp.h"
#include "device/hidapitransport.h"
#include "device/hotplugwatcher.h"
#include "language/language.h"
#include "sim/simoptions.h"
#include "sim/simtracker.h"

#include "trovik_version.h"

#include <QCommandLineParser>
#include <QMessageBox>
#include <cstring>
#include <memory>

namespace {
// --help and --version print and end: they need no display, so they also work over ssh and
// when the manual page is made at build time.
bool printsOnly(int argc, char* argv[]) {
    for (int i = 1; i < argc; ++i)
        for (const char* option : {"-h", "--help", "-?", "--help-all", "-v", "--version"})
            if (std::strcmp(argv[i], option) == 0) return true;
    return false;
}
} // namespace

int main(int argc, char* argv[]) {
    if (printsOnly(argc, argv)) qputenv("QT_QPA_PLATFORM", "minimal");
    TrovikApplication app(argc, argv);
    QCoreApplication::setOrganizationName(QStringLiteral("Trovik"));
    QCoreApplication::setApplicationName(QStringLiteral("Trovik"));
    QCoreApplication::setApplicationVersion(QStringLiteral(TROVIK_VERSION));

    QCommandLineParser parser;
    parser.setApplicationDescription(QStringLiteral("Configurator for the Norvel GSM/GNSS tracker."));
    parser.addHelpOption();
    parser.addVersionOption();
    addSimulatorOptions(parser);
    parser.addOption(
        {QStringLiteral("no-hotplug"),
         QStringLiteral("Look for the tracker on every 10 ms tick instead of waiting for hotplug "
                        "events (as without udev).")});
    parser.process(app);

    std::unique_ptr<HidTransport> transport;
    std::unique_ptr<HotplugWatcher> systemWatcher;
    HotplugWatcher* watcher = nullptr;
    if (parser.isSet(QStringLiteral("simulate"))) {
        const QString bad = undecodableArgument(argc, argv);
        auto sim =
            bad.isNull()
                ? makeSimulatorFromOptions(parser)
                : fail(QStringLiteral("\"%1\" is not valid in the system's file-name encoding (UTF-8).")
                           .arg(bad));
        if (!sim) {
            QMessageBox::critical(nullptr, QStringLiteral("Trovik"), sim.reason());
            return 2;
        }
        watcher = &(*sim)->watcher();
        transport = std::move(*sim);
    } else {
        transport = std::make_unique<HidapiTransport>();
        systemWatcher = makeSystemHotplugWatcher();
        watcher = systemWatcher.get();
    }
    if (parser.isSet(QStringLiteral("no-hotplug"))) watcher = nullptr;

    installLanguageSupport();
    startInRememberedLanguage();
    TMainForm window(*transport);
    window.setLanguageLoader(&loadAndRememberLanguage);
    if (watcher) window.useHotplugWatcher(watcher);
    window.show();
    return app.exec();
}

// SPDX-License-Identifier: GPL-3.0-or-later
// Trovik: the configurator for the Norvel GSM/GNSS tracker.
#include "app/window/mainunit.h"
#include "app/window/trovikapp.h"
#include "device/devicetime.h"
#include "device/hidapitransport.h"
#include "device/hotplugwatcher.h"
#include "language/language.h"
#include "sim/simoptions.h"
#include "sim/simtracker.h"

#include "trovik_version.h"

#include <QCommandLineParser>
#include <QMessageBox>
#include <cstdio>
#include <memory>
#include <optional>
#include <vector>

namespace {

// What the window reads from its environment, and how it ends, for --help and the manual page.
const char* const HelpEnd =
    "\nEnvironment:\n"
    "  TZ               The time zone whose standard time the tracker's clock and the\n"
    "                   archive are shown in.\n"
    "  QT_SCALE_FACTOR  Scales the window, e.g. 1.5 or 2.\n"
    "\nExit codes:\n"
    "  0      the window was closed\n"
    "  2      usage error (an unknown option, or a simulator option's value or file\n"
    "         cannot be used)\n";

void addOptions(QCommandLineParser& parser) {
    parser.setApplicationDescription(QStringLiteral("Configurator for the Norvel GSM/GNSS tracker."));
    parser.addHelpOption();
    parser.addVersionOption();
    addSimulatorOptions(parser);
    parser.addOption(
        {QStringLiteral("no-hotplug"),
         QStringLiteral("Look for the tracker on every 10 ms tick instead of waiting for hotplug "
                        "events (as without udev).")});
}

void setNames() {
    QCoreApplication::setOrganizationName(QStringLiteral("Trovik"));
    QCoreApplication::setApplicationName(QStringLiteral("Trovik"));
    QCoreApplication::setApplicationVersion(QStringLiteral(TROVIK_VERSION));
}

// The options, --help and --version are dealt with before the window's application object
// exists: that one needs a display, and without one Qt aborts the program. Qt's own options
// (-platform, -style ...) are taken here as they are there, so they stay valid. Returns the
// exit code when the program ends here.
std::optional<int> checkArguments(int argc, char* argv[]) {
    std::vector<char*> copy(argv, argv + argc);
    int count = argc;
    QCoreApplication app(count, copy.data());
    setNames();
    QCommandLineParser parser;
    addOptions(parser);
    parser.setSingleDashWordOptionMode(QCommandLineParser::ParseAsLongOptions);
    for (const char* name :
         {"platform", "platformpluginpath", "platformtheme", "plugin", "qwindowgeometry", "qwindowicon",
          "qwindowtitle", "display", "geometry", "style", "stylesheet", "session", "name", "title"}) {
        QCommandLineOption qtOption(QString::fromLatin1(name), QString(), QStringLiteral("value"));
        qtOption.setFlags(QCommandLineOption::HiddenFromHelp);
        parser.addOption(qtOption);
    }
    for (const char* name : {"reverse", "widgetcount", "nograb", "dograb", "sync"}) {
        QCommandLineOption qtOption(QString::fromLatin1(name));
        qtOption.setFlags(QCommandLineOption::HiddenFromHelp);
        parser.addOption(qtOption);
    }
    if (!parser.parse(app.arguments())) {
        std::fprintf(stderr, "%s\nUsage: trovik [options]; trovik --help lists them.\n",
                     qPrintable(parser.errorText()));
        return 2;
    }
    if (parser.isSet(QStringLiteral("help"))) {
        std::fputs(qPrintable(parser.helpText() + QString::fromLatin1(HelpEnd)), stdout);
        return 0;
    }
    if (parser.isSet(QStringLiteral("version"))) {
        std::printf("Trovik %s\n", TROVIK_VERSION);
        return 0;
    }
    // --help-all lists the window's Qt options, which only its application object knows.
    if (parser.isSet(QStringLiteral("help-all"))) qputenv("QT_QPA_PLATFORM", "minimal");
    return std::nullopt;
}

} // namespace

int main(int argc, char* argv[]) {
    readTimeZoneOnce();
    if (const auto code = checkArguments(argc, argv)) return *code;
    TrovikApplication app(argc, argv);
    setNames();
    // The desktop entry's name, so the task bar and software centres tie the window to it.
    QGuiApplication::setDesktopFileName(QStringLiteral("io.github.trovik.Trovik"));

    QCommandLineParser parser;
    addOptions(parser);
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

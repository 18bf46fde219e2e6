// SPDX-License-Identifier: GPL-3.0-or-later
// Trovik: the configurator for the Norvel GSM/GNSS tracker.
#include "app/window/mainunit.h"
#include "app/window/parentconsole.h"
#include "app/window/trovikapp.h"
#include "device/devicetime.h"
#include "device/hidapitransport.h"
#include "device/hotplugwatcher.h"
#include "history/historyenv.h"
#include "history/historystore.h"
#include "history/historytext.h"
#include "io/settingsfile.h"
#include "language/language.h"
#include "replay/replayoptions.h"
#include "replay/taptransport.h"
#include "sim/simoptions.h"
#include "sim/simtracker.h"
#include "window/windowplace.h"

#include "trovik_version.h"

#include <QCommandLineParser>
#include <QMessageBox>
#include <cstdio>
#include <cstdlib>
#include <memory>
#include <optional>
#include <vector>

namespace {

// What the window reads from its environment, and how it ends, for --help and the manual page.
const char* const HelpEnd =
    "\nEnvironment:\n"
    "  TZ                 The time zone whose standard time the tracker's clock and the\n"
    "                     archive are shown in.\n"
    "  QT_SCALE_FACTOR    Scales the window, e.g. 1.5 or 2.\n"
    "  LANGUAGE, LC_ALL, LC_MESSAGES, LANG\n"
    "                     The language the window starts in until one is chosen in it, from\n"
    "                     the first of them that is set: Russian for Russian, English for any\n"
    "                     other.\n"
    "  XDG_CONFIG_HOME    The folder of the settings file Trovik/Trovik.conf (default ~/.config).\n"
    "  XDG_DATA_HOME      The folder of the workshop history Trovik/history.sqlite (default\n"
    "                     ~/.local/share).\n"
    "\nExit codes:\n"
    "  0      the window was closed\n"
    "  2      usage error (an unknown option, or the value or file of a simulator,\n"
    "         --record or --replay option cannot be used)\n";

void addOptions(QCommandLineParser& parser) {
    parser.setApplicationDescription(QStringLiteral("Configurator for the Norvel GSM/GNSS tracker."));
    parser.addHelpOption();
    parser.addVersionOption();
    addSimulatorOptions(parser);
    addReplayOptions(parser);
    parser.addOption({QStringLiteral("database"),
                      QStringLiteral("The workshop history to keep entries in: a SQLite file or "
                                     "postgresql://user@host:port/database (default: history/database "
                                     "in the settings file, else this bench's own file)."),
                      QStringLiteral("URL")});
    parser.addOption({QStringLiteral("no-history"), QStringLiteral("Keep nothing in the workshop history.")});
    parser.addOption(
        {QStringLiteral("device"),
         QStringLiteral("With several trackers attached, connect to this one: its IMEI, device ID or node "
                        "path; the others stay listed."),
         QStringLiteral("selector")});
    parser.addOption(
        {QStringLiteral("no-hotplug"),
         QStringLiteral("Look for the tracker on every 10 ms tick instead of waiting for hotplug "
                        "events (as without udev).")});
}

// The history --database or the settings file names (the SQLite file of this bench by default),
// kept on a thread of its own; none when it is switched off or when the tracker is a replayed
// one (it is not at this bench). One that cannot be opened is told (also in the window's event
// log) and costs the window nothing else.
std::unique_ptr<HistoryKeeper> openWindowHistory(const QCommandLineParser& parser, TMainForm& window) {
    const Language language = window.language();
    if (parser.isSet(QStringLiteral("no-history")) || parser.isSet(QStringLiteral("replay"))) return nullptr;
    const HistoryChoice choice = historyChoiceFromSettings();
    QString url = parser.value(QStringLiteral("database"));
    if (url.isEmpty() && !choice.enabled) return nullptr;
    if (url.isEmpty()) url = choice.url.isEmpty() ? defaultHistoryPath() : choice.url;
    const auto unavailable = [&window, language](const QString& reason) {
        std::fprintf(stderr, "%s\n", qPrintable(notKeptText(reason, language)));
        window.historyUnavailable(reason);
    };
    const auto place = historyPlace(url, language);
    if (!place) {
        unavailable(place.reason());
        return nullptr;
    }
    // checkArguments has refused a value that cannot be used.
    const auto environment = historyEnvironment(language);
    return std::make_unique<HistoryKeeper>(
        *place, language,
        [environment](HistoryStore& store) {
            if (environment) applyHistoryEnvironment(store, *environment);
        },
        unavailable);
}

void setNames() {
    QCoreApplication::setOrganizationName(QStringLiteral("Trovik"));
    QCoreApplication::setApplicationName(QStringLiteral("Trovik"));
    QCoreApplication::setApplicationVersion(QStringLiteral(TROVIK_VERSION));
    useSettingsFile();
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
    const bool parsed = parser.parse(app.arguments());
    if (!parsed || parser.isSet(QStringLiteral("help")) || parser.isSet(QStringLiteral("version")))
        reachParentConsole();
    if (!parsed) {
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
    if (const auto environment = historyEnvironment(Language::English); !environment) {
        std::fprintf(stderr, "%s\n", qPrintable(environment.reason()));
        return 2;
    }
    // An address that cannot be used is refused before anything is made for it.
    if (parser.isSet(QStringLiteral("database")))
        if (const auto place = historyPlace(parser.value(QStringLiteral("database")), Language::English);
            !place) {
            std::fprintf(stderr, "--database: %s\n", qPrintable(place.reason()));
            return 2;
        }
    // --help-all lists the window's Qt options, which only its application object knows.
    if (parser.isSet(QStringLiteral("help-all"))) qputenv("QT_QPA_PLATFORM", "minimal");
    return std::nullopt;
}

// While the application object is made, Qt's messages are held: without a display it ends the
// program with an abort and a page of advice, where one line and exit code 1 say it all.
QStringList heldStartMessages;

void holdStartMessage(QtMsgType type, const QMessageLogContext&, const QString& text) {
    if (type == QtFatalMsg) {
        std::fputs("trovik: no display could be opened for the window (DISPLAY or WAYLAND_DISPLAY); "
                   "trovik-cli works without one.\n",
                   stderr);
        std::fflush(stderr);
        std::_Exit(1);
    }
    if (type != QtDebugMsg && type != QtInfoMsg) heldStartMessages << text;
}

} // namespace

int main(int argc, char* argv[]) {
    readTimeZoneOnce();
    if (const auto code = checkArguments(argc, argv)) return *code;
    const QtMessageHandler previousHandler = qInstallMessageHandler(holdStartMessage);
    TrovikApplication app(argc, argv);
    qInstallMessageHandler(previousHandler);
    for (const QString& message : std::as_const(heldStartMessages))
        qWarning("%s", qPrintable(message));
    setNames();

    QCommandLineParser parser;
    addOptions(parser);
    parser.process(app);

    std::unique_ptr<HidTransport> transport;
    std::unique_ptr<HotplugWatcher> systemWatcher;
    HotplugWatcher* watcher = nullptr;
    // The options speak English, as the simulator's do.
    Result<std::unique_ptr<HidTransport>> replay = std::unique_ptr<HidTransport>();
    if (Result<> usable = checkReplayOptions(parser, Language::English); !usable)
        replay = usable.failure();
    else
        replay = replayFromOptions(parser, Language::English);
    if (!replay) {
        QMessageBox::critical(nullptr, QStringLiteral("Trovik"), replay.reason());
        return 2;
    }
    if (*replay) {
        transport = std::move(*replay); // a replayed tracker is there from the start: no watcher
    } else if (parser.isSet(QStringLiteral("simulate"))) {
        const QString bad = undecodableArgument(argc, argv);
        auto sim =
            bad.isNull()
                ? makeSimulatedDoor(parser)
                : fail(QStringLiteral("\"%1\" is not valid in the system's file-name encoding (UTF-8).")
                           .arg(bad));
        if (!sim) {
            QMessageBox::critical(nullptr, QStringLiteral("Trovik"), sim.reason());
            return 2;
        }
        watcher = sim->watcher;
        transport = std::move(sim->transport);
    } else {
        transport = std::make_unique<HidapiTransport>();
        systemWatcher = makeSystemHotplugWatcher();
        watcher = systemWatcher.get();
    }
    if (parser.isSet(QStringLiteral("no-hotplug"))) watcher = nullptr;

    // Every exchange passes a tap: --record writes it down, "Save support bundle…" gathers from it.
    TapTransport tap(std::move(transport));
    const Result<> recording =
        recordFromOptions(parser, tap, QStringLiteral("trovik " TROVIK_VERSION), Language::English,
                          [](const QString& why) { std::fprintf(stderr, "%s\n", qPrintable(why)); });
    if (!recording) {
        QMessageBox::critical(nullptr, QStringLiteral("Trovik"), recording.reason());
        return 2;
    }

    installLanguageSupport();
    startInRememberedLanguage();
    // The workshop history outlives the window that keeps entries in it.
    std::unique_ptr<HistoryKeeper> history;
    keepWindowPlaces();
    TMainForm window(tap);
    window.useSupportTap(&tap);
    history = openWindowHistory(parser, window);
    window.setHistory(history.get());
    window.setLanguageLoader(&loadAndRememberLanguage);
    if (watcher) window.useHotplugWatcher(watcher);
    if (parser.isSet(QStringLiteral("device")))
        window.setTrackerSelector(parser.value(QStringLiteral("device")));
    window.show();
    return app.exec();
}

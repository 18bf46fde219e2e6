// SPDX-License-Identifier: GPL-3.0-or-later
// trovik-cli: the configurator's device work from a terminal, for scripts and batches.
// The commands and their options are in the table of commands.cpp.
#include "cli/clihelp.h"
#include "cli/clihistory.h"
#include "cli/clisupport.h"
#include "cli/command.h"
#include "cli/standardstreams.h"
#include "cli/terminal.h"
#include "device/devicetime.h"
#include "draw/bundledfonts.h"
#include "history/historyenv.h"
#include "io/settingsfile.h"
#include "language/language.h"
#include "language/uilanguage.h"
#include "replay/replayoptions.h"
#include "sim/simoptions.h"

#include "trovik_version.h"

#include <QGuiApplication>
#include <QLocale>
#include <cstdio>
#include <memory>

namespace {

// Parses the command line, answers help and version itself and passes the rest to the function of
// the matching command. The line is parsed twice with the same option set: makeApplication does it
// first to choose the kind of application object, then main does it for the run itself. dispatch
// checks the words and options against the command table and returns the command's exit code,
// which main replaces when a signal arrived.
const BiText UnknownCommand{"Неизвестная команда: %1", "Unknown command: %1"};

// "read|write|show|diff" for "settings".
QString groupWords(const QString& group) {
    QStringList words;
    // section(' ', 1) keeps what follows the first word, so "settings read" gives "read".
    for (const CliCommand* c : commandsOfGroup(group))
        words.append(c->name.section(' ', 1));
    return words.join('|');
}

// `trovik-cli COMMAND --help`; a group ("settings") lists its commands.
Exit commandHelp(const QCommandLineParser& p, const QStringList& words) {
    const Language language = cliLanguage(p);
    if (const CliCommand* c = findCommand(words)) {
        out() << commandHelpText(*c, language) << exitCodesText(language);
        return Exit::Ok;
    }
    if (words.size() == 1) {
        const auto group = commandsOfGroup(words[0]);
        if (!group.empty()) {
            for (const CliCommand* c : group)
                out() << commandHelpText(*c, language);
            out() << exitCodesText(language);
            return Exit::Ok;
        }
    }
    message(UnknownCommand.text(cliLanguage(p)).arg(escapeControls(words.join(' '))));
    return Exit::Usage;
}

// Checks the words and options against the command's row; every usage error says what was wrong.
Exit dispatch(const QCommandLineParser& p, const QStringList& words) {
    const CliCommand* c = findCommand(words);
    if (!c) {
        if (words.isEmpty())
            message(BiText{"Команда не задана.", "No command given."}.text(cliLanguage(p)));
        else if (!commandsOfGroup(words[0]).empty())
            message(BiText{"%1: нужна одна из его команд: %2", "%1 needs one of its commands: %2"}
                        .text(cliLanguage(p))
                        .arg(words[0], groupWords(words[0])));
        else
            message(UnknownCommand.text(cliLanguage(p)).arg(escapeControls(words.join(' '))));
        return Exit::Usage;
    }
    // An option of other commands would be ignored here without a word.
    if (const QString foreign = foreignOption(*c, p); !foreign.isEmpty()) {
        message(BiText{"Команда %1 не принимает %2 (её параметры: trovik-cli %1 --help)",
                       "%1 takes no %2 option (trovik-cli %1 --help lists its options)"}
                    .text(cliLanguage(p))
                    .arg(c->name, foreign));
        return Exit::Usage;
    }
    const QStringList operands = words.mid(c->name.count(' ') + 1);
    const bool operandsFit =
        c->moreOperands ? operands.size() >= c->operands : operands.size() == c->operands;
    if (!operandsFit) {
        message((c->moreOperands ? BiText{"%1: после команды нужно не меньше %2 операндов, дано %3: %4",
                                          "%1 takes at least %2 operand(s) after it, %3 given: %4"}
                                 : BiText{"%1: после команды нужно операндов: %2, дано %3: %4",
                                          "%1 takes %2 operand(s) after it, %3 given: %4"})
                    .text(cliLanguage(p))
                    .arg(c->name)
                    .arg(c->operands)
                    .arg(operands.size())
                    .arg(c->synopsis));
        return Exit::Usage;
    }
    for (const QString& option : c->required)
        if (!p.isSet(option)) {
            message(BiText{"%1 требует --%2: %3", "%1 needs --%2: %3"}
                        .text(cliLanguage(p))
                        .arg(c->name, option, c->synopsis));
            return Exit::Usage;
        }
    if (const Result<> usable = checkSimulatorOptions(p); !usable) {
        message(usable.reason());
        return Exit::Usage;
    }
    if (const Result<> usable = checkReplayOptions(p, cliLanguage(p)); !usable) {
        message(usable.reason());
        return Exit::Usage;
    }
    if (const auto environment = historyEnvironment(cliLanguage(p)); !environment) {
        message(environment.reason());
        return Exit::Usage;
    }
    if (const Result<> database = checkDatabaseOption(p, cliLanguage(p)); !database) {
        message(database.reason());
        return Exit::Usage;
    }
    if (!secondsOption(p, "wait", 5)) return Exit::Usage;
    return c->run(CliRun{p, operands});
}

// The report paints its pictures and pages with Qt GUI, so it alone gets a QGuiApplication, on the
// offscreen platform; every other command starts with the core application as before.
std::unique_ptr<QCoreApplication> makeApplication(int& argc, char** argv) {
    QStringList arguments;
    for (int i = 0; i < argc; ++i)
        arguments << QString::fromLocal8Bit(argv[i]);
    QCommandLineParser p;
    addOptions(p);
    const bool draws =
        p.parse(arguments) && !p.isSet("help") && p.positionalArguments().value(0) == QLatin1String("report");
    if (!draws) return std::make_unique<QCoreApplication>(argc, argv);
    // Offscreen even on a desktop: the report needs no display, nor a session to reach one.
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM")) qputenv("QT_QPA_PLATFORM", "offscreen");
    auto drawing = std::make_unique<QGuiApplication>(argc, argv);
    addBundledFonts();
    return drawing;
}

// The command's exit code, unless what it wrote to standard output was lost (a full device).
Exit finished(const QCommandLineParser& p, Exit code) {
    const QString error = outputError();
    if (error.isEmpty()) return code;
    message(BiText{"Стандартный вывод не записан: %1", "Standard output could not be written: %1"}
                .text(cliLanguage(p))
                .arg(error));
    return code > Exit::Usage ? code : Exit::FileError;
}

// Only the tool's own lines reach standard error: Qt's warnings about its surroundings (no
// XDG_RUNTIME_DIR, what the offscreen platform cannot do) say nothing a user can act on. Its
// critical and fatal messages, and every message once QT_LOGGING_RULES asks for Qt's logging,
// still go through.
QtMessageHandler qtHandler = nullptr;
void ownLinesOnly(QtMsgType type, const QMessageLogContext& context, const QString& text) {
    const bool ours = context.category && qstrncmp(context.category, "trovik", 6) == 0;
    if (type != QtCriticalMsg && type != QtFatalMsg && !ours) return;
    if (qtHandler)
        qtHandler(type, context, text);
    else
        std::fputs(qPrintable(qFormatLogMessage(type, context, text) + QLatin1Char('\n')), stderr);
}

} // namespace

int main(int argc, char* argv[]) {
    readTimeZoneOnce();
    prepareStandardStreams();
    if (!qEnvironmentVariableIsSet("QT_LOGGING_RULES")) qtHandler = qInstallMessageHandler(ownLinesOnly);
    const std::unique_ptr<QCoreApplication> app = makeApplication(argc, argv);
    QCoreApplication::setApplicationName(QStringLiteral("trovik-cli"));
    // The version the report and every other place name is the application's, as in the configurator.
    QCoreApplication::setApplicationVersion(QStringLiteral(TROVIK_VERSION));
    useSettingsFile();
    installSignalHandlers();

    QCommandLineParser p;
    addOptions(p);

    const bool parsed = p.parse(app->arguments());
    const QString lang = p.value("lang");
    const bool langUsable = lang.isEmpty() || lang == "ru" || lang == "en";
    // Told in the locale's language until --lang is known to be one the tool speaks.
    const Language language = langUsable ? cliLanguage(p) : localeLanguage(QLocale::system());
    setStandardOutputLanguage(language);
    if (!parsed) {
        message(optionErrorText(p, language));
        message(usageText(language));
        return int(Exit::Usage);
    }
    if (!langUsable) {
        message(BiText{"--lang: ru или en", "--lang takes ru or en"}.text(language));
        return int(Exit::Usage);
    }
    if (p.isSet("version")) {
        out() << "trovik-cli " << TROVIK_VERSION << '\n';
        return int(finished(p, Exit::Ok));
    }
    const QStringList args = p.positionalArguments();
    if (p.isSet("help")) {
        if (args.isEmpty()) {
            out() << helpText(language);
            return int(finished(p, Exit::Ok));
        }
        return int(finished(p, commandHelp(p, args)));
    }
    if (isEnglish(cliLanguage(p)) && !loadLanguage(Language::English))
        message(QStringLiteral("The English texts could not be loaded."));
    if (const QString bad = undecodableArgument(argc, argv); !bad.isNull()) {
        message(BiText{"\"%1\" не годится в кодировке имён файлов системы (UTF-8): переименуйте файл или "
                       "задайте другое имя.",
                       "\"%1\" is not valid in the system's file-name encoding (UTF-8): rename the file or "
                       "give another name."}
                    .text(cliLanguage(p))
                    .arg(escapeControls(bad)));
        return int(Exit::FileError);
    }

    const Exit code = finished(p, dispatch(p, args));
    if (interrupted) return 128 + interrupted;
    if (code == Exit::Usage) {
        // A known command shows its own synopsis; otherwise the list of commands.
        const CliCommand* c = findCommand(args);
        message(c ? BiText{"Вызов: trovik-cli [параметры] %1", "Usage: trovik-cli [options] %1"}
                        .text(cliLanguage(p))
                        .arg(c->synopsis)
                  : usageText(cliLanguage(p)));
    }
    return int(code);
}

// SPDX-License-Identifier: GPL-3.0-or-later
// trovik-cli: the configurator's device work from a terminal, for scripts and batches.
// The commands and their options are in the table of commands.cpp.
#include "cli/command.h"
#include "cli/terminal.h"
#include "sim/simoptions.h"
#include "ui/language.h"
#include "ui/uilanguage.h"

#include "trovik_version.h"

#include <QCoreApplication>

namespace {

QString usageText() {
    QString text = QStringLiteral("Usage: trovik-cli [options] COMMAND ...\n\nCommands:\n");
    for (const CliCommand& c : cliCommands())
        text += QStringLiteral("  %1\n").arg(c.synopsis);
    text += QStringLiteral("\n'trovik-cli COMMAND --help' tells more about a command.\n");
    return text;
}

void printCommandHelp(const CliCommand& c) {
    out() << "Usage: trovik-cli [options] " << c.synopsis << "\n\n" << c.help << "\n\n";
}

// `trovik-cli COMMAND --help`; a group ("settings") lists its commands.
int commandHelp(const QStringList& words) {
    if (const CliCommand* c = findCommand(words)) {
        printCommandHelp(*c);
        out() << ExitCodes << '\n';
        return Ok;
    }
    if (words.size() == 1) {
        const auto group = commandsOfGroup(words[0]);
        if (!group.empty()) {
            for (const CliCommand* c : group)
                printCommandHelp(*c);
            out() << ExitCodes << '\n';
            return Ok;
        }
    }
    message(QStringLiteral("Unknown command: %1").arg(words.join(' ')));
    return Usage;
}

int dispatch(const QCommandLineParser& p, const QStringList& words) {
    const CliCommand* c = findCommand(words);
    if (!c) return Usage;
    const QStringList operands = words.mid(c->name.count(' ') + 1);
    if (c->moreOperands ? operands.size() < c->operands : operands.size() != c->operands) return Usage;
    for (const QString& option : c->required)
        if (!p.isSet(option)) return Usage;
    return c->run(CliRun{p, operands});
}

} // namespace

int main(int argc, char* argv[]) {
    QCoreApplication app(argc, argv);
    QCoreApplication::setApplicationName(QStringLiteral("trovik-cli"));
    std::signal(SIGINT, [](int) { interrupted = 1; });

    QCommandLineParser p;
    p.setApplicationDescription(
        QStringLiteral("The Norvel tracker configurator's device work from a terminal.\n") + ExitCodes);
    addCommonOptions(p);
    addCommandOptions(p);
    addSimulatorOptions(p);
    QStringList names;
    for (const CliCommand& c : cliCommands()) {
        const QString group = c.name.section(' ', 0, 0);
        const QString sub = c.name.section(' ', 1);
        if (sub.isEmpty())
            names.append(group);
        else if (!names.isEmpty() && names.last().startsWith(group + ' '))
            names.last() += '|' + sub;
        else
            names.append(c.name);
    }
    p.addPositionalArgument("command", names.join(QStringLiteral(", ")));

    if (!p.parse(app.arguments())) {
        message(p.errorText());
        message(usageText());
        return Usage;
    }
    if (p.isSet("version")) {
        out() << "trovik-cli " << TROVIK_VERSION << '\n';
        return Ok;
    }
    const QStringList args = p.positionalArguments();
    if (p.isSet("help")) {
        if (args.isEmpty()) {
            out() << p.helpText() << '\n' << usageText() << ExitCodes << '\n';
            return Ok;
        }
        return commandHelp(args);
    }
    const QString lang = p.value("lang");
    if (!lang.isEmpty() && lang != "ru" && lang != "en") {
        message(QStringLiteral("--lang takes ru or en"));
        return Usage;
    }
    UiLanguage = lang == "en";
    if (UiLanguage && !loadLanguage(true)) message(QStringLiteral("The English texts could not be loaded."));

    const int code = dispatch(p, args);
    if (code == Usage) {
        const CliCommand* c = findCommand(args);
        message(c ? QStringLiteral("Usage: trovik-cli [options] %1").arg(c->synopsis) : usageText());
    }
    out().flush();
    return code;
}

// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// The table of trovik-cli's commands. One row per command drives the parser (its options),
// the check of its arguments, the dispatch and its --help. Adding a command is one row in
// commands.cpp and one function in a file of its own.
#include <QCommandLineParser>
#include <QStringList>
#include <vector>

enum class Exit; // cli/terminal.h

// An option a command takes. Commands that share an option give it the same description.
struct CliOption {
    QStringList names; // "o", "output"
    QString description;
    QString valueName; // empty for a flag
};

// What a command's function gets: every option given and the words after the command's name.
struct CliRun {
    const QCommandLineParser& options;
    QStringList operands;
    bool json() const { return options.isSet(QStringLiteral("json")); }
};

struct CliCommand {
    QString name;     // one word, or a group and a word: "settings read"
    QString synopsis; // "settings read -o FILE.tcfg"
    QString help;
    int operands = 0;     // file names or values after the name, exactly this many
    QStringList required; // options that must be given
    std::vector<CliOption> options;
    Exit (*run)(const CliRun&) = nullptr;
    bool moreOperands = false; // takes any number of operands after the first `operands`
};

const std::vector<CliCommand>& cliCommands();

// The command the positional words name (longest match), or null.
const CliCommand* findCommand(const QStringList& words);
// The commands of a group ("settings"), for its --help.
std::vector<const CliCommand*> commandsOfGroup(const QString& group);

// Options every command understands: help, language, device wait, password, history.
QList<QCommandLineOption> commonOptions();
void addCommonOptions(QCommandLineParser& parser);

// A command option and the commands that take it.
struct SharedOption {
    const CliOption* option;
    QStringList commands;
};
// Each command option once, in the table's order.
std::vector<SharedOption> commandOptions();
// Each command option once, its description prefixed by the commands that take it.
void addCommandOptions(QCommandLineParser& parser);
// The first option given ("-o", "--json") that other commands take and `command` does not; empty
// when there is none. Such an option would otherwise be ignored without a word.
QString foreignOption(const CliCommand& command, const QCommandLineParser& parser);

// The command functions, one file each (cmd_*.cpp).
Exit runStatus(const CliRun& run);
Exit runLog(const CliRun& run);
Exit runSettingsRead(const CliRun& run);
Exit runSettingsWrite(const CliRun& run);
Exit runSettingsShow(const CliRun& run);
Exit runSettingsDiff(const CliRun& run);
Exit runArchive(const CliRun& run);
Exit runFirmware(const CliRun& run);
Exit runSettingsKeys(const CliRun& run);
Exit runSettingsGet(const CliRun& run);
Exit runSettingsSet(const CliRun& run);
Exit runProvision(const CliRun& run);
Exit runDoctor(const CliRun& run);
Exit runReport(const CliRun& run);
Exit runHistory(const CliRun& run);
Exit runBundle(const CliRun& run);
Exit runList(const CliRun& run);

// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// trovik-cli's --help and each command's, in the language of the run, made from the option lists
// and the table of commands. In English it is also what the manual page and the bash completion
// are made from (help-for-man.sh, trovik-cli.bash-completion), so its layout is theirs: an option
// a line ("  -o, --output <file>  text"), a description wrapped only between words.
#include "cli/command.h"
#include "language/uilanguage.h"

#include <QCommandLineParser>
#include <QString>

// Every option of the tool: the common ones, the commands', the simulator's and the replay's.
void addOptions(QCommandLineParser& parser);

// The usage line and the list of commands, for a usage error.
QString usageText(Language language);
// The whole --help: usage, options, commands, environment and exit codes, each once.
QString helpText(Language language);
// A command's --help: its usage, what it does and its own options.
QString commandHelpText(const CliCommand& command, Language language);
// The exit codes, one a line after an "Exit codes:" heading (the manual's EXIT STATUS).
QString exitCodesText(Language language);

// Why the command line could not be parsed (QCommandLineParser::errorText) in `language`.
QString optionErrorText(const QCommandLineParser& parser, Language language);

// The Russian of a text of --help (held by helpwords.cpp), or a null string when none is held.
QString russianHelpWords(const QString& english);
// A text of --help in `language`: in Russian its Russian, the English when none is held.
QString helpWords(const QString& english, Language language);

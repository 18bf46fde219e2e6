// SPDX-License-Identifier: GPL-3.0-or-later
#include "cli/clihelp.h"

#include "replay/replayoptions.h"
#include "sim/simoptions.h"

#include <QRegularExpression>

namespace {

// Composes the tool's help, usage and exit code texts and puts the option parser's errors into the
// user's language. The texts are written in English, and helpWords() looks up the Russian by the
// English string itself, falling back to the English. Option lines are built from the option lists
// and wrapped to the terminal's width, while the ready-made tables pass through unwrapped.
// helpText() is usageText() cut at its first blank line with the description and options put in
// between.
const char* const Description =
    "The Norvel tracker configurator's device work from a terminal. Where a command reads or writes a "
    "file, - stands for standard input or output.";
const char* const MoreAboutACommand = "'trovik-cli COMMAND --help' tells more about a command.";
const char* const CommonOptionsElsewhere = "Options every command takes: trovik-cli --help.";

// What the tool reads from its environment, for --help and the manual page.
const char* const Environment =
    "Environment:\n"
    "  TROVIK_PASSWORD    The control password, when no --password-file is given; without either\n"
    "                     it is asked for on the terminal, without echo.\n"
    "  TZ                 The time zone whose standard time archive times are shown and read in.\n"
    "  LANGUAGE, LC_ALL, LC_MESSAGES, LANG\n"
    "                     The language of the texts when no --lang is given, from the first of\n"
    "                     them that is set: Russian for Russian, English for any other.\n"
    "  XDG_CONFIG_HOME    The folder of the settings file Trovik/Trovik.conf (default ~/.config).\n"
    "  XDG_DATA_HOME      The folder of the workshop history Trovik/history.sqlite (default\n"
    "                     ~/.local/share).\n";

// Looked up and printed as one string, without wrapping, so its line breaks and columns must be
// right as written here, within 79 characters.
const char* const ExitCodes =
    "Exit codes:\n"
    "  0      success\n"
    "  1      the settings differ (settings diff, or the read-back of settings write)\n"
    "  2      usage error\n"
    "  3      no usable tracker found (doctor: the tracker cannot be used)\n"
    "  4      wrong or missing control password\n"
    "  5      an exchange with the tracker failed (firmware, settings write: a replay took it, no\n"
    "         tracker got it)\n"
    "  6      a file could not be read or written, or is not one the command can use\n"
    "  7      archive: the tracker holds no valid recent record; no file was written\n"
    "  8      a unit of the provisioning line failed (provision)\n"
    "  128+N  stopped by signal N: 130 Ctrl-C, 143 SIGTERM, 129 SIGHUP (provision: see its help); a\n"
    "         signal after the command's file was written whole changes nothing\n"
    "A reader of standard output that stops early (a pipe into head) is no error: the\n"
    "command writes no more, says nothing of it and exits as it would have; log, status\n"
    "and provision stop there.\n";

constexpr int Width = 80;      // a line is at most Width - 1 characters
// Leaves 80 - 1 - 26 = 53 characters for each line of a description.
constexpr int TextColumn = 26; // where an option's description starts

// The words of `text` in lines of at most `width` characters, broken only between words (a
// longer word has a line of its own), so that a reader that joins the lines gets the text back.
QStringList wrapped(const QString& text, int width) {
    QStringList lines;
    QString line;
    for (const QString& word : text.split(QLatin1Char(' '), Qt::SkipEmptyParts)) {
        // The 1 is the blank before the word: at a width of 10, "abcd" takes "efghi" (4 + 1 + 5 =
        // 10) but not "efghij" (11). An empty line is never closed here, so an overlong word does
        // not leave a blank line before it.
        if (!line.isEmpty() && line.size() + 1 + word.size() > width) {
            lines << line;
            line.clear();
        }
        line += (line.isEmpty() ? QString() : QStringLiteral(" ")) + word;
    }
    if (!line.isEmpty()) lines << line;
    return lines;
}

// Paragraphs (lines of `text`) wrapped at the width of the terminal's usual 80 columns.
QString paragraphs(const QString& text) {
    QString shown;
    // An empty line wraps to no lines at all and still gets its line break, so blank lines between
    // paragraphs survive.
    for (const QString& paragraph : text.split(QLatin1Char('\n')))
        shown += wrapped(paragraph, Width - 1).join(QLatin1Char('\n')) + QLatin1Char('\n');
    return shown;
}

QString optionNames(const QStringList& names, const QString& valueName) {
    QStringList shown;
    for (const QString& name : names)
        shown << (name.size() == 1 ? QStringLiteral("-") : QStringLiteral("--")) + name;
    QString text = shown.join(QStringLiteral(", "));
    if (!valueName.isEmpty()) text += QStringLiteral(" <") + valueName + QLatin1Char('>');
    return text;
}

// "  -o, --output <file>   the file to write." with the description wrapped below its start; a
// long name has the description on the lines under it.
QString optionLine(const QString& names, const QString& description) {
    const QString indent(TextColumn, QLatin1Char(' '));
    const QStringList lines = wrapped(description, Width - 1 - TextColumn);
    QString text = QStringLiteral("  ") + names;
    // Three blanks at least: the bash completion takes the names up to them.
    if (text.size() + 3 <= TextColumn)
        text = text.leftJustified(TextColumn) + lines.value(0);
    else
        text += QLatin1Char('\n') + indent + lines.value(0);
    // Starts at 1, since the first line already stands beside or below the names.
    for (qsizetype i = 1; i < lines.size(); ++i)
        text += QLatin1Char('\n') + indent + lines[i];
    return text + QLatin1Char('\n');
}

QString qtOptionLines(const QList<QCommandLineOption>& options, Language language) {
    QString text;
    for (const QCommandLineOption& o : options)
        text += optionLine(optionNames(o.names(), o.valueName()), helpWords(o.description(), language));
    return text;
}

// The constants given here must stay plain ASCII: fromLatin1() would turn each byte of a UTF-8
// letter into a character of its own.
QString heading(const char* english, Language language) {
    return helpWords(QString::fromLatin1(english), language);
}

} // namespace

// A null string, not an empty one, means there is no translation; the English is then shown, so an
// untranslated text still reaches the user.
QString helpWords(const QString& english, Language language) {
    if (isEnglish(language)) return english;
    const QString russian = russianHelpWords(english);
    return russian.isNull() ? english : russian;
}

// The parser gets the same four groups that helpText() lists, in the same order. A group added in
// only one of the two places would be accepted but not explained, or explained but not accepted.
void addOptions(QCommandLineParser& parser) {
    addCommonOptions(parser);
    addCommandOptions(parser);
    addSimulatorOptions(parser, CliSimAppearSeconds);
    addReplayOptions(parser);
}

QString usageText(Language language) {
    // The first blank line of this text must stay right after the usage line, because helpText()
    // finds its place by it.
    QString text = heading("Usage:", language) + QStringLiteral(" trovik-cli ") +
                   heading("[options]", language) + QStringLiteral(" COMMAND ...\n\n") +
                   heading("Commands:", language) + QLatin1Char('\n');
    for (const CliCommand& c : cliCommands())
        text += QStringLiteral("  %1\n").arg(c.synopsis);
    return text + QLatin1Char('\n') + heading(MoreAboutACommand, language) + QLatin1Char('\n');
}

QString helpText(Language language) {
    QString options = qtOptionLines(commonOptions(), language);
    // These lines begin with the commands that take the option, joined by commas, as in "log,
    // status: ...". The names of the commands stay untranslated; only the description goes through
    // helpWords().
    for (const SharedOption& shared : commandOptions())
        options += optionLine(optionNames(shared.option->names, shared.option->valueName),
                              shared.commands.join(QStringLiteral(", ")) + QStringLiteral(": ") +
                                  helpWords(shared.option->description, language));
    options += qtOptionLines(simulatorOptions(CliSimAppearSeconds), language);
    options += qtOptionLines(replayOptions(), language);
    const QString usage = usageText(language);
    // The 2 steps over both line breaks, so left() keeps the usage line with its blank line and
    // mid() begins at the heading of the commands.
    const qsizetype commands = usage.indexOf(QStringLiteral("\n\n")) + 2;
    return usage.left(commands) + paragraphs(heading(Description, language)) + QLatin1Char('\n') +
           heading("Options:", language) + QLatin1Char('\n') + options + QLatin1Char('\n') +
           usage.mid(commands) + QLatin1Char('\n') + heading(Environment, language) + QLatin1Char('\n') +
           exitCodesText(language);
}

QString commandHelpText(const CliCommand& c, Language language) {
    QString text = heading("Usage:", language) + QStringLiteral(" trovik-cli ") +
                   heading("[options]", language) + QLatin1Char(' ') + c.synopsis + QStringLiteral("\n\n") +
                   paragraphs(helpWords(c.help, language)) + QLatin1Char('\n');
    // A command without options of its own gets no heading, which would otherwise stand over
    // nothing.
    if (!c.options.empty()) {
        text += heading("Options:", language) + QLatin1Char('\n');
        for (const CliOption& o : c.options)
            text += optionLine(optionNames(o.names, o.valueName), helpWords(o.description, language));
        text += QLatin1Char('\n');
    }
    return text + heading(CommonOptionsElsewhere, language) + QStringLiteral("\n\n");
}

QString exitCodesText(Language language) {
    return heading(ExitCodes, language);
}

QString optionErrorText(const QCommandLineParser& parser, Language language) {
    // English needs no work, as the parser's own message is already in it.
    const QString error = parser.errorText();
    if (isEnglish(language)) return error;
    // QCommandLineParser's own words (Qt 6), one pattern each.
    static const std::pair<const char*, const char*> forms[] = {
        {"^Unknown option '(.*)'\\.$", "Неизвестный параметр \"%1\"."},
        {"^Unknown options: (.*)\\.$", "Неизвестные параметры: %1."},
        {"^Missing value after '(.*)'\\.$", "Не задано значение после \"%1\"."},
        {"^Unexpected value after '(.*)'\\.$", "Лишнее значение после \"%1\"."},
    };
    for (const auto& [pattern, russian] : forms) {
        const QRegularExpressionMatch m = QRegularExpression(QString::fromLatin1(pattern)).match(error);
        // The Russian is UTF-8 and needs fromUtf8(), while the patterns are ASCII.
        if (m.hasMatch()) return QString::fromUtf8(russian).arg(m.captured(1));
    }
    // A message in none of these forms is shown in English rather than dropped.
    return error;
}

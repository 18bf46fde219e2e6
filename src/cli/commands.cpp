// SPDX-License-Identifier: GPL-3.0-or-later
#include "command.h"

#include <algorithm>

namespace {

const CliOption Json{{"json"}, "JSON output.", {}};
const CliOption Output{{"o", "output"}, "the file to write.", "file"};

} // namespace

const std::vector<CliCommand>& cliCommands() {
    static const std::vector<CliCommand> commands{
        {"status",
         "status [--json] [--count N]",
         "Waits for N status reports (default 1) and prints, for each, what the main window shows; with "
         "--json the decoded raw fields and those texts.",
         0,
         {},
         {Json, {{"count"}, "how many status reports (default 1).", "N"}},
         runStatus},
        {"log",
         "log [--seconds S]",
         "Prints the event log as it is assembled, progress marks included, until S seconds pass or Ctrl-C.",
         0,
         {},
         {{{"seconds"}, "how long to follow the log (default: until Ctrl-C).", "S"}},
         runLog},
        {"settings read",
         "settings read -o FILE.tcfg",
         "Reads the settings record (asking for the control password when it has one) and saves it as a "
         "configuration file.",
         0,
         {"output"},
         {Output},
         runSettingsRead},
        {"settings write",
         "settings write FILE.tcfg",
         "Writes a configuration file's record to the device (password, 503 or 505 bytes by firmware "
         "version), reads it back and reports any difference.",
         1,
         {},
         {},
         runSettingsWrite},
        {"settings show",
         "settings show FILE.tcfg [--firmware M.N] [--json]",
         "Every setting as the settings editor shows it for that firmware version (default: the newest), "
         "page by page.",
         1,
         {},
         {Json, {{"firmware"}, "the firmware version to show the settings for (default 10.16).", "M.N"}},
         runSettingsShow},
        {"settings diff",
         "settings diff A.tcfg B.tcfg [--firmware M.N]",
         "Every setting the two files hold differently, once, by page, group and caption as settings show "
         "names them (for that firmware version, default the newest), with both stored values; bits no "
         "setting names and reserved bytes by offset; the control password only as \"differs\". Exit 1 "
         "when any byte after the report ID differs.",
         2,
         {},
         {{{"firmware"}, "the firmware version to show the settings for (default 10.16).", "M.N"}},
         runSettingsDiff},
        {"archive",
         "archive -o FILE.csv [--settings FILE.tcfg]",
         "Downloads the archive and writes the CSV exactly as the archive window exports it. The SIM2 "
         "columns follow the settings record given (none: empty, as in the configurator before settings are "
         "read).",
         0,
         {"output"},
         {Output, {{"settings"}, "the settings record that decides the SIM2 columns.", "file.tcfg"}},
         runArchive},
        {"firmware", "firmware FILE.rom", "Writes a firmware image to the device.", 1, {}, {}, runFirmware},
    };
    return commands;
}

const CliCommand* findCommand(const QStringList& words) {
    const CliCommand* found = nullptr;
    for (const CliCommand& c : cliCommands()) {
        const QStringList name = c.name.split(' ');
        if (words.mid(0, name.size()) != name) continue;
        if (!found || name.size() > found->name.count(' ') + 1) found = &c;
    }
    return found;
}

std::vector<const CliCommand*> commandsOfGroup(const QString& group) {
    std::vector<const CliCommand*> list;
    for (const CliCommand& c : cliCommands())
        if (c.name.startsWith(group + ' ')) list.push_back(&c);
    return list;
}

void addCommonOptions(QCommandLineParser& parser) {
    parser.addOptions({
        {{"h", "help"}, "Shows this help, or a command's."},
        {"version", "Shows the version."},
        {"lang", "Language of every text shown: ru (default) or en.", "ru|en"},
        {"wait", "Seconds to wait for a tracker to appear (default 5).", "seconds"},
        {"password-file", "The control password, first line of this file (or set TROVIK_PASSWORD).", "file"},
    });
}

void addCommandOptions(QCommandLineParser& parser) {
    // Keep the table's order; name each option once with every command that takes it.
    std::vector<std::pair<const CliOption*, QStringList>> seen;
    for (const CliCommand& c : cliCommands())
        for (const CliOption& o : c.options) {
            auto it = std::find_if(seen.begin(), seen.end(),
                                   [&](const auto& s) { return s.first->names == o.names; });
            if (it == seen.end()) {
                seen.push_back({&o, {}});
                it = seen.end() - 1;
            }
            if (!it->second.contains(c.name)) it->second.append(c.name);
        }
    for (const auto& [o, users] : seen)
        parser.addOption(QCommandLineOption(
            o->names, users.join(QStringLiteral(", ")) + ": " + o->description, o->valueName));
}

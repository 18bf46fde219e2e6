// SPDX-License-Identifier: GPL-3.0-or-later
#include "cli/command.h"

#include <algorithm>

namespace {

// The options here are constants because several rows take them. Each row holds its own copy, and
// commandOptions later joins the copies by their names. The empty value name makes this a flag.
const CliOption Json{{"json"}, "JSON output.", {}};
// Either name may be typed, and the parser treats them as one option. Rows that require it list
// "output" alone, which Qt's isSet finds for -o too.
const CliOption Output{{"o", "output"}, "the file to write; - for standard output.", "file"};
const CliOption Force{{"force"}, "send a file that does not look like a configuration file.", {}};
// archive and report write different formats under one option.
const CliOption Format{
    {"format"},
    "what to write: the table (csv, default; Windows-1251 with CR LF line ends, as the "
    "tracker's other tools read it), the track (gpx, kml, geojson) or json; for report, pdf "
    "(default) or html.",
    "csv|gpx|kml|geojson|json|pdf|html"};
// The defaults differ by command and are given in the description only. The parser is told of
// none, so its value is empty when the option is not typed, and each command has to apply its own.
const CliOption Seconds{
    {"seconds"},
    "how long to follow the log (log, default: until Ctrl-C) or to gather reports (bundle, "
    "default 10).",
    "S"};
// status counts reports, provision units, under one option.
const CliOption Count{
    {"count"},
    "how many status reports (status, default 1); for provision, stop once N units are reported "
    "(units begun by then are still reported).",
    "N"};
// The row for settings diff spells out an option of the same name with its own description. As
// commandOptions joins options by name and keeps the first, the parser gets this text for both,
// and the other stays in that row alone.
const CliOption Firmware{{"firmware"}, "the firmware version whose editor decides (default 10.16).", "M.N"};

} // namespace

// Rows are filled by position: name, synopsis, help, number of operands, required options, options
// taken, function, and whether more operands may follow. A field put into the middle of CliCommand
// therefore shifts them all. The row for settings get has 2 and true: a file, at least one key,
// then as many more as wanted. Rows that stop at the function take exactly their number. The order
// of the rows matters too, since the functions below list commands and options in it.
const std::vector<CliCommand>& cliCommands() {
    // Built at the first call and unchanged afterwards, so pointers to its rows and to their
    // options stay valid while the program runs; the functions below hand out such pointers. The
    // rows copy the constants above, so the first call must not come from a static initialiser in
    // another source file, which might run before those constants are built.
    static const std::vector<CliCommand> commands{
        {"list",
         "list [--json]",
         "One line per tracker attached: its node, device ID, IMEI, firmware and state (usable, no access "
         "and why, busy, refused the start, does not answer). Each is opened in turn for its first status "
         "report and left as it was. With --json an array of objects (node, serial, device_id, imei, "
         "firmware, state, state_text). No tracker is an empty list and exit 0.",
         0,
         {},
         {Json},
         runList},
        {"status",
         "status [--json] [--count N]",
         "Waits for N status reports (default 1), each for up to --wait seconds, and prints, for each, what "
         "the main window shows; with --json the decoded raw fields and those texts. A replayed tracker's "
         "reports say so (a \"Replay:\" line; \"replay\" in JSON). When no report comes in time, or a replay "
         "has played its last, it says so and exits 5.",
         0,
         {},
         {Json, Count},
         runStatus},
        {"log",
         "log [--seconds S]",
         "Prints the event log as it is assembled, progress marks included, until S seconds pass or Ctrl-C.",
         0,
         {},
         {Seconds},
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
         "settings write FILE.tcfg [--force]",
         "Writes a configuration file to the device as the settings window does after \"load from file\": "
         "the file's bytes replace the record read from the device and are sent as they are (the one-shot "
         "clear-memory command is never sent), then 503 or 505 bytes by firmware version are sent, read back "
         "and compared. An empty file, or one that does not begin with the settings report ID, is refused "
         "(exit 6) unless --force is given.",
         1,
         {},
         {Force},
         runSettingsWrite},
        {"settings show",
         "settings show FILE.tcfg [--firmware M.N] [--json]",
         "Every setting as the settings editor shows it for that firmware version (default: the newest), "
         "page by page.",
         1,
         {},
         {Json, Firmware},
         runSettingsShow},
        {"settings keys",
         "settings keys [--firmware M.N] [--json|--markdown]",
         "Every setting's key with its page, group, caption, kind, the values it takes (list entries by "
         "index) and whether the editor of that firmware version (default 10.16) lets it be changed. "
         "--markdown gives them as a Markdown table, --json as JSON; the two do not go together.",
         0,
         {},
         {Json, Firmware, {{"markdown"}, "a Markdown table.", {}}},
         runSettingsKeys},
        {"settings get",
         "settings get FILE.tcfg KEY... [--firmware M.N] [--json]",
         "Prints the value of each setting named, one a line, as settings show gives it.",
         2,
         {},
         {Json, Firmware},
         runSettingsGet,
         true},
        {"settings set",
         "settings set FILE.tcfg KEY=VALUE... [-o OUT.tcfg] [--firmware M.N]",
         "Changes the settings named as the settings editor would (a list takes an entry in either language "
         "or its index; numbers within the editor's range), writes the record back by the editor's rules "
         "exactly as a confirm of the dialog does (only the keys named and what follows from them change; "
         "every other byte stays as the file holds it), and saves it to OUT.tcfg (default: FILE.tcfg "
         "itself). A "
         "key that firmware's editor does not let be changed, an unknown key or a value it cannot take is an "
         "error (exit 2) and nothing is written.",
         2,
         {},
         {Output, Firmware},
         runSettingsSet,
         true},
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
         "archive -o FILE.csv [--format csv|gpx|kml|geojson|json] [--from TIME] [--to TIME] [--summary] "
         "[--settings FILE.tcfg] [--history IMEI|DEVICE_ID]",
         "Downloads the archive and writes the CSV exactly as the archive window exports it. The SIM2 "
         "columns follow the tracker's own settings record, read first for that alone (no password is "
         "asked), or the record --settings gives; the line that tells what was written says which decided. "
         "When the tracker holds no valid recent record, nothing is written and the exit code is 7.\n"
         "--format gpx, kml or geojson writes the track as the window's track export does, leaving out the "
         "records without a valid fix (their number is told); json writes an array with an object per "
         "record, in download order, its fields as numbers, texts and true/false, its time in ISO 8601 "
         "with the offset of the local standard time the table shows.\n"
         "--from and --to keep the records of that time range, both ends included, typed in the local "
         "standard time the table shows: 2025-12-05, 2025-12-05T14:00 or 2025-12-05T14:00:30 (--to takes in "
         "the whole day or minute it names). The CSV then holds the rows the window's \"Export shown rows\" "
         "writes with that filter. When no record is in the range, the file holds none (the CSV its titles) "
         "and \"0 rows written\" is told; that is no error.\n"
         "--summary prints, instead of a file (or into -o FILE), one \"Key: value\" a line: the number of "
         "records, the first and last time, the battery's lowest, highest and latest voltage, the "
         "temperature range, the share of sessions sent and the five failures the \"Errors\" column notes "
         "most, with their counts.\n"
         "--history IMEI|DEVICE_ID writes the same from the records the workshop's history holds for that "
         "tracker (every download merged, newest record number first), without a tracker attached; its SIM2 "
         "columns follow --settings (none: empty).",
         0,
         {},
         {Output,
          {{"settings"}, "the settings record that decides the SIM2 columns.", "file.tcfg"},
          Format,
          {{"from"}, "only the records at or after this time (local standard time).", "time"},
          {{"to"}, "only the records at or before this time (local standard time).", "time"},
          {{"summary"}, "print a summary of the records instead of writing a file.", {}},
          {{"history"},
           "the records of this tracker in the history instead of a download.",
           "IMEI|DEVICE_ID"}},
         runArchive},
        {"report",
         "report -o FILE.pdf [--format pdf|html]",
         "Makes a service report of the tracker: its identity (device ID, IMEI, firmware), the date and the "
         "configurator's version, the live status, its settings by key with page and group captions (the "
         "control password only as set or not set), and what its archive says: each battery's service, the "
         "share of sessions sent per SIM and by signal, the share with a valid fix, the silences, the "
         "temperature against the configured range and the most frequent failures, with the archive window's "
         "charts and track. A PDF (A4, page numbers) or, with --format html, one HTML page. The settings are "
         "read behind the control password, as settings read reads them. Needs no display.",
         0,
         {"output"},
         {Output, Format},
         runReport},
        {"firmware",
         "firmware FILE.rom",
         "Writes a firmware image to the device. An empty image is refused (exit 6); a failed send of any "
         "block, the last included, is exit 5 and names the block by its number in the file. Ctrl-C ends the "
         "upload between two blocks, says how many of how many were written (the tracker may need the upload "
         "again) and exits with 130.",
         1,
         {},
         {},
         runFirmware},
        {"doctor",
         "doctor [--rules-dir DIR]... [--sys-dir DIR]",
         "Says whether a tracker can be used and, for each failure, how to fix it: the HID devices with the "
         "tracker's IDs (node, bus, owner, mode, ACL for this user), the udev rule, access to the node, the "
         "handshake and the HID library. While no tracker is there it waits --wait seconds for one to "
         "appear. "
         "Exit 0 when the tracker is usable.",
         0,
         {},
         {{{"rules-dir"}, "look for the udev rule here instead of udev's folders (repeatable).", "dir"},
          {{"sys-dir"}, "the sysfs root (default /sys).", "dir"}},
         runDoctor},
        {"bundle",
         "bundle -o FILE.trovik-bundle [--seconds S]",
         "Gathers a support bundle: the tracker's identity, its status and text reports for S seconds "
         "(default "
         "10) with the log lines they make, the settings record without the control password, the whole "
         "archive (recent records and raw flash blocks), the doctor's findings, and the program's and the "
         "system's versions, in one file; prints what it holds (on standard error when the bundle goes to "
         "standard output). --replay FILE.trovik-bundle plays it back as a tracker.",
         0,
         {"output"},
         {Output, Seconds},
         runBundle},
        {"provision",
         "provision TEMPLATE.tcfg [--units UNITS.csv] [--units-required] [--report REPORT.csv] [--once] "
         "[--force]",
         "A provisioning line: waits for a tracker, writes the template with the unit's own values from the "
         "units file (the row whose imei or device_id column names the unit; other columns are setting "
         "keys), "
         "reads it back and compares, appends a line to the report (default: standard output), and asks for "
         "the next tracker, until Ctrl-C or after one unit with --once. The control password comes from "
         "--password-file or TROVIK_PASSWORD (a wrong one is asked for again at the next unit). Before the "
         "first "
         "tracker, the template is refused as settings write refuses a file (exit 6, --force sends it "
         "anyway), "
         "and every row of the units file is checked: a quote left open, a NUL byte, an id that is not a "
         "number or a unit named by two rows refuses the file with the line numbers (exit 6). The report "
         "gets whole lines only and must be a regular file other than the inputs. Ctrl-C or SIGTERM stops "
         "the line once the unit at hand is reported, with the summary; the exit code is then the line's: 8 "
         "when any unit failed, 0 when none did (130 or 143 when it was stopped before any unit ran).",
         1,
         {},
         {{{"units"}, "the units file: imei or device_id, then setting keys.", "UNITS.csv"},
          {{"units-required"}, "a unit without a row in the units file fails.", {}},
          {{"report"}, "the report to append a line per unit to.", "REPORT.csv"},
          {{"once"}, "stop after one unit.", {}},
          Count,
          Force},
         runProvision},
        {"history",
         "history [IMEI|DEVICE_ID] [--json]",
         "The workshop's history (--database, else history/database in the settings file, else "
         "~/.local/share/Trovik/history.sqlite). Without an operand: every tracker seen, with its device ID, "
         "firmware, when it was last seen, the archive records held and the bench. With an IMEI or device "
         "ID: "
         "that tracker's timeline, oldest first: connections, settings read and written (the keys whose "
         "values differ from the record before; the control password only as changed), archive downloads "
         "with how many records were new, firmware uploads and provisioning. With --json the same as JSON, "
         "its keys in English and its times in ISO 8601 with their offset. A tracker the history does not "
         "hold is exit 3; a database that cannot be read is exit 6.",
         0,
         {},
         {Json},
         runHistory,
         true},
    };
    return commands;
}

const CliCommand* findCommand(const QStringList& words) {
    const CliCommand* found = nullptr;
    for (const CliCommand& c : cliCommands()) {
        // Names are split at single spaces. A doubled space in a row's name would give an empty
        // word that typed words do not match.
        const QStringList name = c.name.split(' ');
        // When fewer words were typed than the name has, mid returns the shorter list, which is
        // unequal, so no length check is needed. The comparison is exact, letter case included.
        if (words.mid(0, name.size()) != name) continue;
        // The words of the best match so far are counted by its spaces: "settings read" has one,
        // hence two words. A strictly longer name replaces it, and on a tie the earlier row stays.
        // No name in the table now begins with the words of another; the rule starts to matter
        // once a group's word gets a row of its own.
        if (!found || name.size() > found->name.count(' ') + 1) found = &c;
    }
    return found;
}

// Gives pointers into the static table, in table order, which the caller must not delete. The list
// is empty when the word names no group, so an empty result also serves as the test for one.
std::vector<const CliCommand*> commandsOfGroup(const QString& group) {
    std::vector<const CliCommand*> list;
    // The added space makes the group match as a whole word: "set" does not find "settings read".
    // It also leaves out a row named by the group's word alone, as "list" is.
    for (const CliCommand& c : cliCommands())
        if (c.name.startsWith(group + ' ')) list.push_back(&c);
    return list;
}

// These names must stay apart from those in the command table: QCommandLineParser refuses an
// option whose name it already has, so with both sets in one parser the later of the two would be
// missing.
QList<QCommandLineOption> commonOptions() {
    // Help and version are ordinary options here, not Qt's built-in ones, so the parser only notes
    // that they were given and the caller has to act on them. An entry with a third text takes a
    // value; one without it is a flag. The defaults stand in the descriptions only and are not set
    // in the parser.
    return {
        {{"h", "help"}, "Displays this help, or a command's."},
        {{"v", "version"}, "Displays version information."},
        {"lang",
         "Language of every text shown: ru or en (default: the locale's, English unless it is Russian).",
         "ru|en"},
        {"wait",
         "Seconds to wait for a tracker to appear, and status for each status report (default 5; a live "
         "tracker's report at least 2).",
         "seconds"},
        {"device",
         "The tracker to talk to when several are attached: its IMEI, device ID or node path (see "
         "trovik-cli list); waits like --wait for it to appear.",
         "selector"},
        {"password-file", "The control password, first line of this file (or set TROVIK_PASSWORD).", "file"},
        {"database",
         "The workshop history: postgresql://user@host:port/database or an SQLite file (default: "
         "history/database in the settings file, else ~/.local/share/Trovik/history.sqlite). Keep a "
         "PostgreSQL password in ~/.pgpass, not in the URL.",
         "url"},
        {"no-history",
         "Keep nothing in the workshop history (as history/enabled=false in the settings file)."},
    };
}

void addCommonOptions(QCommandLineParser& parser) {
    parser.addOptions(commonOptions());
}

// Turns the table round, from the options of each command to the commands of each option. For
// "json" the result names list, status, settings show, settings keys, settings get and history.
// The option pointers lead into the static table, so they outlive the returned vector.
std::vector<SharedOption> commandOptions() {
    // Keep the table's order; name each option once with every command that takes it.
    std::vector<SharedOption> seen;
    // Walking the rows in order settles two things: the order in which options are listed, and
    // which description is kept when rows differ, namely the first one met.
    for (const CliCommand& c : cliCommands())
        for (const CliOption& o : c.options) {
            // Options are matched by their full list of names, not by address, because each row
            // has its own copy. Two rows must therefore spell all the names alike: {"o", "output"}
            // in one and {"output"} in another would count as two options and then clash in the
            // parser.
            auto it = std::find_if(seen.begin(), seen.end(),
                                   [&](const SharedOption& s) { return s.option->names == o.names; });
            if (it == seen.end()) {
                // Keeps the address of the option inside the table, which is why the loops go by
                // reference: a pointer to a loop copy would dangle.
                seen.push_back({&o, {}});
                // push_back may move the vector's storage and leaves the old end iterator invalid,
                // so the iterator is taken afresh before its use below.
                it = seen.end() - 1;
            }
            // Keeps a command from being named twice should its row list the same option twice.
            if (!it->commands.contains(c.name)) it->commands.append(c.name);
        }
    return seen;
}

// Registers the options of all commands at once, so the parser accepts any of them after any
// command. Telling that an option does not belong to the command at hand is left to foreignOption.
void addCommandOptions(QCommandLineParser& parser) {
    // The help text starts with the users, as in "log, bundle: how long to follow the log". The
    // value name comes from the first row with that option, and an empty one makes a flag, so an
    // option cannot take a value for one command and be a flag for another.
    for (const auto& [o, users] : commandOptions())
        parser.addOption(QCommandLineOption(
            o->names, users.join(QStringLiteral(", ")) + ": " + o->description, o->valueName));
}

// Needs a parser that has already parsed the command line, since it goes by the options found
// there. With "log -o x" it returns "-o", because other rows take that option and log does not.
// Common options such as --wait are in no row and are passed over.
QString foreignOption(const CliCommand& command, const QCommandLineParser& parser) {
    const std::vector<SharedOption> shared = commandOptions();
    // optionNames gives the names as typed, without dashes and in the order given, so the first
    // stray option is the one reported, under the alias the user chose.
    for (const QString& typed : parser.optionNames()) {
        // A typed name may be any of an option's aliases, so "o" and "output" both belong to the
        // same entry.
        const auto belongs = [&](const CliOption& o) { return o.names.contains(typed); };
        // First asks whether any command takes the name at all. Without this test a common option
        // would be reported as foreign to every command.
        const bool commandOption = std::any_of(shared.begin(), shared.end(),
                                               [&](const SharedOption& s) { return belongs(*s.option); });
        // The second test looks at this command's own row. The dashes are then put back by length:
        // one letter gets one dash, as in "-o", and a longer name gets two, as in "--seconds"
        // given to status.
        if (commandOption && std::none_of(command.options.begin(), command.options.end(), belongs))
            return (typed.size() == 1 ? QStringLiteral("-") : QStringLiteral("--")) + typed;
    }
    return {};
}

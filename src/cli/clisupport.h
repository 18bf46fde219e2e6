// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// Steps several commands share: opening the tracker (or the simulated one), reading and
// writing files with the file-error message, the control password from a file, the
// environment or the terminal, and the settings outcome as an exit code.
#include "cli/clidevice.h"
#include "cli/clitrackers.h"
#include "cli/terminal.h"
#include "io/fileread.h"
#include "io/filewrite.h"
#include "language/uilanguage.h"
#include "settings/settingscommand.h"

#include <QCommandLineParser>
#include <functional>
#include <memory>
#include <optional>

// A number of seconds (finite, 0 or more) from an option, or `fallback` when it is not given;
// nothing, with the reason told, for anything else.
// The language the tool speaks: --lang, else the locale's.
Language cliLanguage(const QCommandLineParser& p);

std::optional<double> secondsOption(const QCommandLineParser& p, const QString& name, double fallback);
// A whole number of at least `least`, as above.
std::optional<int> countOption(const QCommandLineParser& p, const QString& name, int fallback, int least);

// A value typed by the person, as a message echoes it: control characters escaped and a long
// one cut, so that a stray file's worth of text fills neither the terminal nor a report.
QString shownValue(const QString& value);

// Opens the tracker named by the options (--device, or the one attached); NoDevice, saying why,
// when there is none; Usage when several are attached and none is named where it must be.
CliResult<std::unique_ptr<CliDevice>> openDevice(const QCommandLineParser& p, Reach reach = Reach::Reads);
// The tracker of --replay, the simulated tracker of the --sim-* options, or hidapi, behind a
// recording tap with --record; FileError when a file named cannot be used.
CliResult<std::unique_ptr<HidTransport>> makeTransport(const QCommandLineParser& p);
// The tracker's door named by the options, not yet searched for; FileError when the simulated
// one cannot be made.
CliResult<std::unique_ptr<CliDevice>> makeDevice(const QCommandLineParser& p);

// --firmware M.N as a version number (major × 100 + minor), 1016 when not given; nothing, with
// a message, when it is not a version.
std::optional<uint16_t> firmwareOption(const QCommandLineParser& p);

// Through the program's one reader and writer; a failure is told naming the file. "-" is
// standard input or output (see standardstreams.h). Every command writes one file, its result:
// once it is whole, the command's work is done (workDone).
FileReadResult readFile(const QString& path, qint64 limit, Language language);
bool writeFile(const QString& path, const QByteArray& bytes, Language language,
               FileAccess access = FileAccess::Shared);
// A file's name as a note about its contents names it: "standard input" for "-".
QString shownFileName(const QString& path, Language language);
// Loads a configuration file into the record as the configurator does, with its note.
bool loadRecord(const QString& path, SettingsRecord* record, Language language);
// Whether a file read to be sent to trackers as their settings may be sent: an empty file, or one
// that does not begin with the settings report ID, would wipe or scramble the settings of every
// tracker it goes to, so it is refused (and the refusal told) unless `force`.
bool sendableConfiguration(const QString& path, const FileContents& file, bool force, Language language);

// The person of the settings command. The control password comes from --password-file,
// TROVIK_PASSWORD or the terminal, never from the command line. The edit is a function of
// the record just read (none: the edit is cancelled).
class CliSettingsPrompts : public SettingsPrompts {
  public:
    using Edit = std::function<bool(SettingsRecord& record, uint16_t deviceVersion)>;
    CliSettingsPrompts(const QCommandLineParser& p, Edit edit = {}) : parser_(p), edit_(std::move(edit)) {}
    std::optional<QString> askPassword() override;
    void passwordRejected() override;
    bool editSettings(SettingsRecord& record, uint16_t deviceVersion) override;

    // The exit code for how the command ended, with its reason told; a password file that
    // could not be read is a file error.
    Exit exitCode(SettingsOutcome outcome) const;
    Exit exitCode(PasswordCheck check) const;

  private:
    const QCommandLineParser& parser_;
    Edit edit_;
    bool passwordFileFailed_ = false;
};

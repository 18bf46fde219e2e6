// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// Steps several commands share: opening the tracker (or the simulated one), reading and
// writing files with the file-error message, the control password from a file, the
// environment or the terminal, and the settings outcome as an exit code.
#include "cli/clidevice.h"
#include "settings/settingscommand.h"

#include <QCommandLineParser>
#include <memory>

// Opens the tracker named by the options; null, with the exit code set, when there is none.
std::unique_ptr<CliDevice> openDevice(const QCommandLineParser& p, int* exitCode);
// The tracker's door named by the options, not yet searched for; null with the exit code set
// when the simulated one cannot be made.
std::unique_ptr<CliDevice> makeDevice(const QCommandLineParser& p, int* exitCode);

// --firmware M.N as a version number (major × 100 + minor), 1016 when not given; nothing, with
// a message, when it is not a version.
std::optional<uint16_t> firmwareOption(const QCommandLineParser& p);

bool readFile(const QString& path, qint64 max, QByteArray* bytes, qint64* size = nullptr);
bool writeFile(const QString& path, const QByteArray& bytes);
// Loads a configuration file into the record as the configurator does, with its note.
bool loadRecord(const QString& path, SettingsRecord* record);

// The control password is never taken from the command line.
std::optional<QString> passwordFromUser(const QCommandLineParser& p);

// The person of the settings command: the password as above, and the edit replaced by a
// prepared record (none: the edit is cancelled).
class CliSettingsPrompts : public SettingsPrompts {
  public:
    CliSettingsPrompts(const QCommandLineParser& p, const SettingsRecord* replacement)
        : parser_(p), replacement_(replacement) {}
    std::optional<QString> askPassword() override { return passwordFromUser(parser_); }
    void passwordRejected() override;
    bool editSettings(SettingsRecord& record, uint16_t) override;

  private:
    const QCommandLineParser& parser_;
    const SettingsRecord* replacement_;
};

int settingsOutcomeExit(SettingsOutcome o);

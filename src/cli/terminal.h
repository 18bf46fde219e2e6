// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// What every command of trovik-cli shares with the terminal: exit codes, messages on standard
// error, the progress bar and the password prompt.
#include "device/runprogress.h"
#include "io/result.h"
#include "language/uilanguage.h" // escapeControls

#include <QString>
#include <QTextStream>
#include <csignal>
#include <optional>

// The tool's exit codes; main() gives the number (`int(code)`).
enum class Exit {
    Ok = 0,
    Different = 1,
    Usage = 2,
    NoDevice = 3,
    WrongPassword = 4,
    ExchangeFailed = 5,
    FileError = 6,
    NothingDownloaded = 7,
    UnitFailed = 8
};

// A step of a command that can end it: its value, or the exit code and why.
template <typename T> using CliResult = Result<T, Exit>;

// Standard output, for what a command produces.
QTextStream& out();
// Writes out what standard output still holds; why it could not all be written (a full disk), or
// an empty text. A script must not take lost output for success.
QString outputError();
// One line on standard error, for everything else.
void message(const QString& text);

// Tells why a step failed (unless that was told already: the reason is empty) and gives the
// exit code it ends the command with.
template <typename T> Exit exitFor(const CliResult<T>& failed) {
    if (!failed.reason().isEmpty()) message(failed.reason());
    return failed.kind();
}

// The signal (SIGINT, SIGTERM or SIGHUP) that asked the tool to stop; 0 while none did.
extern volatile std::sig_atomic_t interrupted;

// The exit code of a command a signal stopped: 128 + the signal.
inline Exit stoppedBySignal() {
    return Exit(128 + interrupted);
}

// Installs the handlers: the terminal is restored on every signal, and the program ends at
// once with 128 + the signal, except inside a StopBySignal scope. On Windows the console's
// Ctrl-C and Ctrl-Break count as SIGINT, closing the console as SIGHUP, logoff and shutdown as
// SIGTERM.
void installSignalHandlers();

// The command has done what it was asked (its file is whole): from now on a signal can stop
// nothing, so it neither ends the tool nor changes its exit code, and one that came while the
// file was written is forgotten. A second signal still ends the tool at once, so that a reader
// of standard output that never reads cannot hold it for ever.
void workDone();

// Code that checks `interrupted` itself (the tick loops, the password prompt) holds one: there
// a signal only sets the flag, and blocking reads return at once.
class StopBySignal {
  public:
    StopBySignal();
    ~StopBySignal();
    StopBySignal(const StopBySignal&) = delete;
    StopBySignal& operator=(const StopBySignal&) = delete;
};

// The width of the terminal standard error is: its window size, else COLUMNS, else 80.
int terminalColumns();
// The narrowest terminal a progress line is fitted to; a narrower one wraps it.
constexpr int MinProgressColumns = 20;
// A progress line that fits `columns` less one: "[####......]  35% status  rate", the bar
// shortened, then the status cut, then the bar left out as the width shrinks.
QString progressLine(int percent, const QString& status, const QString& rate, int columns);

// A one-line progress bar with the rate and the time left on standard error when it is a
// terminal, fitted to its width; nothing otherwise. A run that can stop looks at `interrupted` through it.
class BarProgress : public RunProgress {
  public:
    explicit BarProgress(Language language) : language_(language) {}
    void begin() override { rate_.start(); }
    void step(int percent, const QString& status) override;
    void end() override;
    void blocksDone(int done, int total) override { rate_.update(done, total); }
    bool stopRequested() const override { return interrupted != 0; }

  private:
    Language language_;
    RunRate rate_;
    int lineLength_ = 0; // what the last line took, to be blanked out by a shorter one
};

// Reads one line from the terminal with echo off. Nothing when the input ended.
std::optional<QString> promptHidden(const char* prompt);

// Windows: standard output and error in binary mode, so that what a command writes is the bytes the Linux
// build writes (no CR before each LF), and a console shown UTF-8 (messages are UTF-8 there).
// Nothing elsewhere.
void prepareStandardStreams();

// Whether standard input or standard error is a terminal (Windows: a console).
bool stdinIsTerminal();
bool stderrIsTerminal();

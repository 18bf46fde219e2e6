// SPDX-License-Identifier: GPL-3.0-or-later
// Signals and the terminal on POSIX systems: sigaction, termios.
#include "cli/terminal.h"

#include <QByteArray>
#include <QtGlobal>
#include <cerrno>
#include <cstdio>
#include <sys/ioctl.h>
#include <termios.h>
#include <unistd.h>

namespace {

volatile std::sig_atomic_t cooperative = 0;
volatile std::sig_atomic_t echoOff = 0;
// 0 while the command works; 1 once it is done; 2 after one signal came since.
volatile std::sig_atomic_t afterWork = 0;
termios savedTerminal{};

void onSignal(int signal) {
    if (afterWork == 1) {
        afterWork = 2;
        return;
    }
    interrupted = signal;
    if (echoOff) tcsetattr(STDIN_FILENO, TCSANOW, &savedTerminal);
    if (!cooperative) {
        if (isatty(STDERR_FILENO)) (void)!write(STDERR_FILENO, "\n", 1);
        _exit(128 + signal);
    }
}

} // namespace

void installSignalHandlers() {
    struct sigaction action {};
    action.sa_handler = onSignal;
    sigemptyset(&action.sa_mask);
    action.sa_flags = 0; // no SA_RESTART: a blocking read returns with EINTR
    for (int signal : {SIGINT, SIGTERM, SIGHUP})
        sigaction(signal, &action, nullptr);
    // A write to a reader that has gone fails with EPIPE instead of ending the program (a handler,
    // not SIG_IGN, so nothing the tool starts inherits it).
    struct sigaction pipe {};
    pipe.sa_handler = [](int) {};
    sigemptyset(&pipe.sa_mask);
    sigaction(SIGPIPE, &pipe, nullptr);
}

void workDone() {
    afterWork = 1;
    interrupted = 0;
}

int terminalColumns() {
    winsize size{};
    if (ioctl(STDERR_FILENO, TIOCGWINSZ, &size) == 0 && size.ws_col > 0) return size.ws_col;
    bool ok = false;
    const int columns = qEnvironmentVariableIntValue("COLUMNS", &ok);
    return ok && columns > 0 ? columns : 80;
}

StopBySignal::StopBySignal() {
    cooperative = cooperative + 1;
}

StopBySignal::~StopBySignal() {
    cooperative = cooperative - 1;
}

void prepareStandardStreams() {}

bool stdinIsTerminal() {
    return isatty(STDIN_FILENO) == 1;
}

bool stderrIsTerminal() {
    return isatty(STDERR_FILENO) == 1;
}

std::optional<QString> promptHidden(const char* prompt) {
    StopBySignal stoppable;
    if (interrupted) return std::nullopt;
    std::fputs(prompt, stderr);
    std::fflush(stderr);
    tcgetattr(STDIN_FILENO, &savedTerminal);
    termios quiet = savedTerminal;
    quiet.c_lflag &= ~tcflag_t(ECHO);
    echoOff = 1;
    tcsetattr(STDIN_FILENO, TCSANOW, &quiet);
    // Byte by byte, so that nothing after the line is taken from the terminal, and a signal
    // ends the wait (EINTR) instead of being retried.
    QByteArray line;
    bool ended = false;
    char c = 0;
    while (!interrupted && line.size() < 256) {
        const ssize_t n = read(STDIN_FILENO, &c, 1);
        if (n < 0 && errno == EINTR) continue;
        if (n <= 0) {
            ended = line.isEmpty();
            break;
        }
        if (c == '\n') break;
        line.append(c);
    }
    tcsetattr(STDIN_FILENO, TCSANOW, &savedTerminal);
    echoOff = 0;
    std::fputs("\n", stderr);
    if (ended || interrupted) return std::nullopt;
    if (line.endsWith('\r')) line.chop(1);
    return QString::fromLocal8Bit(line);
}

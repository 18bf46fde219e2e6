// SPDX-License-Identifier: GPL-3.0-or-later
// The console on Windows: its control events stand for the signals (SetConsoleCtrlHandler), the
// hidden prompt turns the console's echo off (SetConsoleMode).
#include "cli/terminal.h"

#include <QByteArray>
#include <QtGlobal>
#include <cstdio>
#include <cstdlib>
#include <fcntl.h>
#include <io.h>
#include <windows.h>

namespace {

volatile LONG cooperative = 0;
volatile LONG echoOff = 0;
// 0 while the command works; 1 once it is done; 2 after one event came since.
volatile LONG afterWork = 0;
DWORD savedMode = 0;

bool isConsole(DWORD which) {
    DWORD mode = 0;
    return GetConsoleMode(GetStdHandle(which), &mode) != 0;
}

int signalOf(DWORD event) {
    switch (event) {
    case CTRL_C_EVENT:
    case CTRL_BREAK_EVENT:
        return SIGINT;
    case CTRL_CLOSE_EVENT:
        return 1; // SIGHUP
    default:
        return SIGTERM; // logoff, shutdown
    }
}

// Runs on a thread of its own that the system starts for the event.
BOOL WINAPI onConsoleEvent(DWORD event) {
    if (InterlockedCompareExchange(&afterWork, 2, 1) == 1) return TRUE;
    const int signal = signalOf(event);
    interrupted = signal;
    if (echoOff) SetConsoleMode(GetStdHandle(STD_INPUT_HANDLE), savedMode);
    if (!cooperative) {
        if (isConsole(STD_ERROR_HANDLE)) {
            DWORD written = 0;
            WriteFile(GetStdHandle(STD_ERROR_HANDLE), "\n", 1, &written, nullptr);
        }
        ExitProcess(UINT(128 + signal));
    }
    return TRUE;
}

} // namespace

void installSignalHandlers() {
    SetConsoleCtrlHandler(onConsoleEvent, TRUE);
}

void workDone() {
    InterlockedExchange(&afterWork, 1);
    interrupted = 0;
}

int terminalColumns() {
    CONSOLE_SCREEN_BUFFER_INFO info{};
    if (GetConsoleScreenBufferInfo(GetStdHandle(STD_ERROR_HANDLE), &info))
        return info.srWindow.Right - info.srWindow.Left + 1;
    bool ok = false;
    const int columns = qEnvironmentVariableIntValue("COLUMNS", &ok);
    return ok && columns > 0 ? columns : 80;
}

StopBySignal::StopBySignal() {
    InterlockedIncrement(&cooperative);
}

StopBySignal::~StopBySignal() {
    InterlockedDecrement(&cooperative);
}

void prepareStandardStreams() {
    _setmode(_fileno(stdout), _O_BINARY);
    // Messages end their lines as on Linux too (a console shows a bare LF as a new line).
    _setmode(_fileno(stderr), _O_BINARY);
    if (isConsole(STD_OUTPUT_HANDLE) || isConsole(STD_ERROR_HANDLE)) SetConsoleOutputCP(CP_UTF8);
}

bool stdinIsTerminal() {
    return isConsole(STD_INPUT_HANDLE);
}

bool stderrIsTerminal() {
    return isConsole(STD_ERROR_HANDLE);
}

std::optional<QString> promptHidden(const char* prompt) {
    StopBySignal stoppable;
    if (interrupted) return std::nullopt;
    std::fputs(prompt, stderr);
    std::fflush(stderr);
    const HANDLE input = GetStdHandle(STD_INPUT_HANDLE);
    GetConsoleMode(input, &savedMode);
    echoOff = 1;
    // Line input stays on (ReadConsole returns at Enter); Ctrl-C still comes as an event.
    SetConsoleMode(input,
                   (savedMode & ~DWORD(ENABLE_ECHO_INPUT)) | ENABLE_LINE_INPUT | ENABLE_PROCESSED_INPUT);
    // One character at a time, so that nothing after the line is taken; Ctrl-C ends the read.
    QString line;
    bool ended = false;
    while (!interrupted && line.size() < 256) {
        wchar_t c = 0;
        DWORD n = 0;
        if (!ReadConsoleW(input, &c, 1, &n, nullptr) || n == 0) {
            ended = line.isEmpty();
            break;
        }
        if (c == L'\n') break;
        if (c == 0x1a && line.isEmpty()) { // Ctrl-Z, the console's end of input
            ended = true;
            break;
        }
        line.append(QChar(c));
    }
    SetConsoleMode(input, savedMode);
    echoOff = 0;
    std::fputs("\n", stderr);
    if (ended || interrupted) return std::nullopt;
    if (line.endsWith(QLatin1Char('\r'))) line.chop(1);
    return line;
}

// SPDX-License-Identifier: GPL-3.0-or-later
#include "terminal.h"

#include <QByteArray>
#include <cstdio>
#include <termios.h>
#include <unistd.h>

const char* const ExitCodes = "Exit codes: 0 success, 1 settings differ, 2 usage error, 3 no device, "
                              "4 wrong or missing password, 5 exchange with the device failed, 6 file error, "
                              "7 the archive holds no valid recent record (no file written), "
                              "8 a unit of the provisioning line failed.";

volatile std::sig_atomic_t interrupted = 0;

QTextStream& out() {
    static QTextStream stream(stdout);
    return stream;
}

void message(const QString& text) {
    std::fputs(qPrintable(text + QLatin1Char('\n')), stderr);
}

namespace {
bool stderrIsTerminal() {
    return isatty(STDERR_FILENO) == 1;
}
} // namespace

void BarProgress::step(int percent, const QString& status) {
    if (!stderrIsTerminal()) return;
    const int filled = percent * 30 / 100;
    std::fprintf(stderr, "\r[%s%s] %3d%% %-32s", QByteArray(filled, '#').constData(),
                 QByteArray(30 - filled, '.').constData(), percent, qPrintable(status));
    std::fflush(stderr);
}

void BarProgress::end() {
    if (stderrIsTerminal()) std::fputs("\n", stderr);
}

std::optional<QString> promptHidden(const char* prompt) {
    std::fputs(prompt, stderr);
    termios saved{};
    tcgetattr(STDIN_FILENO, &saved);
    termios quiet = saved;
    quiet.c_lflag &= ~tcflag_t(ECHO);
    tcsetattr(STDIN_FILENO, TCSANOW, &quiet);
    char buffer[256] = {};
    const bool got = std::fgets(buffer, sizeof buffer, stdin) != nullptr;
    tcsetattr(STDIN_FILENO, TCSANOW, &saved);
    std::fputs("\n", stderr);
    if (!got) return std::nullopt;
    QString line = QString::fromLocal8Bit(buffer);
    while (line.endsWith('\n') || line.endsWith('\r'))
        line.chop(1);
    return line;
}

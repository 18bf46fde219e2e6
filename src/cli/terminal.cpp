// SPDX-License-Identifier: GPL-3.0-or-later
#include "cli/terminal.h"

#include "cli/standardstreams.h"

#include <QByteArray>
#include <QIODevice>
#include <cerrno>
#include <cstdio>
#include <cstring>
#include <termios.h>
#include <unistd.h>

volatile std::sig_atomic_t interrupted = 0;

namespace {

volatile std::sig_atomic_t cooperative = 0;
volatile std::sig_atomic_t echoOff = 0;
termios savedTerminal{};

void onSignal(int signal) {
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

StopBySignal::StopBySignal() {
    cooperative = cooperative + 1;
}

StopBySignal::~StopBySignal() {
    cooperative = cooperative - 1;
}

QTextStream& out() {
    static QTextStream stream(&standardOutput());
    return stream;
}

QString outputError() {
    out().flush();
    if (out().status() != QTextStream::Ok) return out().device()->errorString();
    errno = 0;
    if (std::fflush(stdout) == 0 && !std::ferror(stdout)) return {};
    return QString::fromLocal8Bit(std::strerror(errno ? errno : EIO));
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
    const int filled = percent * 20 / 100;
    QString line = QStringLiteral("[%1%2] %3% %4")
                       .arg(QString(filled, QLatin1Char('#')), QString(20 - filled, QLatin1Char('.')))
                       .arg(percent, 3)
                       .arg(status);
    if (const QString rate = rate_.text(language_); !rate.isEmpty()) line += QStringLiteral("  ") + rate;
    const int length = int(line.size());
    if (length < lineLength_) line += QString(lineLength_ - length, QLatin1Char(' '));
    lineLength_ = length;
    std::fprintf(stderr, "\r%s", qPrintable(line));
    std::fflush(stderr);
}

void BarProgress::end() {
    if (stderrIsTerminal()) std::fputs("\n", stderr);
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

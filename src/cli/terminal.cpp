// SPDX-License-Identifier: GPL-3.0-or-later
#include "cli/terminal.h"

#include <QByteArray>
#include <QIODevice>
#include <cerrno>
#include <cstdio>
#include <cstring>
#include <termios.h>
#include <unistd.h>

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
    "         signal after the command's file was written whole changes nothing\n";

volatile std::sig_atomic_t interrupted = 0;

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
}

void workDone() {
    afterWork = 1;
    interrupted = 0;
}

StopBySignal::StopBySignal() {
    cooperative = cooperative + 1;
}

StopBySignal::~StopBySignal() {
    cooperative = cooperative - 1;
}

QTextStream& out() {
    static QTextStream stream(stdout);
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
    // Written whole: a signal that stops nothing (one after the command's work is done) must not
    // cut the line short. One that stops the tool does, as it always did.
    const QByteArray line = (text + QLatin1Char('\n')).toLocal8Bit();
    std::fflush(stderr);
    for (qsizetype at = 0; at < line.size();) {
        const ssize_t n = ::write(STDERR_FILENO, line.constData() + at, size_t(line.size() - at));
        if (n > 0)
            at += n;
        else if (n == 0 || errno != EINTR || interrupted)
            break;
    }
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

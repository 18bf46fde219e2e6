// SPDX-License-Identifier: GPL-3.0-or-later
#include "cli/terminal.h"

#include <QByteArray>
#include <QIODevice>
#include <cerrno>
#include <cstdio>
#include <cstring>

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
    "  128+N  stopped by signal N: 130 Ctrl-C, 143 SIGTERM, 129 SIGHUP (provision: see its help)\n";

volatile std::sig_atomic_t interrupted = 0;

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
#ifdef Q_OS_WIN
    std::fputs((text + QLatin1Char('\n')).toUtf8().constData(), stderr); // see prepareStandardStreams
#else
    std::fputs(qPrintable(text + QLatin1Char('\n')), stderr);
#endif
}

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

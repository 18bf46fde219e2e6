// SPDX-License-Identifier: GPL-3.0-or-later
#include "cli/terminal.h"

#include "cli/standardstreams.h"

#include <QByteArray>
#include <QIODevice>
#include <algorithm>
#include <cerrno>
#include <cstdio>
#include <cstring>
#ifndef Q_OS_WIN
#include <unistd.h>
#endif

volatile std::sig_atomic_t interrupted = 0;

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
#ifdef Q_OS_WIN
    std::fputs((text + QLatin1Char('\n')).toUtf8().constData(), stderr); // see prepareStandardStreams
#else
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
#endif
}

namespace {
// `text` in at most `room` columns, its end cut to "…".
QString elided(const QString& text, int room) {
    if (text.size() <= room) return text;
    return room > 1 ? text.left(room - 1) + QStringLiteral("…") : QString();
}
} // namespace

QString progressLine(int percent, const QString& status, const QString& rate, int columns) {
    constexpr int FullBar = 20, ShortestBar = 10, ShortestText = 6;
    // The last column is left free: a terminal that wraps on it would add a line per update.
    const int room = std::max(columns, MinProgressColumns) - 1;
    const QString share = QStringLiteral("%1%").arg(percent, 3);
    QString text = status;
    if (!rate.isEmpty()) text += QStringLiteral("  ") + rate;
    // The bar gives way first, down to half its length, then the status (the rate and the time
    // left are kept longest), then the bar goes.
    int bar = std::clamp(room - int(share.size()) - 1 - 3 - int(text.size()), ShortestBar, FullBar);
    int left = room - (bar + 3) - int(share.size()) - 1;
    if (left < ShortestText) {
        bar = 0;
        left = room - int(share.size()) - 1;
    }
    if (text.size() > left) {
        const int statusRoom = left - int(rate.size()) - 2;
        if (rate.isEmpty() || rate.size() > left)
            text = elided(text, left);
        else if (statusRoom >= ShortestText)
            text = elided(status, statusRoom) + QStringLiteral("  ") + rate;
        else
            text = rate;
    }
    QString line;
    if (bar > 0) {
        const int filled = std::clamp(percent, 0, 100) * bar / 100;
        line = QStringLiteral("[%1%2] ").arg(QString(filled, QLatin1Char('#')),
                                             QString(bar - filled, QLatin1Char('.')));
    }
    line += share;
    if (!text.isEmpty()) line += QLatin1Char(' ') + text;
    return line;
}

void BarProgress::step(int percent, const QString& status) {
    if (!stderrIsTerminal()) return;
    const int columns = terminalColumns();
    QString line = progressLine(percent, status, rate_.text(language_), columns);
    // Blanks over what is left of a longer line before, within the width (it may have shrunk).
    const int length = int(line.size());
    const int blank = std::min(lineLength_, std::max(columns, MinProgressColumns) - 1);
    if (length < blank) line += QString(blank - length, QLatin1Char(' '));
    lineLength_ = length;
    std::fprintf(stderr, "\r%s", qPrintable(line));
    std::fflush(stderr);
}

void BarProgress::end() {
    if (stderrIsTerminal()) std::fputs("\n", stderr);
}

// SPDX-License-Identifier: GPL-3.0-or-later
#include "device/eventlog.h"

#include "device/cp1251.h"

#include <QRegularExpression>

// Turns the bytes of text reports into log lines and passes them to the sink. Bytes gather in
// pendingLine_, across reports if need be, until a CR completes the line, while progress marks
// bypass that buffer and go out at once. Both paths rely on midLine_, which is true while the
// log's text ends in an open line and so decides whether the next addition must break that line
// first.
bool EventLog::appendTextReport(const uint8_t* report, int length, QString* eventHint) {
    bool hintChanged = false;
    for (int i = 1; i < length; ++i) {
        const uint8_t b = report[i];
        if (b == 0) break;
        switch (b) {
        case 13: {
            const QString line = fromCp1251(pendingLine_);
            addLine(line);
            if (line.contains(QLatin1String("Event:"))) {
                hintChanged = true;
                if (eventHint) *eventHint = line;
            }
            pendingLine_.clear();
            break;
        }
        // The CR has already ended the line, so the LF after it must not add an empty one.
        case 10:
            break;
        // A mark does not end the line being received: "ab~c" and a CR give the text "~", a line
        // break, then "abc".
        case '~':
        case '^':
            addMark(QChar(b));
            break;
        default:
            pendingLine_.append(char(b));
        }
    }
    return hintChanged;
}

void EventLog::appendNote(const QString& line, const QTime& at) {
    addLine(QStringLiteral("[Trovik %1] %2").arg(at.toString(QStringLiteral("HH:mm:ss")), line), true);
    if (midLine_) {
        // The tracker's next mark goes on a line of its own, not on the end of this one.
        sink_.appendText(QStringLiteral("\r\n"));
        midLine_ = false;
    }
}

QString EventLog::noteText(const QString& line) {
    static const QRegularExpression mark(QStringLiteral("^\\[Trovik \\d\\d:\\d\\d:\\d\\d\\] "));
    const QRegularExpressionMatch m = mark.match(line);
    return m.hasMatch() ? line.mid(m.capturedLength()) : QString();
}

void EventLog::addLine(const QString& line, bool note) {
    if (note)
        sink_.addNoteLine(line);
    else
        sink_.addLine(line);
    ++lines_;
    // A line added after a mark follows a CR LF and leaves the text open, except that an
    // empty line then also closes it.
    if (!midLine_) {
        sink_.appendText(line + QLatin1String("\r\n"));
    } else if (line.isEmpty()) {
        sink_.appendText(QStringLiteral("\r\n\r\n"));
        midLine_ = false;
    } else {
        sink_.appendText(QLatin1String("\r\n") + line);
    }
}

void EventLog::addMark(QChar mark) {
    sink_.appendText(QString(mark));
    if (midLine_) {
        // The last line need not hold marks only: after "~" and then "abc" the text is still open,
        // so another "~" makes that line "abc~".
        sink_.extendLastLine(QString(mark));
    } else {
        sink_.addLine(QString(mark));
        ++lines_;
        midLine_ = true;
    }
}

void EventLog::clear() {
    sink_.clearLines();
    lines_ = 0;
    // With the text empty again, the next line must not begin with a CR LF.
    midLine_ = false;
}

QString EventLog::fileText(const QStringList& shownLines) const {
    if (shownLines.isEmpty()) return {};
    QString text = shownLines.join(QLatin1String("\r\n"));
    if (!midLine_) text += QLatin1String("\r\n");
    return text;
}

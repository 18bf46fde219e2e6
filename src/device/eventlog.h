// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// Assembles the tracker's text stream (input report 1) into log lines.
//
// The log's text grows by two rules: a completed line starts a new line (CR LF separated),
// and a progress mark ("~" or "^") goes straight to the end of the text. The shown lines
// are kept by a sink, so that appending never re-reads the whole log.
#include <QByteArray>
#include <QString>
#include <QStringList>
#include <QTime>

class LogSink {
  public:
    virtual ~LogSink() = default;
    virtual void addLine(const QString& line) = 0;                   // a new last line
    virtual void addNoteLine(const QString& line) { addLine(line); } // the same, of the program's own
    virtual void extendLastLine(const QString& text) = 0;            // appended to the last line
    virtual void clearLines() = 0;
    // What the log's text grows by, CR LF included, as a saved file would (optional).
    virtual void appendText(const QString& text) { Q_UNUSED(text); }
};

class EventLog {
  public:
    explicit EventLog(LogSink& sink) : sink_(sink) {}

    // Handles one text report of `length` bytes (byte 0 the report ID). Returns true and sets
    // `eventHint` when a completed line contains "Event:".
    bool appendTextReport(const uint8_t* report, int length, QString* eventHint = nullptr);
    // A line of the program's own (a step of the technician's, a history entry not kept). It
    // begins with "[Trovik HH:mm:ss] " (the computer's time) and ends in a line break, so that a
    // saved log keeps it apart from the tracker's lines, which stay as they came: a progress mark
    // after it starts a line of its own, and a half-received line of the tracker's stays pending
    // and follows it.
    void appendNote(const QString& line, const QTime& at = QTime::currentTime());
    // The text of a line of the program's own without its mark; a null string for a tracker's.
    static QString noteText(const QString& line);
    // Empties the log; a half-received line is kept and completed later.
    void clear();

    const QByteArray& pendingLine() const { return pendingLine_; }
    int lineCount() const { return lines_; }
    // The log's text as a file holds it: lines joined by CR LF, a final CR LF unless the text
    // ends in the middle of a line.
    QString fileText(const QStringList& shownLines) const;

  private:
    void addLine(const QString& line, bool note = false);
    void addMark(QChar mark);

    LogSink& sink_;
    QByteArray pendingLine_;
    int lines_ = 0;
    bool midLine_ = false;
};

// A sink that keeps the lines in memory (tests, the command-line tool).
class StringListLogSink : public LogSink {
  public:
    void addLine(const QString& line) override { lines.append(line); }
    void extendLastLine(const QString& text) override { lines.last() += text; }
    void clearLines() override {
        lines.clear();
        text.clear();
    }
    void appendText(const QString& delta) override { text += delta; }
    QStringList lines;
    QString text;
};

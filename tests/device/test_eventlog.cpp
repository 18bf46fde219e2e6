// SPDX-License-Identifier: GPL-3.0-or-later
#include "device/cp1251.h"
#include "device/eventlog.h"

#include <QtTest>

namespace {

// Takes ints so that characters and byte values can be mixed in one list; each is cut to a byte.
// Callers give the whole report: the id 1 first, and the 0 that ends the text.
std::vector<uint8_t> report(std::initializer_list<int> bytes) {
    std::vector<uint8_t> r;
    for (int b : bytes)
        r.push_back(uint8_t(b));
    return r;
}

// A log together with the sink that collects its lines. The sink must stay declared before the
// log, because members are built in that order and the log is given the sink.
struct Log {
    StringListLogSink sink;
    EventLog log{sink};
    QString lastHint;
    int hints = 0;
    void feed(const std::vector<uint8_t>& r) {
        QString hint;
        // The return value tells whether the report brought a hint; without one, the last hint and
        // the count stay as they were.
        if (log.appendTextReport(r.data(), int(r.size()), &hint)) {
            lastHint = hint;
            ++hints;
        }
    }
    // Wraps the text as one report, with the id before it and the ending 0 after it. The result
    // may be longer than a real report, and the text must hold no zero byte, which would end it
    // early.
    void feedText(const QByteArray& text) {
        std::vector<uint8_t> r{1};
        r.insert(r.end(), text.begin(), text.end());
        r.push_back(0);
        feed(r);
    }
    QString text() const { return log.fileText(sink.lines); }
};

} // namespace

// Feeds raw text reports to the event log and checks three results: the finished lines, the half
// line still waiting, and the text of the log file. Only a carriage return ends a line, so state
// carries over from one report to the next.
class TestEventLog : public QObject {
    Q_OBJECT
  private slots:
    void lineSplitAcrossReports() {
        Log l;
        l.feed(report({1, 65, 66, 13, 67, 0}));
        QCOMPARE(l.sink.lines, QStringList{"AB"});
        QCOMPARE(l.log.pendingLine(), QByteArray("C"));
        l.feed(report({1, 13, 0}));
        QCOMPARE(l.sink.lines, (QStringList{"AB", "C"}));
        QCOMPARE(l.text(), QStringLiteral("AB\r\nC\r\n"));
    }

    void lineFeedSkippedAndEmptyLines() {
        Log l;
        // x ends at the first 13, the 10 after it is skipped, y ends at the next 13, and the last
        // 13 ends an empty line, which is kept.
        l.feed(report({1, 120, 13, 10, 121, 13, 13, 0}));
        QCOMPARE(l.sink.lines, (QStringList{"x", "y", ""}));
        QCOMPARE(l.text(), QStringLiteral("x\r\ny\r\n\r\n"));
    }

    void eventLinesBecomeTheHint() {
        Log l;
        // Only the line with "Event:" counts; "Events:" in the same report does not. The hint is
        // the whole line, its time included.
        l.feedText("12:00 Event: GSM on\rEvents: none\r");
        QCOMPARE(l.hints, 1);
        QCOMPARE(l.lastHint, QStringLiteral("12:00 Event: GSM on"));
    }

    void marksGoStraightToTheLog() {
        Log l;
        // The marks 126 and 94 (~ and ^) are logged at once, on a line of their own, while a and b
        // wait in the half line and join as ab.
        l.feed(report({1, 'a', 126, 126, 94, 'b', 0}));
        QCOMPARE(l.sink.lines, QStringList{"~~^"});
        QCOMPARE(l.log.pendingLine(), QByteArray("ab"));
    }

    void markExampleText() {
        Log l;
        l.feedText("a\rb\r~c\rd\r~");
        QCOMPARE(l.sink.lines, (QStringList{"a", "b", "~", "c", "d~"}));
        // After a mark, a line is written behind a line break and left open, without one of its
        // own. So c and d each start on a new line, and the second mark joins the open d as d~.
        QCOMPARE(l.text(), QStringLiteral("a\r\nb\r\n~\r\nc\r\nd~"));
        // An empty line after a mark closes the open line.
        l.feedText("\r");
        QCOMPARE(l.text(), QStringLiteral("a\r\nb\r\n~\r\nc\r\nd~\r\n\r\n"));
        l.feedText("e\r");
        QCOMPARE(l.text(), QStringLiteral("a\r\nb\r\n~\r\nc\r\nd~\r\n\r\ne\r\n"));
        // The text as it grows, piece by piece, is the same text.
        QCOMPARE(l.sink.text, l.text());
    }

    // The program's own lines are marked and stand apart: the tracker's marks and half-received
    // line never join them, and the tracker's lines around them stay as they came.
    void notesStandApartFromTheTrackersStream_data() {
        QTest::addColumn<QByteArray>("before");
        QTest::addColumn<QByteArray>("after");
        QTest::addColumn<QStringList>("lines");
        QTest::addColumn<QString>("text");
        const QString note = QStringLiteral("[Trovik 09:05:07] Трекер подключён, IMEI 1");
        QTest::newRow("between lines") << QByteArray("a\r") << QByteArray("b\r")
                                       << QStringList{"a", note, "b"} << "a\r\n" + note + "\r\nb\r\n";
        // The note closes the mark's line, and the next mark starts a line again instead of
        // joining the note. b comes after a mark, so the text ends without a line break.
        QTest::newRow("after a mark")
            << QByteArray("a\r~") << QByteArray("~b\r") << QStringList{"a", "~", note, "~", "b"}
            << "a\r\n~\r\n" + note + "\r\n~\r\nb";
        // The half line hal is not written before the note; it waits, and appears whole as half
        // after it.
        QTest::newRow("in a half line") << QByteArray("x\rhal") << QByteArray("f\r")
                                        << QStringList{"x", note, "half"} << "x\r\n" + note + "\r\nhalf\r\n";
    }
    void notesStandApartFromTheTrackersStream() {
        QFETCH(QByteArray, before);
        QFETCH(QByteArray, after);
        QFETCH(QStringList, lines);
        QFETCH(QString, text);
        Log l;
        l.feedText(before);
        // The time is passed in, which fixes the note's prefix at 09:05:07.
        l.log.appendNote(QStringLiteral("Трекер подключён, IMEI 1"), QTime(9, 5, 7));
        l.feedText(after);
        QCOMPARE(l.sink.lines, lines);
        QCOMPARE(l.text(), text);
        QCOMPARE(l.sink.text, text);
        QStringList notes;
        // noteText gives null for the tracker's lines and the bare text for a note, so exactly one
        // line may pass.
        for (const QString& line : lines)
            if (!EventLog::noteText(line).isNull()) notes << EventLog::noteText(line);
        QCOMPARE(notes, QStringList{QStringLiteral("Трекер подключён, IMEI 1")});
    }

    void reportWithoutZeroReadToItsEnd() {
        Log l;
        std::vector<uint8_t> r(64, 'z');
        r[0] = 1;
        l.feed(r);
        // All 64 bytes are used: the id and 63 characters, with no 0 to end them.
        QCOMPARE(l.log.pendingLine(), QByteArray(63, 'z'));
        // The length read bounds the report, whatever the buffer holds after it.
        Log m;
        std::vector<uint8_t> shortRead{1, 'q', 13, 'w'};
        m.log.appendTextReport(shortRead.data(), 3);
        QCOMPARE(m.sink.lines, QStringList{"q"});
        QVERIFY(m.log.pendingLine().isEmpty());
    }

    void clearKeepsTheHalfLine() {
        Log l;
        l.feedText("one\rtw");
        // Clearing drops the finished line but not tw, which the next report completes to two.
        l.log.clear();
        QCOMPARE(l.text(), QString());
        l.feedText("o\r");
        QCOMPARE(l.sink.lines, QStringList{"two"});
        QCOMPARE(l.text(), QStringLiteral("two\r\n"));
    }

    void highBytesAreWindows1251() {
        Log l;
        // The last letter, 0xB8, lies apart from the rest of the Russian alphabet in this code
        // page, so it is tested with them.
        l.feed(report({1, 0xCF, 0xF0, 0xE8, 0xE2, 0xE5, 0xF2, 0xB8, 13, 0}));
        QCOMPARE(l.sink.lines, QStringList{QStringLiteral("Приветё")});
        QCOMPARE(toCp1251(QStringLiteral("Приветё")), QByteArray("\xCF\xF0\xE8\xE2\xE5\xF2\xB8"));
    }

    void codePageRoundTripAndDefaultCharacter() {
        QByteArray all;
        // Starts at 1 because 0 ends a report's text. The range includes 0x98, which Windows-1251
        // leaves undefined and which must still come back unchanged.
        for (int b = 1; b < 256; ++b)
            all.append(char(b));
        QCOMPARE(toCp1251(fromCp1251(all)), all);
        // The emoji takes two UTF-16 units but must become a single question mark.
        QCOMPARE(toCp1251(QStringLiteral("a\u4e2db😀")), QByteArray("a?b?"));
        QCOMPARE(toCp1251(QStringLiteral("°№€")), QByteArray("\xB0\xB9\x88"));
    }
};

QTEST_GUILESS_MAIN(TestEventLog)
#include "test_eventlog.moc"

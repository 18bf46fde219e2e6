// SPDX-License-Identifier: GPL-3.0-or-later
#include "replay/recording.h"

#include <QList>
#include <algorithm>
#include <cctype>
#include <optional>

namespace {

// Turns exchanges with the tracker into text lines and back. Writing goes from
// RecordingFile::exchanged through recordingLine to the file, which must have been opened first.
// Reading goes from parseRecording through readRecording, which checks the header, walks the lines
// and hands each exchange line to parseLine. recordingLine and parseLine must agree on the order
// of the five fields and on "-" for no bytes, so a change to one needs its match in the other.
constexpr qint64 MaxMs = 1000LL * 3600 * 24 * 366; // a year of recording

const char* kindWord(Exchange::Kind kind) {
    switch (kind) {
    case Exchange::Kind::Input:
        return "in";
    case Exchange::Kind::Set:
        return "set";
    case Exchange::Kind::Get:
        return "get";
    }
    // Reached only if kind holds a value outside the enumeration. The switch has no default, so a
    // compiler can warn when a new kind gets no word here.
    return "in";
}

// The inverse of kindWord: the two sets of words must stay in step, or parseLine would refuse what
// recordingLine wrote. The match is exact, so "IN" gives nothing.
std::optional<Exchange::Kind> kindOf(const QByteArray& word) {
    if (word == "in") return Exchange::Kind::Input;
    if (word == "set") return Exchange::Kind::Set;
    if (word == "get") return Exchange::Kind::Get;
    return std::nullopt;
}

QString lineError(int line, const BiText& what, Language language) {
    return BiText{"строка %1: %2", "line %1: %2"}.text(language).arg(line).arg(what.text(language));
}

// "ms kind id result hex" with its checks; the reason names what is wrong.
Result<Exchange, int> parseLine(const QByteArray& line, Language language, int number) {
    // split keeps empty parts, so a doubled space makes a sixth field and the line is refused.
    const QList<QByteArray> parts = line.split(' ');
    if (parts.size() != 5)
        return fail(0,
                    lineError(number,
                              {"нужно пять полей через пробел", "five fields separated by spaces expected"},
                              language));
    Exchange e;
    bool ok = false;
    e.ms = parts[0].toLongLong(&ok);
    if (!ok || e.ms < 0 || e.ms > MaxMs)
        return fail(0, lineError(number, {"время не годится", "the time is not valid"}, language));
    const auto kind = kindOf(parts[1]);
    if (!kind)
        return fail(0, lineError(number,
                                 {"направление не in, set или get", "the direction is not in, set or get"},
                                 language));
    e.kind = *kind;
    // Read as an int and checked before it is narrowed: 256 would otherwise become ID 0.
    const int id = parts[2].toInt(&ok);
    if (!ok || id < 0 || id > 255)
        return fail(
            0, lineError(number, {"ID отчёта не от 0 до 255", "the report ID is not 0 to 255"}, language));
    e.reportId = uint8_t(id);
    e.result = parts[3].toInt(&ok);
    if (!ok || e.result < -1 || e.result > recording::MaxReportBytes)
        return fail(0, lineError(number, {"результат не годится", "the result is not valid"}, language));
    const QByteArray& hex = parts[4];
    if (hex != "-") {
        // fromHex skips characters that are not hex digits, so bad text has to be caught before
        // it. The cast to uchar matters because isxdigit is undefined for a negative char.
        const bool digits =
            std::all_of(hex.begin(), hex.end(), [](char c) { return std::isxdigit(uchar(c)); });
        // Two digits make a byte, so an odd count means a digit was lost, and 2048 bytes allow at
        // most 4096 digits.
        if (!digits || hex.size() % 2 != 0 || hex.size() / 2 > recording::MaxReportBytes)
            return fail(0, lineError(number,
                                     {"байты не в шестнадцатеричном виде", "the bytes are not hexadecimal"},
                                     language));
        e.bytes = QByteArray::fromHex(hex);
    }
    // What came back is exactly as long as the door said.
    if (e.kind != Exchange::Kind::Set && e.bytes.size() != std::max(e.result, 0))
        return fail(0, lineError(number,
                                 {"число байт не равно результату", "the byte count differs from the result"},
                                 language));
    // "7 get 3 2 0a0b" passes with two bytes for a result of 2, and "7 get 3 -1 -" passes because
    // a failure counts as zero bytes. A Set is exempt: a send that returned -1 still has the bytes
    // it tried to send.
    return e;
}

} // namespace

// A line end in the program's name becomes a space; otherwise the rest of the name would start a
// line of its own and be read as an exchange.
QByteArray recordingHeader(const QString& program) {
    return QByteArray(recording::Magic) + ' ' + QByteArray::number(recording::Version) + "\n# " +
           program.toUtf8().replace('\n', ' ') + "\n# ms direction report-id result bytes\n";
}

// A Get at 1500 ms for ID 3 that returned the two bytes 0a ff becomes "1500 get 3 2 0aff".
QByteArray recordingLine(const Exchange& e) {
    return QByteArray::number(e.ms) + ' ' + kindWord(e.kind) + ' ' + QByteArray::number(e.reportId) + ' ' +
           QByteArray::number(e.result) + ' ' + (e.bytes.isEmpty() ? QByteArray("-") : e.bytes.toHex()) +
           '\n';
}

Result<> readRecording(const QByteArray& text, Language language,
                       const std::function<void(Exchange&&)>& take) {
    // Line by line where the text holds them, never as a list of every line: a file of empty
    // lines would take some 25 times its size.
    const auto lineAt = [&text](qsizetype from, qsizetype* next) -> std::optional<QByteArrayView> {
        const qsizetype end = text.indexOf('\n', from);
        // Text after the last line end is a line the program did not finish writing.
        if (end < 0) return std::nullopt;
        *next = end + 1;
        // A view into text, not a copy, so it holds only as long as text does.
        QByteArrayView line(text.constData() + from, end - from);
        return line.endsWith('\r') ? line.chopped(1) : line;
    };
    qsizetype at = 0;
    const auto first = lineAt(0, &at);
    // The space is part of the test, so a longer word that merely begins with Magic is refused.
    if (!first || !first->startsWith(QByteArray(recording::Magic) + ' '))
        return fail(BiText{"это не запись обмена Trovik", "it is not a Trovik recording"}.text(language));
    bool ok = false;
    // The startsWith test above guarantees that Magic and its space are there to cut off:
    // "trovik-recording 1" leaves "1".
    const int version = first->sliced(qsizetype(qstrlen(recording::Magic)) + 1).toByteArray().toInt(&ok);
    if (!ok || version < 1)
        return fail(lineError(1, {"версия формата не годится", "the format version is not valid"}, language));
    if (version > recording::Version)
        return fail(BiText{"запись сделана более новой версией Trovik (формат %1, эта версия читает до %2)",
                           "the recording was made by a newer Trovik (format %1, this one reads up to %2)"}
                        .text(language)
                        .arg(version)
                        .arg(recording::Version));
    qint64 count = 0;
    for (int number = 2;; ++number) {
        const auto line = lineAt(at, &at);
        if (!line) break;
        if (line->isEmpty() || line->startsWith('#')) continue;
        if (++count > recording::MaxExchanges)
            return fail(BiText{"в записи больше %1 обменов", "the recording holds more than %1 exchanges"}
                            .text(language)
                            .arg(recording::MaxExchanges));
        Result<Exchange, int> e = parseLine(line->toByteArray(), language, number);
        // Earlier exchanges have already gone to take by now, so a caller must discard what it
        // gathered when reading fails, as parseRecording does.
        if (!e) return fail(e.reason());
        take(std::move(*e));
    }
    return {};
}

Result<std::vector<Exchange>> parseRecording(const QByteArray& text, Language language) {
    std::vector<Exchange> exchanges;
    const Result<> read =
        readRecording(text, language, [&](Exchange&& e) { exchanges.push_back(std::move(e)); });
    if (!read) return read.failure();
    return exchanges;
}

Result<> RecordingFile::open(const QString& path, const QString& program, Language language) {
    // Kept for exchanged, which needs the path and language to word a later write failure.
    path_ = path;
    language_ = language;
    // It holds the settings records that passed, the SIMs' passwords and PINs with them.
    const Result<> opened = file_.open(path, recordingHeader(program), language, FileAccess::OwnerOnly);
    if (!opened) return fail(cannotWriteText(path, opened.reason(), language));
    return {};
}

void RecordingFile::exchanged(const Exchange& exchange) {
    if (!file_.isOpen()) return;
    if (const Result<> written = file_.append(recordingLine(exchange)); !written) {
        // Closed before the handler is called: the isOpen test then drops later exchanges, so the
        // failure is told once, even if the handler itself leads to another exchange.
        file_.close();
        if (failed_) failed_(cannotWriteText(path_, written.reason(), language_));
    }
}

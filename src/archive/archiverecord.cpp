// SPDX-License-Identifier: GPL-3.0-or-later
#include "archive/archiverecord.h"

#include "archive/archivefields.h"
#include "device/bytes.h"
#include "device/cformat.h"
#include "device/devicetime.h"

#include <array>
#include <charconv>
#include <cmath>

namespace {

// The CRC of each byte value, so that a record takes one look-up a byte instead of eight shifts
// (a full flash holds some 70,000 records).
constexpr std::array<uint16_t, 256> crcTable() {
    std::array<uint16_t, 256> table{};
    for (int value = 0; value < 256; ++value) {
        // The byte starts at the top of the register and is shifted out bit by bit. For value 1,
        // seven shifts give 0x8000 and the eighth carries that bit out, leaving 0x1021.
        uint16_t crc = uint16_t(value << 8);
        for (int bit = 0; bit < 8; ++bit)
            crc = (crc & 0x8000) ? uint16_t((crc << 1) ^ 0x1021) : uint16_t(crc << 1);
        table[size_t(value)] = crc;
    }
    return table;
}
// Built at compile time, so it is ready before any code runs.
constexpr std::array<uint16_t, 256> CrcTable = crcTable();

} // namespace

// The top byte of the running CRC, combined with the next data byte, picks the table entry, while
// the low byte moves up. A length of 0 returns the initial 0xFFFF.
uint16_t RecordCrc16(const uint8_t* bytes, uint16_t length) {
    uint16_t crc = 0xFFFF;
    for (uint16_t i = 0; i < length; ++i)
        crc = uint16_t(crc << 8) ^ CrcTable[size_t((crc >> 8) ^ bytes[i])];
    return crc;
}

// The two cheap tests come first, so the CRC is not computed for erased slots. The delivery mark
// lies beyond the covered bytes, so changing it later does not make a record invalid.
bool CheckArchiveRecord(const uint8_t* record) {
    return recordNumber(record) != EmptyRecordNo && recordTime(record) != 0 &&
           RecordCrc16(record, archivefield::Crc) == storedCrc(record);
}

// Call this after every other field before the CRC is set, as a later change to any of them makes
// the stored value wrong.
void sealArchiveRecord(uint8_t* record) {
    le::put16(record, archivefield::Crc, RecordCrc16(record, archivefield::Crc));
}

namespace {

// Indexed by bit number for bits 0 to 6; flagWords stops there, so bit 7 must not be looked up.
const char* const FlagWords[7] = {" Serv1", " Serv2", " SMS1", " SMS2", " SMS3", " rSMS", " USSD"};

// Pairs a bit with its word, so the order of the words in the cell need not follow the bit
// numbers.
struct ReasonWord {
    int bit;
    const char* word;
};
// The array order is the printing order: Distance (bit 8) comes before Velocity (bit 6). Bits 12
// and 15 are handled together in reasonWords, and bits 10 and 13 have no word.
const ReasonWord ReasonWords[12] = {
    {0, " Interval"}, {1, " Move"},     {2, " Stop"}, {3, " Key"},   {4, " USB"},          {5, " Course"},
    {8, " Distance"}, {6, " Velocity"}, {7, " Time"}, {9, " Reset"}, {14, " Temperature"}, {11, " Separate"}};

// Bit 6 tells which SIM was used and is no error, so its entry is null and errorWords must test
// for that before appending; flagWords reports the bit instead.
const char* const ErrorWords[8] = {" GSM", " GPS", " BT", " IMU", " SIM1", " SIM2", nullptr, " Bat"};

QString sentText(uint8_t sent) {
    switch (sent) {
    case archivefield::SentToBoth:
        return QStringLiteral("1,2");
    case archivefield::SentToServer2:
        return QStringLiteral("2");
    case archivefield::SentToServer1:
        return QStringLiteral("1");
    // Any other mark, such as 0xFF, gives an empty cell.
    default:
        return {};
    }
}

QString fixed(double value, int decimals) {
    return cFixed(value, decimals);
}
// The width is a minimum: longer text is kept whole.
QString padded(const QString& text, int width, QChar fill = QLatin1Char(' ')) {
    return text.rightJustified(width, fill);
}
QString padded(long long value, int width, QChar fill = QLatin1Char(' ')) {
    return padded(QString::number(value), width, fill);
}
// Digits are lower case with leading zeros, so 0x1A2 becomes "01a2".
QString hex4(unsigned value) {
    return QString::number(value, 16).rightJustified(4, QLatin1Char('0'));
}

// A SIM's three cells: signal quality, "MCC,MNC" and "LAC,CID" in hexadecimal; empty when the
// SIM failed (or SIM2 is not in use).
void simCells(QStringList& cells, const uint8_t* r, int sim, bool shown) {
    // Three empty cells are still added, because the columns after them are found by position.
    if (!shown) {
        cells << QString() << QString() << QString();
        return;
    }
    const SimFields f = simFields(r, sim);
    cells << QString::number(f.csq)
          << padded(f.mcc, 3, QLatin1Char('0')) + QLatin1Char(',') + padded(f.mnc, 2, QLatin1Char('0'))
          << hex4(f.lac) + QLatin1Char(',') + hex4(f.cid);
}

} // namespace

namespace {

// The words of the three text cells, for a QString or for bytes (the words are ASCII).
template <class Text> void errorWords(Text& text, const uint8_t* r) {
    // Works for std::string and Latin1Text alike, as it needs nothing from the target but += with
    // a C string.
    const uint8_t errors = errorBits(r);
    for (int bit = 0; bit < 8; ++bit)
        if ((errors & (1 << bit)) && ErrorWords[bit]) text += ErrorWords[bit];
}

template <class Text> void flagWords(Text& text, const uint8_t* r) {
    const uint8_t flags = flagBits(r);
    text += usedSim2(r) ? "UseSIM2" : "UseSIM1";
    for (int bit = 0; bit < 7; ++bit)
        if (flags & (1 << bit)) text += FlagWords[bit];
}

template <class Text> void reasonWords(Text& text, const uint8_t* r) {
    const uint16_t reasons = reasonBits(r);
    for (const ReasonWord& w : ReasonWords)
        if (reasons & (1 << w.bit)) text += w.word;
    // The start bit is read only when the event bit is set: 0x9000 gives ChargeOn, 0x1000 gives
    // ChargeOff, and 0x8000 alone adds nothing.
    if (reasons & archivefield::ChargeEvent)
        text += (reasons & archivefield::ChargeOn) ? " ChargeOn" : " ChargeOff";
}

// QString takes the words as Latin-1.
struct Latin1Text {
    QString text;
    void operator+=(const char* word) { text += QLatin1String(word); }
};

} // namespace

QString archiveErrorText(const uint8_t* r) {
    Latin1Text t;
    errorWords(t, r);
    return t.text;
}

QString archiveFlagText(const uint8_t* r) {
    Latin1Text t;
    flagWords(t, r);
    return t.text;
}

QString archiveReasonText(const uint8_t* r) {
    Latin1Text t;
    reasonWords(t, r);
    return t.text;
}

// Appends to what the string already holds; clearing it is up to the caller.
void appendArchiveErrorText(std::string& out, const uint8_t* r) {
    errorWords(out, r);
}
void appendArchiveFlagText(std::string& out, const uint8_t* r) {
    flagWords(out, r);
}
void appendArchiveReasonText(std::string& out, const uint8_t* r) {
    reasonWords(out, r);
}

// The order of appending is the column order that wordMatches and numericSortKey use by number: 0
// to 4 the general figures, 5 to 7 flags, reasons and errors, 8 to 13 the position, 14 to 16 SIM1,
// 17 to 19 SIM2, 20 the delivery. Moving a cell means changing those too.
QStringList FormatArchiveRow(const uint8_t* r, bool sim2InUse, Language language) {
    QStringList cells;
    cells.reserve(ArchiveColumns);

    cells << QString::number(recordNumber(r));
    cells << FormatDeviceTime(recordTime(r), language);
    cells << fixed(batteryVolts(r), 2) + QLatin1String(" V");
    cells << QString::number(temperatureCelsius(r)) + QStringLiteral(" °C");
    cells << padded(sessionSeconds(r), 3) + QLatin1String(" s");

    cells << archiveFlagText(r) << archiveReasonText(r) << archiveErrorText(r);

    // The satellite cell shows the total with the GLONASS share in brackets: a byte of 0x39 holds
    // 9 GPS and 3 GLONASS, written "12 (3)".
    if (!gpsFailed(r)) {
        cells << padded(fixed(latitude(r), 6), 2) << padded(fixed(longitude(r), 6), 3)
              << padded(altitude(r), 4) << padded(fixed(velocity(r), 1), 3) << padded(fixed(course(r), 1), 3)
              << padded(satellitesInView(r), 2) + QLatin1String(" (") +
                     QString::number(glonassSatellites(r)) + QLatin1Char(')');
    } else {
        for (int i = 0; i < 6; ++i)
            cells << QString();
    }
    simCells(cells, r, 1, !simFailed(r, 1));
    // SIM2 is shown only when it did not fail and is in use; SIM1 depends on its failure bit
    // alone.
    simCells(cells, r, 2, !simFailed(r, 2) && sim2InUse);
    cells << sentText(sentMark(r));
    return cells;
}

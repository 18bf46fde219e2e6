// SPDX-License-Identifier: GPL-3.0-or-later
#include "archive/archiverecord.h"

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
        uint16_t crc = uint16_t(value << 8);
        for (int bit = 0; bit < 8; ++bit)
            crc = (crc & 0x8000) ? uint16_t((crc << 1) ^ 0x1021) : uint16_t(crc << 1);
        table[size_t(value)] = crc;
    }
    return table;
}
constexpr std::array<uint16_t, 256> CrcTable = crcTable();

} // namespace

uint16_t RecordCrc16(const uint8_t* bytes, uint16_t length) {
    uint16_t crc = 0xFFFF;
    for (uint16_t i = 0; i < length; ++i)
        crc = uint16_t(crc << 8) ^ CrcTable[size_t((crc >> 8) ^ bytes[i])];
    return crc;
}

uint32_t recordNumber(const uint8_t* record) {
    return le::u32(record, 0);
}

bool CheckArchiveRecord(const uint8_t* record) {
    return recordNumber(record) != EmptyRecordNo && le::u32(record, 19) != 0 &&
           RecordCrc16(record, 54) == le::u16(record, 54);
}

void sealArchiveRecord(uint8_t* record) {
    le::put16(record, 54, RecordCrc16(record, 54));
}

namespace {

const char* const FlagWords[7] = {" Serv1", " Serv2", " SMS1", " SMS2", " SMS3", " rSMS", " USSD"};

struct ReasonWord {
    int bit;
    const char* word;
};
const ReasonWord ReasonWords[12] = {
    {0, " Interval"}, {1, " Move"},     {2, " Stop"}, {3, " Key"},   {4, " USB"},          {5, " Course"},
    {8, " Distance"}, {6, " Velocity"}, {7, " Time"}, {9, " Reset"}, {14, " Temperature"}, {11, " Separate"}};

const char* const ErrorWords[8] = {" GSM", " GPS", " BT", " IMU", " SIM1", " SIM2", nullptr, " Bat"};

QString sentText(uint8_t sent) {
    switch (sent) {
    case 0x00:
        return QStringLiteral("1,2");
    case 0x0F:
        return QStringLiteral("2");
    case 0xF0:
        return QStringLiteral("1");
    default:
        return {};
    }
}

QString fixed(double value, int decimals) {
    return cFixed(value, decimals);
}
QString padded(const QString& text, int width, QChar fill = QLatin1Char(' ')) {
    return text.rightJustified(width, fill);
}
QString padded(long long value, int width, QChar fill = QLatin1Char(' ')) {
    return padded(QString::number(value), width, fill);
}
QString hex4(unsigned value) {
    return QString::number(value, 16).rightJustified(4, QLatin1Char('0'));
}

// A SIM's three cells: signal quality, "MCC,MNC" and "LAC,CID" in hexadecimal; empty when the
// SIM failed (or SIM2 is not in use). The SIM's eight bytes start at `at`.
constexpr int Sim1Cells = 23, Sim2Cells = 31;
void simCells(QStringList& cells, const uint8_t* r, int at, bool shown) {
    if (!shown) {
        cells << QString() << QString() << QString();
        return;
    }
    cells << QString::number(r[at])
          << padded(le::u16(r, at + 1), 3, QLatin1Char('0')) + QLatin1Char(',') +
                 padded(r[at + 3], 2, QLatin1Char('0'))
          << hex4(le::u16(r, at + 4)) + QLatin1Char(',') + hex4(le::u16(r, at + 6));
}

} // namespace

QString archiveErrorText(const uint8_t* r) {
    const uint8_t errors = r[49];
    QString text;
    for (int bit = 0; bit < 8; ++bit)
        if ((errors & (1 << bit)) && ErrorWords[bit]) text += QLatin1String(ErrorWords[bit]);
    return text;
}

QString archiveFlagText(const uint8_t* r) {
    const uint8_t flags = r[46];
    QString text = QLatin1String((r[49] & 0x40) ? "UseSIM2" : "UseSIM1");
    for (int bit = 0; bit < 7; ++bit)
        if (flags & (1 << bit)) text += QLatin1String(FlagWords[bit]);
    return text;
}

QString archiveReasonText(const uint8_t* r) {
    const uint16_t reasons = le::u16(r, 47);
    QString text;
    for (const ReasonWord& w : ReasonWords)
        if (reasons & (1 << w.bit)) text += QLatin1String(w.word);
    if (reasons & (1 << 12)) text += QLatin1String((reasons & 0x8000) ? " ChargeOn" : " ChargeOff");
    return text;
}

QStringList FormatArchiveRow(const uint8_t* r, bool sim2InUse, Language language) {
    QStringList cells;
    cells.reserve(ArchiveColumns);
    const uint8_t errors = r[49];

    cells << QString::number(recordNumber(r));
    cells << FormatDeviceTime(le::u32(r, 19), language);
    cells << fixed(le::u16(r, 39) * 0.001, 2) + QLatin1String(" V");
    cells << QString::number(le::s8(r, 45)) + QStringLiteral(" °C");
    cells << padded(le::u16(r, 43), 3) + QLatin1String(" s");

    cells << archiveFlagText(r) << archiveReasonText(r) << archiveErrorText(r);

    if (!(errors & 0x02)) {
        const int sats = r[18];
        cells << padded(fixed(double(le::f32(r, 4)), 6), 2) << padded(fixed(double(le::f32(r, 8)), 6), 3)
              << padded(le::s16(r, 12), 4) << padded(fixed(le::u16(r, 14) * 0.1, 1), 3)
              << padded(fixed(le::u16(r, 16) * 0.1, 1), 3)
              << padded((sats & 0x0F) + (sats >> 4), 2) + QLatin1String(" (") + QString::number(sats >> 4) +
                     QLatin1Char(')');
    } else {
        for (int i = 0; i < 6; ++i)
            cells << QString();
    }
    simCells(cells, r, Sim1Cells, !(errors & 0x10));
    simCells(cells, r, Sim2Cells, !(errors & 0x20) && sim2InUse);
    cells << sentText(r[56]);
    return cells;
}

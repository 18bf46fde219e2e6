// SPDX-License-Identifier: GPL-3.0-or-later
#include "device/cp1251.h"

#include <array>

namespace {

// 0x80 to 0xBF; 0xC0 to 0xFF are U+0410 to U+044F. 0x98 has no character and is kept as U+0098.
constexpr char16_t HighHalf[64] = {
    0x0402, 0x0403, 0x201A, 0x0453, 0x201E, 0x2026, 0x2020, 0x2021, 0x20AC, 0x2030, 0x0409, 0x2039, 0x040A,
    0x040C, 0x040B, 0x040F, 0x0452, 0x2018, 0x2019, 0x201C, 0x201D, 0x2022, 0x2013, 0x2014, 0x0098, 0x2122,
    0x0459, 0x203A, 0x045A, 0x045C, 0x045B, 0x045F, 0x00A0, 0x040E, 0x045E, 0x0408, 0x00A4, 0x0490, 0x00A6,
    0x00A7, 0x0401, 0x00A9, 0x0404, 0x00AB, 0x00AC, 0x00AD, 0x00AE, 0x0407, 0x00B0, 0x00B1, 0x0406, 0x0456,
    0x0491, 0x00B5, 0x00B6, 0x00B7, 0x0451, 0x2116, 0x0454, 0x00BB, 0x0458, 0x0405, 0x0455, 0x0457,
};

struct ReverseTable {
    std::array<uint8_t, 0x10000> bytes{}; // 0 means "not in the code page" (apart from U+0000)
    ReverseTable() {
        for (int b = 1; b < 0x100; ++b)
            bytes[cp1251ToChar(uint8_t(b)).unicode()] = uint8_t(b);
    }
};

} // namespace

QChar cp1251ToChar(uint8_t byte) {
    if (byte < 0x80) return QChar(byte);
    if (byte >= 0xC0) return QChar(char16_t(0x0410 + (byte - 0xC0)));
    return QChar(HighHalf[byte - 0x80]);
}

QString fromCp1251(const char* data, qsizetype size) {
    QString text(size, Qt::Uninitialized);
    QChar* out = text.data();
    for (qsizetype i = 0; i < size; ++i)
        out[i] = cp1251ToChar(uint8_t(data[i]));
    return text;
}

void appendCp1251(QByteArray& out, QStringView text) {
    static const ReverseTable table;
    const qsizetype start = out.size();
    out.resize(start + text.size());
    char* p = out.data() + start;
    for (qsizetype i = 0; i < text.size(); ++i) {
        const char16_t c = text.at(i).unicode();
        const uint8_t b = table.bytes[c];
        *p++ = c == 0 ? '\0' : (b ? char(b) : '?');
        // A surrogate pair is one character, so it becomes one default character.
        if (QChar::isHighSurrogate(c) && i + 1 < text.size() && text.at(i + 1).isLowSurrogate()) ++i;
    }
    out.resize(p - out.data());
}

QByteArray toCp1251(const QString& text) {
    QByteArray out;
    out.reserve(text.size());
    appendCp1251(out, text);
    return out;
}

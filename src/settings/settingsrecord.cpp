// SPDX-License-Identifier: GPL-3.0-or-later
#include "settings/settingsrecord.h"

#include "device/cp1251.h"

#include <algorithm>
#include <cstring>

// A negative count copies nothing and a count above Size is cut to Size. After a shorter copy the
// remaining bytes keep their values.
void SettingsRecord::replace(const uint8_t* source, int count) {
    std::copy_n(source, std::clamp(count, 0, Size), bytes_.begin());
}

void SettingsRecord::setU16(int offset, int value) {
    // Only the low 16 bits are kept: 65537 is stored as 1, and -1 as 65535.
    le::put16(bytes_.data(), offset, uint16_t(value));
}

int gatheredBits(int byte, uint8_t mask) {
    int value = 0, place = 0;
    // The place advances only at bits of the mask, which closes the gaps. With mask 0x05 and byte
    // 0x04, bit 0 gives 0 at place 0 and bit 2 gives 1 at place 1, so the result is 2.
    for (int bit = 0; bit < 8; ++bit)
        if (mask & (1 << bit)) value |= ((byte >> bit) & 1) << place++;
    return value;
}

// The reverse of gatheredBits: value 2 with mask 0x05 clears bit 0 and sets bit 2.
void SettingsRecord::setBits(field::Bits b, int value) {
    // The group is cleared first because the loop only ORs bits in; without this an old 1 would
    // survive a new 0.
    uint8_t byte = bytes_[b.offset] & uint8_t(~b.mask);
    int place = 0;
    for (int bit = 0; bit < 8; ++bit)
        if (b.mask & (1 << bit)) byte |= uint8_t(((value >> place++) & 1) << bit);
    bytes_[b.offset] = byte;
}

int SettingsRecord::number(const Place& p) const {
    switch (p.stored) {
    case Stored::S8:
        return s8(p.offset);
    case Stored::U16:
        return u16(p.offset);
    case Stored::Bits:
        return bits({p.offset, p.mask});
    // Places that are not numbers also end up here and read as one unsigned byte.
    default:
        return u8(p.offset);
    }
}

void SettingsRecord::setNumber(const Place& p, int value) {
    switch (p.stored) {
    case Stored::U16:
        return setU16(p.offset, value);
    case Stored::Bits:
        return setBits({p.offset, p.mask}, value);
    // Signed bytes need no case of their own: -1 is stored as 0xFF, which s8 reads back as -1.
    default:
        return setU8(p.offset, value);
    }
}

QString SettingsRecord::text(int offset, int width) const {
    const char* start = reinterpret_cast<const char*>(bytes_.data() + offset);
    // memchr gives null when the field has no zero byte; the text then takes the full width.
    const char* end = static_cast<const char*>(std::memchr(start, 0, width));
    return fromCp1251(start, end ? end - start : width);
}

// Unlike QString::trimmed, this also strips control characters and leaves a no-break space (code
// 160) in place.
QString trimmedForStore(const QString& text) {
    qsizetype from = 0, to = text.size();
    while (from < to && text.at(from).unicode() <= 32)
        ++from;
    while (to > from && text.at(to - 1).unicode() <= 32)
        --to;
    return text.mid(from, to - from);
}

void SettingsRecord::setText(int offset, int width, const QString& text) {
    const QByteArray encoded = toCp1251(trimmedForStore(text));
    // One byte is reserved for the closing zero, so a 40-byte host field holds at most 39
    // characters.
    const int n = int(std::min<qsizetype>(encoded.size(), width - 1));
    std::copy_n(encoded.constData(), n, bytes_.begin() + offset);
    bytes_[offset + n] = 0;
}

QString SettingsRecord::pinText(int offset) const {
    const int pin = u16(offset);
    // The PIN is padded to four digits, so 1 reads 0001, while 12345 keeps its five.
    return pin ? QString::asprintf("%04d", pin) : QString();
}

long long numberFromText(const QString& text) {
    bool ok = false;
    // The whole text must be a number: 12a gives 0, as does a number too large for long long.
    const long long n = trimmedForStore(text).toLongLong(&ok, 10);
    return ok ? n : 0;
}

void SettingsRecord::setNumberFromText(int offset, const QString& text) {
    setU16(offset, int(numberFromText(text)));
}

QString SettingsRecord::addressColonText(int offset) const {
    const uint8_t* a = bytes_.data() + offset;
    if (a[0] == 0) return {};
    return QString::asprintf("%02X:%02X:%02X:%02X:%02X:%02X", a[0], a[1], a[2], a[3], a[4], a[5]);
}

QString SettingsRecord::addressPlainText(int offset) const {
    const uint8_t* a = bytes_.data() + offset;
    if (a[0] == 0) return {};
    return QString::asprintf("%02X%02X%02X%02X%02X%02X", a[0], a[1], a[2], a[3], a[4], a[5]);
}

void SettingsRecord::setAddressFromText(int offset, const QString& text) {
    // A text of another length, an empty one included, leaves the six bytes as they were.
    if (text.size() != 12) return;
    qsizetype i = 0;
    while (i < text.size() && text.at(i).isSpace())
        ++i;
    uint64_t value = 0;
    for (; i < text.size(); ++i) {
        // isDigit also accepts digits of other scripts, for which subtracting '0' would give a
        // wrong value; hence the limit to codes below 128.
        const int digit = QChar(text.at(i)).isDigit() && text.at(i).unicode() < 128
                              ? text.at(i).unicode() - '0'
                              : (text.at(i).toLower() >= 'a' && text.at(i).toLower() <= 'f'
                                     ? text.at(i).toLower().unicode() - 'a' + 10
                                     : -1);
        if (digit < 0) break;
        value = value << 4 | uint64_t(digit);
    }
    // The highest byte goes first, so AABBCCDDEEFF is stored beginning with AA.
    for (int k = 0; k < 6; ++k)
        bytes_[offset + k] = uint8_t(value >> (8 * (5 - k)));
}

// Stored hour 22 in zone 5 gives 27 and is shown as 3; hour 2 in zone -5 gives -3 and is shown as
// 21. A single correction is enough while the hour is 0..23 and the zone within -24..24.
int dailyHourShown(int stored, int timeZone) {
    int shown = stored + timeZone;
    if (shown > 23)
        shown -= 24;
    else if (shown < 0)
        shown += 24;
    return shown;
}

// Undoes dailyHourShown for the same zone: 3 in zone 5 gives -2 and is stored as 22.
int dailyHourStored(int shown, int timeZone) {
    int stored = shown - timeZone;
    if (stored > 23)
        stored -= 24;
    else if (stored < 0)
        stored += 24;
    return stored;
}

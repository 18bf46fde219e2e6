// SPDX-License-Identifier: GPL-3.0-or-later
#include "simdata.h"

#include "archive/archiverecord.h"
#include "device/bytes.h"

#include <QDateTime>
#include <cstring>

namespace {

void putText(uint8_t* record, int offset, int width, const char* text) {
    std::memset(record + offset, 0, width);
    std::strncpy(reinterpret_cast<char*>(record + offset), text, width - 1);
}

constexpr uint32_t ArchiveEpoch = 1765000000; // early December 2025

// Fourteen digits and their Luhn check digit.
int64_t withCheckDigit(int64_t body) {
    int sum = 0;
    int64_t rest = body;
    for (int position = 0; rest > 0; ++position, rest /= 10) {
        int digit = int(rest % 10);
        if (position % 2 == 0) digit = digit * 2 > 9 ? digit * 2 - 9 : digit * 2;
        sum += digit;
    }
    return body * 10 + (10 - sum % 10) % 10;
}

} // namespace

std::vector<SimUnit> makeSimLine(int count, const std::array<uint8_t, reports::SettingsLength>& settings) {
    std::vector<SimUnit> units;
    for (int k = 0; k < count; ++k) {
        SimUnit u;
        u.deviceId = 10301 + k;
        u.imei = withCheckDigit(35693803564390LL + k);
        u.settings = settings;
        const QByteArray phone = "+7916123" + QByteArray::number(4600 + k);
        putText(u.settings.data(), 87, 15, phone.constData());
        u.settings[464 + 5] = uint8_t(0x40 + k); // its own Bluetooth module address
        units.push_back(u);
    }
    return units;
}

// The offsets are written out here rather than taken from the configurator's field table, as
// the tracker has them, so that a wrong offset in that table shows in the tests.
std::array<uint8_t, reports::SettingsLength> defaultSimSettings(const QByteArray& controlPassword) {
    std::array<uint8_t, reports::SettingsLength> s{};
    uint8_t* p = s.data();
    p[0] = reports::Settings;
    p[1] = 0x01 | 0x02 | 0x04;
    putText(p, 2, 40, "tracker.norvel.example");
    le::put16(p, 42, 20332);
    putText(p, 44, 40, "195.19.32.10");
    le::put16(p, 84, 20333);
    p[86] = 1;
    putText(p, 87, 15, "+79161234567");
    p[134] = 2; // hourly
    p[135] = 6; // every 6 hours
    p[136] = 1; // offset 1 h
    p[137] = 5; // 5 minutes of activity
    p[138] = 3; // UTC+3
    p[139] = 4; // by satellites every 4th time
    p[140] = 2;
    p[141] = 3;
    p[142] = 1;
    p[185] = 0x01 | 0x02;
    putText(p, 186, 30, "internet.mts.ru");
    putText(p, 216, 20, "mts");
    putText(p, 236, 20, "mts");
    putText(p, 258, 20, "*100#");
    p[278] = 3;
    putText(p, 279, 20, "*111#");
    p[299] = 0x01 | 0x04 | 0x02;
    putText(p, 300, 30, "internet.beeline.ru");
    putText(p, 330, 20, "beeline");
    putText(p, 350, 20, "beeline");
    le::put16(p, 370, 1234);
    putText(p, 372, 20, "*102#");
    p[392] = 0;
    p[413] = 0x02;
    putText(p, 414, 20, controlPassword.constData());
    p[434] = 5;
    p[435] = 10;
    le::put16(p, 436, 300);
    p[438] = 2;
    le::put16(p, 439, 8 * 60);
    le::put16(p, 441, 20 * 60 + 30);
    le::put16(p, 443, 22 * 60);
    le::put16(p, 445, 6 * 60);
    p[447] = 12;
    p[448] = 15;
    p[449] = 10;
    le::put16(p, 450, 120);
    le::put16(p, 452, 500);
    le::put16(p, 454, 30);
    p[456] = uint8_t(int8_t(60));
    p[457] = uint8_t(int8_t(-20));
    le::put16(p, 458, 3);
    le::put16(p, 460, 2);
    p[462] = 0x02 | (0x01 << 3) | (0x01 << 6);
    p[463] = 0x03 << 2;
    const uint8_t own[6] = {0xC4, 0x7F, 0x51, 0x90, 0x12, 0x3A};
    std::memcpy(p + 464, own, 6);
    const uint8_t mac1[6] = {0xE2, 0x11, 0x04, 0x5A, 0x7C, 0x01};
    std::memcpy(p + 481, mac1, 6);
    // The reserved ranges carry what the tracker keeps there.
    for (int i = 143; i < 185; ++i)
        p[i] = uint8_t(i * 7);
    for (int i = 470; i < 481; ++i)
        p[i] = uint8_t(0xA0 + i);
    for (int i = 493; i < 505; ++i)
        p[i] = uint8_t(0x50 + i);
    return s;
}

SimRecord makeSimRecord(uint32_t number, uint32_t time, uint32_t seed) {
    SimRecord r{};
    uint8_t* p = r.data();
    const uint32_t k = seed * 2654435761u;
    le::put32(p, 0, number);
    le::putf32(p, 4, float(55.75 + (k % 1000) / 20000.0));
    le::putf32(p, 8, float(37.61 + (k / 1000 % 1000) / 20000.0));
    le::put16(p, 12, uint16_t(int16_t(150 + k % 30)));
    le::put16(p, 14, uint16_t(k % 900));
    le::put16(p, 16, uint16_t(k % 3600));
    p[18] = uint8_t((5 + k % 6) | (3 + k % 5) << 4);
    le::put32(p, 19, time);
    p[23] = uint8_t(12 + k % 19);
    le::put16(p, 24, 250);
    p[26] = 1;
    le::put16(p, 27, uint16_t(0x1A00 + k % 256));
    le::put16(p, 29, uint16_t(k % 65536));
    p[31] = uint8_t(9 + k % 20);
    le::put16(p, 32, 250);
    p[34] = 99;
    le::put16(p, 35, uint16_t(0x2B00 + k % 256));
    le::put16(p, 37, uint16_t((k >> 8) % 65536));
    le::put16(p, 39, uint16_t(3600 + k % 500));
    le::put16(p, 43, uint16_t(20 + k % 120));
    p[45] = uint8_t(int8_t(-5 + int(k % 30)));
    p[46] = uint8_t(0x01 | (k % 3 == 0 ? 0x04 : 0));
    const uint16_t reasons[] = {0x0001, 0x0002, 0x0004, 0x0040, 0x0100, 0x1000, 0x9000, 0x0008};
    le::put16(p, 47, reasons[k % 8]);
    p[49] = uint8_t(k % 11 == 0 ? 0x02 : (k % 13 == 0 ? 0x40 : 0));
    sealArchiveRecord(p);
    const uint8_t sent[] = {0x00, 0x0F, 0xF0, 0x00};
    p[56] = sent[k % 4];
    return r;
}

std::vector<SimRecord> makeRecentRecords(int count, uint32_t newest) {
    std::vector<SimRecord> out;
    for (int i = 0; i < count; ++i) {
        // Delivered newest-first but not strictly in order, as a ring buffer is read.
        const uint32_t number = newest - uint32_t((i * 37) % count);
        SimRecord r = makeSimRecord(number, ArchiveEpoch + number * 1800, number);
        if (i % 7 == 6) r[10] ^= 0x5A; // damaged after sealing
        out.push_back(r);
    }
    return out;
}

std::vector<SimBlock> makeFlashArchive(int blocks, int recordsInLastBlock) {
    std::vector<SimBlock> out;
    uint32_t number = 1;
    for (int b = 0; b < blocks; ++b) {
        SimBlock block;
        block.fill(0xFF);
        const int filled = (b == blocks - 1) ? recordsInLastBlock : ArchiveSlotsPerBlock;
        for (int slot = 0; slot < filled; ++slot, ++number) {
            const SimRecord r = makeSimRecord(number, ArchiveEpoch + number * 1800, number);
            std::copy(r.begin(), r.end(), block.begin() + slot * ArchiveRecordSize);
        }
        out.push_back(block);
    }
    return out;
}

// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// The tracker's 505-byte settings record (feature report 10), with typed access by offset.
// Bytes and bits the configurator does not interpret are carried through unchanged.
#include "device/bytes.h"
#include "device/reports.h"

#include <QString>
#include <array>
#include <cstdint>

namespace field {
// Offset and width of every field; widths are only given for texts.
constexpr int ReportId = 0, CommFlags = 1;
constexpr int Server1Host = 2, HostWidth = 40, Server1Port = 42, Server2Host = 44, Server2Port = 84;
constexpr int Phone1Used = 86, Phone1 = 87, Phone2Used = 102, Phone2 = 103, Phone3Used = 118, Phone3 = 119;
constexpr int PhoneWidth = 15;
constexpr int ScheduleMode = 134, SchedulePeriod = 135, ScheduleHour = 136, MaxActiveMinutes = 137;
constexpr int TimeZone = 138, LocationMethod = 139, WebSyncSettings = 140, WebSyncFirmware = 141;
constexpr int LedIndication = 142;
constexpr int Sim1Flags = 185, Sim1Apn = 186, Sim1ApnLogin = 216, Sim1ApnPassword = 236, Sim1Pin = 256;
constexpr int Sim1UssdBalance = 258, Sim1BalanceFrequency = 278, Sim1UssdReserve = 279;
constexpr int Sim2Flags = 299, Sim2Apn = 300, Sim2ApnLogin = 330, Sim2ApnPassword = 350, Sim2Pin = 370;
constexpr int Sim2UssdBalance = 372, Sim2BalanceFrequency = 392, Sim2UssdReserve = 393;
constexpr int ApnWidth = 30, ShortTextWidth = 20;
constexpr int DeviceFlags = 413, ControlPassword = 414, PasswordWidth = 20;
constexpr int MotionSensitivity = 434, MotionActiveTime = 435, StopActiveTime = 436, MotionMode = 438;
constexpr int Interval1From = 439, Interval1To = 441, Interval2From = 443, Interval2To = 445;
constexpr int CorrectionOrDepassivation = 447, TrackAngle = 448, TrackSpeed = 449, TrackTime = 450;
constexpr int TrackDistance = 452, IntermediatePoints = 454, TempUpperLimit = 456, TempLowerLimit = 457;
constexpr int MotionStart = 458, MotionStop = 460, PowerFlags = 462, ModeFlags = 463;
constexpr int BleOwnAddress = 464, BleSensor1Mac = 481, BleSensor2Mac = 487;

// A group of bits of a flag byte: the byte and the bits' mask. Its value is the masked bits read
// as one number, lowest first, so the mask 0x05 reads bit 0 and bit 2 as a number 0 to 3.
struct Bits {
    int offset;
    uint8_t mask;
};
constexpr Bits Server1InUse{CommFlags, 0x01}, Server2InUse{CommFlags, 0x02}, Ephemeris{CommFlags, 0x04};
// A SIM's mode: bit 0 home network, bit 2 roaming; neither set means the SIM is not used.
constexpr Bits Sim1Mode{Sim1Flags, 0x05}, Sim1ApnGiven{Sim1Flags, 0x02};
constexpr Bits Sim2Mode{Sim2Flags, 0x05}, Sim2ApnGiven{Sim2Flags, 0x02};
constexpr Bits BleModuleMode{DeviceFlags, 0x06}, ClearMemory{DeviceFlags, 0x08};
constexpr Bits MinVoltageExceptSchedule{PowerFlags, 0x07}, MinVoltage{PowerFlags, 0x38};
constexpr Bits BleAddressAsId{PowerFlags, 0xC0};
constexpr Bits WarehouseMode{ModeFlags, 0x03}, SimPriority{ModeFlags, 0x0C};
} // namespace field

// The bits of `mask` in `byte` gathered into one number, lowest bit first.
int gatheredBits(int byte, uint8_t mask);

// How a field is held in the record.
enum class Stored { None, U8, S8, U16, Bits, Text, Address };

// Where a field lives: its name in the record, offset, width in bytes, and for a group of bits of
// a flag byte the bits (read as one number, lowest first).
struct Place {
    const char* field = nullptr; // null: no field of its own
    int offset = 0, width = 0;
    Stored stored = Stored::None;
    uint8_t mask = 0xFF;
};

class SettingsRecord {
  public:
    static constexpr int Size = reports::SettingsLength;

    uint8_t* data() { return bytes_.data(); }
    const uint8_t* data() const { return bytes_.data(); }
    const std::array<uint8_t, Size>& bytes() const { return bytes_; }
    bool operator==(const SettingsRecord& o) const { return bytes_ == o.bytes_; }

    void resetForRead() { bytes_[0] = reports::Settings; }
    // Copies up to Size bytes from the start of the record.
    void replace(const uint8_t* source, int count);

    int u8(int offset) const { return bytes_[offset]; }
    int s8(int offset) const { return int8_t(bytes_[offset]); }
    int u16(int offset) const { return le::u16(bytes_.data(), offset); }
    // Stores the value truncated to the field's width (two's complement).
    void setU8(int offset, int value) { bytes_[offset] = uint8_t(value); }
    void setU16(int offset, int value);

    int bits(field::Bits b) const { return gatheredBits(bytes_[b.offset], b.mask); }
    // Changes only the group's bits; the value is cut to their count.
    void setBits(field::Bits b, int value);

    // A number field (unsigned or signed byte, unsigned 16, bits) by its place.
    int number(const Place& place) const;
    void setNumber(const Place& place, int value);

    // Up to the first zero byte, at most `width` bytes, decoded from Windows-1251.
    QString text(int offset, int width) const;
    bool textEmpty(int offset) const { return bytes_[offset] == 0; }
    // Trims characters of code 32 or less, encodes, stores at most width-1 bytes and a zero;
    // the rest of the field keeps what it held.
    void setText(int offset, int width, const QString& text);

    // PINs: "%04d" when non-zero, empty when 0. Ports: the decimal number, 0 included.
    QString pinText(int offset) const;
    QString portText(int offset) const { return QString::number(u16(offset)); }
    // The decimal number of the trimmed text; 0 when empty or not a number; 16 bits kept.
    void setNumberFromText(int offset, const QString& text);

    // "%02X:%02X:..." (own address) or twelve digits (sensors); empty when the first byte is 0.
    QString addressColonText(int offset) const;
    QString addressPlainText(int offset) const;
    // Stored only from a text of exactly 12 characters, read as one hexadecimal number.
    void setAddressFromText(int offset, const QString& text);

  private:
    std::array<uint8_t, Size> bytes_{};
};

// Daily schedule: the stored hour shown as a local hour and back, with one correction into 0..23.
int dailyHourShown(int stored, int timeZone);
int dailyHourStored(int shown, int timeZone);

// The text a text field keeps: characters of code 32 or less trimmed at both ends.
QString trimmedForStore(const QString& text);

// Number read from an editor's text: 0 when empty or not a number.
long long numberFromText(const QString& text);

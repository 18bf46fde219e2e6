// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// Where each field of a 57-byte archive record sits, and the one reader of each. The table's
// cells, the filter, the charts, the track and every export read a record through these, so a
// field's offset, width and bits are written down once.
#include "device/bytes.h"

#include <cstdint>

namespace archivefield {
constexpr int RecordNo = 0, Latitude = 4, Longitude = 8, Altitude = 12, Velocity = 14, Course = 16;
constexpr int SatView = 18, Time = 19, Sim1 = 23, Sim2 = 31, Battery = 39, Session = 43;
constexpr int Temperature = 45, Flags = 46, Reasons = 47, Errors = 49;
// The CRC covers every byte before it; the delivery mark after it is written later.
constexpr int Crc = 54, Sent = 56;
// A SIM's eight bytes, from its start: signal quality, MCC (2), MNC, LAC (2), CID (2).
constexpr int SimCsq = 0, SimMcc = 1, SimMnc = 3, SimLac = 4, SimCid = 6;

// Bits of the errors byte (bit 6 is no failure: the SIM the session used).
constexpr uint8_t GpsFailed = 0x02, Sim1Failed = 0x10, Sim2Failed = 0x20, UsedSim2 = 0x40;
// Delivery marks: both servers, the second only, the first only; anything else is not sent.
constexpr uint8_t SentToBoth = 0x00, SentToServer2 = 0x0F, SentToServer1 = 0xF0;
// Reasons: the charging event, and whether charging started (counts only with the event).
constexpr uint16_t ChargeEvent = 1 << 12, ChargeOn = 0x8000;
} // namespace archivefield

inline uint32_t recordNumber(const uint8_t* r) {
    return le::u32(r, archivefield::RecordNo);
}
inline uint32_t recordTime(const uint8_t* r) {
    return le::u32(r, archivefield::Time);
}
inline double latitude(const uint8_t* r) {
    return double(le::f32(r, archivefield::Latitude));
}
inline double longitude(const uint8_t* r) {
    return double(le::f32(r, archivefield::Longitude));
}
inline int altitude(const uint8_t* r) {
    return le::s16(r, archivefield::Altitude);
}
// Velocity and course are stored in tenths.
inline int velocityTenths(const uint8_t* r) {
    return le::u16(r, archivefield::Velocity);
}
inline double velocity(const uint8_t* r) {
    return velocityTenths(r) * 0.1;
}
inline int courseTenths(const uint8_t* r) {
    return le::u16(r, archivefield::Course);
}
inline double course(const uint8_t* r) {
    return courseTenths(r) * 0.1;
}
// Satellites in view: the GPS count in the low four bits, the GLONASS count in the high four.
inline int gpsSatellites(const uint8_t* r) {
    return r[archivefield::SatView] & 0x0F;
}
inline int glonassSatellites(const uint8_t* r) {
    return r[archivefield::SatView] >> 4;
}
inline int satellitesInView(const uint8_t* r) {
    return gpsSatellites(r) + glonassSatellites(r);
}
inline int batteryMillivolts(const uint8_t* r) {
    return le::u16(r, archivefield::Battery);
}
inline double batteryVolts(const uint8_t* r) {
    return batteryMillivolts(r) * 0.001;
}
inline int sessionSeconds(const uint8_t* r) {
    return le::u16(r, archivefield::Session);
}
inline int temperatureCelsius(const uint8_t* r) {
    return le::s8(r, archivefield::Temperature);
}
inline uint8_t flagBits(const uint8_t* r) {
    return r[archivefield::Flags];
}
inline uint16_t reasonBits(const uint8_t* r) {
    return le::u16(r, archivefield::Reasons);
}
inline uint8_t errorBits(const uint8_t* r) {
    return r[archivefield::Errors];
}
inline uint16_t storedCrc(const uint8_t* r) {
    return le::u16(r, archivefield::Crc);
}
inline uint8_t sentMark(const uint8_t* r) {
    return r[archivefield::Sent];
}

// A SIM's eight bytes as they are stored, whether or not that SIM worked (sim: 1 or 2).
struct SimFields {
    int csq = 0, mcc = 0, mnc = 0, lac = 0, cid = 0;
};
inline SimFields simFields(const uint8_t* r, int sim) {
    using namespace archivefield;
    const int at = sim == 1 ? Sim1 : Sim2;
    return {r[at + SimCsq], le::u16(r, at + SimMcc), r[at + SimMnc], le::u16(r, at + SimLac),
            le::u16(r, at + SimCid)};
}
// The SIM's failure bit in the errors byte.
inline bool simFailed(const uint8_t* r, int sim) {
    return errorBits(r) & (sim == 1 ? archivefield::Sim1Failed : archivefield::Sim2Failed);
}
inline bool gpsFailed(const uint8_t* r) {
    return errorBits(r) & archivefield::GpsFailed;
}
inline bool usedSim2(const uint8_t* r) {
    return errorBits(r) & archivefield::UsedSim2;
}

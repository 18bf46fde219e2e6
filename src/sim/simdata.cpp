// SPDX-License-Identifier: GPL-3.0-or-later
#include "sim/simdata.h"

#include "archive/archiverecord.h"
#include "device/bytes.h"

#include <QDateTime>
#include <algorithm>
#include <array>
#include <climits>
#include <cmath>
#include <cstring>
#include <system_error>
#include <thread>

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

// The generated archive tells one story: a van based at a depot in south-east Moscow that drives
// to a few places around the city on working days and stands still for hours in between; a
// battery that runs down over two or three weeks and is then replaced; the weather; coverage
// that is poor in some places and on some stretches of road, and sends that fail there. Every
// value is a function of the session's time (and the record number for the small noise), so
// that any record can be made on its own and the same number always gives the same record.
namespace {

// A hash of up to three numbers: the simulator's "random" choices, the same on every run.
uint32_t mix(uint32_t a, uint32_t b = 0, uint32_t c = 0) {
    uint32_t h = a * 0x9E3779B1u ^ (b + 0x7F4A7C15u) * 0x85EBCA77u ^ (c + 0x165667B1u) * 0xC2B2AE3Du;
    h ^= h >> 15;
    h *= 0x2C1B3C6Du;
    h ^= h >> 12;
    h *= 0x297A2D39u;
    h ^= h >> 15;
    return h;
}
double unit(uint32_t h) { // 0 ... 1
    return (h >> 8) / 16777216.0;
}
double spread(uint32_t h) { // -1 ... 1
    return unit(h) * 2 - 1;
}
int64_t floorDiv(int64_t a, int64_t b) {
    return a / b - (a % b != 0 && (a < 0) != (b < 0));
}

constexpr double Pi = 3.14159265358979323846;
constexpr int64_t MoscowOffset = 3 * 3600; // the van's days are Moscow days
constexpr int64_t Day = 86400;

// Kilometres east and north of a point in the middle of Moscow.
struct Km {
    double x, y;
};
constexpr double OriginLat = 55.75, OriginLon = 37.6, KmPerDegree = 111.2, CosOriginLat = 0.5628;

struct Place {
    double lat, lon;
    int altitude;
    int coverage1, coverage2; // the usual signal quality of SIM1 (MTS) and SIM2 (Beeline) there
    bool underground;         // a car park the satellites do not reach
};
// The depot first, then the places it serves clockwise from the north, so that a tour of
// neighbours goes round the city.
const Place Places[] = {
    {55.70683, 37.73492, 135, 23, 19, false}, // depot, Tekstilshchiki
    {55.91163, 37.73076, 161, 22, 18, false}, // Mytishchi
    {55.79631, 37.93822, 152, 19, 21, false}, // Balashikha
    {55.67832, 37.89381, 141, 20, 17, false}, // Lyubertsy
    {55.43602, 37.76663, 181, 17, 15, false}, // Domodedovo
    {55.55168, 37.70864, 166, 18, 11, false}, // Vidnoye
    {55.42419, 37.55472, 173, 8, 13, false},  // a warehouse outside Podolsk
    {55.67801, 37.27768, 191, 21, 19, false}, // Odintsovo
    {55.76012, 37.61871, 128, 6, 4, true},    // an underground car park in the centre
    {55.98251, 37.18142, 212, 14, 1, false},  // Zelenograd, where Beeline barely reaches
    {55.89702, 37.42971, 182, 21, 16, false}, // Khimki
};
constexpr int PlaceCount = int(sizeof Places / sizeof Places[0]);
constexpr int Depot = 0;

Km km(const Place& p) {
    return {(p.lon - OriginLon) * KmPerDegree * CosOriginLat, (p.lat - OriginLat) * KmPerDegree};
}

// The road between two places: an S-bend of its own, the same both ways.
Km roadPoint(int from, int to, double f) {
    if (from > to) {
        std::swap(from, to);
        f = 1 - f;
    }
    const Km a = km(Places[from]), b = km(Places[to]);
    const double dx = b.x - a.x, dy = b.y - a.y;
    const double o1 = 0.18 * spread(mix(uint32_t(from), uint32_t(to), 1));
    const double o2 = 0.18 * spread(mix(uint32_t(from), uint32_t(to), 2));
    const Km c1{a.x + dx / 3 - dy * o1, a.y + dy / 3 + dx * o1};
    const Km c2{a.x + dx * 2 / 3 - dy * o2, a.y + dy * 2 / 3 + dx * o2};
    const double g = 1 - f;
    return {g * g * g * a.x + 3 * g * g * f * c1.x + 3 * g * f * f * c2.x + f * f * f * b.x,
            g * g * g * a.y + 3 * g * g * f * c1.y + 3 * g * f * f * c2.y + f * f * f * b.y};
}
double roadKm(int from, int to) {
    static const auto lengths = [] {
        std::array<std::array<double, PlaceCount>, PlaceCount> km{};
        for (int a = 0; a < PlaceCount; ++a)
            for (int b = 0; b < PlaceCount; ++b) {
                Km last = roadPoint(a, b, 0);
                for (int i = 1; i <= 16; ++i) {
                    const Km next = roadPoint(a, b, i / 16.0);
                    km[size_t(a)][size_t(b)] += std::hypot(next.x - last.x, next.y - last.y);
                    last = next;
                }
            }
        return km;
    }();
    return lengths[size_t(from)][size_t(to)];
}
// Where on a road coverage of one SIM is poor (a cutting, a tunnel, fields): a stretch of a
// quarter of the road on some roads, none on others.
bool weakStretch(int from, int to, double f, uint32_t sim) {
    if (from > to) {
        std::swap(from, to);
        f = 1 - f;
    }
    const uint32_t h = mix(uint32_t(from), uint32_t(to), 10 + sim);
    if (h % 5 >= 2) return false;
    const double centre = 0.2 + 0.6 * unit(h);
    return std::fabs(f - centre) < 0.13;
}

// One drive of a day: seconds into the local day.
struct Leg {
    int from, to;
    int64_t depart, arrive;
    double kmh;
};
struct DayPlan {
    Leg legs[5];
    int count = 0;
};

// Working days: out of the depot at seven or eight, two to four neighbouring places with stops
// of one to four hours, back in the evening. Saturdays now and then a short trip; Sundays and an
// odd day off at the depot.
DayPlan makePlan(int64_t day) {
    DayPlan plan;
    const int weekday = int(((day + 3) % 7 + 7) % 7); // 1970-01-01 was a Thursday; Monday is 0
    const uint32_t d = uint32_t(day);
    int places = weekday < 5 ? 2 + int(mix(d, 1) % 3) : (weekday == 5 && mix(d, 1) % 3 == 0 ? 1 : 0);
    if (mix(d, 2) % 19 == 0) places = 0;
    int64_t clock = 7 * 3600 + int64_t(unit(mix(d, 3)) * 5400);
    // A tour of neighbouring places, one way or the other round.
    constexpr int Served = PlaceCount - 1;
    const int first = int(mix(d, 10) % uint32_t(Served));
    const int step = mix(d, 11) % 2 ? 1 : Served - 1;
    int at = Depot;
    for (int k = 0; k <= places; ++k) {
        const int to = k < places ? 1 + (first + step * k) % Served : Depot;
        const double kmh = 30 + 25 * unit(mix(d, 20, uint32_t(k)));
        const int64_t drive = int64_t(roadKm(at, to) / kmh * 3600);
        plan.legs[plan.count++] = {at, to, clock, clock + drive, kmh};
        clock += drive + 3600 + int64_t(unit(mix(d, 30, uint32_t(k))) * 3 * 3600);
        at = to;
    }
    if (places == 0) plan.count = 0;
    return plan;
}

// Records come many to a day: a run of records keeps the plans of the last few days.
class DayPlans {
  public:
    DayPlan of(int64_t day) {
        Kept& k = kept_[size_t(day & 7)];
        if (k.day != day) k = {day, makePlan(day)};
        return k.plan;
    }

  private:
    struct Kept {
        int64_t day = INT64_MIN;
        DayPlan plan;
    };
    std::array<Kept, 8> kept_;
};

// Where the van is at a time, and how it moves.
struct Motion {
    Km at;
    int place = -1; // standing at this place; -1 while driving
    int altitude = 0;
    double kmh = 0, courseDegrees = 0;
    bool weak1 = false, weak2 = false; // on a poorly covered stretch of road
    uint32_t parking = 0;              // which stop (the same key for the whole stop)
};

// The night a day ends with: a day without drives goes on with the night before it.
uint32_t nightKey(int64_t day, DayPlans& plans) {
    for (int back = 0; back < 14; ++back, --day)
        if (plans.of(day).count > 0) break;
    return mix(uint32_t(day), 40);
}

Motion motionAt(uint32_t time, DayPlans& plans) {
    const int64_t local = int64_t(time) + MoscowOffset;
    const int64_t day = floorDiv(local, Day);
    const int64_t second = local - day * Day;
    const DayPlan plan = plans.of(day);
    Motion m;
    m.place = Depot;
    m.parking = nightKey(day - 1, plans);
    for (int k = 0; k < plan.count; ++k) {
        const Leg& leg = plan.legs[k];
        if (second < leg.depart) break;
        if (second < leg.arrive) {
            const double f = double(second - leg.depart) / double(leg.arrive - leg.depart);
            m.place = -1;
            m.at = roadPoint(leg.from, leg.to, f);
            const Km ahead = roadPoint(leg.from, leg.to, std::min(1.0, f + 0.01));
            const Km behind = roadPoint(leg.from, leg.to, std::max(0.0, f - 0.01));
            m.courseDegrees = std::atan2(ahead.x - behind.x, ahead.y - behind.y) * 180 / Pi;
            if (m.courseDegrees < 0) m.courseDegrees += 360;
            m.kmh = leg.kmh;
            m.altitude = int(Places[leg.from].altitude * (1 - f) + Places[leg.to].altitude * f +
                             14 * std::sin(f * Pi * 5));
            m.weak1 = weakStretch(leg.from, leg.to, f, 1);
            m.weak2 = weakStretch(leg.from, leg.to, f, 2);
            return m;
        }
        m.place = leg.to;
        m.parking = leg.to == Depot ? nightKey(day, plans) : mix(uint32_t(day), 50, uint32_t(k));
    }
    // Parked somewhere in the place's yard or street, up to some 40 m from its middle.
    const Km centre = km(Places[m.place]);
    m.at = {centre.x + 0.04 * spread(mix(m.parking, 1)), centre.y + 0.04 * spread(mix(m.parking, 2))};
    m.altitude = Places[m.place].altitude;
    return m;
}

// Outside air in Moscow: the seasons, a week or two of weather, warmest at three in the afternoon.
double airCelsius(uint32_t time) {
    const double days = (double(time) - 1768435200.0) / Day; // from mid-January 2026
    const double season = 5.8 - 12.8 * std::cos(2 * Pi * days / 365.25);
    const double weather = 3.2 * std::sin(2 * Pi * days / 6.3 + 1) +
                           2.4 * std::sin(2 * Pi * days / 11.7 + 2) +
                           1.8 * std::sin(2 * Pi * days / 29.5 + 0.5) + 1.1 * std::sin(2 * Pi * days / 3.1);
    const double hours = double((int64_t(time) + MoscowOffset) % Day) / 3600;
    const double swing = 3.5 + 2.5 * (1 - std::cos(2 * Pi * days / 365.25)) / 2; // wider in summer
    return season + weather + swing * std::cos(2 * Pi * (hours - 15) / 24);
}

// Batteries: one fitted every three weeks or so, on a working afternoon; each lasts about
// as long as it is left in, sometimes a little less.
constexpr int64_t BatteryStart = int64_t(ArchiveEpoch) - 10 * Day;
constexpr int64_t BatterySlot = 20 * Day;
int64_t batteryFitted(int64_t battery) {
    const int64_t slot = BatteryStart + battery * BatterySlot;
    const int64_t day = floorDiv(slot + MoscowOffset, Day) + int64_t(mix(uint32_t(battery), 60) % 6);
    return day * Day - MoscowOffset + 10 * 3600 + int64_t(unit(mix(uint32_t(battery), 61)) * 6 * 3600);
}
struct Battery {
    int64_t index;
    int64_t fitted;
    double used; // 0 when fitted, 1 when empty
};
Battery batteryAt(uint32_t time) {
    int64_t i = floorDiv(int64_t(time) - BatteryStart, BatterySlot);
    if (int64_t(time) < batteryFitted(i)) --i;
    const int64_t fitted = batteryFitted(i), next = batteryFitted(i + 1);
    const double life = double(next - fitted) / (0.88 + 0.16 * unit(mix(uint32_t(i), 62)));
    return {i, fitted, double(int64_t(time) - fitted) / life};
}
// A lithium cell: a quick first drop, a long slope, the knee at the end.
double cellVolts(double used) {
    const double knee = std::max(0.0, (used - 0.8) / 0.2);
    return std::max(3.3, 4.16 - 0.15 * (1 - std::exp(-used / 0.06)) - 0.35 * used - 0.26 * knee * knee);
}

int clampCsq(double value) {
    return int(std::clamp(std::lround(value), 0L, 31L));
}

SimRecord makeRecord(uint32_t number, uint32_t time, uint32_t seed, DayPlans& plans) {
    SimRecord r{};
    uint8_t* p = r.data();
    const auto noise = [seed](uint32_t what) { return spread(mix(seed, what, 0x5EED)); };
    const auto chance = [seed](uint32_t what) { return unit(mix(seed, what, 0xC0DE)); };

    const Motion m = motionAt(time, plans);
    const Motion before = motionAt(time - 1800, plans);
    const Battery battery = batteryAt(time);
    const bool justFitted = int64_t(time) - battery.fitted < 1800;
    const bool underground = m.place >= 0 && Places[m.place].underground;

    // Position: the receiver wanders a few metres around where the van stands.
    const bool multipath = chance(1) < 0.03;
    const double wander = multipath ? 0.008 : 0.0025;
    const double x = m.at.x + wander * noise(2), y = m.at.y + wander * noise(3);
    le::put32(p, 0, number);
    le::putf32(p, 4, float(OriginLat + y / KmPerDegree));
    le::putf32(p, 8, float(OriginLon + x / (KmPerDegree * CosOriginLat)));
    le::put16(p, 12, uint16_t(int16_t(m.altitude + std::lround(4 * noise(4)))));
    const bool moving = m.place < 0;
    le::put16(p, 14, uint16_t(moving ? std::lround(m.kmh * (1 + 0.3 * noise(5)) * 10) : 0));
    le::put16(p, 16,
              uint16_t(moving ? std::lround(std::fmod(m.courseDegrees + 4 * noise(6) + 360, 360) * 10) : 0));

    // Satellites in view: fewer under bridges and trees, none under a roof; after a restart the
    // receiver reports 0,0 until its first fix.
    uint8_t errors = 0;
    bool noFix = underground || (m.weak1 && m.weak2) || chance(7) < 0.02;
    int gps = 6 + int(mix(seed, 8) % 6), glonass = 3 + int(mix(seed, 9) % 6);
    if (justFitted) {
        le::putf32(p, 4, 0.0f);
        le::putf32(p, 8, 0.0f);
        gps = glonass = 0;
    } else if (noFix) {
        errors |= 0x02;
        gps = int(mix(seed, 8) % 3);
        glonass = int(mix(seed, 9) % 2);
    }
    p[18] = uint8_t(gps | glonass << 4);
    le::put32(p, 19, time);

    // Signal of each SIM where the van is; SIM2's card was out for the whole life of some batteries.
    const int coverage1 = moving ? (m.weak1 ? 4 : 21) : Places[m.place].coverage1;
    const int coverage2 = moving ? (m.weak2 ? 2 : 17) : Places[m.place].coverage2;
    const int csq1 = clampCsq(coverage1 + 3 * noise(10));
    int csq2 = clampCsq(coverage2 + 3 * noise(11));
    if (csq2 < 2 || chance(12) < 0.015) csq2 = 99;
    if (chance(13) < 0.004) errors |= 0x10;
    if (battery.index % 7 == 3) errors |= 0x20;
    p[23] = uint8_t(csq1);
    le::put16(p, 24, 250);
    p[26] = 1;
    const uint32_t cell = mix(uint32_t(std::lround(x * 0.7)), uint32_t(std::lround(y * 0.7)));
    le::put16(p, 27, uint16_t(0x1A00 + cell % 64));
    le::put16(p, 29, uint16_t(cell >> 16));
    p[31] = uint8_t(csq2);
    le::put16(p, 32, 250);
    p[34] = 99;
    le::put16(p, 35, uint16_t(0x2B00 + (cell >> 8) % 64));
    le::put16(p, 37, uint16_t(cell));

    // The tracker falls back to SIM2 when SIM1 has failed or hears next to nothing.
    const bool sim1Usable = !(errors & 0x10);
    const bool sim2Usable = !(errors & 0x20) && csq2 <= 31;
    const bool useSim2 = sim2Usable && (!sim1Usable || (csq1 < 6 && csq2 >= 8));
    if (useSim2) errors |= 0x40;
    const int csq = useSim2 ? csq2 : (sim1Usable ? csq1 : 0);
    const double failRate = csq <= 3 ? 0.9 : csq <= 6 ? 0.6 : csq <= 9 ? 0.25 : csq <= 13 ? 0.04 : 0.003;
    const double roll = chance(14);
    const bool failed = roll < failRate;
    if (failed && csq <= 6) errors |= 0x01;

    // Battery: lower under the modem's load and in the cold; the tracker flags it when low.
    const double air = airCelsius(time);
    const double volts = cellVolts(battery.used) - 0.002 * std::max(0.0, 10 - air) + 0.008 * noise(15);
    le::put16(p, 39, uint16_t(std::lround(volts * 1000)));
    if (volts < 3.5) errors |= 0x80;
    // A session takes longer on a weak signal and runs to the timeout when it fails.
    const int seconds =
        failed ? 120 + int(mix(seed, 16) % 180) : 18 + (31 - std::min(csq, 31)) * 3 + int(mix(seed, 16) % 25);
    le::put16(p, 43, uint16_t(seconds));
    // In the van: warmer than the air when it drives with the heater on, milder under a roof.
    double celsius = underground ? 8 + 0.3 * air : air + (moving ? 4 : 0);
    p[45] = uint8_t(int8_t(std::lround(std::clamp(celsius + 0.8 * noise(17), -40.0, 60.0))));
    p[46] = uint8_t(0x01 | (failed ? 0x04 : 0)); // a failed session sends an SMS to the first phone

    // Why the record was made: the interval, the van starting or stopping, a battery fitted,
    // the cold limit; now and then one of the rarer causes the tracker also writes.
    uint16_t reasons = 0x0001;
    if (justFitted)
        reasons = 0x0200;
    else if (moving && before.place >= 0)
        reasons = 0x0002;
    else if (!moving && before.place < 0)
        reasons = 0x0004;
    else if (moving && mix(seed, 18) % 3 == 0)
        reasons = mix(seed, 18) % 2 ? 0x0100 : 0x0020;
    if (celsius < -20) reasons |= 0x4000;
    if (mix(seed, 19) % 41 == 0) {
        const uint16_t rare[] = {0x9000, 0x1000, 0x0008, 0x0040, 0x0010};
        reasons = rare[mix(seed, 20) % 5];
    }
    le::put16(p, 47, reasons);
    p[49] = errors;
    sealArchiveRecord(p);
    // The delivery mark is written after the record: both servers, one of them, or none.
    p[56] = failed ? 0xFF : (roll < failRate + 0.02 ? 0xF0 : (roll < failRate + 0.03 ? 0x0F : 0x00));
    return r;
}

} // namespace

SimRecord makeSimRecord(uint32_t number, uint32_t time, uint32_t seed) {
    DayPlans plans;
    return makeRecord(number, time, seed, plans);
}

std::vector<SimRecord> makeRecentRecords(int count, uint32_t newest) {
    std::vector<SimRecord> out;
    DayPlans plans;
    for (int i = 0; i < count; ++i) {
        // Delivered newest-first but not strictly in order, as a ring buffer is read.
        const uint32_t number = newest - uint32_t((i * 37) % count);
        SimRecord r = makeRecord(number, ArchiveEpoch + number * 1800, number, plans);
        if (i % 7 == 6) r[10] ^= 0x5A; // damaged after sealing
        out.push_back(r);
    }
    return out;
}

std::vector<SimBlock> makeFlashArchive(int blocks, int recordsInLastBlock) {
    blocks = std::max(blocks, 0);
    std::vector<SimBlock> out(static_cast<size_t>(blocks));
    // Each block is made from its own numbers alone, so a full flash (some 70,000 records, nearly
    // half of a CLI run's time) is made on every core, each from its own run of blocks.
    const auto make = [&out, blocks, recordsInLastBlock](int from, int to) {
        DayPlans plans;
        for (int b = from; b < to; ++b) {
            SimBlock& block = out[size_t(b)];
            block.fill(0xFF);
            const int filled = (b == blocks - 1) ? recordsInLastBlock : ArchiveSlotsPerBlock;
            uint32_t number = uint32_t(b) * ArchiveSlotsPerBlock + 1;
            for (int slot = 0; slot < filled; ++slot, ++number) {
                const SimRecord r = makeRecord(number, ArchiveEpoch + number * 1800, number, plans);
                std::copy(r.begin(), r.end(), block.begin() + slot * ArchiveRecordSize);
            }
        }
    };
    const int cores = int(std::clamp(std::thread::hardware_concurrency(), 1u, 8u));
    const int parts = blocks >= 256 ? cores : 1;
    std::vector<std::thread> others;
    int started = 1;
    try {
        for (; started < parts; ++started)
            others.emplace_back(make, blocks * started / parts, blocks * (started + 1) / parts);
    } catch (const std::system_error&) { // no thread to be had: the rest is made here
    }
    make(0, blocks / parts);
    for (int k = started; k < parts; ++k)
        make(blocks * k / parts, blocks * (k + 1) / parts);
    for (std::thread& t : others)
        t.join();
    return out;
}

uint32_t lastRecordNumber(const std::vector<SimBlock>& blocks) {
    // From the end, where a flash written in order keeps its highest number, and a record's
    // checksum only looked at when its number would be the highest yet.
    uint32_t last = 0;
    for (auto block = blocks.rbegin(); block != blocks.rend(); ++block)
        for (int slot = ArchiveSlotsPerBlock - 1; slot >= 0; --slot) {
            const uint8_t* record = block->data() + slot * ArchiveRecordSize;
            if (recordNumber(record) > last && CheckArchiveRecord(record)) last = recordNumber(record);
        }
    return last;
}

// SPDX-License-Identifier: GPL-3.0-or-later
#include "report/findings.h"

#include "archive/archiverecord.h"
#include "archive/archivevalues.h"

#include <algorithm>

namespace {

// Turns the chosen archive rows into figures. Records that pass the check become sessions, sorted
// by time, and separate passes over them give the delivery shares and extremes, the batteries, and
// then the silences and time out of range. The summary has to be filled before the first pass,
// which looks up the times of its extremes, and the sorting has to come before everything that
// compares neighbours. Each session only points into the table's records, so the table must stay
// unchanged meanwhile.
struct Session {
    uint32_t time;
    uint32_t number;
    const uint8_t* record;
};

// The schedule's period in seconds: hourly every X hours, daily every X days; 0 when the record
// was never read (no report ID) or gives none.
int schedulePeriod(const SettingsRecord* settings) {
    if (!settings || settings->u8(field::ReportId) == 0) return 0;
    const int every = settings->u8(field::SchedulePeriod);
    // With a period of 6, mode 3 gives 518400 s and every other mode 21600 s.
    return every * (settings->u8(field::ScheduleMode) == 3 ? 86400 : 3600);
}

// The usual gap between sessions, for an archive whose schedule is not known.
int usualGap(const std::vector<Session>& sessions) {
    std::vector<uint32_t> gaps;
    for (size_t i = 1; i < sessions.size(); ++i)
        if (sessions[i].time > sessions[i - 1].time) gaps.push_back(sessions[i].time - sessions[i - 1].time);
    if (gaps.empty()) return 0;
    // The median, so a few long silences do not stretch it. With an even count it is the upper
    // middle one: 3600, 3600, 7200, 86400 give 7200.
    std::nth_element(gaps.begin(), gaps.begin() + ptrdiff_t(gaps.size() / 2), gaps.end());
    return int(std::min<uint32_t>(gaps[gaps.size() / 2], INT32_MAX / 2));
}

// Needs the sessions in time order. Splits them into batteries at each voltage jump, then sets
// daysLeft only if there is something to project from.
void findBatteries(const std::vector<Session>& sessions, ArchiveFindings& f) {
    size_t firstOfCurrent = 0;
    for (size_t i = 0; i < sessions.size(); ++i) {
        const double volts = batteryVolts(sessions[i].record);
        // Only neighbours are compared: 3.6 V then 3.9 V starts a new battery, while a slow climb
        // in steps below the limit does not.
        if (i == 0 || volts - batteryVolts(sessions[i - 1].record) >= BatteryReplacedRise) {
            if (i > 0) f.batteries.back().replaced = true;
            f.batteries.push_back({sessions[i].time, sessions[i].time, volts, volts, i > 0, false});
            firstOfCurrent = i;
        }
        f.batteries.back().to = sessions[i].time;
        f.batteries.back().endVolts = volts;
    }
    if (f.batteries.empty()) return;
    const BatteryService& current = f.batteries.back();
    double served = 0;
    int replaced = 0;
    for (const BatteryService& b : f.batteries)
        if (b.fittedSeen && b.replaced) {
            served += b.days();
            ++replaced;
        }
    if (replaced > 0) {
        // Replaced batteries that served 100 and 120 days average 110, so one in use for 30 days
        // has 80 left; past the mean it stays at 0.
        f.daysLeft = std::max(0.0, served / replaced - current.days());
        f.daysLeftFromHistory = true;
        return;
    }
    // No battery's whole service to go by: the current one's own slope (least squares), from a
    // day of records on, projected to the low mark.
    if (current.days() < 1) return;
    double n = 0, st = 0, sv = 0, stt = 0, stv = 0;
    for (size_t i = firstOfCurrent; i < sessions.size(); ++i) {
        const double t = (double(sessions[i].time) - double(current.from)) / 86400.0;
        const double v = batteryVolts(sessions[i].record);
        n += 1;
        st += t;
        sv += v;
        stt += t * t;
        stv += t * v;
    }
    const double denominator = n * stt - st * st;
    if (denominator <= 0) return;
    const double slope = (n * stv - st * sv) / denominator; // volts a day
    // A level or rising line never reaches the low mark, so daysLeft stays empty.
    if (slope >= 0) return;
    // The fitted line's value at the last session, not the last reading, which may be off the
    // line. From 3.7 V at -0.01 V a day, 3.5 V is 20 days away.
    const double now = (sv - slope * st) / n + slope * current.days();
    f.daysLeft = std::max(0.0, (now - BatteryLowVolts) / -slope);
}

} // namespace

// The upper bounds belong to their band: 9 is Weak, 10 is Fair, 20 is Excellent. A failed SIM is
// None whatever its CSQ field holds.
SignalBand signalBand(const uint8_t* r) {
    const int sim = usedSim2(r) ? 2 : 1;
    if (simFailed(r, sim)) return SignalBand::None;
    const int csq = simFields(r, sim).csq;
    if (csq > 31) return SignalBand::None; // 99: not measurable
    return csq <= 9    ? SignalBand::Weak
           : csq <= 14 ? SignalBand::Fair
           : csq <= 19 ? SignalBand::Good
                       : SignalBand::Excellent;
}

ArchiveFindings findInArchive(const ArchiveTable& table, const std::vector<int>& rows,
                              const SettingsRecord* settings) {
    ArchiveFindings f;
    f.summary = summarizeArchive(table, rows);
    std::vector<Session> sessions;
    sessions.reserve(rows.size());
    for (const int row : rows) {
        // The sign is tested before the cast, which would turn a negative row into a huge index.
        if (row < 0 || size_t(row) >= table.records.size()) continue;
        const uint8_t* r = table.records[size_t(row)].data();
        // As in the summary, which counts them: a damaged record is no session.
        if (CheckArchiveRecord(r)) sessions.push_back({recordTime(r), recordNumber(r), r});
    }
    std::sort(sessions.begin(), sessions.end(), [](const Session& a, const Session& b) {
        return a.time != b.time ? a.time < b.time : a.number < b.number;
    });

    bool coldSeen = false, warmSeen = false;
    for (const Session& s : sessions) {
        const uint8_t* r = s.record;
        const bool sent = isSent(r);
        SentShare& sim = f.bySim[usedSim2(r) ? 1 : 0];
        SentShare& band = f.byBand[size_t(signalBand(r))];
        sim.sent += sent;
        band.sent += sent;
        ++sim.sessions;
        ++band.sessions;
        if (hasValidFix(r)) ++f.withFix;
        const int celsius = temperatureCelsius(r);
        // In time order the first match is the earliest session at that extreme.
        if (!coldSeen && celsius == f.summary.temperatureMin) {
            f.coldestTime = s.time;
            coldSeen = true;
        }
        if (!warmSeen && celsius == f.summary.temperatureMax) {
            f.warmestTime = s.time;
            warmSeen = true;
        }
    }
    findBatteries(sessions, f);

    f.periodSeconds = schedulePeriod(settings);
    f.periodFromSettings = f.periodSeconds > 0;
    if (!f.periodFromSettings) f.periodSeconds = usualGap(sessions);
    // The range does not hang on the schedule: a record that was read but gives no period still
    // supplies its limits.
    if (settings && settings->u8(field::ReportId) != 0) {
        f.rangeKnown = true;
        f.rangeLow = settings->s8(field::TempLowerLimit);
        f.rangeHigh = settings->s8(field::TempUpperLimit);
    }
    // A session's temperature holds until the next one, but no longer than twice the period:
    // what happened in a silence is not known.
    const int64_t longest = 2 * int64_t(f.periodSeconds);
    for (size_t i = 1; i < sessions.size(); ++i) {
        const int64_t gap = int64_t(sessions[i].time) - int64_t(sessions[i - 1].time);
        if (f.periodSeconds > 0 && gap > longest)
            f.silences.push_back({sessions[i - 1].time, sessions[i].time});
        if (!f.rangeKnown) continue;
        const int celsius = temperatureCelsius(sessions[i - 1].record);
        // With a period of 3600 s, a gap of 10000 s is a silence and adds 7200 s at the earlier
        // session's temperature. The last session adds nothing, having no successor.
        const int64_t span = f.periodSeconds > 0 ? std::min(gap, longest) : gap;
        if (celsius < f.rangeLow) f.secondsBelow += span;
        if (celsius > f.rangeHigh) f.secondsAbove += span;
    }
    return f;
}

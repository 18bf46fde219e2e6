// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// Settings records that hold values the editor cannot show as they are (numbers outside a
// control's range, codes without a list entry, derived fields that do not follow their source),
// for the tests of a write-back nobody edited: named cases on the simulated tracker's record, then
// records of random bytes drawn from a fixed seed. None carries the one-shot clear-memory command,
// which every write-back clears, nor a control password.
#include "settings/settingsrecord.h"
#include "sim/simdata.h"

#include <QRandomGenerator>
#include <QString>
#include <functional>
#include <vector>

struct KeptCase {
    QString name;
    uint16_t version;
    SettingsRecord record;
};

inline std::vector<KeptCase> keptCases(int drawn) {
    using namespace field;
    SettingsRecord plausible; // class 3 at 10.15 on (motion start 3)
    plausible.replace(defaultSimSettings().data(), SettingsRecord::Size);
    const auto classTwo = [](SettingsRecord& r) {
        r.setU16(MotionStart, 0);
        r.setU16(MotionStop, 0);
    };
    struct Named {
        const char* name;
        uint16_t version;
        std::function<void(SettingsRecord&)> setup;
    };
    const std::vector<Named> named = {
        {"period 0", 1016, [](SettingsRecord& r) { r.setU8(SchedulePeriod, 0); }},
        {"hourly hour 100", 1016,
         [](SettingsRecord& r) {
             r.setU8(ScheduleMode, 2);
             r.setU8(ScheduleHour, 100);
         }},
        {"hourly hour 200, class 2", 1015,
         [&](SettingsRecord& r) {
             classTwo(r);
             r.setU8(ScheduleMode, 2);
             r.setU8(ScheduleHour, 200);
         }},
        {"hourly hour 200 before 10.15", 900,
         [](SettingsRecord& r) {
             r.setU8(ScheduleMode, 2);
             r.setU8(ScheduleHour, 200);
             r.setU8(SchedulePeriod, 0);
         }},
        {"daily hour 5, time zone 14", 1016,
         [](SettingsRecord& r) {
             r.setU8(ScheduleMode, 3);
             r.setU8(ScheduleHour, 5);
             r.setU8(TimeZone, 14);
         }},
        {"daily hour 100", 1016,
         [](SettingsRecord& r) {
             r.setU8(ScheduleMode, 3);
             r.setU8(ScheduleHour, 100);
         }},
        {"daily hour 30", 1016,
         [](SettingsRecord& r) {
             r.setU8(ScheduleMode, 3);
             r.setU8(ScheduleHour, 30);
         }},
        {"time zone -13", 1016, [](SettingsRecord& r) { r.setU8(TimeZone, -13); }},
        {"schedule mode 0", 1016, [](SettingsRecord& r) { r.setU8(ScheduleMode, 0); }},
        {"schedule mode 1, daily hour past 23", 1016,
         [](SettingsRecord& r) {
             r.setU8(ScheduleMode, 1);
             r.setU8(ScheduleHour, 30);
         }},
        {"schedule mode 4", 1016, [](SettingsRecord& r) { r.setU8(ScheduleMode, 4); }},
        {"temperature limits beyond -55..125", 1016,
         [](SettingsRecord& r) {
             r.setU8(TempLowerLimit, -128);
             r.setU8(TempUpperLimit, 127);
         }},
        {"crossed temperature limits", 1016,
         [](SettingsRecord& r) {
             r.setU8(TempLowerLimit, 40);
             r.setU8(TempUpperLimit, -20);
         }},
        {"numbers below their ranges", 1016,
         [](SettingsRecord& r) {
             r.setU16(StopActiveTime, 0);
             r.setU8(MotionSensitivity, 0);
             r.setU8(MaxActiveMinutes, 0);
             r.setU8(CorrectionOrDepassivation, -3);
             r.setU8(MotionActiveTime, 200);
         }},
        {"times of day past midnight", 1016,
         [](SettingsRecord& r) {
             r.setU16(Interval1From, 25 * 60 + 10);
             r.setU16(Interval2To, 65535);
         }},
        {"codes without an entry", 1016,
         [](SettingsRecord& r) {
             r.setU8(LedIndication, 3);
             r.setU8(LocationMethod, 11);
             r.setU8(WebSyncSettings, 9);
             r.setU8(Sim1BalanceFrequency, 200);
             r.setBits(MinVoltageExceptSchedule, 7);
             r.setBits(MinVoltage, 7);
             r.setBits(BleModuleMode, 2);
             r.setBits(BleAddressAsId, 2);
         }},
        {"motion mode 6 in class 2", 1016,
         [&](SettingsRecord& r) {
             classTwo(r);
             r.setU8(MotionMode, 6);
         }},
        {"derived fields that do not follow their source", 1016,
         [](SettingsRecord& r) {
             r.setU8(Phone1Used, 0); // a number is there
             r.setU8(Phone3Used, 7); // no number is there
             r.setBits(Server1InUse, 0);
             r.setU16(Server2Port, 0); // and its in-use bit still set
             r.setBits(Sim1ApnGiven, 0);
         }},
    };
    std::vector<KeptCase> cases;
    for (const Named& n : named) {
        SettingsRecord r = plausible;
        n.setup(r);
        cases.push_back({QString::fromLatin1(n.name), n.version, r});
    }
    QRandomGenerator random(20260415);
    const uint16_t versions[] = {0, 150, 900, 1014, 1015, 1016};
    for (int i = 0; i < drawn; ++i) {
        SettingsRecord r;
        for (int k = 0; k < SettingsRecord::Size; ++k)
            r.data()[k] = uint8_t(random.bounded(256));
        r.resetForRead();
        r.setBits(ClearMemory, 0);
        r.data()[ControlPassword] = 0; // opened without a prompt; the rest of the field stays random
        cases.push_back({QStringLiteral("random %1").arg(i), versions[random.bounded(6)], r});
    }
    return cases;
}

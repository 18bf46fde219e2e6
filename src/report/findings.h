// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// What an archive says about the tracker's service, as figures: each battery from one
// replacement to the next, how sessions were delivered per SIM and by signal, how often the
// receiver had a fix, the silences, the temperature against the configured range and the most
// frequent failures. The service report writes them as sentences (report/findingtext.h).
#include "archive/archivesummary.h"
#include "settings/settingsrecord.h"

#include <array>
#include <cstdint>
#include <optional>
#include <vector>

// A voltage rise of at least this much from one session to the next is a battery replaced:
// a cell recovers only a few hundredths between sessions, a fresh one is half a volt higher.
constexpr double BatteryReplacedRise = 0.2;
// The voltage the days left are projected to, where the tracker starts noting "Bat".
constexpr double BatteryLowVolts = 3.5;

struct BatteryService {
    uint32_t from = 0, to = 0; // the first and last session on this battery
    double startVolts = 0, endVolts = 0;
    bool fittedSeen = false; // its replacement is in the archive (not in before the first record)
    bool replaced = false;   // a later battery followed it
    double days() const { return (double(to) - double(from)) / 86400.0; }
};

struct SentShare {
    int sent = 0, sessions = 0;
    double percent() const { return sessions ? 100.0 * sent / sessions : 0; }
};

// Bands of the signal quality (CSQ) of the SIM a session used.
enum class SignalBand { Weak, Fair, Good, Excellent, None };
constexpr int SignalBands = 5;
SignalBand signalBand(const uint8_t* record);

struct Silence {
    uint32_t from = 0, to = 0; // the sessions before and after it
};

struct ArchiveFindings {
    ArchiveSummary summary;                // as `trovik-cli archive --summary` gives it
    std::vector<BatteryService> batteries; // in time order; the last is the one in use
    // Days left for the battery in use, when they can be projected: from the mean service of
    // the batteries replaced before it, or without one from its own voltage slope.
    std::optional<double> daysLeft;
    bool daysLeftFromHistory = false;
    std::array<SentShare, 2> bySim;             // sessions that used SIM1, SIM2
    std::array<SentShare, SignalBands> byBand;  // by SignalBand
    int withFix = 0;                            // sessions with a valid fix
    int periodSeconds = 0;                      // the schedule's period (0: not known)
    bool periodFromSettings = false;            // else the usual gap between sessions
    std::vector<Silence> silences;              // gaps longer than twice the period
    uint32_t coldestTime = 0, warmestTime = 0;  // the first session at each extreme
    bool rangeKnown = false;                    // the settings give a temperature range
    int rangeLow = 0, rangeHigh = 0;            // °C
    int64_t secondsBelow = 0, secondsAbove = 0; // time outside the range
};

// Over the records of the given table rows (any order; empty rows passed over, and records that
// fail CheckArchiveRecord, which the summary counts as left out). `settings`:
// the tracker's settings record, when it has been read (the schedule and the temperature range).
ArchiveFindings findInArchive(const ArchiveTable& table, const std::vector<int>& rows,
                              const SettingsRecord* settings);

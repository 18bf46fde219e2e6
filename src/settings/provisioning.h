// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// The provisioning line: tracker after tracker, the template record with the unit's own values
// from the units file is written, read back and compared, and one line per unit goes to the
// report. A unit that fails does not stop the line.
#include "device/devicelink.h"
#include "io/result.h"
#include "settings/settingsrecord.h"
#include "settings/unitsfile.h"

#include <QString>
#include <QStringList>
#include <optional>

// What became of one unit, as its report line says.
struct UnitOutcome {
    QString time; // local time with its offset from UTC, ISO 8601
    QString deviceId, imei, firmware;
    bool ok = false;
    QStringList changedKeys;
    QString message; // why it failed
    // The line was asked to stop before anything was written to the unit: no line is reported.
    bool stopped = false;
    std::optional<SettingsRecord> written; // the record written and read back alike (ok only)
};

// The person at the line and the report.
class ProvisionIo {
  public:
    virtual ~ProvisionIo() = default;
    // What to do next, and what became of a unit.
    virtual void say(const QString& text) = 0;
    // The control password for a unit whose record has one; nothing when none is given.
    virtual std::optional<QString> password() = 0;
    // The password given was wrong or none was given: the next unit asks again.
    virtual void passwordNotAccepted() {}
    // Writes the unit's line to the report for good, or says why it cannot be written.
    virtual Result<> record(const UnitOutcome& outcome) = 0;
    // False once the person has asked the line to stop (Ctrl-C). A unit whose write has begun
    // is still read back and reported; the line stops after it.
    virtual bool keepGoing() = 0;
    // Between two ticks of the link.
    virtual void pause() = 0;
};

struct ProvisionPlan {
    SettingsRecord templateRecord;
    const UnitsFile* units = nullptr;      // none: every unit gets the template alone
    bool unitsRequired = false;            // a unit without a row in the units file fails
    bool once = false;                     // stop after one unit
    Language language = Language::Russian; // of what the line says and reports
};

struct ProvisionSummary {
    int units = 0, failed = 0;
    bool reportFailed = false; // the line stopped because the report could not be written
    QString reportError;       // why
};

ProvisionSummary runProvisioning(DeviceLink& link, const ProvisionPlan& plan, ProvisionIo& io);

// One unit on a connected link: everything after the tracker is found. The outcome has no time.
UnitOutcome provisionUnit(DeviceLink& link, const ProvisionPlan& plan, ProvisionIo& io);

// The report's first line and a unit's line (CSV, CR LF).
QString provisionReportHeader();
QString provisionReportLine(const UnitOutcome& outcome);

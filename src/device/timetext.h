// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// Device times written as FormatDeviceTime writes them, fast enough for every row of a full
// archive: the date from a cache of the days already written (QLocale writes each day once), the
// time of day by the locale's pattern read once. A pattern this writer does not know, or one
// whose text differs from QLocale's for a set of sample times, is left to QLocale every time, so
// the text is always QLocale's.
#include "device/devicetime.h"
#include "language/uilanguage.h"

#include <QString>
#include <cstdint>
#include <unordered_map>
#include <vector>

class DeviceTimeText {
  public:
    explicit DeviceTimeText(Language language);
    explicit DeviceTimeText(const TimeTextFormats& formats); // another locale's (tests)
    // The short date, a blank and the long time, as FormatDeviceTime gives them.
    QString text(uint32_t deviceTime);
    // The same text appended to `out` (no allocation once `out` has grown).
    void append(QString& out, uint32_t deviceTime);
    // Whether the time of day is written by the pattern (else by QLocale). Exposed for tests.
    bool patternUsed() const { return !parts_.empty(); }

  private:
    struct Part {
        enum Kind { Text, Hour24, Hour12, Minute, Second, AmPm } kind;
        int width; // digits at least (1 or 2)
        QString text;
    };
    bool readPattern(const QString& format);
    void appendTimeOfDay(QString& out, uint32_t seconds) const;

    const TimeTextFormats formats_;
    std::vector<Part> parts_;
    QString am_, pm_;
    std::unordered_map<uint32_t, QString> days_;
};

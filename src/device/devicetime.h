// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// Device times are seconds since 1970-01-01 UTC; they are shown shifted by the local
// standard-time offset (daylight saving never applied).
#include "language/uilanguage.h"

#include <QByteArray>
#include <QLocale>
#include <QString>
#include <cstdint>

// Seconds west of UTC of local standard time, fixed at the first call (TZ, else the system zone).
int32_t StandardTimeOffset();
// Fixes StandardTimeOffset, then, when TZ is unset, sets it to the system's zone file
// (":/etc/localtime", the same zone) so that the C library reads that file once instead of
// looking at it again for every local time it makes. Called first thing in main().
void readTimeZoneOnce();
// Computes the offset from a TZ value (null when TZ is unset) and the system zone's
// standard offset in seconds east of UTC. Exposed for tests.
int32_t computeStandardTimeOffset(const QByteArray* tz, int32_t systemStandardSecondsEast);

// How times are written in one language: the short date, the long time (hours, minutes,
// seconds, no zone name) and the short time (hours, minutes) of the system's locale when it
// speaks that language, of Russia's or the United States' otherwise.
struct TimeTextFormats {
    explicit TimeTextFormats(Language language);
    explicit TimeTextFormats(const QLocale& locale); // that locale's formats
    QLocale locale;
    QString date, time, minutes;
};
const TimeTextFormats& timeTextFormats(Language language);

// The short date, a blank and the long time of the language.
QString FormatDeviceTime(uint32_t deviceTime, Language language);
// The long time format of a locale without its time-zone token.
QString timeFormatWithoutZone(const QString& longTimeFormat);

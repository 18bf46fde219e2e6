// SPDX-License-Identifier: GPL-3.0-or-later
#include "device/devicetime.h"

#include "device/timetext.h"

#include <QDateTime>
#include <QLocale>
#include <QRegularExpression>
#include <QTimeZone>
#include <cctype>
#include <cstdlib>

namespace {

int32_t systemOffset() {
    const bool tzSet = qEnvironmentVariableIsSet("TZ");
    const QByteArray tz = qgetenv("TZ");
    const int32_t east = QTimeZone::systemTimeZone().standardTimeOffset(QDateTime::currentDateTimeUtc());
    return computeStandardTimeOffset(tzSet ? &tz : nullptr, east);
}

// The system's locale when it speaks the language (C speaks English); otherwise the language's
// own (Russia, United States), so month names and AM/PM are never in the other language.
QLocale languageLocale(Language language) {
    const bool english = isEnglish(language);
    const QLocale system = QLocale::system();
    const QLocale::Language spoken = system.language();
    if (english ? spoken == QLocale::English || spoken == QLocale::C : spoken == QLocale::Russian)
        return system;
    return english ? QLocale(QLocale::English, QLocale::UnitedStates)
                   : QLocale(QLocale::Russian, QLocale::Russia);
}

} // namespace

TimeTextFormats::TimeTextFormats(Language language) : TimeTextFormats(languageLocale(language)) {}

TimeTextFormats::TimeTextFormats(const QLocale& locale)
    : locale(locale), date(locale.dateFormat(QLocale::ShortFormat)),
      time(timeFormatWithoutZone(locale.timeFormat(QLocale::LongFormat))),
      minutes(timeFormatWithoutZone(locale.timeFormat(QLocale::ShortFormat))) {}

const TimeTextFormats& timeTextFormats(Language language) {
    static const TimeTextFormats formats[2] = {TimeTextFormats(Language::Russian),
                                               TimeTextFormats(Language::English)};
    return formats[isEnglish(language) ? 1 : 0];
}

int32_t computeStandardTimeOffset(const QByteArray* tz, int32_t systemStandardSecondsEast) {
    if (tz && tz->size() > 3) {
        const char* s = tz->constData();
        const auto letter = [](char c) { return std::isalpha(static_cast<unsigned char>(c)) != 0; };
        const auto digit = [](char c) { return c >= '0' && c <= '9'; };
        if (letter(s[0]) && letter(s[1]) && letter(s[2]) && (s[3] == '+' || s[3] == '-' || digit(s[3])) &&
            (digit(s[3]) || digit(s[4]))) {
            // The hours as atol reads them, in arithmetic modulo 2^32: the shown time depends on
            // the offset only modulo 2^32 seconds, so a value no real zone has wraps instead of
            // overflowing.
            const char* p = s + 3;
            const bool west = *p != '-';
            if (*p == '+' || *p == '-') ++p;
            uint32_t hours = 0;
            for (; digit(*p); ++p)
                hours = hours * 10u + uint32_t(*p - '0');
            const uint32_t seconds = hours * 3600u;
            return int32_t(west ? seconds : 0u - seconds);
        }
    }
    return -systemStandardSecondsEast;
}

int32_t StandardTimeOffset() {
    static const int32_t offset = systemOffset();
    return offset;
}

void readTimeZoneOnce() {
    StandardTimeOffset();
    if (!qEnvironmentVariableIsSet("TZ")) qputenv("TZ", ":/etc/localtime");
}

QString timeFormatWithoutZone(const QString& longTimeFormat) {
    static const QRegularExpression zone(QStringLiteral("\\s*(?<![A-Za-z'])t+(?![A-Za-z'])\\s*"));
    QString f = longTimeFormat;
    f.replace(zone, QStringLiteral(" "));
    return f.trimmed();
}

QString FormatDeviceTime(uint32_t deviceTime, Language language) {
    // One writer per language and thread: each keeps its own cache of dates.
    thread_local DeviceTimeText texts[2] = {DeviceTimeText(Language::Russian),
                                            DeviceTimeText(Language::English)};
    return texts[isEnglish(language) ? 1 : 0].text(deviceTime);
}

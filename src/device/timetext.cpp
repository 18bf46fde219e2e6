// SPDX-License-Identifier: GPL-3.0-or-later
#include "device/timetext.h"

#include "device/devicetime.h"

#include <QDate>
#include <QTime>

namespace {

// Writes device times as a date and a time of day in a locale's format, quickly enough for long
// lists. The constructor splits the time pattern into parts and tries them against QLocale on
// sample times; if they cannot be relied on, QLocale formats the time itself. append shifts a
// device time by the standard offset, takes the date from a cache by day and adds the time of day.
// Since append changes that cache, one object must not be used by two threads at once.
constexpr uint32_t SecondsPerDay = 86400;
constexpr size_t MostDaysKept = 8192; // a full archive spans some 1,500 days

// Takes 0 to 99 only, since the tens are written as a single character. Width 2 pads 7 to "07";
// width 1 leaves "7", but 23 keeps both digits.
void appendNumber(QString& out, int value, int width) {
    if (width == 2 && value < 10) out += QLatin1Char('0');
    if (value >= 10) out += QLatin1Char(char('0' + value / 10));
    out += QLatin1Char(char('0' + value % 10));
}

} // namespace

DeviceTimeText::DeviceTimeText(Language language) : DeviceTimeText(timeTextFormats(language)) {}

DeviceTimeText::DeviceTimeText(const TimeTextFormats& formats) : formats_(formats) {
    if (!readPattern(formats.time)) {
        // A failed read may have left some parts behind; they are dropped so that half a pattern
        // is never used.
        parts_.clear();
        return;
    }
    // The pattern must write what QLocale writes; anything else leaves the time to QLocale.
    for (const int seconds : {0, 1, 9 * 3600 + 5 * 60 + 7, 11 * 3600 + 59 * 60 + 59, 12 * 3600,
                              12 * 3600 + 61, 13 * 3600 + 10 * 60 + 10, 23 * 3600 + 59 * 60 + 59}) {
        QString mine;
        appendTimeOfDay(mine, uint32_t(seconds));
        if (mine != formats.locale.toString(QTime(0, 0).addSecs(seconds), formats.time)) {
            parts_.clear();
            return;
        }
    }
}

// The pattern letters of a time of day as QLocale reads them: h, hh, H, HH, m, mm, s, ss, AP, ap,
// A, a, and text in single quotes ('' a quote). Any other letter (milliseconds, a zone) is not
// read here.
bool DeviceTimeText::readPattern(const QString& format) {
    const TimeTextFormats& formats = formats_;
    // Needs a pass of its own: in "h:mm AP" the h comes first, yet only the AP after it says that
    // it counts to 12. An "a" inside quotes must not count.
    bool twelveHour = false;
    for (qsizetype i = 0; i < format.size(); ++i) {
        const QChar c = format.at(i);
        if ((c == QLatin1Char('a') || c == QLatin1Char('A'))) twelveHour = true;
        if (c == QLatin1Char('\'')) { // skip quoted text when looking for AM/PM
            const qsizetype close = format.indexOf(QLatin1Char('\''), i + 1);
            i = close < 0 ? format.size() : close;
        }
    }
    // Neighbouring pieces of text are merged, so " 'at' " becomes the single part " at ".
    const auto text = [this](const QString& t) {
        if (!parts_.empty() && parts_.back().kind == Part::Text)
            parts_.back().text += t;
        else
            parts_.push_back({Part::Text, 0, t});
    };
    for (qsizetype i = 0; i < format.size();) {
        const QChar c = format.at(i);
        qsizetype run = 1;
        while (i + run < format.size() && format.at(i + run) == c)
            ++run;
        if (c == QLatin1Char('\'')) {
            if (run >= 2) { // '' is a quote
                text(QStringLiteral("'"));
                // Takes just the two quotes, even from a longer run; the rest is read on the next
                // round.
                i += 2;
                continue;
            }
            const qsizetype close = format.indexOf(QLatin1Char('\''), i + 1);
            if (close < 0) return false;
            text(format.mid(i + 1, close - i - 1));
            i = close + 1;
            continue;
        }
        // A field has at most two letters, and only those are consumed: "HHH" reads as HH followed
        // by H.
        const int width = int(std::min<qsizetype>(run, 2));
        if (c == QLatin1Char('h')) {
            parts_.push_back({twelveHour ? Part::Hour12 : Part::Hour24, width, {}});
        } else if (c == QLatin1Char('H')) {
            parts_.push_back({Part::Hour24, width, {}});
        } else if (c == QLatin1Char('m')) {
            parts_.push_back({Part::Minute, width, {}});
        } else if (c == QLatin1Char('s')) {
            parts_.push_back({Part::Second, width, {}});
        } else if (c == QLatin1Char('a') || c == QLatin1Char('A')) {
            const bool pair = i + 1 < format.size() && format.at(i + 1).toLower() == QLatin1Char('p');
            const bool upper = c == QLatin1Char('A');
            // Mixed case, as in "Ap", is refused, which leaves the time to QLocale.
            if (pair && format.at(i + 1) != (upper ? QLatin1Char('P') : QLatin1Char('p'))) return false;
            am_ = upper ? formats.locale.amText().toUpper() : formats.locale.amText().toLower();
            pm_ = upper ? formats.locale.pmText().toUpper() : formats.locale.pmText().toLower();
            parts_.push_back({Part::AmPm, 0, {}});
            i += pair ? 2 : 1;
            continue;
        } else if (c.unicode() < 0x80 && c.isLetter()) { // another ASCII letter is another field
            return false;
        } else {
            text(format.mid(i, run));
            i += run;
            continue;
        }
        i += width;
    }
    return true;
}

// `seconds` must be below 86400, so that the hour stays within 0 to 23.
void DeviceTimeText::appendTimeOfDay(QString& out, uint32_t seconds) const {
    const int hour = int(seconds / 3600), minute = int(seconds / 60 % 60), second = int(seconds % 60);
    for (const Part& part : parts_) {
        switch (part.kind) {
        case Part::Text:
            out += part.text;
            break;
        case Part::Hour24:
            appendNumber(out, hour, part.width);
            break;
        case Part::Hour12:
            // Hours 0 and 12 are both written as 12, and 13 as 1; the AM/PM part tells them apart.
            appendNumber(out, hour % 12 == 0 ? 12 : hour % 12, part.width);
            break;
        case Part::Minute:
            appendNumber(out, minute, part.width);
            break;
        case Part::Second:
            appendNumber(out, second, part.width);
            break;
        case Part::AmPm:
            out += hour < 12 ? am_ : pm_;
            break;
        }
    }
}

void DeviceTimeText::append(QString& out, uint32_t deviceTime) {
    const TimeTextFormats& formats = formats_;
    // Unsigned arithmetic handles a negative offset as well: -10800 makes the subtraction add
    // three hours. The result wraps at 32 bits. A shifted value of 90061 is day 1 and 3661
    // seconds, so 01:01:01 on 2 January 1970.
    const uint32_t shifted = deviceTime - uint32_t(StandardTimeOffset());
    const uint32_t day = shifted / SecondsPerDay, seconds = shifted % SecondsPerDay;
    auto known = days_.find(day);
    if (known == days_.end()) {
        // A full cache is emptied whole, which bounds memory at the cost of formatting dates
        // again. Clearing is harmless to `known`, as emplace gives it a new iterator.
        if (days_.size() >= MostDaysKept) days_.clear();
        known =
            days_.emplace(day, formats.locale.toString(QDate(1970, 1, 1).addDays(day), formats.date)).first;
    }
    out += known->second;
    out += QLatin1Char(' ');
    if (patternUsed())
        appendTimeOfDay(out, seconds);
    else
        out += formats.locale.toString(QTime(0, 0).addSecs(int(seconds)), formats.time);
}

// For a single value; a caller building a longer string can use append and spare the temporary.
QString DeviceTimeText::text(uint32_t deviceTime) {
    QString out;
    append(out, deviceTime);
    return out;
}

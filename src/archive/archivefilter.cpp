// SPDX-License-Identifier: GPL-3.0-or-later
#include "archive/archivefilter.h"

#include "archive/archivedownload.h"
#include "archive/archiverecord.h"
#include "archive/archivevalues.h"
#include "device/devicetime.h"

#include <QRegularExpression>

// Decides which records pass a view's time, session, delivery and word conditions, and turns typed
// or shown text into the numbers those conditions use. rowsShown asks showsRow about each row;
// that lets every row through while nothing is filtered and otherwise hands the record's bytes to
// accepts. The word is tested last because it may need the row formatted. The answers to that test
// are kept in mutable members, so even the const calls change the filter and must not run on one
// object from two threads at once.
bool ArchiveFilter::isEmpty() const {
    return !from && !to && !firstSession && !lastSession && delivery == Delivery::Any && word.isEmpty();
}

// An unset bound is an empty optional, so a bound of 0 still counts as set.
bool ArchiveFilter::accepts(const uint8_t* r) const {
    const uint32_t time = recordTime(r), number = recordNumber(r);
    if (from && time < *from) return false;
    if (to && time > *to) return false;
    if (firstSession && number < *firstSession) return false;
    if (lastSession && number > *lastSession) return false;
    // For NotSent the right side is false, so a record with a delivery mark differs from it and is
    // dropped.
    if (delivery != Delivery::Any && isSent(r) != (delivery == Delivery::Sent)) return false;
    return word.isEmpty() || wordMatches(r);
}

bool ArchiveFilter::showsRow(const ArchiveTable& table, int row) const {
    if (isEmpty()) return true;
    if (row < 0 || size_t(row) >= table.records.size()) return false;
    return accepts(table.records[size_t(row)].data());
}

std::vector<int> ArchiveFilter::rowsShown(const ArchiveTable& table) const {
    std::vector<int> rows;
    rows.reserve(size_t(table.rowCount()));
    for (int row = 0; row < table.rowCount(); ++row)
        if (showsRow(table, row)) rows.push_back(row);
    return rows;
}

bool ArchiveFilter::wordMatches(const uint8_t* r) const {
    // The word can be assigned directly from outside, so a change is noticed here; answers kept
    // for the old word would be wrong for the new one.
    if (wordOfCache_ != word) {
        wordMatchByBits_.clear();
        wordOfCache_ = word;
    }
    // The reasons sit above the eight error bits, so each pair has its own key: reasons 0x0003
    // with errors 0x02 give 0x000302.
    const uint32_t bits = uint32_t(reasonBits(r)) << 8 | errorBits(r);
    auto known = wordMatchByBits_.constFind(bits);
    if (known != wordMatchByBits_.cend()) return *known;
    // Cells 6 and 7 are the reason and error texts. Passing false for SIM2 changes only that SIM's
    // cells, which are not searched.
    const QStringList cells = FormatArchiveRow(r, false, Language::Russian); // words of no language
    const bool match =
        cells.at(6).contains(word, Qt::CaseInsensitive) || cells.at(7).contains(word, Qt::CaseInsensitive);
    wordMatchByBits_.insert(bits, match);
    return match;
}

bool parseSessionRange(const QString& text, ArchiveFilter& filter) {
    static const QRegularExpression range(QStringLiteral("^\\s*(\\d*)\\s*(-?)\\s*(\\d*)\\s*$"));
    const QRegularExpressionMatch m = range.match(text);
    if (!m.hasMatch()) return false;
    const QString first = m.captured(1), dash = m.captured(2), last = m.captured(3);
    if (!dash.isEmpty() && first.isEmpty() && last.isEmpty()) return false;
    bool ok1 = true, ok2 = true;
    const auto number = [](const QString& s, bool* ok) {
        const qulonglong v = s.toULongLong(ok);
        // 0xFFFFFFFF is the number of an empty slot, so the largest number accepted is one below
        // it.
        if (*ok && v > 0xFFFFFFFEull) *ok = false;
        return std::optional<uint32_t>(uint32_t(v));
    };
    std::optional<uint32_t> a, b;
    if (!first.isEmpty()) a = number(first, &ok1);
    if (!last.isEmpty()) b = number(last, &ok2);
    // The filter is written only after both numbers have parsed, so a rejected text leaves the
    // earlier range in force.
    if (!ok1 || !ok2) return false;
    filter.firstSession = a;
    // "7" gives 7 to 7, "7-" leaves the end open and "-7" leaves the start open.
    filter.lastSession = dash.isEmpty() ? a : b;
    return true;
}

uint32_t deviceTimeOfShown(const QDateTime& shown) {
    // The offset is what is added to local time to get device time: three hours east it is -10800,
    // so 14:00 shown becomes 11:00.
    const QDateTime asUtc(shown.date(), shown.time(), Qt::UTC);
    return uint32_t(asUtc.toSecsSinceEpoch() + StandardTimeOffset());
}

QDateTime shownOfDeviceTime(uint32_t deviceTime) {
    return QDateTime::fromSecsSinceEpoch(qint64(deviceTime) - StandardTimeOffset(), Qt::UTC);
}

QString shownIsoTime(uint32_t deviceTime) {
    const int32_t east = -StandardTimeOffset();
    // The sign is written separately, so the minutes come from the absolute value: 10800 seconds
    // east give 180 minutes, written as +03:00.
    const uint32_t minutes = uint32_t(east < 0 ? -int64_t(east) : int64_t(east)) / 60;
    return shownOfDeviceTime(deviceTime).toString(QStringLiteral("yyyy-MM-ddTHH:mm:ss")) +
           QLatin1Char(east < 0 ? '-' : '+') +
           QStringLiteral("%1:%2")
               .arg(minutes / 60, 2, 10, QLatin1Char('0'))
               .arg(minutes % 60, 2, 10, QLatin1Char('0'));
}
